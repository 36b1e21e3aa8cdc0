// Binary fixed point against exact integers and rationals: the products with the low columns
// left out, and the power sums of the engines' digit counts, S_m = sum q_k 10^-mk, and the same
// sums divided by m. Each lies within its stated units 2^-254 below the exact value and never
// above it.
#include <gtest/gtest.h>

#ifdef BCD58_HAVE_GMP

#include <gmpxx.h>

#include <string>

#include "bcd/binary_fixed.h"

using namespace bcd58::detail;

namespace {

// The levels each sum runs over (S1 up to the level the caller names: 20 for the tangent
// engine, 32 for the exponential).
constexpr int kLast[7] = {0, 32, 38, 25, 18, 15, 12};
constexpr int kLevels = 59;

mpz_class fixed_value(const fixed::Fixed& x) {
    mpz_class v = 0;
    for (int i = fixed::LIMBS - 1; i >= 0; --i) {
        v <<= 64;
        v += mpz_class(std::to_string(x.w[i]));
    }
    return v;
}

// The exact S_m * 2^254 / divisor, S1 up to the level s1_last.
mpq_class exact_sum(const uint8_t* q, int m, int divisor, int s1_last) {
    mpq_class s = 0;
    for (int k = fixed::SUM_FIRST; k <= (m == 1 ? s1_last : kLast[m]); ++k) {
        mpz_class den = 1;
        mpz_ui_pow_ui(den.get_mpz_t(), 10, static_cast<unsigned long>(m * k));
        s += mpq_class(mpz_class(q[k]), den);
    }
    mpz_class scale = 1;
    scale <<= fixed::POINT;
    s *= scale;
    s /= divisor;
    s.canonicalize();
    return s;
}

fixed::Fixed from_limbs(uint64_t w0, uint64_t w1, uint64_t w2, uint64_t w3) {
    return fixed::Fixed{{w0, w1, w2, w3}};
}

// Products below 4; where every low column is full, the column 2 that mul<3> leaves out is
// worth 12 units.
TEST(FixedProduct, LiesWithinItsStatedUnitsBelowTheExactProduct) {
    constexpr uint64_t kAll = ~uint64_t{0};
    struct Pair {
        const char* name;
        fixed::Fixed a, b;
    };
    const Pair cases[] = {
        {"one times one", fixed::one(), fixed::one()},
        {"largest values below 2 (every low column full)", from_limbs(kAll, kAll, kAll, kAll >> 1),
         from_limbs(kAll, kAll, kAll, kAll >> 1)},
        {"below 1 and 2, full low limbs", from_limbs(kAll, kAll, kAll, kAll >> 2),
         from_limbs(kAll, kAll, kAll, kAll >> 1)},
        {"mixed limbs", from_limbs(0x0123456789abcdefull, 0xfedcba9876543210ull, kAll, 1ull << 61),
         from_limbs(kAll, 0x8000000000000001ull, 0x5555555555555555ull, 3ull << 61)},
        {"a small value", from_limbs(kAll, kAll, 12345, 0),
         from_limbs(kAll, kAll, kAll, 1ull << 62)},
    };
    for (const Pair& c : cases) {
        const mpz_class exact = (fixed_value(c.a) * fixed_value(c.b)) >> fixed::POINT;
        const mpz_class two = fixed_value(fixed::mul<2>(c.a, c.b));
        const mpz_class three = fixed_value(fixed::mul<3>(c.a, c.b));
        EXPECT_TRUE(two <= exact && two > exact - 2) << c.name << ": " << exact - two;
        EXPECT_TRUE(three <= exact && three > exact - 14) << c.name << ": " << exact - three;
    }
}

TEST(PowerSums, LieWithinTwoUnitsBelowTheExactSums) {
    struct Counts {
        const char* name;
        uint8_t fill;   // every level's count
        uint8_t first;  // the count of level 11
    };
    const Counts cases[] = {{"zeros", 0, 0},
                            {"nines", 9, 9},
                            {"one at level 11", 0, 1},
                            {"fives after a nine", 5, 9},
                            {"ones", 1, 1}};
    for (const Counts& c : cases) {
        uint8_t q[kLevels];
        for (uint8_t& d : q) d = c.fill;
        q[fixed::SUM_FIRST] = c.first;
        for (int s1_last : {20, 32}) {
            fixed::Fixed plain[7], over[7];
            fixed::power_sums(q, s1_last, plain);
            fixed::power_sums_over_m(q, s1_last, over);
            for (int m = 1; m <= 6; ++m) {
                const mpq_class exact_plain = exact_sum(q, m, 1, s1_last);
                const mpq_class exact_over = exact_sum(q, m, m, s1_last);
                const mpq_class got_plain(fixed_value(plain[m])), got_over(fixed_value(over[m]));
                EXPECT_TRUE(got_plain <= exact_plain && got_plain > exact_plain - 2)
                    << c.name << ": S" << m << ", S1 to level " << s1_last;
                EXPECT_TRUE(got_over <= exact_over && got_over > exact_over - 2)
                    << c.name << ": S" << m << " / " << m << ", S1 to level " << s1_last;
            }
        }
    }
}

}  // namespace

#else

TEST(PowerSums, NeedsGmp) {
    GTEST_SKIP() << "GMP (libgmp-dev) not found";
}

#endif
