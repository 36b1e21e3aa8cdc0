// The generated tables of the logarithmic family: the ln(1 + 10^-k) steps, the odd
// reciprocals and the two hyperbolic series coefficient tables, checked against digits written
// out independently (the values printed with the tables' description, and high-precision
// references computed beforehand).
#include <gtest/gtest.h>

#include <string>

#include "common/table_check.h"
#include "explog/explog_internal.h"

using namespace bcd58::detail;

namespace {

// 10^-k as 64 fraction digits.
std::string power_of_ten_row(int k) {
    return std::string(k - 1, '0') + "1" + std::string(64 - k, '0');
}

}  // namespace

TEST(LnStepTable, LeadingRowsMatchReferenceDigits) {
    struct Row {
        int k;
        const char* digits;  // 64 fraction digits
    };
    const Row rows[] = {
        {0, "6931471805599453094172321214581765680755001343602552541206800095"},  // ln 2
        {1, "0953101798043248600439521232807650922206053653086441991852398082"},  // ln 1.1
        {2, "0099503308531680828482153575442607416886796099400587978646095598"},
        // the last row whose correction -10^-62/2 still shows: ...99950
        {31, "0000000000000000000000000000000999999999999999999999999999999950"},
        {32, "0000000000000000000000000000000100000000000000000000000000000000"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row_digits(ln_step_table[row.k]), row.digits) << "k = " << row.k;
}

TEST(LnStepTable, RowsFrom32OnAreExactPowersOfTen) {
    for (int k = 32; k < 65; ++k)
        EXPECT_EQ(row_digits(ln_step_table[k]), power_of_ten_row(k)) << "k = " << k;
}

TEST(OddReciprocalTable, SeventhAndFifteenthAreTruncatedTheRestRounded) {
    struct Entry {
        int k;
        const char* text;
    };
    const Entry entries[] = {
        {0, "+1.000000000000000000000000000000000000000000000000000000000E+0000"},
        {1, "+3.333333333333333333333333333333333333333333333333333333333E-0001"},
        // 1/7 = 0.142857...: the 59th digit is 5, yet the entry is cut (...428, not ...429)
        {3, "+1.428571428571428571428571428571428571428571428571428571428E-0001"},
        // 1/15: cut to ...666 rather than rounded to ...667
        {7, "+6.666666666666666666666666666666666666666666666666666666666E-0002"},
        // 1/9 and 1/39 are rounded like the others
        {4, "+1.111111111111111111111111111111111111111111111111111111111E-0001"},
        {19, "+2.564102564102564102564102564102564102564102564102564102564E-0002"},
        {10, "+4.761904761904761904761904761904761904761904761904761904762E-0002"},
    };
    for (const Entry& e : entries)
        EXPECT_EQ(record_text(odd_reciprocal_table[e.k]), e.text) << "1/" << 2 * e.k + 1;
}

TEST(HyperbolicSeriesTables, TellingEntriesMatchReferenceDigits) {
    struct Entry {
        const char* what;
        const BcdNumber* entry;
        const char* text;
    };
    const Entry entries[] = {
        {"sinh 1 = 1/6", &sinh_coef_table[1],
         "+1.666666666666666666666666666666666666666666666666666666667E-0001"},
        {"sinh 11 = 1/23!", &sinh_coef_table[11],
         "+3.868170170630684037716911931522812323179342646257347136470E-0023"},
        {"asinh 1 = -1/6", &asinh_coef_table[1],
         "-1.666666666666666666666666666666666666666666666666666666667E-0001"},
        {"asinh 2 = 3/40", &asinh_coef_table[2],
         "+7.500000000000000000000000000000000000000000000000000000000E-0002"},
        {"asinh 11 = -22!/(4^11 (11!)^2 23)", &asinh_coef_table[11],
         "-7.312525873598845108695652173913043478260869565217391304348E-0003"},
    };
    for (const Entry& e : entries) EXPECT_EQ(record_text(*e.entry), e.text) << e.what;
}

TEST(ExplogRecordTables, AreWellFormedWithTheStatedSigns) {
    for (int k = 0; k < 20; ++k) {
        EXPECT_TRUE(WellFormed(odd_reciprocal_table[k])) << "1/" << 2 * k + 1;
        EXPECT_FALSE(rec_is_neg(&odd_reciprocal_table[k]));
    }
    for (int k = 0; k < 12; ++k) {
        EXPECT_TRUE(WellFormed(sinh_coef_table[k])) << "sinh " << k;
        EXPECT_FALSE(rec_is_neg(&sinh_coef_table[k])) << "sinh " << k;
        EXPECT_TRUE(WellFormed(asinh_coef_table[k])) << "asinh " << k;
        EXPECT_EQ(rec_is_neg(&asinh_coef_table[k]), k % 2 == 1) << "asinh " << k;
    }
}
