// The logarithm's sum from the greedy expansion of ln(10/m) against the pseudo-division's
// trials themselves: where the product answers, its sum is the trials' sum word for word;
// where the trials' last remainder is too small for their drift to be ruled out, or a level
// sits at the edge of one more step, it declines.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bcd/decimal_words.h"
#include "common/level_counts.h"
#include "common/test_util.h"
#include "explog/explog_internal.h"
#include "explog/step_tables.h"

using namespace bcd58::detail;

namespace {

constexpr int kWords = LN_STEP_WORDS;

// The mantissa words of m = M * 10^-57 for the 58-digit M given as text (leading digits only,
// padded with zeros).
void mantissa(const char* digits, uint64_t* m) {
    BcdNumber x = num(digits);
    words_from_digits<kWords>(m, rec_mant(&x), 0, MANTISSA_DIGITS);
}

// Compares the product with the trials for m; *answered tells whether the product answered.
void expect_trials_sum(const uint64_t* m, bool* answered) {
    uint64_t by_steps[kWords], by_product[kWords];
    ln_steps(m, by_steps);
    *answered = ln_product(m, by_product);
    if (!*answered) return;
    for (int i = 0; i < kWords; ++i) ASSERT_EQ(by_steps[i], by_product[i]) << "word " << i;
}

TEST(LnProduct, GivesTheTrialsSumOverTheRange) {
    uint64_t seed = 58;
    int answered = 0, total = 0;
    for (int i = 0; i < 4000; ++i) {
        // mantissas 1.1 ... 9.9 with 58 digits, and every seventh with only a few
        uint64_t m[kWords];
        seeded_mantissa_words(&seed, i % 7 == 0 ? 2 + i % 9 : 58, 1100, 9899, m);
        bool ok = false;
        expect_trials_sum(m, &ok);
        if (HasFatalFailure()) return;
        answered += ok;
        ++total;
    }
    EXPECT_GE(answered, total * 97 / 100);
    EXPECT_LT(answered, total);
}

// Mantissas whose expansion ends exactly or next to exactly, or where the trials' drift takes
// a step from them: the product declines and the trials decide; others answer with the
// trials' sum.
TEST(LnProduct, DeclinesWhereTheLastRemainderIsTooSmall) {
    struct Case {
        const char* m;
        bool answers;
    } cases[] = {
        {"5", false},    // ln 2 is L_0 itself: nothing is left after level 0
        {"2.5", false},  // ln 4 = 2 L_0
        {"1.25", false},
        // 10/m = 2 * 1.1 to the 58 digits: the expansion ends after level 1 but for its cut
        {"4.545454545454545454545454545454545454545454545454545454545", false},
        // the exact expansion takes one step more at level 58 than the trials, whose drift
        // carries them past 10: the last remainders 1095 and 111 units of 1E-64 are too small
        {"5.894425212152778350573998968796166990921531113459810362371", false},
        {"5.133180416663145678801486782381719076236305369413960565342", false},
        // ln(10/m) falls short of L_0 by 2E-58, far below what the guess in double precision
        // tells: the guessed counts fail their checks
        {"5.000000000000000000000000000000000000000000000000000000001", false},
        {"1.1", true},
        {"5.01", true},
        {"9.899999999999999999999999999999999999999999999999999999999", true},
    };
    for (const auto& c : cases) {
        uint64_t m[kWords];
        mantissa(c.m, m);
        bool ok = false;
        expect_trials_sum(m, &ok);
        EXPECT_EQ(ok, c.answers) << c.m;
    }
}

// The count of a level from the digit of the remainder at its place against the binary search
// of the multiples, on every level 1 ... 32 with its zero words (the logarithms' entries).
TEST(LnProduct, StepCountsFromTheDigitsMatchTheSearch) {
    const StepTables& t = step_tables();
    const LnStepWords& w = ln_step_words();
    uint64_t seed = 11;
    for (int k = 1; k < 11; ++k)
        expect_digit_counts_match<0>(w.w[k - 1], t.multiple[k], 64 - k, 300, &seed);
    for (int k = 11; k < 29; ++k)
        expect_digit_counts_match<1>(w.w[k - 1], t.multiple[k], 64 - k, 300, &seed);
    for (int k = 29; k < STEP_TRIAL_LEVELS; ++k)
        expect_digit_counts_match<2>(w.w[k - 1], t.multiple[k], 64 - k, 300, &seed);
}

// Mantissa words that no normalized argument gives (zero, 0.1, and the 10^58 of a digit "10"
// that a faulty register could hold) reach the product and the trials in bounded time: the
// guess of the counts converts no out-of-range value to int (undefined; clang's sanitizer of
// undefined behaviour reports it), and the trials of a level stop (zero stayed at level 0 for
// ever).
TEST(LnProduct, WordsOfNoNormalizedMantissaEndInBoundedTime) {
    const uint64_t cases[][kWords] = {{0, 0, 0, 0}, {100, 0, 0, 0}, {10000, 0, 0, 0}};
    for (const auto& m : cases) {
        uint64_t sum[kWords];
        ln_product(m, sum);
        ln_steps(m, sum);
    }
}

}  // namespace
