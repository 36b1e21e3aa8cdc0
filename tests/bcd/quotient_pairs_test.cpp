// The quotient and the root in pairs of sixteen digits, in every one of their 64 digits, against
// GMP: quotient_pairs (the steps of the division, in four pairs and in two) and root_pairs. The
// operands lean towards the edges where an estimate is mended: quotients a few units from a
// whole number, dividends at twice the divisor, divisors next to 10^63, 10^64 and the powers of
// two between, radicands next to the squares of their 32-digit roots, whose first root
// overshoots the most, and radicands whose second half lies next to a whole number.
#include <gtest/gtest.h>

#ifdef BCD58_HAVE_GMP

#include <gmpxx.h>

#include <random>
#include <string>

#include "bcd/arith_internal.h"

using namespace bcd58::detail;

namespace {

const mpz_class PAIR = mpz_class("10000000000000000");

mpz_class pow10(unsigned long k) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, k);
    return p;
}

// The pairs of v < 10^(16 n), the first most significant, and back.
void to_pairs(mpz_class v, uint64_t* p, int n) {
    for (int k = n - 1; k >= 0; --k) {
        const mpz_class r = v % PAIR;
        p[k] = std::stoull(r.get_str());
        v /= PAIR;
    }
}
mpz_class from_pairs(const uint64_t* p, int n) {
    mpz_class v = 0;
    for (int k = 0; k < n; ++k) v = v * PAIR + mpz_class(std::to_string(p[k]));
    return v;
}

// The four 64-bit words of v < 2^256, the least significant first.
void to_words(mpz_class v, uint64_t* w) {
    const mpz_class word = mpz_class(1) << 64;
    for (int k = 0; k < 4; ++k) {
        const mpz_class r = v % word;
        w[k] = std::stoull(r.get_str());
        v /= word;
    }
}

mpz_class random_digits(std::mt19937_64& rng, int n) {
    std::string d(1, static_cast<char>('1' + rng() % 9));
    for (int i = 1; i < n; ++i) d += static_cast<char>('0' + rng() % 10);
    return mpz_class(d);
}

// A 64-digit divisor: at random, next to 10^63 or 10^64, or next to 2^210, 2^211 or 2^212.
mpz_class divisor(std::mt19937_64& rng, int kind) {
    switch (kind % 4) {
        case 0:
            return random_digits(rng, 64);
        case 1:
            return pow10(63) + static_cast<long>(rng() % 1000);
        case 2:
            return pow10(64) - 1 - static_cast<long>(rng() % 1000);
        default: {
            mpz_class two = 1;
            two <<= 210 + static_cast<unsigned>(rng() % 3);
            return two + static_cast<long>(rng() % 2001) - 1000;
        }
    }
}

TEST(QuotientPairs, AreTheFloorOfTheQuotientInEveryDigit) {
    std::mt19937_64 rng(0x5eed0101);
    int failures = 0;
    for (int i = 0; i < 20000 && failures < 10; ++i) {
        const mpz_class x = divisor(rng, i);
        const int n = i % 3 == 0 ? 2 : 4;
        const mpz_class scale = pow10(16 * static_cast<unsigned long>(n));
        mpz_class y;
        switch (i % 5) {
            case 0:  // twice the divisor, the largest dividend
                y = 2 * x;
                break;
            case 1:  // y 10^(16 n) a few units above or below a multiple of x
            case 2: {
                mpz_class inverse, t = static_cast<long>(rng() % 4);
                if (i % 5 == 2) t = x - 1 - t;
                if (mpz_invert(inverse.get_mpz_t(), scale.get_mpz_t(), x.get_mpz_t()) == 0) {
                    y = x - 1;
                    break;
                }
                y = t * inverse % x;
                break;
            }
            default:
                y = random_digits(rng, 64) % (n == 2 ? 2 * x + 1 : x);
        }
        if (n == 4 && y >= x) y = x - 1;
        uint64_t xp[4], yw[4], q[4];
        to_pairs(x, xp, 4);
        to_words(y, yw);
        const uint64_t h = i % 7 == 0 ? 500000 : 0;
        uint64_t xw[4];
        pairs_to_words(xp, xw);
        if (n == 2)
            quotient_pairs<2>(xw, pairs_inverse(xp), yw, h, q);
        else
            quotient_pairs<4>(xw, pairs_inverse(xp), yw, h, q);
        const mpz_class want = y * scale / x + h;
        const mpz_class got = from_pairs(q, n);
        if (got != want) {
            ++failures;
            ADD_FAILURE() << "x " << x << "\ny " << y << "\nn " << n << "\ngot  " << got
                          << "\nwant " << want;
        }
    }
}

// root_pairs of the 64-digit c (10^62 <= c < 10^64; others are skipped) against GMP's
// floor(sqrt(c 10^64)): 1, with the failure reported, when they differ.
int root_is_wrong(const mpz_class& c) {
    if (c < pow10(62) || c >= pow10(64)) return 0;
    uint64_t cp[4], root[4];
    to_pairs(c, cp, 4);
    root_pairs(cp, root);
    mpz_class want;
    const mpz_class n = c * pow10(64);
    mpz_sqrt(want.get_mpz_t(), n.get_mpz_t());
    const mpz_class got = from_pairs(root, 4);
    if (got == want) return 0;
    ADD_FAILURE() << "c " << c << "\ngot  " << got << "\nwant " << want;
    return 1;
}

TEST(RootPairs, AreTheFloorOfTheRootInEveryDigit) {
    std::mt19937_64 rng(0x5eed0102);
    const mpz_class ten31 = pow10(31), ten32 = pow10(32);
    mpz_class middle;
    mpz_sqrt(middle.get_mpz_t(), pow10(63).get_mpz_t());
    int failures = 0;
    for (int i = 0; i < 20000 && failures < 10; ++i) {
        mpz_class t;
        switch (i % 4) {
            case 0:
                t = ten31 + static_cast<long>(rng() % 1000);
                break;
            case 1:
                t = middle + static_cast<long>(rng() % 2001) - 1000;
                break;
            case 2:
                t = ten32 - 2 - static_cast<long>(rng() % 1000);
                break;
            default:
                t = random_digits(rng, 32);
        }
        // The squares' edges, and radicands at random.
        const mpz_class table[] = {
            t * t,         t * t + 1,         t * t + t,
            t * t + 2 * t, (t + 1) * (t + 1), random_digits(rng, 63 + static_cast<int>(rng() % 2))};
        for (const mpz_class& c : table) failures += root_is_wrong(c);
    }
}

// Radicands c = T1^2 + R1 whose second half R1 10^32 / 2 T1 lies just below or just above a
// whole number (within a unit of 2 T1), where the root's last floating-point quotient may
// round to the wrong side of it: R1 10^32 = k 2 T1 +- 2 with T1 prime to 10, so that 10^32 / 2
// is invertible modulo T1.
TEST(RootPairs, SecondHalvesNextToAWholeNumber) {
    std::mt19937_64 rng(0x5eed0103);
    const mpz_class half_ten32 = pow10(32) / 2;
    int failures = 0;
    for (int i = 0; i < 3000 && failures < 10; ++i) {
        mpz_class t1 = i % 3 == 0   ? pow10(31) + static_cast<long>(rng() % 100000)
                       : i % 3 == 1 ? pow10(32) - 1 - static_cast<long>(rng() % 100000)
                                    : random_digits(rng, 32);
        while (t1 % 2 == 0 || t1 % 5 == 0) t1 += 1;
        if (t1 >= pow10(32)) continue;
        mpz_class inverse;
        mpz_invert(inverse.get_mpz_t(), half_ten32.get_mpz_t(), t1.get_mpz_t());
        // R1 10^32 / 2 = -1 or +1 modulo T1, R1 in 0 ... 2 T1.
        for (long side : {-1L, 1L}) {
            mpz_class r1 = (side * inverse) % t1;
            if (r1 < 0) r1 += t1;
            for (const mpz_class& r : {mpz_class(r1), mpz_class(r1 + t1)}) {
                failures += root_is_wrong(t1 * t1 + r);
            }
        }
    }
}

}  // namespace

#else

TEST(QuotientPairs, NeedsGmp) {
    GTEST_SKIP() << "GMP's C++ interface (gmpxx.h, libgmp-dev) was not found: the exact tests "
                    "of the quotient and root pairs did not run";
}

#endif
