// Powers with small integral exponents against their method computed in exact big integers:
// binary powering, each product rounded half away from zero to 81 significant digits, then the
// power rounded once to 58. Every digit of the result must agree, also where a rounding carries
// into a new leading digit (bases next to the n-th roots of powers of ten, whose powers round
// up to 10^k) and for the exponents of many squarings and multiplications.
#include <gtest/gtest.h>

#ifdef BCD58_HAVE_GMP

#include <gmpxx.h>

#include <cstdio>
#include <random>
#include <string>

#include "bcd/bcd.h"
#include "common/test_util.h"

namespace {
constexpr int kWideDigits = 81;

mpz_class pow10(unsigned long k) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, k);
    return p;
}

// m * 10^e with the integer m of exactly `digits` digits, 1 <= m / 10^(digits - 1) < 10.
struct Scaled {
    mpz_class m;
    long e;
    bool carried = false;  // the rounding that made it carried into a new leading digit
};

// v, of more than `digits` digits and with e the exponent of its leading digit, rounded half
// away from zero to `digits` digits; e grows by one when the rounding carries.
Scaled round_to(const mpz_class& v, long e, int digits) {
    const long extra = static_cast<long>(v.get_str().size()) - digits;
    const mpz_class scale = pow10(static_cast<unsigned long>(extra));
    mpz_class q = v / scale;
    if (2 * (v - q * scale) >= scale) q += 1;
    if (q == pow10(digits)) return {pow10(digits - 1), e + 1, true};
    return {q, e};
}

Scaled wide_product(const Scaled& a, const Scaled& b) {
    const mpz_class p = a.m * b.m;  // 161 or 162 digits
    const long e = a.e + b.e + (p >= pow10(2 * kWideDigits - 1) ? 1 : 0);
    return round_to(p, e, kWideDigits);
}

// The literal of the mantissa digits d and the exponent e.
std::string literal(const std::string& d, long e) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%c.%sE%+ld", d[0], d.c_str() + 1, e);
    return buf;
}

// The method's result for a positive base of 58 digits and n >= 1, as a literal; *carried tells
// whether its last rounding carried.
std::string method_power(const std::string& base_digits, long base_exp, unsigned n,
                         bool* carried = nullptr) {
    const Scaled base{mpz_class(base_digits) * pow10(kWideDigits - 58), base_exp};
    Scaled acc = base;
    int bit = 31;
    while (!((n >> bit) & 1)) --bit;
    for (--bit; bit >= 0; --bit) {
        acc = wide_product(acc, acc);
        if ((n >> bit) & 1) acc = wide_product(acc, base);
    }
    const Scaled r = round_to(acc.m, acc.e, 58);
    if (carried != nullptr) *carried = r.carried;
    return literal(r.m.get_str(), r.e);
}

// The 58 digits of floor(10^(k / n) * 10^57) + offset: a base next to the n-th root of 10^k.
std::string root_digits(unsigned k, unsigned n, long offset) {
    mpz_class scaled = pow10(57ul * n + k), root;
    mpz_root(root.get_mpz_t(), scaled.get_mpz_t(), n);
    root += offset;
    return root.get_str();
}

void expect_method(const std::string& d, long e, unsigned n) {
    BcdNumber x = num(literal(d, e)), y = num(std::to_string(n)), r;
    bcd_pow(&x, &y, &r);
    EXPECT_BCD_SAME(r, num(method_power(d, e, n))) << literal(d, e) << " ^ " << n;
}

TEST(PowerExact, RandomBasesAndExponents) {
    std::mt19937_64 rng(58);
    const unsigned exponents[] = {2, 3, 7, 16, 31, 99, 1000, 65535, 999999999};
    for (int i = 0; i < 400; ++i) {
        std::string d(58, '0');
        d[0] = static_cast<char>('1' + rng() % 9);
        for (int p = 1; p < 58; ++p) d[p] = static_cast<char>('0' + rng() % 10);
        if (i % 4 == 1) d.replace(20, 38, std::string(38, '0'));  // a short mantissa
        const unsigned n = exponents[i % 9];
        // exponents that keep the power inside the range for every n
        const long e = n > 1000 ? 0 : static_cast<long>(rng() % 3) - 1;
        if (n > 1000) d.replace(0, 8, "10000000");  // a base next to 1
        expect_method(d, e, n);
    }
}

// The bases next to the n-th roots of 10^k below 10, one on either side: their powers lie
// within some units of the 58th digit of 10^k, and some of those below it round up to it.
TEST(PowerExact, PowersNextToPowersOfTen) {
    int carried = 0;
    for (unsigned n = 2; n <= 24; ++n) {
        for (unsigned k = 1; k < n; ++k) {
            for (long offset = 0; offset <= 1; ++offset) {
                const std::string d = root_digits(k, n, offset);
                expect_method(d, 0, n);
                bool carry = false;
                method_power(d, 0, n, &carry);
                carried += carry ? 1 : 0;
            }
        }
    }
    EXPECT_GT(carried, 0) << "no power rounded up to a power of ten";
}

}  // namespace

#else

TEST(PowerExact, NeedsGmp) {
    GTEST_SKIP() << "GMP's C++ interface (gmpxx.h, libgmp-dev) was not found: the exact "
                    "powering tests did not run";
}

#endif
