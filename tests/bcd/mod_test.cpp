// The exact remainder of "%": a - n * b with n = a / b truncated toward zero, the sign of a,
// at any exponent difference.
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

struct RemainderCase {
    std::string a, b, expected;
};

void check(const std::vector<RemainderCase>& cases) {
    for (const RemainderCase& c : cases) {
        BcdNumber a = num(c.a), b = num(c.b), r;
        bcd_mod(&a, &b, &r);
        EXPECT_BCD(r, c.expected.c_str()) << c.a << " % " << c.b;
    }
}

TEST(Remainder, TakesTheSignOfTheDividend) {
    check({
        {"7", "3", "1"},
        {"-7", "3", "-1"},
        {"7", "-3", "1"},
        {"-7", "-3", "-1"},
        {"5.5", "2", "1.5"},
        {"1", "3", "1"},
        {"-2.5E-3", "1", "-2.5E-3"},
        {"6", "3", "0"},
    });
}

TEST(Remainder, IsExactAtAnyExponentDifference) {
    check({
        {"0.3", "0.1", "0"},
        {"-0.3", "0.1", "0"},  // an exact zero is the positive all-zero record
        {"1E+100", "7", "4"},
        {"2", "1E-9999", "0"},
        {"1E+9999", "7E-9999", "1E-9999"},  // 10^19998 = 1 (mod 7): 19998 digit steps
        {"1E+100", "1.234567890123456789012345678901234567890123456789012345677",
         "3.85421128524706919076778852150779565934569769387957789417E-1"},
        {"9." + rep('9', 57) + "E+57", "7", "3"},  // 10^58 - 1 = 3 (mod 7)
        {"1.5E-300", "4E-301", "3E-301"},
    });
}

TEST(Remainder, BelowTheRangeUnderflowsToZero) {
    // 2E-9999 - 1.000...01E-9999 = 9.99...9E-10000.
    check({
        {"2E-9999", "1." + rep('0', 56) + "1E-9999", "0"},
        {"2E-9998", "1." + rep('0', 56) + "1E-9998", "9." + rep('9', 56) + "E-9999"},
    });
}

TEST(Remainder, ZeroOperandsAndFlags) {
    const BcdNumber five = num("5"), zero = K_ZERO;
    BcdNumber r;
    bcd_mod(&five, &zero, &r);
    EXPECT_BCD(r, "0", FLAG_ERROR);
    EXPECT_EQ(FLAG_ERROR, r.bytes[0]);
    bcd_mod(&zero, &zero, &r);
    EXPECT_EQ(FLAG_ERROR, r.bytes[0]);
    bcd_mod(&zero, &five, &r);
    EXPECT_BCD_SAME(r, K_ZERO);
    // The flag byte is rebuilt from the sign.
    const BcdNumber seven_err = flagged(num("-7"), FLAG_ERROR), three = num("3");
    bcd_mod(&seven_err, &three, &r);
    EXPECT_BCD(r, "-1");
    const BcdNumber half_err = flagged(num("0.5"), FLAG_ERROR);
    bcd_mod(&half_err, &three, &r);
    EXPECT_BCD(r, "5E-1");
    const BcdNumber big = num("1E+9999");
    bcd_mod(&K_POS_MAX, &big, &r);
    EXPECT_BCD(r, ("9." + rep('9', 56) + "E+9998").c_str());
}

// A divisor record whose first digit is zero (0.d1 d2 ... x 10^e, which no operation produces)
// divides by its value: at a remainder of more than nine multiples per place and when the
// dividend's exponent is just below the divisor's.
TEST(Remainder, AnUnnormalizedDivisorStandsForItsValue) {
    struct Case {
        const char* a;
        uint8_t first_byte;  // the divisor's digits d0 d1, then zeros
        int exponent;
        const char* expected;
    };
    const Case cases[] = {
        {"7", 0x03, 0, "1E-1"},         // 7 = 23 * 0.3 + 0.1
        {"9", 0x01, 1, "0"},            // 0.1E+1 = 1
        {"-6.5", 0x03, 1, "-5E-1"},     // 0.3E+1 = 3
        {"1E+100", 0x07, 0, "5E-1"},    // 10^101 = 5 (mod 7)
        {"2E-9999", 0x03, -9999, "0"},  // 2E-10000 below the range
    };
    for (const Case& c : cases) {
        BcdNumber y = K_ZERO, r;
        y.bytes[3] = c.first_byte;
        rec_set_exp(&y, c.exponent);
        const BcdNumber x = num(c.a);
        bcd_mod(&x, &y, &r);
        EXPECT_BCD(r, c.expected) << c.a << " % 0." << int{c.first_byte} << "E" << c.exponent;
    }
}

TEST(RemainderRegisters, ReadsRegXAndRegYAndLeavesThem) {
    const BcdNumber a = num("-17.5"), b = num("4");
    RegX = a;
    RegY = b;
    reg_mod();
    EXPECT_BCD(RegZ, "-1.5");
    EXPECT_BCD_SAME(RegX, a);
    EXPECT_BCD_SAME(RegY, b);
}
}  // namespace
