// Multiplication: exact products rounded half away from zero at the 59th digit, exponent
// carries, saturation and underflow at the range edges, and the flag byte rebuilt from signs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bcd/bcd_internal.h"
#include "common/test_util.h"

using namespace bcd58::detail;

namespace {
std::string rep(char c, int n) {
    return std::string(static_cast<size_t>(n), c);
}
const std::string NINES = "9." + rep('9', 57);
// 1.000...01: a 1, 56 zeros and a 1.
const std::string ONE_ULP_UP = "1." + rep('0', 56) + "1";

struct ProductCase {
    std::string a, b, expected;
};

void check(const std::vector<ProductCase>& cases) {
    for (const ProductCase& c : cases) {
        BcdNumber a = num(c.a), b = num(c.b), r;
        bcd_mul(&a, &b, &r);
        EXPECT_BCD(r, c.expected.c_str()) << c.a << " * " << c.b;
        bcd_mul(&b, &a, &r);
        EXPECT_BCD(r, c.expected.c_str()) << c.b << " * " << c.a;
    }
}

TEST(Multiplication, SmallProductsAndExponentCarries) {
    check({
        {"2", "3", "6"},
        {"1.5", "1.5", "2.25"},
        {"9", "9", "8.1E+1"},
        {"3", "-4", "-1.2E+1"},
        {"-3", "-4", "1.2E+1"},
        {"3E-1", "3E+1", "9"},
        {"2", "5E-1", "1"},  // the product 10 lifts the exponent -1 to an unsigned 0
        {"2E-3", "5E+1", "1E-1"},
        {"4E-7", "2.5E-3", "1E-9"},
    });
    BcdNumber zero = K_ZERO, five = num("5"), r;
    bcd_mul(&zero, &five, &r);
    EXPECT_BCD_SAME(r, K_ZERO);
    BcdNumber neg_zero_err = flagged(K_ZERO, FLAG_NEG | FLAG_ERROR);
    bcd_mul(&five, &neg_zero_err, &r);
    EXPECT_BCD_SAME(r, K_ZERO);
}

TEST(Multiplication, RoundsHalfAwayFromZeroAtThe59thDigit) {
    check({
        // The 59th digit of the exact product is 0.
        {NINES, NINES, rep('9', 1) + "." + rep('9', 56) + "8E+1"},
        // Exact ties round the magnitude up, for either sign.
        {ONE_ULP_UP, "1.5", "1.5" + rep('0', 55) + "2"},
        {"-1.5", ONE_ULP_UP, "-1.5" + rep('0', 55) + "2"},
        {ONE_ULP_UP, "2.5", "2.5" + rep('0', 55) + "3"},
        // A 4 in the 59th place rounds down whatever follows.
        {ONE_ULP_UP, "1.49", "1.49" + rep('0', 54) + "1"},
        // Exact product ...88170 50011...: the tail decides nothing beyond the 59th digit.
        {"8.913533361466449475752598032170664528431772718331907129163",
         "5.881519044348940591456376961618449678352084263744693289362",
         "5.242511621790455196181897233822018436482133138575724588171E+1"},
        // The exact product is 9.99...9 (58 nines) 504...: it rounds up to a new digit.
        {"1.781664432063558310766055406605974202891952057237619139311",
         "5.612729209853398708154949053464639497939353641472994510328", "1E+1"},
    });
}

TEST(Multiplication, ExponentEdgesSaturateOrUnderflow) {
    check({
        {"1E+5000", "1E+4999", "1E+9999"},
        {"5E-5000", "2E-5000", "1E-9999"},
        {"5E-5000", "2E-4999", "1E-9998"},
        {"1E-5000", "1E-5000", "0"},
        {"1E+9999", "1E-9999", "1"},
        {"-1E-9999", "1E+9999", "-1"},
    });
    const BcdNumber big = num("1E+5000"), minus_big = num("-1E+5000"), half = num("0.5");
    BcdNumber r;
    bcd_mul(&big, &big, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
    bcd_mul(&minus_big, &big, &r);
    EXPECT_BCD_SAME(r, K_NEG_MAX);
    bcd_mul(&minus_big, &minus_big, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
    // 49.99...95 rounds up to 50: an ordinary number, without FLAG_OVERFLOW.
    bcd_mul(&K_POS_MAX, &half, &r);
    EXPECT_BCD(r, "5E+9999");
    // 10 * 9.99...9E+9999 carries past the range.
    BcdNumber ten = num("10");
    bcd_mul(&K_POS_MAX, &ten, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
}

TEST(Multiplication, DropsTheOperandsFlags) {
    const BcdNumber two_err = flagged(num("2"), FLAG_ERROR), three = num("3");
    BcdNumber r;
    bcd_mul(&two_err, &three, &r);
    EXPECT_BCD(r, "6");
    bcd_mul(&three, &two_err, &r);
    EXPECT_BCD(r, "6");
    const BcdNumber minus_one = num("-1");
    bcd_mul(&K_POS_MAX, &minus_one, &r);
    EXPECT_BCD(r, ("-" + NINES + "E+9999").c_str());
}

TEST(MultiplicationRegisters, LeavesRegXAndRegYUnchanged) {
    const BcdNumber a = num("-1.234567890123456789E-17"), b = num("9.87654321E+40");
    RegX = a;
    RegY = b;
    reg_mul();
    EXPECT_BCD_SAME(RegX, a);
    EXPECT_BCD_SAME(RegY, b);
    EXPECT_BCD(RegZ, "-1.219326311248285321112635269E+24");
    // The exponent magnitudes' difference (the signs differ) and the carry of the two-digit
    // product 12.19...
    EXPECT_EQ(23, ExpDiff);
    EXPECT_EQ(1, ShiftCount);
}

TEST(Multiplication, ResultMayBeAnArgument) {
    BcdNumber a = num("1.5");
    bcd_mul(&a, &a, &a);
    EXPECT_BCD(a, "2.25");
}
}  // namespace
