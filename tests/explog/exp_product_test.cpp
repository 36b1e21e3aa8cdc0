// The exponential's product register from the exact product of its factors against the steps
// themselves: where the product answers, its register rounds to the steps' 58 digits; where the
// interval of the steps' cuts meets a rounding edge it declines.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bcd/decimal_words.h"
#include "common/test_util.h"
#include "explog/explog_internal.h"

using namespace bcd58::detail;

namespace {

constexpr int kWords = LN_STEP_WORDS;

// The 58 digits that the exponential keeps of P * 10^65: add 5 at fraction digit 58, drop
// eight digits.
void rounded(const uint64_t* prod, uint64_t* out) {
    const uint64_t half[kWords] = {0, 0, 0, 50000000};
    uint64_t p[kWords];
    for (int i = 0; i < kWords; ++i) p[i] = prod[i];
    words_add<kWords>(p, half);
    words_shift_right<kWords>(out, p, digit_shift(8));
}

// A remainder R * 10^64 below ln 10 * 10^64 with `digits` significant digits from a fixed
// linear congruential sequence, its first at fraction place `place` (0: the units digit).
void remainder(uint64_t* seed, int place, int digits, uint64_t* rem) {
    for (int i = 0; i < kWords; ++i) rem[i] = 0;
    uint64_t one[kWords] = {0, 0, 0, 0};
    for (int d = 0; d < digits && place + d <= 64; ++d) {
        *seed = *seed * 6364136223846793005ull + 1442695040888963407ull;
        uint64_t digit = (*seed >> 33) % 10;
        if (d == 0 && place == 0) digit = 1;  // R below 2
        if (d == 0 && digit == 0) digit = 1;
        const int power = 64 - place - d;  // the digit's place in R * 10^64
        for (int i = 0; i < kWords; ++i) one[i] = 0;
        uint64_t v = digit;
        for (int p = 0; p < power % 18; ++p) v *= 10;
        one[kWords - 1 - power / 18] = v;
        words_add<kWords>(rem, one);
    }
}

void expect_same_rounding(const uint64_t* rem, bool* answered) {
    uint64_t steps_rem[kWords], by_steps[kWords], by_product[kWords];
    for (int i = 0; i < kWords; ++i) steps_rem[i] = rem[i];
    exp_steps(steps_rem, by_steps);
    *answered = exp_product(rem, by_product);
    if (!*answered) return;
    uint64_t a[kWords], b[kWords];
    rounded(by_steps, a);
    rounded(by_product, b);
    for (int i = 0; i < kWords; ++i) ASSERT_EQ(a[i], b[i]) << "word " << i;
}

// From level 33 on the table's entries are exactly 10^-k to their 64 digits, so that the
// product may read those levels' counts as the remainder's digits.
TEST(ExpProduct, HighLevelEntriesArePowersOfTen) {
    const LnStepWords& w = ln_step_words();
    for (int k = 33; k < LN_STEP_LEVELS; ++k)
        EXPECT_TRUE(words_hold_power_of_ten(w.w[k], kWords, 64 - k)) << "k = " << k;
}

TEST(ExpProduct, RoundsToTheStepsDigitsOverTheRange) {
    uint64_t seed = 65;
    int answered = 0, total = 0;
    for (int i = 0; i < 3000; ++i) {
        // remainders from the units digit down to 1E-40, with 58 digits or fewer
        const int place = i % 41;
        const int digits = i % 7 == 0 ? 1 + i % 20 : 58;
        uint64_t rem[kWords];
        remainder(&seed, place, digits, rem);
        bool ok = false;
        expect_same_rounding(rem, &ok);
        if (HasFatalFailure()) return;
        answered += ok;
        ++total;
    }
    // the declines: remainders below 1E-33 whose 58th digit is 5 (see the test below)
    EXPECT_GE(answered, total * 97 / 100);
    EXPECT_LT(answered, total);
}

// A remainder whose register lies within the cuts' bound of a rounding edge: the product
// declines, and the steps decide. Exact remainders (R = 0, and one step) answer.
TEST(ExpProduct, DeclinesNextToARoundingEdgeAndAnswersExactCases) {
    // R = 3.649...267E-37: the steps keep 1 + R cut after its 58th digit, which is 5, so P
    // lies on the midpoint that rounds up, and the exact product lies 1E-74 above it
    uint64_t tie[kWords] = {0, 0, 3649495156, 455748369515592267}, tie_prod[kWords];
    EXPECT_FALSE(exp_product(tie, tie_prod));
    uint64_t zero[kWords] = {0, 0, 0, 0}, prod[kWords];
    ASSERT_TRUE(exp_product(zero, prod));
    uint64_t r[kWords];
    rounded(prod, r);
    EXPECT_EQ(r[0], 1000u);  // e^0 = 1: 10^57 in the top word's 10^54 place
    EXPECT_EQ(r[1] | r[2] | r[3], 0u);
    bool ok = false;
    expect_same_rounding(ln_step_words().w[0], &ok);  // R = L_0: one step of factor 2
    EXPECT_TRUE(ok);
}

}  // namespace

namespace {

// The quotient by ln 10 in words against the division of the records, over mantissas on each
// side of the constant's (truncated and rounded quotients), the constant itself and its
// neighbours, and exponents from the bottom of the range up.
TEST(Ln10Quotient, MatchesTheDivisionOfTheRecords) {
    const std::string ln10 = "2.302585092994045684017991454684364207601101488628772976033";
    std::vector<std::string> mantissas = {
        ln10,
        "2.302585092994045684017991454684364207601101488628772976032",
        "2.302585092994045684017991454684364207601101488628772976034",
        "1",
        "9.999999999999999999999999999999999999999999999999999999999",
        "2.3",
        "4.605170185988091368035982909368728415202202977257545952066"};
    uint64_t seed = 10;
    for (int i = 0; i < 400; ++i) {
        uint64_t m[LN_STEP_WORDS];
        seeded_mantissa_words(&seed, 58, 1000, 9999, m);
        std::string digits;
        for (int w = 0; w < LN_STEP_WORDS; ++w) {
            char part[20];
            std::snprintf(part, sizeof part, w == 0 ? "%04llu" : "%018llu",
                          static_cast<unsigned long long>(m[w]));
            digits += part;
        }
        mantissas.push_back(digits.substr(0, 1) + "." + digits.substr(1));
    }
    for (const char* exponent : {"E-9999", "E-9998", "E-100", "E-5", "", "E+3", "E+4", "E+9999"}) {
        for (const std::string& mantissa : mantissas) {
            const std::string text = mantissa + exponent;
            const BcdNumber a = num(text.c_str());
            reg_quotient(&a, &K_LN10);
            uint64_t q[LN_STEP_WORDS];
            int e = 0;
            const bool nonzero = ln10_quotient(&a, q, &e);
            ASSERT_EQ(nonzero, !rec_is_zero(&RegZ)) << text;
            if (!nonzero) continue;
            uint64_t expected[LN_STEP_WORDS];
            words_from_digits<LN_STEP_WORDS>(expected, rec_mant(&RegZ), 0, MANTISSA_DIGITS);
            ASSERT_EQ(e, rec_exp(&RegZ)) << text;
            for (int w = 0; w < LN_STEP_WORDS; ++w) ASSERT_EQ(q[w], expected[w]) << text;
        }
    }
}

}  // namespace
