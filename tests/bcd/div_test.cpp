// Division: the rounded/truncated split by the mantissa rule, the prefix comparison and its
// correction, the zero divisor, and the exponent edges taking the ordinary path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bcd/bcd_internal.h"
#include "common/test_util.h"

using namespace bcd58::detail;

namespace {
// n must not be negative, since the cast would turn it into a huge length.
std::string rep(char c, int n) {
    return std::string(static_cast<size_t>(n), c);
}
// 58 nines, the largest mantissa a record holds; adding E+9999 gives the largest magnitude.
const std::string NINES = "9." + rep('9', 57);

struct QuotientCase {
    std::string a, b, expected;  // a / b
    uint8_t extra_flags;
};

// Divides each pair into a fresh record, so no case depends on the one before; a failure prints
// the operands as they were written.
void check(const std::vector<QuotientCase>& cases) {
    for (const QuotientCase& c : cases) {
        BcdNumber a = num(c.a), b = num(c.b), r;
        bcd_div(&a, &b, &r);
        EXPECT_BCD(r, c.expected.c_str(), c.extra_flags) << c.a << " / " << c.b;
    }
}

TEST(Division, ExactQuotientsAndSigns) {
    check({
        {"3", "1", "3", 0},
        {"-6", "3", "-2", 0},
        {"6", "-3E-2", "-2E+2", 0},
        {"-6", "-3E-2", "2E+2", 0},
        {"1", "2", "5E-1", 0},
        {"1E-9999", "1", "1E-9999", 0},
        {"1E+3", "1E-3", "1E+6", 0},
        {"1E-3", "1E+3", "1E-6", 0},
    });
    // x / x has to be exactly 1 even at the largest exponent, where the two exponents cancel and
    // the result is well within range.
    for (const char* x :
         {"7", "-2.5E-300", "1.234567890123456789012345678901234567890123456789012345678",
          "9.999999999999999999999999999999999999999999999999999999999E+9999"}) {
        BcdNumber a = num(x), r;
        bcd_div(&a, &a, &r);
        EXPECT_BCD(r, "1") << x;
    }
}

// With the larger mantissa on top, the quotient starts at the units digit and its 59th digit
// decides the rounding: 8 / 3 has a 6 there and ends in 7, while 7 / 3 has a 3 and stays as it is.
TEST(Division, RoundsWhenTheDividendMantissaIsTheLarger) {
    check({
        {"8", "3", "2." + rep('6', 56) + "7", 0},
        {"7", "3", "2." + rep('3', 57), 0},
        {NINES, "1", NINES, 0},
        // 1.000...0100... : the 59th digit is 1.
        {NINES, NINES.substr(0, 58) + "8", "1", 0},
    });
}

// With the smaller mantissa on top, the quotient starts one place lower, at E-1, and digits after
// the 58th are dropped. 2 / 3 therefore ends in 6, and 1 / 7 ends in 428 although the next digit
// is 5; rounding would give 7 and 429.
TEST(Division, TruncatesWhenTheDividendMantissaIsSmaller) {
    check({
        {"2", "3", "6." + rep('6', 57) + "E-1", 0},
        {"1", "3", "3." + rep('3', 57) + "E-1", 0},
        {"1", "7", "1.428571428571428571428571428571428571428571428571428571428E-1", 0},
        // The exact quotient 1.000...01...E-1 is cut.
        {"1", NINES, "1E-1", 0},
    });
}

TEST(Division, EqualPrefixesWithASmallerTailTakeOneCorrection) {
    check({
        // The first eight digits of the remainder equal those of 1 * divisor, the tail is
        // smaller: the digit is 0, and the quotient is truncated.
        {"1.2341", "1.2342", "9.999189758548047318100794036622913628261221844109544644304E-1", 0},
        // The same with 2 * divisor: the digit is 1.
        {"2.4682", "1.2342", "1.999837951709609463620158807324582725652244368821908928861", 0},
    });
}

TEST(Division, ZeroDivisorGivesPositiveMaxWithError) {
    const BcdNumber one = num("1"), minus_one = num("-1"), zero = K_ZERO;
    const BcdNumber neg_zero = flagged(K_ZERO, FLAG_NEG);
    BcdNumber r;
    // Neither operand's sign reaches the result, and 0 / 0 gives the same record as 1 / 0.
    for (const BcdNumber* a : {&one, &minus_one, &zero}) {
        for (const BcdNumber* b : {&zero, &neg_zero}) {
            bcd_div(a, b, &r);
            EXPECT_BCD(r, (NINES + "E+9999").c_str(), FLAG_OVERFLOW | FLAG_ERROR)
                << text(*a) << " / " << text(*b);
        }
    }
    const BcdNumber five = num("5");
    bcd_div(&zero, &five, &r);
    EXPECT_BCD_SAME(r, K_ZERO);
}

TEST(Division, DivisorAtTheExponentEdgeTakesTheOrdinaryPath) {
    check({
        {"5E+9999", "1E+9999", "5", 0},
        {"5", "1E-9999", "5E+9999", 0},
        {"-5", "1E-9999", "-5E+9999", 0},
        {"1E-9999", "2", "0", 0},  // 5E-10000 underflows
    });
    const BcdNumber one = num("1"), fifty = num("50"), tiny = num("1E-9999");
    BcdNumber r;
    bcd_div(&K_POS_MAX, &K_POS_MAX, &r);
    EXPECT_BCD(r, "1");
    // The quotient is just above 1E-10000, below the smallest exponent of -9999, so it becomes a
    // plain zero.
    bcd_div(&one, &K_POS_MAX, &r);
    EXPECT_BCD_SAME(r, K_ZERO);
    // 50 / 1E-9999 = 5E+10000 is one exponent too high and is replaced by the maximum; the
    // quotient's sign selects K_POS_MAX or K_NEG_MAX, as the pair of 1E+10000 cases below shows.
    bcd_div(&fifty, &tiny, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
    const BcdNumber big = num("1E+5000"), small = num("1E-5000"), minus_big = num("-1E+5000");
    bcd_div(&big, &small, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
    bcd_div(&minus_big, &small, &r);
    EXPECT_BCD_SAME(r, K_NEG_MAX);
}

TEST(Division, DropsTheOperandsFlags) {
    const BcdNumber six_err = flagged(num("6"), FLAG_ERROR), three = num("3");
    BcdNumber r;
    bcd_div(&six_err, &three, &r);
    EXPECT_BCD(r, "2");
    const BcdNumber two = num("2");
    // The dividend's mantissa is larger than 2, so this quotient is rounded, and a 59th digit of
    // exactly 5 goes away from zero.
    bcd_div(&K_NEG_MAX, &two, &r);
    // -4.99...95 (57 nines) rounds to -5: an ordinary number without FLAG_OVERFLOW.
    EXPECT_BCD(r, "-5E+9999");
}

TEST(DivisionRegisters, DividesRegYByRegXAndLeavesBoth) {
    const BcdNumber divisor = num("4"), dividend = num("-1");
    // The operands and the result travel through global registers, so both inputs must be set
    // before the call; the local copies serve to show afterwards that they were not altered. The
    // two counters must also end at 0.
    RegX = divisor;
    RegY = dividend;
    reg_div();
    EXPECT_BCD(RegZ, "-2.5E-1");
    EXPECT_BCD_SAME(RegX, divisor);
    EXPECT_BCD_SAME(RegY, dividend);
    EXPECT_EQ(0, LoopCount);
    EXPECT_EQ(0, QuotientDigit);
}

// The state reg_div leaves: ShiftCount 1 where the dividend's mantissa is the smaller (the
// quotient is truncated), and QuotientDigit the 59th quotient digit before any rounding.
TEST(DivisionRegisters, LeaveTheShiftAndThe59thQuotientDigit) {
    struct Case {
        const char *dividend, *divisor;
        int shift, digit;
    };
    const Case cases[] = {
        {"2", "3", 1, 6}, {"1", "8", 1, 0}, {"2", "7", 1, 7}, {"5", "7", 1, 2},
        {"8", "3", 0, 6}, {"4", "3", 0, 3}, {"9", "8", 0, 0}, {"8", "7", 0, 8},
        {"9", "7", 0, 7}, {"7", "6", 0, 6}, {"1", "1", 0, 0},
    };
    for (const Case& c : cases) {
        RegY = num(c.dividend);
        RegX = num(c.divisor);
        reg_div();
        EXPECT_EQ(c.shift, ShiftCount) << c.dividend << " / " << c.divisor;
        EXPECT_EQ(c.digit, QuotientDigit) << c.dividend << " / " << c.divisor;
    }
}

// A record whose first digit is zero (0.d1 d2 ... x 10^e, which no operation produces but any
// caller may pass) divides and is divided by its value, and the quotient is a well-formed
// record.
TEST(Division, AnUnnormalizedOperandStandsForItsValue) {
    struct Case {
        const char* a;       // the other operand, in text form
        uint8_t first_byte;  // the unnormalized operand's digits d0 d1, then zeros
        int exponent;
        bool unnormalized_divides;  // a / u, else u / a
        std::string expected;
    };
    const Case cases[] = {
        {"3.1", 0x01, 0, true, "31"},                       // 3.1 / 0.1
        {"1", 0x03, 1, true, "3." + rep('3', 57) + "E-1"},  // 1 / 3, cut
        {"9", 0x09, 0, true, "10"},
        {"-1E+9999", 0x01, -9999, true, "-" + NINES + "E+9999"},  // saturates
        {"2", 0x05, 1, false, "2.5"},                             // 0.5E+1 / 2
        {"4", 0x08, 0, false, "2E-1"},                            // 0.8 / 4
    };
    for (const Case& c : cases) {
        BcdNumber u = K_ZERO, r;
        u.bytes[3] = c.first_byte;
        rec_set_exp(&u, c.exponent);
        const BcdNumber a = num(c.a);
        if (c.unnormalized_divides)
            bcd_div(&a, &u, &r);
        else
            bcd_div(&u, &a, &r);
        EXPECT_TRUE(bcd_is_well_formed(&r));
        EXPECT_BCD(r, c.expected.c_str(), c.exponent == -9999 ? FLAG_OVERFLOW : 0)
            << c.a << " and 0." << int{c.first_byte} << "E" << c.exponent;
    }
}

TEST(Division, ResultMayBeAnArgument) {
    BcdNumber a = num("9"), b = num("4");
    // The result overwrites the divisor, so this holds only if bcd_div no longer needs b once it
    // starts storing the quotient.
    bcd_div(&a, &b, &b);
    EXPECT_BCD(b, "2.25");
}
}  // namespace
