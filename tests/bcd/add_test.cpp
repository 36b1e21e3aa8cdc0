// Addition, subtraction and comparison: the 62-digit field and its truncation, the d >= 58
// rule, operand exchange and flag dominance, carries into +-MAX, underflow to zero, and the
// exact order of comparison.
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
// 9.99...9 with 58 nines.
const std::string NINES = "9." + rep('9', 57);

struct SumCase {
    std::string a;
    char op;  // '+' or '-'
    std::string b;
    std::string expected;
    uint8_t extra_flags;
};

void check(const std::vector<SumCase>& cases) {
    for (const SumCase& c : cases) {
        BcdNumber a = num(c.a), b = num(c.b), r;
        if (c.op == '+')
            bcd_add(&a, &b, &r);
        else
            bcd_sub(&a, &b, &r);
        EXPECT_BCD(r, c.expected.c_str(), c.extra_flags) << c.a << " " << c.op << " " << c.b;
    }
}

TEST(Addition, SmallSumsCarriesAndExponentSigns) {
    check({
        {"1", '+', "1", "2", 0},
        {"9", '+', "1", "1E+1", 0},
        {"0.5", '+', "0.5", "1", 0},  // exponent -1 + carry = 0, without FLAG_EXP_NEG
        {"5E-3", '+', "5E-3", "1E-2", 0},
        {"2", '-', "3", "-1", 0},
        {"1", '-', "0.5", "5E-1", 0},  // exponent 0 goes negative
        {"-2", '+', "-3", "-5", 0},
    });
}

TEST(Addition, TruncatesToTheFirst58DigitsOfTheField) {
    check({
        // 19.99...98 cut after 58 digits, not rounded up.
        {NINES, '+', NINES, "1." + rep('9', 57) + "E+1", 0},
        // d = 57: the 1 lands in the last place; d = 58: ignored.
        {"5", '+', "1E-57", "5." + rep('0', 56) + "1", 0},
        {"5", '+', "1E-58", "5", 0},
        {"1", '-', "1E-58", "1", 0},
        {"1", '+', NINES + "E-58", "1", 0},
        // d = 57 with 58 nines: places 57 ... 61 count, the sum is cut.
        {"1", '+', NINES + "E-57", "1." + rep('0', 56) + "9", 0},
    });
}

TEST(Subtraction, GuardDigitsHoldExactDifferences) {
    check({
        {"1", '-', "1E-57", NINES.substr(0, 58) + "0E-1", 0},
        // The last 1 of the smaller operand falls beyond the 62-digit field.
        {"1", '-', "1." + rep('0', 56) + "1E-5", "9.9999E-1", 0},
        {"1E+3", '-', NINES + "E+2", "1E-55", 0},
        {"1", '-', NINES + "E-1", "1E-58", 0},
        // d = 1 without cancellation: the smaller operand's last digit is cut, not rounded.
        {"9", '-', "1." + rep('0', 56) + "1E-1", "8.8" + rep('9', 56), 0},
        // The operands are exchanged; the result takes the sign of the larger magnitude.
        {"1E-57", '-', "1", "-" + NINES.substr(0, 58) + "0E-1", 0},
        {"3", '-', "3.5", "-5E-1", 0},
    });
}

TEST(Subtraction, ExactZeroIsTheAllZeroRecord) {
    BcdNumber one = num("1"), minus_one = num("-1"), zero = K_ZERO, r;
    bcd_add(&one, &minus_one, &r);
    EXPECT_BCD_SAME(r, K_ZERO);
    bcd_sub(&zero, &zero, &r);
    EXPECT_BCD_SAME(r, K_ZERO);
    BcdNumber x = num("-7.25E-300");
    bcd_sub(&x, &x, &r);
    EXPECT_BCD_SAME(r, K_ZERO);
}

TEST(Addition, ExponentEdgesSaturateOrUnderflow) {
    check({
        {"1E+5000", '+', "1E-5000", "1E+5000", 0},
        {"5E+9998", '+', "5E+9998", "1E+9999", 0},
        {NINES + "E+9998", '+', "1E+9998", "1.0" + rep('9', 56) + "E+9999", 0},
        {"1.1E-9998", '-', "1E-9998", "1E-9999", 0},
        {"1." + rep('0', 56) + "1E-9990", '-', "1E-9990", "0", 0},
        {"5E-9999", '-', "4." + rep('9', 57) + "E-9999", "0", 0},
        {"1.1E-9999", '-', "1E-9999", "0", 0},
    });
    BcdNumber a = num("9E+9999"), b = num("-1E+9999"), r;
    bcd_add(&a, &a, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
    bcd_add(&K_POS_MAX, &K_POS_MAX, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
    bcd_add(&K_NEG_MAX, &b, &r);
    EXPECT_BCD_SAME(r, K_NEG_MAX);
}

TEST(Addition, DominantOperandGivesTheFlagByte) {
    check({
        // Equal non-negative exponents: the first operand dominates.
        {"5", '+', "3", "8", 0},
        // Equal negative exponents: the second one does.
        {"0.3", '+', "0.5", "8E-1", 0},
    });
    const BcdNumber five_err = flagged(num("5"), FLAG_ERROR), three = num("3");
    const BcdNumber half_err = flagged(num("0.5"), FLAG_ERROR), point3 = num("0.3");
    BcdNumber r;
    bcd_add(&five_err, &three, &r);
    EXPECT_BCD(r, "8", FLAG_ERROR);
    bcd_add(&three, &five_err, &r);
    EXPECT_BCD(r, "8");
    bcd_add(&half_err, &point3, &r);
    EXPECT_BCD(r, "8E-1");
    bcd_add(&point3, &half_err, &r);
    EXPECT_BCD(r, "8E-1", FLAG_ERROR);
    // Different signs, equal exponents: the larger magnitude dominates whatever the order.
    const BcdNumber two_err = flagged(num("2"), FLAG_ERROR);
    bcd_sub(&two_err, &three, &r);
    EXPECT_BCD(r, "-1");
    bcd_sub(&three, &two_err, &r);
    EXPECT_BCD(r, "1");
    bcd_sub(&five_err, &three, &r);
    EXPECT_BCD(r, "2", FLAG_ERROR);
    // The larger exponent dominates, with FLAG_OVERFLOW: +MAX + 1 is +MAX as it came.
    BcdNumber one = num("1");
    bcd_add(&one, &K_POS_MAX, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
}

TEST(Addition, ZeroOperandGivesTheOtherUnchanged) {
    const BcdNumber five_err = flagged(num("5"), FLAG_ERROR);
    const BcdNumber zero_err = flagged(K_ZERO, FLAG_ERROR);
    const BcdNumber five = num("5");
    BcdNumber r;
    bcd_add(&K_ZERO, &five_err, &r);
    EXPECT_BCD_SAME(r, five_err);
    bcd_add(&five_err, &K_ZERO, &r);
    EXPECT_BCD_SAME(r, five_err);
    bcd_add(&zero_err, &five, &r);
    EXPECT_BCD_SAME(r, five);
    // 0 - 5: the sign of the second operand is toggled before the addition.
    bcd_sub(&K_ZERO, &five, &r);
    EXPECT_BCD(r, "-5");
    // A difference with a zero: the other operand with all its flags, a subtrahend negated.
    bcd_sub(&five_err, &K_ZERO, &r);
    EXPECT_BCD_SAME(r, five_err);
    bcd_sub(&five_err, &zero_err, &r);
    EXPECT_BCD_SAME(r, five_err);
    bcd_sub(&zero_err, &five_err, &r);
    EXPECT_BCD_SAME(r, flagged(num("-5"), FLAG_ERROR));
}

// A record whose first digit is zero (byte 3 below 0x10) is well formed and stands for its value.
// The register form takes it as it stands: with such an operand the smaller exponent may hold
// the larger magnitude, so the operands are exchanged although d > 0, and the sum keeps the
// first digit zero as it falls. The public operations take the normalized value.
TEST(Addition, FirstDigitZeroOperands) {
    // 0.5E+3 (500): digits 0 5 0 ... with exponent 3.
    BcdNumber five_hundred = num("5E+3");
    five_hundred.bytes[3] = 0x05;
    const BcdNumber minus_990 = num("-990"), mixed = num("-9.9E+2");
    struct Case {
        const BcdNumber* a;
        const BcdNumber* b;
        bool subtract;
        const char* expected;
    };
    const Case cases[] = {
        {&five_hundred, &minus_990, false, "-490"},  // borrows with d = 1: exchanged
        {&minus_990, &five_hundred, false, "-490"},
        {&five_hundred, &mixed, true, "1490"},
        {&five_hundred, &five_hundred, true, "0"},
    };
    for (const Case& c : cases) {
        BcdNumber r;
        if (c.subtract)
            bcd_sub(c.a, c.b, &r);
        else
            bcd_add(c.a, c.b, &r);
        EXPECT_BCD(r, c.expected) << c.expected;
    }
    for (const Case& c : cases) {
        RegX = *c.a;
        RegY = *c.b;
        if (c.subtract) rec_toggle_neg(&RegY);
        reg_add();
        EXPECT_BCD(RegZ, c.expected) << "register form " << c.expected;
    }
    // The register sum is not moved: 0.5E+3 + 0.1E+3 keeps its first digit zero; the public
    // sum is 6E+2.
    BcdNumber one_hundred = num("1E+3");
    one_hundred.bytes[3] = 0x01;
    RegX = five_hundred;
    RegY = one_hundred;
    reg_add();
    EXPECT_EQ(0x06, RegZ.bytes[3]);
    EXPECT_EQ(0x03, RegZ.bytes[2]);
    BcdNumber r;
    bcd_add(&five_hundred, &one_hundred, &r);
    EXPECT_BCD(r, "600");
}

TEST(Addition, ResultMayBeAnArgument) {
    BcdNumber a = num("1.5"), b = num("2.25");
    bcd_add(&a, &b, &a);
    EXPECT_BCD(a, "3.75");
    bcd_sub(&a, &b, &b);
    EXPECT_BCD(b, "1.5");
}

TEST(AdditionRegisters, LargerExponentEndsInRegX) {
    RegX = num("1");
    RegY = num("-2E+3");
    reg_add();
    EXPECT_BCD(RegZ, "-1.999E+3");
    EXPECT_BCD(RegX, "-2E+3");
    EXPECT_BCD(RegY, "1");
    // Equal exponents, different signs: the larger magnitude ends in RegX.
    RegX = num("2");
    RegY = num("-3");
    reg_add();
    EXPECT_BCD(RegX, "-3");
    EXPECT_BCD(RegY, "2");
}

struct OrderCase {
    std::string a, b;
    int expected;
};

TEST(Comparison, OrdersBySignExponentAndMantissa) {
    const std::vector<OrderCase> cases = {
        {"1E+100", "1", 1},         {"1", "1E+100", -1},  {"-2", "-3", 1},
        {"-3", "-2", -1},           {"2", "-3", 1},       {"1E+5000", "1E-5000", 1},
        {"1E-5000", "1E+5000", -1}, {"7.5", "7.5", 0},    {"-7.5E-20", "-7.5E-20", 0},
        {"0", "1E-9999", -1},       {"0", "-1E-9999", 1}, {NINES, NINES.substr(0, 58) + "8", 1},
    };
    for (const OrderCase& c : cases) {
        BcdNumber a = num(c.a), b = num(c.b);
        EXPECT_EQ(c.expected, bcd_cmp(&a, &b)) << c.a << " vs " << c.b;
    }
    BcdNumber neg_zero = flagged(K_ZERO, FLAG_NEG);
    EXPECT_EQ(0, bcd_cmp(&K_ZERO, &neg_zero));
    EXPECT_EQ(0, bcd_cmp(&neg_zero, &K_ZERO));
    EXPECT_EQ(0, bcd_cmp(&K_POS_MAX, &K_POS_MAX));
    EXPECT_EQ(1, bcd_cmp(&K_POS_MAX, &K_NEG_MAX));
}

TEST(Comparison, IsExactWhereTheDifferenceUnderflows) {
    const std::vector<OrderCase> cases = {
        {"1." + rep('0', 56) + "1E-9990", "1E-9990", 1},
        {"1E-9990", "1." + rep('0', 56) + "1E-9990", -1},
        {"5E-9999", "4." + rep('9', 57) + "E-9999", 1},
        {"-5E-9999", "-4." + rep('9', 57) + "E-9999", -1},
        {"-4." + rep('9', 57) + "E-9999", "-5E-9999", 1},
        {"1.1E-9999", "1E-9999", 1},
    };
    for (const OrderCase& c : cases) {
        BcdNumber a = num(c.a), b = num(c.b);
        EXPECT_EQ(c.expected, bcd_cmp(&a, &b)) << c.a << " vs " << c.b;
    }
}

TEST(ComparisonRegisters, LeavesTheDifferenceAndTogglesTheSecondSignOnce) {
    RegX = num("5");
    RegY = num("3");
    EXPECT_EQ(1, reg_cmp());
    EXPECT_BCD(RegZ, "2");
    EXPECT_BCD(RegY, "-3");
    // An underflowing difference: RegZ holds zero as formed, the order is still exact.
    RegX = num("5E-9999");
    RegY = num("4." + rep('9', 57) + "E-9999");
    EXPECT_EQ(1, reg_cmp());
    EXPECT_BCD_SAME(RegZ, K_ZERO);
    // The toggle applies to a zero too.
    RegX = num("1");
    RegY = K_ZERO;
    EXPECT_EQ(1, reg_cmp());
    EXPECT_EQ(FLAG_NEG, RegY.bytes[0]);
}

TEST(MaxMin, PickTheArgumentAsPassed) {
    const BcdNumber two = num("2"), two_err = flagged(num("2"), FLAG_ERROR), three = num("3");
    BcdNumber r;
    bcd_max(&two, &two_err, &r);
    EXPECT_BCD_SAME(r, two);
    bcd_min(&two, &two_err, &r);
    EXPECT_BCD_SAME(r, two_err);
    bcd_max(&two_err, &three, &r);
    EXPECT_BCD_SAME(r, three);
    bcd_min(&two_err, &three, &r);
    EXPECT_BCD_SAME(r, two_err);
    bcd_max(&three, &two, &r);
    EXPECT_BCD_SAME(r, three);
    // Where the difference underflows the exact order still decides.
    const BcdNumber big = num("1." + rep('0', 56) + "1E-9990"), small = num("1E-9990");
    bcd_max(&small, &big, &r);
    EXPECT_BCD_SAME(r, big);
    bcd_min(&big, &small, &r);
    EXPECT_BCD_SAME(r, small);
    // The result may be one of the arguments.
    BcdNumber a = num("-4"), b = num("1");
    bcd_max(&a, &b, &a);
    EXPECT_BCD_SAME(a, b);
}
}  // namespace
