// The generated tables of the circular functions: the atan(10^-k) steps and the four series
// coefficient tables, checked against digits written out independently (the values printed
// with the tables' description, and high-precision references computed beforehand).
#include <gtest/gtest.h>

#include <string>

#include "circular/circular_internal.h"
#include "common/table_check.h"

using namespace bcd58::detail;

namespace {

// 10^-k as one integer digit and 63 fraction digits.
std::string power_of_ten_row(int k) {
    // The counts add up to 64 characters for each k from 0 to 63: k = 0 gives "1" and 63 zeros, k
    // = 2 gives "001" and 61 zeros. A k above 63 would make the second count negative, which turns
    // into a huge size.
    return std::string(k, '0') + "1" + std::string(63 - k, '0');
}

}  // namespace

// The point is implied after the first character, so pi/4 = 0.785... starts with "0785" and
// atan(0.1) = 0.0996... with "00996".
TEST(AtanStepTable, LeadingRowsMatchReferenceDigits) {
    struct Row {
        int k;
        const char* digits;  // integer digit, then 63 fraction digits
    };
    const Row rows[] = {
        {0, "0785398163397448309615660845819875721049292349843776455243736148"},  // pi/4
        {1, "0099668652491162027378446119878020590243278322504314648015508777"},
        {2, "0009999666686665238206340116209279548561369352544376639627939418"},
        {3, "0000999999666666866666523809634920544011620934554268013091431048"},
        // the last row whose correction -10^-60/3 still shows: ...999667
        {20, "0000000000000000000009999999999999999999999999999999999999999667"},
    };
    // The table is indexed by row.k, not by the position in this list, because the list jumps from
    // k = 3 to k = 20.
    for (const Row& row : rows)
        EXPECT_EQ(row_digits(atan_step_table[row.k]), row.digits) << "k = " << row.k;
}

// By atan(x) = x - x^3/3 + ..., the correction at k = 21 is 10^-63/3, a third of a unit in the
// last place, so it rounds away. At k = 20 it is still 333.3 units, which turns the trailing 1000
// into 667.
TEST(AtanStepTable, RowsFrom21OnAreExactPowersOfTen) {
    for (int k = 21; k < 64; ++k)
        EXPECT_EQ(row_digits(atan_step_table[k]), power_of_ten_row(k)) << "k = " << k;
}

TEST(AtanStepTable, RowsDecreaseAndStayBelowTheirPowerOfTen) {
    // atan(x) < x for x > 0, so each row lies at or below 10^-k and strictly below row k - 1.
    for (int k = 0; k < 64; ++k) {
        // Both strings have 64 digits with the point in the same place, so comparing them as text
        // orders them by value.
        EXPECT_LE(row_digits(atan_step_table[k]), power_of_ten_row(k)) << "k = " << k;
        // Row 0 has no row before it to compare with.
        if (k > 0) {
            EXPECT_LT(row_digits(atan_step_table[k]), row_digits(atan_step_table[k - 1]));
        }
    }
}

// Periodic values are expected rounded, not cut, at the 58th digit: 1/6 ends in 7 and 1/120 in 3.
TEST(CircularSeriesTables, TellingEntriesMatchReferenceDigits) {
    struct Entry {
        const char* table;
        const BcdNumber* entry;
        const char* text;
    };
    const Entry entries[] = {
        {"sin 0", &sin_coef_table[0],
         "+1.000000000000000000000000000000000000000000000000000000000E+0000"},
        {"sin 1 = -1/6", &sin_coef_table[1],
         "-1.666666666666666666666666666666666666666666666666666666667E-0001"},
        {"sin 2 = 1/120", &sin_coef_table[2],
         "+8.333333333333333333333333333333333333333333333333333333333E-0003"},
        {"cos 1 = -1/2", &cos_coef_table[1],
         "-5.000000000000000000000000000000000000000000000000000000000E-0001"},
        {"cos 7 = -1/14!", &cos_coef_table[7],
         "-1.147074559772972471385169797868210566623265035963448661861E-0011"},
        {"tan 3 = 17/315", &tan_coef_table[3],
         "+5.396825396825396825396825396825396825396825396825396825397E-0002"},
        {"tan 7 = 929569/638512875", &tan_coef_table[7],
         "+1.455834387051318268249485180702111919043135974352905569837E-0003"},
        {"cot 0 = 1/3", &cot_coef_table[0],
         "+3.333333333333333333333333333333333333333333333333333333333E-0001"},
        {"cot 6 = 4/18243225", &cot_coef_table[6],
         "+2.192594785187377779970372562965155557748150340742933335526E-0007"},
    };
    // The text shows sign, digits and exponent but no other flag bits; the test below covers
    // those.
    for (const Entry& e : entries) EXPECT_EQ(record_text(*e.entry), e.text) << e.table;
}

// The sine and cosine coefficients alternate, as in 1, -1/3!, 1/5!, so odd k is negative. The
// cotangent entries are positive although cot x = 1/x - x/3 - ... subtracts them: the table holds
// magnitudes.
TEST(CircularSeriesTables, RecordsAreWellFormedWithTheStatedSigns) {
    for (int k = 0; k < 7; ++k) {
        EXPECT_TRUE(WellFormed(sin_coef_table[k])) << "sin " << k;
        EXPECT_EQ(rec_is_neg(&sin_coef_table[k]), k % 2 == 1) << "sin " << k;
        EXPECT_TRUE(WellFormed(cot_coef_table[k])) << "cot " << k;
        EXPECT_FALSE(rec_is_neg(&cot_coef_table[k])) << "cot " << k;
    }
    for (int k = 0; k < 8; ++k) {
        EXPECT_TRUE(WellFormed(cos_coef_table[k])) << "cos " << k;
        EXPECT_EQ(rec_is_neg(&cos_coef_table[k]), k % 2 == 1) << "cos " << k;
        EXPECT_TRUE(WellFormed(tan_coef_table[k])) << "tan " << k;
        EXPECT_FALSE(rec_is_neg(&tan_coef_table[k])) << "tan " << k;
    }
}
