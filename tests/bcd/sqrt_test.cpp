// Square root and hypotenuse: truncated digits, exponent halving on both sides of zero, perfect
// squares and their neighbours, domain errors, and the hypotenuse's scaling at the range edges.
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
// The 58 truncated digits of the root of ten, shared by the rows whose odd exponent moves a factor
// of ten into the mantissa.
const std::string SQRT10 = "3.162277660168379331998893544432718533719555139325216826857";

struct RootCase {
    std::string x, expected;
};

// The last row is N*N - 1 for the 29-digit N = 12345678901234567890123456789. Its root is N -
// 1/(2N), about N - 4.05E-29, so the 29th decimal place holds 5.95 and is cut to 5; rounding would
// give 6. The NINES row has a root just below 10 that must not carry up to 10.
TEST(SquareRoot, TruncatesTheTrueRoot) {
    const std::vector<RootCase> cases = {
        {"4", "2"},
        {"9", "3"},
        {"1", "1"},
        {"0.25", "0.5"},
        {"1E-4", "1E-2"},
        {"1E+10", "1E+5"},
        {"2", "1.414213562373095048801688724209698078569671875376948073176"},  // not ...177
        {"3", "1.732050807568877293527446341505872366942805253810380628055"},
        {"10", SQRT10},  // the next digit is 5
        {NINES + "E+1", NINES},
        // A perfect square, and one unit less in its 57th digit.
        {"1.524157875323883675049535156253619878750190519987501905210E+56",
         "1.2345678901234567890123456789E+28"},
        {"1.524157875323883675049535156253619878750190519987501905200E+56",
         "1.234567890123456789012345678899999999999999999999999999995E+28"},
    };
    for (const RootCase& c : cases) {
        BcdNumber x = num(c.x), r;
        bcd_sqrt(&x, &r);
        EXPECT_BCD(r, c.expected.c_str()) << "Sqrt(" << c.x << ")";
    }
}

// An odd exponent is lowered by one and the mantissa takes a factor of ten: 1E-3 is 10E-4, so the
// root is 3.16...E-2. Halving toward zero would give E-1 instead. At the bottom, 1E-9999 is
// 10E-10000, hence E-5000.
TEST(SquareRoot, HalvesTheExponentDownward) {
    const std::vector<RootCase> cases = {
        {"0.1", SQRT10 + "E-1"},
        {"1E-3", SQRT10 + "E-2"},
        {"1E-9999", SQRT10 + "E-5000"},
        {"1E+9999", SQRT10 + "E+4999"},
        {"1E-9998", "1E-4999"},
        {"4E-2", "2E-1"},
        {"9E+1", "9.486832980505137995996680633298155601158665417975650480572"},
    };
    for (const RootCase& c : cases) {
        BcdNumber x = num(c.x), r;
        bcd_sqrt(&x, &r);
        EXPECT_BCD(r, c.expected.c_str()) << "Sqrt(" << c.x << ")";
    }
    BcdNumber r;
    // The exponent 9999 is odd, so this is the root of 99.9...E+9998: again all nines, at E+4999.
    // The saturation flag of the argument is not passed on.
    bcd_sqrt(&K_POS_MAX, &r);
    EXPECT_BCD(r, (NINES + "E+4999").c_str());  // without FLAG_OVERFLOW
}

TEST(SquareRoot, ZeroNegativeAndFlaggedArguments) {
    BcdNumber r;
    const BcdNumber minus_four = num("-4");
    bcd_sqrt(&minus_four, &r);
    EXPECT_BCD(r, "0", FLAG_ERROR);
    EXPECT_EQ(FLAG_ERROR, r.bytes[0]);
    bcd_sqrt(&K_ZERO, &r);
    EXPECT_BCD_SAME(r, K_ZERO);
    // A zero that carries FLAG_NEG is not a domain error: the digits count before the sign does.
    const BcdNumber neg_zero = flagged(K_ZERO, FLAG_NEG);
    bcd_sqrt(&neg_zero, &r);
    EXPECT_BCD_SAME(r, K_ZERO);
    // An error flag on a valid argument is not handed to the root, unlike in bcd_round, which
    // keeps it.
    const BcdNumber four_err = flagged(num("4"), FLAG_ERROR);
    bcd_sqrt(&four_err, &r);
    EXPECT_BCD(r, "2");
    bcd_sqrt(&K_NEG_MAX, &r);
    // Comparing the whole byte shows that neither the sign nor the overflow flag of K_NEG_MAX
    // remains beside FLAG_ERROR.
    EXPECT_EQ(FLAG_ERROR, r.bytes[0]);
}

// A record whose first digit is zero (0.d1 d2 ... x 10^e, which no operation produces but any
// caller may pass) has the root of its value, on both exponent parities and at the bottom of
// the range.
TEST(SquareRoot, AnUnnormalizedArgumentStandsForItsValue) {
    struct Case {
        uint8_t first_byte;  // digits d0 d1, then zeros
        int exponent;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0x04, 1, "2"},                                                            // 0.4E+1
        {0x01, 0, "3." + SQRT10.substr(2) + "E-1"},                                // 0.1 = 1E-1
        {0x09, 1, "3"},                                                            // 0.9E+1
        {0x04, 2, "6.324555320336758663997787088865437067439110278650433653715"},  // 40
        {0x01, -9999, "1E-5000"},                                                  // 1E-10000
    };
    for (const Case& c : cases) {
        BcdNumber x = K_ZERO, r;
        x.bytes[3] = c.first_byte;
        rec_set_exp(&x, c.exponent);
        bcd_sqrt(&x, &r);
        EXPECT_TRUE(bcd_is_well_formed(&r));
        EXPECT_BCD(r, c.expected.c_str()) << "0." << int{c.first_byte} << "E" << c.exponent;
    }
}

TEST(SquareRootRegisters, LeavesRegXAndRegY) {
    const BcdNumber x = num("2E-7"), y = num("-3");
    RegX = x;
    RegY = y;
    reg_sqrt();
    EXPECT_BCD(RegZ, "4.472135954999579392818347337462552470881236719223051448541E-4");
    EXPECT_BCD_SAME(RegX, x);
    EXPECT_BCD_SAME(RegY, y);
    // The final LoopCount is pinned as well, so a change to reg_sqrt that leaves another value
    // there fails even when the digits are right.
    EXPECT_EQ(32, LoopCount);
}

struct HypotCase {
    std::string a, b, expected;
};

// Each pair is tried only in the order given, so a case that matters in both orders needs two
// rows.
void check_hypot(const std::vector<HypotCase>& cases) {
    for (const HypotCase& c : cases) {
        BcdNumber a = num(c.a), b = num(c.b), r;
        bcd_hypot(&a, &b, &r);
        EXPECT_BCD(r, c.expected.c_str()) << "Hypot(" << c.a << ", " << c.b << ")";
    }
}

TEST(Hypotenuse, RootOfTheSumOfSquares) {
    check_hypot({
        {"3", "4", "5"},
        {"-3", "4", "5"},
        {"3", "-4", "5"},
        {"0", "0", "0"},
        {"0", "-7", "7"},
        {"1", "1", "1.414213562373095048801688724209698078569671875376948073176"},
        {"5E-1", "1.2", "1.3"},
    });
}

// 1E+5000 squared would be 1E+10000, above the range. For 1E-4990 and 1E-5010 the squares are
// 1E-9980 and 1E-10020; the second lies below the range, yet it is 1E-40 of the first and adds
// just under 5E-41 to the root's mantissa, hence the 4999... tail after truncation.
TEST(Hypotenuse, ScalesWhereASquareWouldLeaveTheRange) {
    check_hypot({
        {"1E+5000", "0", "1E+5000"},
        {"0", "-1E+5000", "1E+5000"},
        {"3E-6000", "4E-6000", "5E-6000"},
        {"3E+9999", "4E+9999", "5E+9999"},
        {"1E+5000", "1E+5000", "1.414213562373095048801688724209698078569671875376948073176E+5000"},
        // The smaller square would underflow although it reaches the sum's digits.
        {"1E-4990", "1E-5010", "1.000000000000000000000000000000000000000049999999999999999E-4990"},
        // An operand that scaling takes below the range counts as zero.
        {"1E+9999", "1E-9999", "1E+9999"},
        {"1E-9999", "0", "1E-9999"},
    });
    // 6 and 8 give 10, so the true result 1E+10000 exceeds the range even after scaling and must
    // saturate.
    BcdNumber a = num("6E+9999"), b = num("8E+9999"), r;
    bcd_hypot(&a, &b, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
    bcd_hypot(&K_POS_MAX, &K_NEG_MAX, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
}

// In the second pair the squares are about 1.5E+9998 and 9.8E+9941, 57 places apart, so the
// smaller one only reaches the last kept digit of the sum. Any difference in where the scaled path
// truncates would show there.
TEST(Hypotenuse, ScalingKeepsTheDigitsOfTheUnscaledComputation) {
    // Pairs whose squares and sum stay in range but whose exponents make the routine scale;
    // the digits must be those of the plain composition of mul, add and sqrt.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"3.000000000000000000000000000000000000000000000000000000001E+4999", "4E+4999"},
        {"1.234567890123456789012345678901234567890123456789012345678E+4999",
         "-9.876543210987654321098765432109876543210987654321098765432E+4970"},
        {"2.2E+4999", "7.77E+4998"},
    };
    for (const auto& p : pairs) {
        BcdNumber a = num(p.first), b = num(p.second), a2, b2, sum, plain, r;
        bcd_mul(&a, &a, &a2);
        bcd_mul(&b, &b, &b2);
        bcd_add(&a2, &b2, &sum);
        bcd_sqrt(&sum, &plain);
        // If the sum saturated, the plain root would be no reference at all, so the test stops
        // here before comparing.
        ASSERT_EQ(0, sum.bytes[0] & FLAG_OVERFLOW) << "the plain sum must stay in range";
        bcd_hypot(&a, &b, &r);
        EXPECT_BCD_SAME(r, plain) << "Hypot(" << p.first << ", " << p.second << ")";
    }
}
}  // namespace
