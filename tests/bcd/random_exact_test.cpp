// Seeded random operand pairs against exact big-integer arithmetic: every digit and the flag
// byte of addition, subtraction (the truncation model of the 62-digit field), multiplication
// (rounded half away from zero), division (rounded, or truncated when the dividend's mantissa
// is the smaller), square root (truncated), remainder (exact, at every exponent difference)
// and the order of comparison.
// The operands lean towards the hard cases: equal and near-equal exponents, exponent
// differences around the 58 kept and 62 field digits, all-nine and short mantissas, ties in
// the 59th digit, cancellation, and exponents near +-9999.
#include <gtest/gtest.h>

#ifdef BCD58_HAVE_GMP

#include <gmpxx.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "bcd/bcd.h"
#include "common/test_util.h"

namespace {
constexpr int DIGITS = 58;
constexpr int PAIRS = 6000;
constexpr int MAX_REPORTS = 10;

// An exact operand: (-1)^neg * mant * 10^(exp - 57), mant a 58-digit integer (or 0), and
// extra flag bits (FLAG_ERROR) carried along in its record.
struct Exact {
    bool neg = false;
    mpz_class mant;
    int exp = 0;
    uint8_t flags = 0;
};

mpz_class pow10(unsigned long k) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, k);
    return p;
}

int digit_count(const mpz_class& v) {
    return v == 0 ? 0 : static_cast<int>(v.get_str().size());
}

BcdNumber record(const Exact& x) {
    if (x.mant == 0) return flagged(K_ZERO, x.flags);
    std::string d = x.mant.get_str();
    char buf[96];
    std::snprintf(buf, sizeof buf, "%c%c.%sE%+d", x.neg ? '-' : '+', d[0], d.c_str() + 1, x.exp);
    return flagged(num(buf), x.flags);
}

// The same value with a flag byte rebuilt from its signs.
BcdNumber plain_record(Exact x) {
    x.flags = 0;
    return record(x);
}

// The record of (-1)^neg * v * 10^unit cut to 58 digits, truncated or rounded half away from
// zero; beyond the exponent range +-MAX or zero.
BcdNumber expected(bool neg, mpz_class v, long unit, bool round) {
    if (v == 0) return K_ZERO;
    int len = digit_count(v);
    long e = unit + len - 1;
    if (len > DIGITS) {
        mpz_class scale = pow10(static_cast<unsigned long>(len - DIGITS));
        mpz_class q = v / scale;
        mpz_class r = v - q * scale;
        if (round && 2 * r >= scale) q += 1;
        if (digit_count(q) > DIGITS) {
            q /= 10;
            ++e;
        }
        v = q;
    } else {
        v *= pow10(static_cast<unsigned long>(DIGITS - len));
    }
    if (e > 9999) return neg ? K_NEG_MAX : K_POS_MAX;
    if (e < -9999) return K_ZERO;
    Exact x{neg, v, static_cast<int>(e)};
    return record(x);
}

class Generator {
public:
    explicit Generator(uint64_t seed) : rng_(seed) {}

    int below(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }

    mpz_class mantissa() {
        std::string d;
        switch (below(8)) {
            case 0:  // all nines
                d.assign(DIGITS, '9');
                break;
            case 1:  // a few significant digits: ties of products, exact quotients
            case 2: {
                int n = 1 + below(3);
                d += static_cast<char>('1' + below(9));
                for (int i = 1; i < n; ++i) d += static_cast<char>('0' + below(10));
                d.append(DIGITS - n, '0');
                break;
            }
            case 3:  // 1 or 9 at both ends, zeros or nines between
                d = std::string(1, below(2) ? '1' : '9') +
                    std::string(DIGITS - 2, below(2) ? '0' : '9') + std::string(1, '0' + below(10));
                break;
            default:
                d += static_cast<char>('1' + below(9));
                for (int i = 1; i < DIGITS; ++i) d += static_cast<char>('0' + below(10));
        }
        return mpz_class(d);
    }

    int exponent() {
        switch (below(6)) {
            case 0:
                return 9999 - below(60);
            case 1:
                return -9999 + below(60);
            case 2:
                return below(19999) - 9999;
            default:
                return below(11) - 5;
        }
    }

    Exact operand() {
        Exact x;
        x.neg = below(2) == 1;
        x.mant = below(40) == 0 ? mpz_class(0) : mantissa();
        x.exp = exponent();
        if (below(4) == 0) x.flags = FLAG_ERROR;
        return x;
    }

    // A second operand related to the first: near-equal mantissas (cancellation) and
    // exponent differences at the edges of the field.
    Exact partner(const Exact& a) {
        Exact b = operand();
        if (a.mant == 0) return b;
        switch (below(5)) {
            case 0: {  // the same mantissa, or one changed in its last few digits
                b.mant = a.mant;
                mpz_class delta = below(1000);
                if (below(2))
                    b.mant += delta;
                else
                    b.mant -= delta;
                if (digit_count(b.mant) != DIGITS) b.mant = a.mant;
                break;
            }
            case 1:
                break;
            default: {
                static const int steps[] = {0, 0, 1, 2, 3, 4, 5, 57, 58, 59, 60, 61, 62, 63};
                int d = steps[below(static_cast<int>(sizeof steps / sizeof steps[0]))];
                b.exp = below(2) ? a.exp - d : a.exp + d;
                if (b.exp > 9999 || b.exp < -9999) b.exp = a.exp;
            }
        }
        return b;
    }

private:
    std::mt19937_64 rng_;
};

// The value as an integer in units of 10^unit (unit at most the operand's last place).
mpz_class scaled(const Exact& x, long unit) {
    return x.mant * pow10(static_cast<unsigned long>(x.exp - 57 - unit));
}

// Addition through the 62-digit field: the operand with the smaller exponent loses its digits
// beyond place 61 of the larger one's field (after d >= 58 it is ignored), then the sum is
// truncated to 58 digits. The dominant operand - the larger exponent; with equal exponents
// the first when they are non-negative and the second when negative, or the larger magnitude
// when the signs differ - lends its FLAG_ERROR to the result.
BcdNumber model_add(Exact x, Exact y) {
    if (x.mant == 0) return record(y);
    if (y.mant == 0) return record(x);
    if (x.exp < y.exp || (x.exp == y.exp && x.exp < 0)) std::swap(x, y);
    const int d = x.exp - y.exp;
    if (d >= DIGITS) return record(x);
    const long unit = x.exp - 61;
    mpz_class xs = scaled(x, unit);
    mpz_class ys = d <= 4 ? scaled(y, unit) : mpz_class(y.mant / pow10(d - 4));
    mpz_class s = (x.neg ? -xs : xs) + (y.neg ? -ys : ys);
    const uint8_t dominant = (x.neg != y.neg && ys > xs) ? y.flags : x.flags;
    BcdNumber r = expected(s < 0, abs(s), unit, false);
    if (r.bytes[3] != 0 && !(r.bytes[0] & FLAG_OVERFLOW)) r.bytes[0] |= dominant;
    return r;
}

BcdNumber model_mul(const Exact& x, const Exact& y) {
    if (x.mant == 0 || y.mant == 0) return K_ZERO;
    return expected(x.neg != y.neg, x.mant * y.mant, static_cast<long>(x.exp) + y.exp - 114, true);
}

// x / y: 59 quotient digits rounded at the last when the dividend's mantissa is at least the
// divisor's, else 58 digits truncated.
BcdNumber model_div(const Exact& x, const Exact& y) {
    if (y.mant == 0) {
        BcdNumber r = K_POS_MAX;
        r.bytes[0] |= FLAG_ERROR;
        return r;
    }
    if (x.mant == 0) return K_ZERO;
    const long e = static_cast<long>(x.exp) - y.exp;
    if (x.mant >= y.mant) {
        mpz_class q = x.mant * pow10(58) / y.mant;  // 59 digits
        return expected(x.neg != y.neg, q, e - 58, true);
    }
    mpz_class q = x.mant * pow10(58) / y.mant;  // 58 digits
    return expected(x.neg != y.neg, q, e - 58, false);
}

BcdNumber model_sqrt(const Exact& x) {
    if (x.mant == 0) return K_ZERO;
    if (x.neg) {
        BcdNumber r = K_ZERO;
        r.bytes[0] = FLAG_ERROR;
        return r;
    }
    const int h = x.exp >= 0 ? x.exp / 2 : -((-x.exp + 1) / 2);
    mpz_class n = x.mant * pow10(static_cast<unsigned long>(57 + x.exp - 2 * h));
    mpz_class r = sqrt(n);
    return expected(false, r, h - 57, false);
}

BcdNumber model_mod(const Exact& x, const Exact& y) {
    if (y.mant == 0) {
        BcdNumber r = K_ZERO;
        r.bytes[0] = FLAG_ERROR;
        return r;
    }
    if (x.mant == 0) return K_ZERO;
    if (x.exp < y.exp) return plain_record(x);
    mpz_class a = scaled(x, y.exp - 57);
    mpz_class r = a % y.mant;
    return expected(x.neg, r, y.exp - 57, false);
}

int exact_order(const Exact& x, const Exact& y) {
    const long unit = (x.exp < y.exp ? x.exp : y.exp) - 57;
    mpz_class a = scaled(x, unit), b = scaled(y, unit);
    if (x.neg) a = -a;
    if (y.neg) b = -b;
    return a < b ? -1 : (a > b ? 1 : 0);
}

class Checker {
public:
    explicit Checker(const char* op) : op_(op) {}
    ~Checker() { EXPECT_EQ(0, failures_) << op_ << ": " << failures_ << " mismatches"; }

    void check(const BcdNumber& got, const BcdNumber& want, const BcdNumber& a,
               const BcdNumber* b = nullptr) {
        ++count_;
        if (std::memcmp(got.bytes, want.bytes, 32) == 0) return;
        if (failures_++ >= MAX_REPORTS) return;
        ADD_FAILURE() << op_ << "\n       a " << text(a)
                      << (b ? "\n       b " + text(*b) : std::string()) << "\n     got "
                      << describe(got) << "\nexpected " << describe(want);
    }
    void check_order(int got, int want, const BcdNumber& a, const BcdNumber& b) {
        ++count_;
        if (got == want) return;
        if (failures_++ >= MAX_REPORTS) return;
        ADD_FAILURE() << op_ << "\n  a " << text(a) << "\n  b " << text(b) << "\n  got " << got
                      << ", exact order " << want;
    }

private:
    const char* op_;
    int count_ = 0;
    int failures_ = 0;
};

TEST(RandomExact, AdditionAndSubtractionFollowTheTruncatedFieldModel) {
    Generator gen(0x5eed0001);
    Checker add("add"), sub("sub");
    for (int i = 0; i < PAIRS; ++i) {
        Exact x = gen.operand(), y = gen.partner(x);
        BcdNumber a = record(x), b = record(y), r;
        bcd_add(&a, &b, &r);
        add.check(r, model_add(x, y), a, &b);
        bcd_sub(&a, &b, &r);
        Exact ny = y;
        ny.neg = !ny.neg;
        sub.check(r, model_add(x, ny), a, &b);
    }
}

// Differences built for each way the field can go: for d = 0 and d = 1 the operands agree in a
// chosen number of leading digits (none, a few, all but the last, all: an exact zero), so that
// the difference's first digit falls in every place of the field, down to a borrow through every
// digit; for d = 2 ... 6 the smaller operand's last digits fall into the guard digits and beyond,
// and b = 9.99...9 under a = 1.00...0 leaves one place of cancellation; d = 57 and 58 edge the
// ignored operand. Each pair is taken both ways round (the larger magnitude second: exchanged),
// with either operand's FLAG_ERROR (the dominant one's travels), and at exponents where the
// result's exponent crosses zero, meets b's own, or falls below -9999.
TEST(RandomExact, DifferencesOnEveryPathOfTheField) {
    std::mt19937_64 rng(0x5eed0009);
    Checker sub("sub"), cmp("cmp");
    auto digits_below = [&rng](int k) -> mpz_class {  // a random integer below 10^k
        std::string d;
        for (int i = 0; i < k; ++i) d += static_cast<char>('0' + rng() % 10);
        return k == 0 ? mpz_class(0) : mpz_class(d, 10);  // base 10: d may begin with zeros
    };
    auto random_mantissa = [&]() -> mpz_class {
        return pow10(DIGITS - 1) * (1 + rng() % 9) + digits_below(57);
    };
    const mpz_class lowest = pow10(DIGITS - 1), highest = pow10(DIGITS);
    static const int kExponents[] = {0, 1, -1, 2, 5, -5, 57, -57, 9999, -9999, -9990, -9942};
    int pairs = 0;
    for (const int d : {0, 1, 2, 3, 4, 5, 6, 57, 58}) {
        for (int agree = 0; agree <= DIGITS + 1; ++agree) {
            for (int round = 0; round < 6; ++round) {
                // a and b as 58-digit integers; b lies d places below a.
                mpz_class am, bm;
                if (d == 0) {
                    am = random_mantissa();
                    bm = am - digits_below(DIGITS - agree < 0 ? 0 : DIGITS - agree);
                    if (bm < lowest) bm = lowest;
                } else if (d == 1) {
                    // 1.00..0r - 9.99..9(10 - s): a difference of 10 r + s, as short as wished
                    const int k = std::max(1, std::min(DIGITS - 1, DIGITS - agree));
                    am = lowest + digits_below(k - 1);
                    bm = highest - 1 - digits_below(k);
                } else if (round == 0) {
                    am = lowest;
                    bm = highest - 1;
                } else {
                    am = random_mantissa();
                    bm = random_mantissa();
                }
                const int ea = kExponents[(agree + round) % 12];
                if (ea - d < -9999) continue;
                Exact x{false, am, ea}, y{false, bm, ea - d};
                x.neg = rng() % 2 == 1;
                y.neg = x.neg;  // bcd_sub of equal signs is a difference
                if (round % 3 == 1) x.flags = FLAG_ERROR;
                if (round % 3 == 2) y.flags = FLAG_ERROR;
                for (int order = 0; order < 2; ++order) {
                    const Exact& p = order ? y : x;
                    const Exact& q = order ? x : y;
                    BcdNumber a = record(p), b = record(q), r;
                    bcd_sub(&a, &b, &r);
                    Exact nq = q;
                    nq.neg = !nq.neg;
                    sub.check(r, model_add(p, nq), a, &b);
                    cmp.check_order(bcd_cmp(&a, &b), exact_order(p, q), a, b);
                    ++pairs;
                }
            }
            if (d > 1) break;  // the agreement only shapes d = 0 and d = 1
        }
    }
    EXPECT_GT(pairs, 1000);
}

TEST(RandomExact, MultiplicationRoundsHalfAwayFromZero) {
    Generator gen(0x5eed0002);
    Checker mul("mul");
    for (int i = 0; i < PAIRS; ++i) {
        Exact x = gen.operand(), y = gen.operand();
        // Exponents whose sum stays near the range edges half of the time.
        if (gen.below(2)) y.exp = (x.exp > 0 ? 9999 : -9999) - x.exp + gen.below(5) - 2;
        if (y.exp > 9999 || y.exp < -9999) y.exp = 0;
        BcdNumber a = record(x), b = record(y), r;
        bcd_mul(&a, &b, &r);
        mul.check(r, model_mul(x, y), a, &b);
    }
}

// Products whose digits after the 64th, where the first eight limbs of the product end, begin
// with 15 to 17 nines or zeros: the low half of the product then lies within 10^-15 of a whole
// number of units of the 64th digit, where the floating-point estimate of the carry out of it
// lands on that whole number and the carry must be settled exactly; the 59th to 64th digits
// 499999 or 500000 let one carry too many or too few change the rounded result. The
// multiplier is solved modulo 10^58 for the last 58 digits of the product.
TEST(RandomExact, ProductsWhoseLowHalfLiesNextToAWholeNumberRoundExactly) {
    std::mt19937_64 rng(0x5eed0008);
    Checker mul("mul");
    const mpz_class modulus = pow10(DIGITS);
    const mpz_class lowest = pow10(DIGITS - 1);
    int rows = 0;
    while (rows < 4000) {
        std::string a_digits(1, static_cast<char>('1' + rng() % 9));
        for (int i = 1; i < DIGITS - 1; ++i) a_digits += static_cast<char>('0' + rng() % 10);
        a_digits += "1379"[rng() % 4];  // prime to 10, so it has an inverse modulo 10^58
        const mpz_class a = mpz_class(a_digits);
        // the product's last 58 digits: its digits 59 ... 116 of the 128-digit field
        const bool above = rows % 2 == 0;
        std::string tail = above ? "499999" : "500000";
        tail.append(15 + rng() % 3, above ? '9' : '0');
        while (tail.size() < static_cast<size_t>(DIGITS))
            tail += static_cast<char>('0' + rng() % 10);
        mpz_class inverse, b;
        mpz_invert(inverse.get_mpz_t(), a.get_mpz_t(), modulus.get_mpz_t());
        b = mpz_class(tail) * inverse % modulus;
        if (b < lowest) continue;
        Exact x{rng() % 2 == 0, a, static_cast<int>(rng() % 41) - 20};
        Exact y{false, b, static_cast<int>(rng() % 41) - 20};
        ASSERT_EQ(mpz_class(x.mant * y.mant % modulus), mpz_class(tail));
        BcdNumber ra = record(x), rb = record(y), r;
        bcd_mul(&ra, &rb, &r);
        mul.check(r, model_mul(x, y), ra, &rb);
        bcd_mul(&rb, &ra, &r);
        mul.check(r, model_mul(x, y), rb, &ra);
        ++rows;
    }
}

TEST(RandomExact, DivisionRoundsOrTruncatesByTheMantissaRule) {
    Generator gen(0x5eed0003);
    Checker div("div");
    for (int i = 0; i < PAIRS; ++i) {
        Exact x = gen.operand(), y = gen.partner(x);
        if (gen.below(3) == 0 && y.mant != 0) {
            // Dividends that are the divisor times a short number, or one unit off: quotients
            // that are exact or within a unit of it at the last digit.
            mpz_class c = gen.mantissa() / pow10(40 + gen.below(17));
            if (c == 0) c = 3;
            mpz_class p = y.mant * c;
            const int len = digit_count(p);
            p = len > DIGITS ? mpz_class(p / pow10(len - DIGITS))
                             : mpz_class(p * pow10(DIGITS - len));
            p += gen.below(3) - 1;
            if (digit_count(p) == DIGITS) x.mant = p;
        }
        BcdNumber a = record(x), b = record(y), r;
        bcd_div(&a, &b, &r);
        div.check(r, model_div(x, y), a, &b);
    }
}

// Quotients that lie just above or just below a whole number of units of their last digit:
// the dividend m_Y solves m_Y 10^58 = t (mod m_X) for a remainder t of a few units or a few
// units short of m_X, so that m_Y 10^58 / m_X is a whole number plus t / m_X. The divisors
// lean towards the edges of their binary size (mantissas whose 64-digit value lies next to
// 2^210, 2^211 and 2^212, where the bit length changes) and towards 10^57 and 10^58.
TEST(RandomExact, QuotientsNextToAWholeNumberAreExact) {
    std::mt19937_64 rng(0x5eed0009);
    Checker div("div");
    const mpz_class lowest = pow10(DIGITS - 1), highest = pow10(DIGITS);
    const mpz_class ten58 = pow10(58), million = pow10(6);
    int rows = 0;
    while (rows < 4000) {
        mpz_class m;
        switch (rows % 5) {
            case 0:
            case 1: {  // random digits
                std::string d(1, static_cast<char>('1' + rng() % 9));
                for (int i = 1; i < DIGITS; ++i) d += static_cast<char>('0' + rng() % 10);
                m = mpz_class(d);
                break;
            }
            case 2: {  // next to 2^210, 2^211 or 2^212 as 64 digits
                mpz_class two = 1;
                two <<= 210 + static_cast<unsigned>(rng() % 3);
                m = two / million + static_cast<long>(rng() % 2001) - 1000;
                break;
            }
            case 3:  // next to 10^57
                m = lowest + static_cast<long>(rng() % 1000);
                break;
            default:  // next to 10^58
                m = highest - 1 - static_cast<long>(rng() % 1000);
        }
        mpz_class g;
        mpz_gcd(g.get_mpz_t(), m.get_mpz_t(), mpz_class(10).get_mpz_t());
        if (g != 1 || m < lowest || m >= highest) {
            ++m;
            continue;
        }
        const long small = static_cast<long>(rng() % 4);
        const mpz_class t = rows % 2 == 0 ? mpz_class(small + 1) : mpz_class(m - small - 1);
        mpz_class inverse, n;
        mpz_invert(inverse.get_mpz_t(), ten58.get_mpz_t(), m.get_mpz_t());
        n = t * inverse % m;
        if (n < lowest) n += m * ((lowest - n) / m + 1);
        if (n >= highest) continue;
        ASSERT_EQ(mpz_class(n * ten58 % m), t);
        Exact x{rng() % 2 == 0, n, static_cast<int>(rng() % 41) - 20};
        Exact y{rng() % 2 == 0, m, static_cast<int>(rng() % 41) - 20};
        BcdNumber a = record(x), b = record(y), r;
        bcd_div(&a, &b, &r);
        div.check(r, model_div(x, y), a, &b);
        ++rows;
    }
}

TEST(RandomExact, SquareRootIsTruncated) {
    Generator gen(0x5eed0004);
    Checker root("sqrt");
    for (int i = 0; i < PAIRS; ++i) {
        Exact x = gen.operand();
        if (gen.below(4) == 0 && x.mant != 0) {
            // Perfect squares of short roots and their neighbours.
            mpz_class s = gen.mantissa() / pow10(29 + gen.below(20));
            if (s == 0) s = 7;
            mpz_class sq = s * s;
            int len = digit_count(sq);
            x.mant = sq * pow10(static_cast<unsigned long>(DIGITS - len)) - gen.below(2);
            if (digit_count(x.mant) != DIGITS) x.mant = sq * pow10(DIGITS - len);
        }
        BcdNumber a = record(x), r;
        bcd_sqrt(&a, &r);
        root.check(r, model_sqrt(x), a);
    }
}

// Radicands whose 64 digits c (the mantissa with six zeros after it, or with five where the
// exponent is even) lie at the edges between the squares of their 32-digit roots T: c = T^2,
// T^2 + T, T^2 + 2T (the largest c with the root T, where the rest of the root is largest)
// and (T + 1)^2, for T a multiple of 10^6 (so that c ends in six zeros), near 10^31, 10^31.5
// and 10^32 (where c changes its number of digits) and at random.
TEST(RandomExact, SquareRootsAtTheEdgesBetweenSquares) {
    std::mt19937_64 rng(0x5eed000a);
    Checker root("sqrt");
    const mpz_class million = pow10(6), ten31 = pow10(31), ten32 = pow10(32);
    const mpz_class ten62 = pow10(62), ten63 = pow10(63), ten64 = pow10(64);
    mpz_class middle;
    mpz_sqrt(middle.get_mpz_t(), ten63.get_mpz_t());
    int rows = 0;
    for (int i = 0; i < 2000; ++i) {
        mpz_class t;
        switch (i % 4) {
            case 0:
                t = ten31 + million * static_cast<long>(rng() % 1000);
                break;
            case 1:
                t = middle + million * (static_cast<long>(rng() % 2001) - 1000);
                break;
            case 2:
                t = ten32 - million * static_cast<long>(1 + rng() % 1000);
                break;
            default: {
                std::string d(1, static_cast<char>('1' + rng() % 9));
                for (int k = 1; k < 32; ++k) d += static_cast<char>('0' + rng() % 10);
                t = mpz_class(d);
            }
        }
        t -= t % million;
        const mpz_class c_table[] = {t * t, t * t + t, t * t + 2 * t, (t + 1) * (t + 1)};
        for (const mpz_class& c : c_table) {
            Exact x;
            if (c >= ten63 && c < ten64 && c % million == 0) {
                x.mant = c / million;
                x.exp = 2 * static_cast<int>(rng() % 200) - 199;  // odd
            } else if (c >= ten62 && c < ten63 && c % 100000 == 0) {
                x.mant = c / 100000;
                x.exp = 2 * static_cast<int>(rng() % 200) - 200;  // even
            } else {
                continue;
            }
            BcdNumber a = record(x), r;
            bcd_sqrt(&a, &r);
            root.check(r, model_sqrt(x), a);
            ++rows;
        }
    }
    EXPECT_GT(rows, 4000);
}

TEST(RandomExact, RemainderIsExact) {
    Generator gen(0x5eed0005);
    Checker mod("mod");
    for (int i = 0; i < PAIRS; ++i) {
        Exact x = gen.operand(), y = gen.partner(x);
        // Mostly exponent differences up to a few hundred; the full range now and then.
        if (x.exp - y.exp > 300 && gen.below(20) != 0) y.exp = x.exp - gen.below(300);
        BcdNumber a = record(x), b = record(y), r;
        bcd_mod(&a, &b, &r);
        mod.check(r, model_mod(x, y), a, &b);
    }
}

// Every exponent difference 0 ... 19998 once, each with a fresh pair of operands placed at a
// random height in the range (near the bottom the remainder may underflow), against the
// modular power 10^k mod b of GMP.
TEST(RandomExact, RemainderIsExactAtEveryExponentDifference) {
    Generator gen(0x5eed0007);
    Checker mod("mod");
    for (int k = 0; k <= 19998; ++k) {
        Exact x = gen.operand(), y = gen.operand();
        if (x.mant == 0) x.mant = gen.mantissa();
        if (y.mant == 0) y.mant = gen.mantissa();
        y.exp = gen.below(19999 - k) - 9999;
        x.exp = y.exp + k;
        mpz_class power, ten = 10;
        mpz_powm_ui(power.get_mpz_t(), ten.get_mpz_t(), static_cast<unsigned long>(k),
                    y.mant.get_mpz_t());
        mpz_class r = x.mant * power % y.mant;
        BcdNumber a = record(x), b = record(y), got;
        bcd_mod(&a, &b, &got);
        mod.check(got, expected(x.neg, r, y.exp - 57, false), a, &b);
    }
}

TEST(RandomExact, ComparisonAgreesWithTheExactOrder) {
    Generator gen(0x5eed0006);
    Checker cmp("cmp");
    for (int i = 0; i < PAIRS; ++i) {
        Exact x = gen.operand(), y = gen.partner(x);
        BcdNumber a = record(x), b = record(y);
        cmp.check_order(bcd_cmp(&a, &b), exact_order(x, y), a, b);
    }
}
}  // namespace

#else

TEST(RandomExact, NeedsGmp) {
    GTEST_SKIP() << "GMP's C++ interface (gmpxx.h, libgmp-dev) was not found: the randomized "
                    "exact-arithmetic tests did not run";
}

#endif
