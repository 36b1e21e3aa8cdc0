// The binary limb arithmetic under the exact remainder, against GMP: the reciprocals of one and
// two limbs, the 2/1 and 3/2 divisions by them, and the reduction of products modulo a
// normalized four-limb divisor. The operands lean towards the edges where an estimate is
// corrected: divisors at 2^255 and just below 2^256, partial remainders whose leading limbs
// equal the divisor's (the quotient limb 2^64 - 1), and limbs of all ones or zeros.
#include "bcd/binary_limbs.h"

#include <gtest/gtest.h>

#ifdef BCD58_HAVE_GMP

#include <gmpxx.h>

#include <random>

using namespace bcd58::detail::binary;

namespace {

constexpr int ROUNDS = 200000;

mpz_class value(const uint64_t* limb, int n) {
    mpz_class v = 0;
    for (int i = n - 1; i >= 0; --i) {  // in 32-bit halves: unsigned long may have 32 bits
        v <<= 32;
        v += static_cast<unsigned long>(limb[i] >> 32);
        v <<= 32;
        v += static_cast<unsigned long>(limb[i] & 0xFFFFFFFFu);
    }
    return v;
}

mpz_class value(u128 x) {
    const uint64_t limb[2] = {low(x), high(x)};
    return value(limb, 2);
}

class Limbs {
public:
    explicit Limbs(uint64_t seed) : rng_(seed) {}

    // Random, all ones, zero, or one away from a power of two.
    uint64_t limb() {
        switch (rng_() % 8) {
            case 0:
                return ~uint64_t{0};
            case 1:
                return 0;
            case 2:
                return (uint64_t{1} << (rng_() % 64)) - (rng_() % 2);
            default:
                return rng_();
        }
    }
    uint64_t top_limb() { return limb() | uint64_t{1} << 63; }
    uint64_t below(uint64_t n) { return rng_() % n; }

private:
    std::mt19937_64 rng_;
};

TEST(BinaryLimbs, ReciprocalsAreTheFloorOfTheirQuotients) {
    Limbs gen(0xb1a0001);
    const mpz_class two64 = mpz_class(1) << 64;
    for (int i = 0; i < ROUNDS; ++i) {
        const uint64_t d1 = gen.top_limb(), d0 = gen.limb();
        const mpz_class one = (mpz_class(1) << 128) - 1;
        const uint64_t v1 = reciprocal_word(d1);
        ASSERT_EQ(two64 + value(&v1, 1), one / value(&d1, 1)) << d1;
        const uint64_t d[2] = {d0, d1};
        const mpz_class want = ((mpz_class(1) << 192) - 1) / value(d, 2) - two64;
        const uint64_t v = reciprocal_2limbs(d1, d0);
        ASSERT_EQ(value(&v, 1), want) << d1 << " " << d0;
    }
}

TEST(BinaryLimbs, DivisionsByReciprocalAreExact) {
    Limbs gen(0xb1a0002);
    for (int i = 0; i < ROUNDS; ++i) {
        const uint64_t d1 = gen.top_limb(), d0 = gen.limb();
        // 2/1: u1 < d1.
        uint64_t u1 = gen.limb() % d1, u0 = gen.limb(), r1;
        if (gen.below(4) == 0) u1 = d1 - 1;
        const uint64_t q1 = divide_2by1(u1, u0, d1, reciprocal_word(d1), &r1);
        const uint64_t u[3] = {u0, u1, 0};
        const mpz_class n1 = value(u, 2), dv1 = value(&d1, 1);
        ASSERT_EQ(value(&q1, 1), n1 / dv1);
        ASSERT_EQ(value(&r1, 1), n1 % dv1);
        // 3/2: (u2, u1) < (d1, d0).
        uint64_t w[3] = {gen.limb(), gen.limb(), gen.limb()};
        if (w[2] > d1 || gen.below(3) == 0) w[2] = d1;
        if (w[2] == d1 && w[1] >= d0) {
            if (d0 == 0) {
                w[2] = d1 - 1;
            } else {
                w[1] = d0 - 1 - gen.below(d0 < 3 ? d0 : 3);
            }
        }
        u128 r;
        const uint64_t q = divide_3by2(w[2], w[1], w[0], d1, d0, reciprocal_2limbs(d1, d0), &r);
        const uint64_t d[2] = {d0, d1};
        const mpz_class n = value(w, 3), dv = value(d, 2);
        ASSERT_EQ(value(&q, 1), n / dv) << w[2] << " " << w[1] << " " << w[0];
        ASSERT_EQ(value(r), n % dv);
    }
}

TEST(BinaryLimbs, ReductionGivesTheRemainder) {
    Limbs gen(0xb1a0003);
    for (int i = 0; i < ROUNDS; ++i) {
        uint64_t m[LIMBS];
        for (uint64_t& limb : m) limb = gen.limb();
        if (m[3] == 0) m[3] = 1 + gen.below(4);
        const Modulus mod = make_modulus(m);
        const mpz_class dv = value(mod.d, LIMBS);
        ASSERT_EQ(dv, value(m, LIMBS) << mod.shift);
        ASSERT_EQ(mod.d[3] >> 63, 1u);
        // Eight limbs whose top four lie below D: random, or with leading limbs that equal
        // those of D (then the first quotient limb is 2^64 - 1 or close to it).
        uint64_t u[2 * LIMBS];
        for (uint64_t& limb : u) limb = gen.limb();
        const int n = gen.below(2) ? 2 * LIMBS : LIMBS + 1;
        const int kind = static_cast<int>(gen.below(3));
        for (int k = 0; k < LIMBS && kind > 0; ++k) u[n - 1 - k] = mod.d[LIMBS - 1 - k];
        if (kind == 2) u[n - 3] = mod.d[1] ? gen.limb() % mod.d[1] : 0;  // the top two limbs of D
        if (kind == 1) u[n - LIMBS] -= 1 + gen.below(2);                 // just below D
        if (value(u + n - LIMBS, LIMBS) >= dv) u[n - 1] = mod.d[3] - 1;
        const mpz_class want = value(u, n) % dv;
        uint64_t r[LIMBS];
        reduce(u, n, mod, r);
        ASSERT_EQ(value(r, LIMBS), want) << "kind " << kind << ", " << n << " limbs";
    }
}

TEST(BinaryLimbs, ResidueProductsFollowTheModulus) {
    Limbs gen(0xb1a0004);
    for (int i = 0; i < ROUNDS / 4; ++i) {
        uint64_t m[LIMBS], a[LIMBS], y[LIMBS];
        for (int k = 0; k < LIMBS; ++k) {
            m[k] = gen.limb();
            a[k] = gen.limb();
            y[k] = gen.limb();
        }
        if (m[3] == 0) m[3] = 1;
        const Modulus mod = make_modulus(m);
        const mpz_class mv = value(m, LIMBS);
        a[3] %= m[3];  // a / 2^64 < m
        uint64_t x[LIMBS], p[LIMBS];
        to_residue(a, mod, x);
        plain(x, mod.shift, p);
        const mpz_class av = value(a, LIMBS) % mv;
        ASSERT_EQ(value(p, LIMBS), av);
        const mpz_class yv = value(y, LIMBS);
        mul_mod(x, y, mod);
        plain(x, mod.shift, p);
        ASSERT_EQ(value(p, LIMBS), av * yv % mv);
        const uint64_t c = gen.limb();
        mul_mod_word(x, c, mod);
        plain(x, mod.shift, p);
        ASSERT_EQ(value(p, LIMBS), av * yv % mv * value(&c, 1) % mv);
    }
}

}  // namespace

#else

TEST(BinaryLimbs, NeedsGmp) {
    GTEST_SKIP() << "GMP's C++ interface (gmpxx.h, libgmp-dev) was not found";
}

#endif
