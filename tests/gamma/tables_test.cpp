// The generated tables of the Gamma function: the exact factorials, the coefficients of the
// rational approximation and the Stirling coefficients, checked against digits written out
// independently (the values printed with the tables' description, and high-precision
// references computed beforehand).
#include <gtest/gtest.h>

#include <string>

#include "common/table_check.h"
#include "gamma/gamma_internal.h"

using namespace bcd58::detail;

// The position n is Gamma's argument, since Gamma(n) = (n - 1)!, so entry n sits at index n - 1.
// For n = 6 the test reads factorial_table[5] and expects 5! = 120, written +1.2...E+0002.
TEST(FactorialTable, EntriesAreExactFactorials) {
    struct Entry {
        int n;  // factorial_table[n - 1] holds (n - 1)!
        const char* text;
    };
    const Entry entries[] = {
        {1, "+1.000000000000000000000000000000000000000000000000000000000E+0000"},   // 0!
        {2, "+1.000000000000000000000000000000000000000000000000000000000E+0000"},   // 1!
        {6, "+1.200000000000000000000000000000000000000000000000000000000E+0002"},   // 5!
        {21, "+2.432902008176640000000000000000000000000000000000000000000E+0018"},  // 20!
        // 53!: 58 significant digits before its trailing zeros, the largest that fits exactly
        {54, "+4.274883284060025564298013753389399649690343788366813724672E+0069"},
    };
    // The comparison is on the full 58-digit text, so a difference in the last digit or the
    // exponent fails; the message names the factorial, n - 1, not the position.
    for (const Entry& e : entries)
        EXPECT_EQ(record_text(factorial_table[e.n - 1]), e.text) << e.n - 1 << "!";
    // This pass visits all 54 entries, but checks only form and sign; the digits are pinned by the
    // list above.
    for (int n = 1; n <= 54; ++n) {
        EXPECT_TRUE(WellFormed(factorial_table[n - 1])) << n - 1 << "!";
        EXPECT_FALSE(rec_is_neg(&factorial_table[n - 1]));
    }
}

TEST(GammaRationalCoefficients, HoldThePrintedDigits) {
    struct Entry {
        const char* what;
        // A pointer lets one list mix records of the numerator and denominator tables.
        const BcdNumber* entry;
        const char* text;
    };
    const Entry entries[] = {
        {"p0", &gamma_p_coeffs[0],
         "-5.912481763964296085364537921121894469286197251647395096717E+0017"},
        {"p6", &gamma_p_coeffs[6],  // printed with a trailing zero digit
         "-8.206906937281109401102572452549169896374021239224650451670E+0014"},
        {"p12", &gamma_p_coeffs[12],
         "-2.365071303430437803402432884631785032308620906491574721362E+0009"},
        {"p18", &gamma_p_coeffs[18],
         "-6.256702272349488810634358456931208373961403600035109996410E+0001"},
        {"q0", &gamma_q_coeffs[0],
         "+1.000000000000000000000000000000000000000000000000000000000E+0000"},
        {"q1", &gamma_q_coeffs[1],
         "-5.912481763964296242685773901692391354247348992404864760058E+0017"},
        {"q4", &gamma_q_coeffs[4],
         "+1.289767875173439127302339755126998018808956479807227807631E+0017"},
        {"q17", &gamma_q_coeffs[17],
         "+7.756435211927706464806005175606905995208729423344478078016E+0004"},
        {"q18", &gamma_q_coeffs[18],
         "-6.933249099448989285945401288334852393791033828791924047361E+0002"},
    };
    for (const Entry& e : entries) EXPECT_EQ(record_text(*e.entry), e.text) << e.what;
}

TEST(GammaRationalCoefficients, SignsFollowThePrintedTable) {
    // every p is negative; q alternates irregularly, so its signs are spelled out
    const bool q_negative[19] = {false, true,  true, true,  false, false, true, false, false, true,
                                 false, false, true, false, true,  false, true, false, true};
    // Degree 18 means 19 coefficients, constant term first, so index k belongs to the k-th power.
    // A table change that adds or drops a term has to change this bound and q_negative together.
    for (int k = 0; k < 19; ++k) {
        EXPECT_TRUE(WellFormed(gamma_p_coeffs[k])) << "p" << k;
        EXPECT_TRUE(rec_is_neg(&gamma_p_coeffs[k])) << "p" << k;
        EXPECT_TRUE(WellFormed(gamma_q_coeffs[k])) << "q" << k;
        EXPECT_EQ(rec_is_neg(&gamma_q_coeffs[k]), q_negative[k]) << "q" << k;
    }
}

// Coefficient k is B(2k+2) / ((2k+1)(2k+2)): for k = 1, B(4) = -1/30 divided by 3 * 4 gives
// -1/360.
TEST(StirlingCoefficients, MatchTheBernoulliRatiosRoundedToNearest) {
    struct Entry {
        int k;
        const char* text;
    };
    // The last digits show the rounding: 1/1260 repeats 936507, and the 58-digit cut falls after
    // 936 with 507 to follow, so the text ends in 937. A truncated table would fail there.
    const Entry entries[] = {
        {0, "+8.333333333333333333333333333333333333333333333333333333333E-0002"},  // 1/12
        {1, "-2.777777777777777777777777777777777777777777777777777777778E-0003"},  // -1/360
        {2, "+7.936507936507936507936507936507936507936507936507936507937E-0004"},  // 1/1260
        {4, "+8.417508417508417508417508417508417508417508417508417508418E-0004"},  // 1/1188
        {27, "-9.252847176120416307230242348347622779519331243469174503657E+0026"},
    };
    for (const Entry& e : entries)
        EXPECT_EQ(record_text(stirling_coeffs[e.k]), e.text) << "c" << e.k;
    // The divisor (2k+1)(2k+2) is positive, so the sign comes from the Bernoulli number alone; the
    // last of the 28 entries, k = 27, is odd and therefore negative.
    for (int k = 0; k < 28; ++k) {
        EXPECT_TRUE(WellFormed(stirling_coeffs[k])) << "c" << k;
        // B(2k+2) alternates in sign: c0 positive, c1 negative, ...
        EXPECT_EQ(rec_is_neg(&stirling_coeffs[k]), k % 2 == 1) << "c" << k;
    }
}
