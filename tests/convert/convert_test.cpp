// Conversions to and from doubles, and the scientific and fixed-point formatting.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/test_util.h"

namespace {

// Formats into a buffer of exactly `size` bytes placed inside a larger one filled with a
// sentinel, and checks that nothing beyond those bytes was written.
template <typename Format>
std::string format_bounded(Format format, const BcdNumber& x, int n, size_t size) {
    std::vector<char> buffer(size + 64, '#');
    format(buffer.data(), &x, n);
    for (size_t k = size; k < buffer.size(); ++k) {
        if (buffer[k] != '#') {
            ADD_FAILURE() << "wrote past " << size << " bytes (n = " << n << ")";
            break;
        }
    }
    const void* nul = std::memchr(buffer.data(), '\0', size);
    if (nul == nullptr) {
        ADD_FAILURE() << "no terminator within " << size << " bytes";
        return std::string();
    }
    return std::string(buffer.data());
}

std::string sci(const BcdNumber& x, int n) {
    const int clamped = n < 1 ? 1 : n > 58 ? 58 : n;
    std::string s = format_bounded(bcd_format_sci, x, n, static_cast<size_t>(clamped) + 9);
    EXPECT_LE(s.size() + 1, static_cast<size_t>(BCD_SCI_SIZE));
    return s;
}

std::string fixed(const BcdNumber& x, int n) {
    return format_bounded(bcd_format_fixed, x, n, static_cast<size_t>(bcd_format_fixed_size(n)));
}

BcdNumber from_double(double v) {
    BcdNumber r;
    bcd_from_double(&v, &r);
    return r;
}

}  // namespace

// ---- bcd_from_double -------------------------------------------------------------------

TEST(FromDouble, KeepsSixSignificantDigitsOfTheShortestText) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {3.0, "3"},  // exact, not 2.9999...
        {0.1, "0.1"},
        {3.141592653589793, "3.14159"},
        {2.0 / 3.0, "0.666667"},
        {1.5e6, "1.5E6"},
        {-2.5, "-2.5"},
        {1234567.0, "1.23457E6"},  // rounded by the formatting
        {0.0001234567, "0.000123457"},
        // exact binary values halfway between two six-digit decimals go to the even digit
        {1.015625, "1.01562"},
        {1234565.0, "1.23456E6"},
        {1234575.0, "1.23458E6"},
        {1e-300, "1E-300"},
        {DBL_MAX, "1.79769E308"},
        {std::numeric_limits<double>::denorm_min(), "4.94066E-324"},
        {0.0, "0"},
        {-0.0, "0"},  // "-0" has no significant digit: the all-zero record
    };
    for (const Case& c : cases) EXPECT_BCD(from_double(c.value), c.expected) << c.value;
}

TEST(FromDouble, InfinitiesSaturateAndNaNIsAnError) {
    const double inf = std::numeric_limits<double>::infinity();
    BcdNumber pos = from_double(inf);
    EXPECT_BCD_SAME(pos, K_POS_MAX);
    EXPECT_EQ(pos.bytes[0], 0x20);
    BcdNumber neg = from_double(-inf);
    EXPECT_BCD_SAME(neg, K_NEG_MAX);
    EXPECT_EQ(neg.bytes[0], 0xA0);
    for (double nan :
         {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()}) {
        BcdNumber r = from_double(nan);
        EXPECT_BCD(r, "0", FLAG_ERROR);
    }
}

// ---- bcd_to_double ---------------------------------------------------------------------

TEST(ToDouble, GivesTheNearestDouble) {
    EXPECT_EQ(bcd_to_double(&K_PI), 3.141592653589793);
    EXPECT_EQ(bcd_to_double(&K_ONE), 1.0);
    struct Case {
        const char* literal;
        double expected;
    };
    const Case cases[] = {
        {"0.1", 0.1},
        {"-2.5", -2.5},
        {"3", 3.0},
        {"1E+308", 1e308},
        {"1.7976931348623157E+308", DBL_MAX},
        // 1 + 2^-53 exactly is a tie and goes to the even neighbour 1; a unit of the 58th digit
        // above it decides for 1 + 2^-52
        {"1.00000000000000011102230246251565404236316680908203125", 1.0},
        {"1.000000000000000111022302462515654042363166809082031250001", 1.0000000000000002},
        // below the normal range: a subnormal, then zero
        {"4.9406564584124654E-324", std::numeric_limits<double>::denorm_min()},
        {"1E-310", 1e-310},
    };
    for (const Case& c : cases) {
        BcdNumber x = num(c.literal);
        EXPECT_EQ(bcd_to_double(&x), c.expected) << c.literal;
    }
}

TEST(ToDouble, OutOfRangeGivesSignedInfinityOrZero) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* literal;
        double expected;
        bool negative;
    };
    const Case cases[] = {
        {"1E+400", inf, false},   {"-1E+400", -inf, true},
        {"1.8E+308", inf, false},                          // just above DBL_MAX
        {"1E-400", 0.0, false},   {"-1E-400", 0.0, true},  // a zero of the sign of x
        {"1E-9999", 0.0, false},
    };
    for (const Case& c : cases) {
        BcdNumber x = num(c.literal);
        double d = bcd_to_double(&x);
        EXPECT_EQ(d, c.expected) << c.literal;
        EXPECT_EQ(std::signbit(d), c.negative) << c.literal;
    }
    EXPECT_EQ(bcd_to_double(&K_POS_MAX), inf);
    EXPECT_EQ(bcd_to_double(&K_NEG_MAX), -inf);
}

TEST(ToDouble, IgnoresOverflowAndErrorFlags) {
    BcdNumber two = flagged(num("2"), FLAG_ERROR);
    EXPECT_EQ(bcd_to_double(&two), 2.0);
    BcdNumber error_zero = flagged(K_ZERO, FLAG_ERROR);
    EXPECT_EQ(bcd_to_double(&error_zero), 0.0);
    BcdNumber three = flagged(num("-3"), FLAG_OVERFLOW);
    EXPECT_EQ(bcd_to_double(&three), -3.0);
}

TEST(DoubleRoundTrip, ShortDecimalsComeBackExactly) {
    for (const char* literal : {"3", "0.1", "-2.5", "1.5E6", "123456", "0.000125"}) {
        BcdNumber x = num(literal);
        double d = bcd_to_double(&x);
        EXPECT_BCD(from_double(d), literal);
    }
}

// ---- bcd_format_sci --------------------------------------------------------------------

TEST(FormatSci, RoundsToNDigitsAndWritesNPlusEightCharacters) {
    struct Case {
        const char* literal;
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {"0.6666666666666666666666666666666666666666666666666666666667", 5, "+6.6667E-0001"},
        {"9.99996", 5, "+1.0000E+0001"},  // the carry moves into the exponent
        {"5", 1, "+5.E+0000"},            // no digits after the point
        {"-1.2345", 4, "-1.235E+0000"},   // half away from zero on the magnitude
        {"-1.2345", 2, "-1.2E+0000"},
        {"1.23E-45", 3, "+1.23E-0045"},
        {"9.99E-1", 2, "+1.0E+0000"},  // a carry from a negative exponent to zero
        {"0", 3, "+0.00E+0000"},
        {"3.141592653589793238462643383279502884197169399375105820975", 58,
         "+3.141592653589793238462643383279502884197169399375105820975E+0000"},
    };
    for (const Case& c : cases) {
        std::string s = sci(num(c.literal), c.n);
        EXPECT_EQ(s, c.expected) << c.literal << ", n = " << c.n;
        EXPECT_EQ(s.size(), static_cast<size_t>(c.n) + 8);
    }
}

TEST(FormatSci, SaturatedValuesShowNNines) {
    EXPECT_EQ(sci(K_POS_MAX, 3), "+9.99E+9999");
    EXPECT_EQ(sci(K_NEG_MAX, 1), "-9.E+9999");
    // without FLAG_OVERFLOW the rounding would carry past +9999 and stays at the largest value
    BcdNumber nines = K_POS_MAX;
    nines.bytes[0] = 0;
    EXPECT_EQ(sci(nines, 4), "+9.999E+9999");
}

TEST(FormatSci, DigitCountIsClampedToOneThroughFiftyEight) {
    BcdNumber x = num("2.75");
    EXPECT_EQ(sci(x, 0), "+3.E+0000");
    EXPECT_EQ(sci(x, -40), "+3.E+0000");
    EXPECT_EQ(sci(x, 59), sci(x, 58));
    EXPECT_EQ(sci(K_PI, 1000),
              "+3.141592653589793238462643383279502884197169399375105820975E+0000");
}

// ---- bcd_format_fixed ------------------------------------------------------------------

TEST(FormatFixed, WritesNDecimalsInPositionalNotation) {
    struct Case {
        const char* literal;
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {"1234.5678", 2, "+1234.57"},
        {"0.00123456", 5, "+0.00123"},
        {"42", 0, "+42"},
        {"123.456", 0, "+123"},
        {"1.5E+20", 2, "+150000000000000000000.00"},
        {"-0.25", 2, "-0.25"},
        {"-1234.5", 0, "-1235"},  // half away from zero
        {"0.0123", 3, "+0.012"},  // the smallest shown value still has two digits
        {"0", 3, "+0.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixed(num(c.literal), c.n), c.expected) << c.literal << ", n = " << c.n;
}

TEST(FormatFixed, CarryIntoNewLeadingDigitUsesTheNewExponent) {
    struct Case {
        const char* literal;
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {"9.996", 2, "+10.00"},        {"0.996", 2, "+1.00"},
        {"99.5", 0, "+100"},           {"-9.996", 2, "-10.00"},
        {"999.9999", 3, "+1000.000"},  {"0.0996", 3, "+0.100"},  // a carry that stays below one
        {"0.0000996", 6, "+0.000100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixed(num(c.literal), c.n), c.expected) << c.literal << ", n = " << c.n;
}

TEST(FormatFixed, FallsBackToTheFullTextFormWhenPositionalCannotShowIt) {
    struct Case {
        const char* literal;
        int n;
    };
    const Case cases[] = {
        {"0.0001", 3},   // e = -4 <= -n: no significant digit would show
        {"0.5", 1},      // e = -1 = -n: only one would
        {"7", 0},        // e = 0 = -n
        {"1.5E+60", 2},  // n + e + 1 = 63 digits, more than the mantissa holds
        {"1.5", 58},     // 59 digits
        {"-2.5E-3", 2},
    };
    for (const Case& c : cases) {
        BcdNumber x = num(c.literal);
        EXPECT_EQ(fixed(x, c.n), text(x)) << c.literal << ", n = " << c.n;
    }
    EXPECT_EQ(fixed(K_POS_MAX, 2), text(K_POS_MAX));
    EXPECT_EQ(fixed(K_NEG_MAX, 0), text(K_NEG_MAX));
}

TEST(FormatFixed, NegativeDecimalCountActsAsZero) {
    EXPECT_EQ(fixed(num("42.7"), -3), "+43");
    EXPECT_EQ(fixed(num("99.5"), -1), "+100");
}

TEST(FormatFixed, StaysWithinTheStatedBufferSizeForLongTexts) {
    // 57 significant digits in front of the point and none after: the longest text of a value
    // at or above one
    BcdNumber big = num("123456789012345678901234567890123456789012345678901234567.8");
    EXPECT_EQ(fixed(big, 0), "+123456789012345678901234567890123456789012345678901234568");
    // below one with many decimals: n + 3 characters
    BcdNumber tiny = num("1.2345E-30");
    std::string expected = "+0." + std::string(29, '0') + "12345" + std::string(46, '0');
    EXPECT_EQ(fixed(tiny, 80), expected);
    EXPECT_EQ(expected.size(), 83u);
    // the smallest exponent: 9998 zeros after the point, then two digits
    BcdNumber least = num("1.25E-9999");
    std::string s = fixed(least, 10000);
    EXPECT_EQ(s.size(), 10003u);
    EXPECT_EQ(s.substr(0, 3), "+0.");
    EXPECT_EQ(s.substr(3, 9998), std::string(9998, '0'));
    EXPECT_EQ(s.substr(10001), "13");
    // the longest positional text: 58 digits of the smallest exponent with n = 10056
    BcdNumber full = num("1.234567890123456789012345678901234567890123456789012345678E-9999");
    EXPECT_EQ(fixed(full, 10056).size(), 10059u);
    // from n = 10057 on every value falls back, and the stated size stays that of the text form
    EXPECT_EQ(fixed(full, 10057), text(full));
    EXPECT_EQ(bcd_format_fixed_size(10057), BCD_TEXT_SIZE);
    EXPECT_EQ(bcd_format_fixed_size(2147483647), BCD_TEXT_SIZE);
}

TEST(FormatFixed, HugeDecimalCountFallsBackWithoutOverflow) {
    // n + e + 1 would overflow an int; the value falls back to the 66-character form
    char buffer[BCD_TEXT_SIZE + 64];
    std::memset(buffer, '#', sizeof buffer);
    BcdNumber x = num("5");
    bcd_format_fixed(buffer, &x, 2147483647);
    EXPECT_EQ(std::string(buffer), text(x));
    EXPECT_EQ(buffer[BCD_TEXT_SIZE], '#');
}
