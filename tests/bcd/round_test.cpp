// Rounding to a digit count, integer and fraction parts: carries into the exponent, the
// saturated edge, digit counts outside 1 ... 58, and the cuts at exponents 56, 57 and beyond.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bcd/bcd_internal.h"
#include "common/test_util.h"

using namespace bcd58::detail;

namespace {
std::string rep(char c, int n) {
    return std::string(static_cast<size_t>(n), c);
}
// All 58 digits are nines, so rounding at any shorter count carries through every kept digit into
// the exponent.
const std::string NINES = "9." + rep('9', 57);

struct RoundCase {
    std::string x;
    int n;
    std::string expected;
};

// The result goes to a separate record, so these tables do not cover rounding in place. The
// streamed input and count identify the failing row, as all rows share one assertion.
void check_round(const std::vector<RoundCase>& cases) {
    for (const RoundCase& c : cases) {
        BcdNumber x = num(c.x), r;
        bcd_round(&x, &r, c.n);
        EXPECT_BCD(r, c.expected.c_str()) << c.x << " to " << c.n << " digits";
    }
}

// Worked rows: 9.75 to one digit looks at the 7, lifts 9 to 10 and renormalizes to 1E+1; to two
// digits the 5 lifts 7 to 8. For 1.2449999 at two digits the deciding digit is 4, giving 1.2;
// rounding step by step from the right would pass through 1.245 and 1.25 and end wrongly at 1.3.
TEST(Rounding, HalfAwayFromZeroAtTheDigitCount) {
    check_round({
        {"9.75", 1, "1E+1"},
        {"9.75", 2, "9.8"},
        {"9.75", 3, "9.75"},
        {"-1.2345", 1, "-1"},
        {"-1.2345", 2, "-1.2"},
        {"-1.2345", 3, "-1.23"},
        {"-1.2345", 4, "-1.235"},
        // The digit at the count alone decides.
        {"1.2449999", 2, "1.2"},
        {"1." + rep('0', 56) + "5", 57, "1." + rep('0', 55) + "1"},
        {"7.5E-300", 1, "8E-300"},
        {"0", 3, "0"},
    });
}

TEST(Rounding, CarryRaisesTheExponent) {
    check_round({
        {"9.99E-1", 2, "1"},  // exponent -1 becomes an unsigned 0
        {"9.99E-5", 2, "1E-4"},
        {"-9.96E+20", 2, "-1E+21"},
    });
    // Whatever the count, the first dropped digit is a 9 and every kept digit is a 9, so
    // 9.99...E+3 must become 1E+4. Each n ends the carry's path at a different digit place.
    for (int n = 1; n <= 57; ++n) {
        BcdNumber x = num(NINES + "E+3"), r;
        bcd_round(&x, &r, n);
        EXPECT_BCD(r, "1E+4") << n << " digits";
    }
    // At 58 digits nothing is dropped, so the same operand must come back unchanged, without a
    // carry.
    BcdNumber x = num(NINES + "E+3"), r;
    bcd_round(&x, &r, 58);
    EXPECT_BCD_SAME(r, x);
}

TEST(Rounding, SaturatedAndEdgeValues) {
    BcdNumber r;
    bcd_round(&K_POS_MAX, &r, 3);
    EXPECT_BCD_SAME(r, K_POS_MAX);
    bcd_round(&K_NEG_MAX, &r, 1);
    EXPECT_BCD_SAME(r, K_NEG_MAX);
    // Without FLAG_OVERFLOW the carry past +9999 stops at +-9.99...9E+9999, flag byte the sign.
    const BcdNumber minus_nines = num("-" + NINES + "E+9999");
    bcd_round(&minus_nines, &r, 3);
    EXPECT_BCD_SAME(r, minus_nines);
    // The flag byte is compared as a whole: stopping at the largest magnitude must not set
    // FLAG_OVERFLOW here.
    EXPECT_EQ(FLAG_NEG, r.bytes[0]);
    // The input's FLAG_ERROR is gone after this stopped carry, whereas ordinary rounding keeps it,
    // as KeepsTheFlagByte shows.
    const BcdNumber nines_err = flagged(num(NINES + "E+9999"), FLAG_ERROR);
    bcd_round(&nines_err, &r, 3);
    EXPECT_BCD(r, (NINES + "E+9999").c_str());
}

TEST(Rounding, KeepsTheFlagByte) {
    const BcdNumber x = flagged(num("-1.25"), FLAG_ERROR);
    BcdNumber r;
    bcd_round(&x, &r, 2);
    EXPECT_BCD(r, "-1.3", FLAG_ERROR);
}

TEST(Rounding, CountsOutsideTheRange) {
    // Above 58: unchanged; below 1: as 1.
    const BcdNumber x = num("1.234567890123456789012345678901234567890123456789012345678");
    BcdNumber r;
    for (int n : {58, 59, 100, 1000000}) {
        bcd_round(&x, &r, n);
        EXPECT_BCD_SAME(r, x) << n;
    }
    // The last row uses a count close to the smallest int; it must act as 1 like the others, so
    // 4.4 gives 4.
    check_round({
        {"9.75", 0, "1E+1"},
        {"-1.2345", -5, "-1"},
        {"4.4", -2147483647, "4"},
    });
}

struct PartCase {
    std::string x, expected;
};

// With exponent e >= 0 the first e + 1 digits are the integer part. 1234.5678 has exponent 3 and
// keeps four digits, which fill whole bytes at two digits a byte; 12345.678 keeps five, so the cut
// falls inside a byte. From exponent 57 on all 58 digits are integer digits and the value passes
// through.
TEST(IntegerPart, CutsTowardZero) {
    const std::string e56 = "1.234567890123456789012345678901234567890123456789012345678E+56";
    const std::vector<PartCase> cases = {
        {"2.5", "2"},
        {"-2.5", "-2"},
        {"0.5", "0"},
        {"-0.5", "0"},  // the positive all-zero record
        {"9.99", "9"},
        {"1234.5678", "1234"},
        {"12345.678", "12345"},
        // Exponent 56: the last digit alone is cut.
        {e56, "1.234567890123456789012345678901234567890123456789012345670E+56"},
        {"1.234567890123456789012345678901234567890123456789012345678E+57",
         "1.234567890123456789012345678901234567890123456789012345678E+57"},
        {"-5E+9999", "-5E+9999"},
        {"0", "0"},
    };
    for (const PartCase& c : cases) {
        BcdNumber x = num(c.x), r;
        bcd_int(&x, &r);
        EXPECT_BCD(r, c.expected.c_str()) << "Int(" << c.x << ")";
    }
    BcdNumber r;
    // FLAG_ERROR stays with a result that has digits left, but a magnitude below one collapses to
    // the plain all-zero record and loses the flag, as the 0.5 case below checks.
    const BcdNumber x = flagged(num("-2.5"), FLAG_ERROR);
    bcd_int(&x, &r);
    EXPECT_BCD(r, "-2", FLAG_ERROR);
    bcd_int(&K_POS_MAX, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
    const BcdNumber small_err = flagged(num("0.5"), FLAG_ERROR);
    bcd_int(&small_err, &r);
    EXPECT_BCD_SAME(r, K_ZERO);
}

// Removing the integer digits can leave leading zeros, which must be shifted out and counted in
// the exponent: 3.05 leaves 05 after the point and becomes 5E-2. At exponent 56 only the 58th
// digit lies behind the point, so the long negative row leaves -8E-1; at 57 nothing is left.
TEST(FractionPart, KeepsTheSignAndNormalizes) {
    const std::vector<PartCase> cases = {
        {"-1.2345", "-2.345E-1"},
        {"3", "0"},
        {"-3", "0"},
        {"3.05", "5E-2"},
        {"12.5", "5E-1"},
        {"1234.5678", "5.678E-1"},  // odd exponent
        {"123.456", "4.56E-1"},     // even exponent
        {"1." + rep('0', 56) + "1", "1E-57"},
        {"-1.234567890123456789012345678901234567890123456789012345678E+56", "-8E-1"},
        {"1.234567890123456789012345678901234567890123456789012345678E+57", "0"},
        {"1.234567890123456789012345678901234567890123456789012345678E+58", "0"},
        {"7E+9999", "0"},
        {"0", "0"},
    };
    for (const PartCase& c : cases) {
        BcdNumber x = num(c.x), r;
        bcd_frac(&x, &r);
        EXPECT_BCD(r, c.expected.c_str()) << "Frac(" << c.x << ")";
    }
    // A magnitude below one comes back whole, flags included.
    const BcdNumber quarter = flagged(num("-0.25"), FLAG_ERROR);
    BcdNumber r;
    bcd_frac(&quarter, &r);
    EXPECT_BCD_SAME(r, quarter);
    // Otherwise the flag byte is rebuilt from the sign.
    const BcdNumber x = flagged(num("-2.5"), FLAG_ERROR);
    bcd_frac(&x, &r);
    EXPECT_BCD(r, "-5E-1");
}

TEST(RoundingRegisters, TouchOnlyWhatTheyName) {
    const BcdNumber x = num("-1234.5678");
    // The work areas and ShiftCount get recognizable values beforehand, so a stray write by the
    // register routines becomes visible.
    std::memset(WorkA, 0x77, sizeof WorkA);
    std::memset(WorkB, 0x77, sizeof WorkB);
    ShiftCount = 5;
    LoopCount = 6;
    RegX = x;
    RegY = num("42");
    reg_int();
    EXPECT_BCD(RegZ, "-1234");
    // RegX is not reloaded between the calls, so reg_int must have left its operand intact for
    // this result to be right.
    reg_frac();
    EXPECT_BCD(RegZ, "-5.678E-1");
    EXPECT_BCD_SAME(RegX, x);
    EXPECT_BCD(RegY, "42");
    EXPECT_EQ(5, ShiftCount);
    // These checks have to come before reg_round, which does write to WorkA.
    for (uint8_t b : WorkA) EXPECT_EQ(0x77, b);
    for (uint8_t b : WorkB) EXPECT_EQ(0x77, b);
    // reg_round overwrites the first 36 bytes of WorkA only.
    reg_round(3);
    EXPECT_BCD(RegZ, "-1.23E+3");
    EXPECT_BCD_SAME(RegX, x);
    for (int i = 36; i < 64; ++i) EXPECT_EQ(0x77, WorkA[i]) << i;
}
}  // namespace
