// The arctangent engine's angle sum from the greedy expansion of atan u against the steps
// themselves: where the product answers, its sum is the steps' sum word for word; where the
// steps' drift could take a step that the exact expansion does not, or the expansion ends
// (next to) exactly, it declines.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bcd/binary_fixed.h"
#include "bcd/decimal_words.h"
#include "circular/circular_internal.h"
#include "common/level_counts.h"
#include "common/test_util.h"

using namespace bcd58::detail;

namespace {

constexpr int kWords = ATAN_STEP_WORDS;

// Compares the product with the steps for u = M * 10^(e - 57); *answered tells whether the
// product answered.
void expect_steps_sum(const uint64_t* m, int e, bool* answered) {
    uint64_t by_steps[kWords], by_product[kWords];
    atan_steps(m, e, by_steps);
    *answered = atan_product(m, e, by_product);
    if (!*answered) return;
    for (int i = 0; i < kWords; ++i) ASSERT_EQ(by_steps[i], by_product[i]) << "word " << i;
}

// From level 22 on the table's entries are exactly 10^-k to their 63 digits, so that the
// product may read those levels' counts as the remainder's digits.
TEST(AtanProduct, HighLevelEntriesArePowersOfTen) {
    const AtanStepWords& w = atan_step_words();
    for (int k = 22; k < ATAN_STEP_LEVELS; ++k)
        EXPECT_TRUE(words_hold_power_of_ten(w.w[k], kWords, 63 - k)) << "k = " << k;
}

TEST(AtanProduct, GivesTheStepsSumOverTheRange) {
    uint64_t seed = 63;
    int answered = 0, total = 0;
    for (int i = 0; i < 4000; ++i) {
        // arguments 0.01 ... 10 with 58 digits, and every seventh with only a few
        uint64_t m[kWords];
        seeded_mantissa_words(&seed, i % 7 == 0 ? 1 + i % 9 : 58, 1000, 9999, m);
        bool ok = false;
        expect_steps_sum(m, -(i % 3), &ok);
        if (HasFatalFailure()) return;
        answered += ok;
        ++total;
    }
    EXPECT_GE(answered, total * 97 / 100);
    EXPECT_LT(answered, total);
}

TEST(AtanProduct, DeclinesWhereTheExpansionIsNotCertain) {
    struct Case {
        const char* u;
        bool answers;
    } cases[] = {
        {"1", false},    // atan 1 is E_0 itself: nothing is left after level 0
        {"0.1", false},  // E_1
        {"0.01", false},
        // the exact expansion stops short of a step at the last level that the steps' drift
        // (the digits their shifts drop) lets them take
        {"0.1162195557782973273937233528155968833659930021751144072006", false},
        {"0.03146280425185075176433582434342092071067101960191431745766", false},
        {"5.726916081898159006149930869023169440479938576955927800538", false},
        // atan(1 + 1E-57) = E_0 + 5E-58 less about 2.5E-115: level 58 ends a hair short of a
        // fifth step
        {"1.000000000000000000000000000000000000000000000000000000001", false},
        {"0.5", true},
        {"2", true},
        {"9.999999999999999999999999999999999999999999999999999999999", true},
    };
    for (const auto& c : cases) {
        BcdNumber u = num(c.u);
        uint64_t m[kWords];
        words_from_digits<kWords>(m, rec_mant(&u), 0, MANTISSA_DIGITS);
        bool ok = false;
        expect_steps_sum(m, rec_exp(&u), &ok);
        EXPECT_EQ(ok, c.answers) << c.u;
    }
}

// The count of a level from the remainder's digit against the binary search of the multiples,
// with the angles' entries of levels 1 ... 21 (those the product takes by trials): random
// remainders below the level above's entry, each multiple and one unit below it.
TEST(AtanProduct, StepCountsFromTheDigitsMatchTheSearch) {
    const AtanStepWords& w = atan_step_words();
    uint64_t seed = 21;
    for (int k = 1; k < 22; ++k) {
        uint64_t multiple[10][kWords];
        fixed::make_multiples(w.w[k], multiple);
        expect_digit_counts_match<0>(w.w[k - 1], multiple, 63 - k, 200, &seed);
    }
}

// Mantissa words that no normalized argument gives (zero, and the 10^58 of a digit "10" that
// a faulty register could hold) reach the product and the steps, which end without undefined
// conversions in the guess.
TEST(AtanProduct, WordsOfNoNormalizedMantissaEndInBoundedTime) {
    const uint64_t cases[][kWords] = {
        {0, 0, 0, 0},
        {10000, 0, 0, 0},
        {9999, 999999999999999999u, 999999999999999999u, 999999999999999999u}};
    for (const auto& m : cases) {
        for (int e = -2; e <= 0; ++e) {
            uint64_t sum[kWords];
            atan_product(m, e, sum);
        }
    }
}

}  // namespace
