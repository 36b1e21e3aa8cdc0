// The text form: literals to records, records to the 66-character form, packing, reading.
#include <cstring>
#include <string>

#include "common/test_util.h"

namespace {

const char kZeroText[] = "+0.000000000000000000000000000000000000000000000000000000000E+0000";

// The 66-character form with the given leading digits, signs and exponent.
std::string form(const char* sign, const char* digits, const char* exponent) {
    std::string t = kZeroText;
    t[0] = sign[0];
    std::string d = digits;
    for (size_t k = 0; k < d.size(); ++k) t[k == 0 ? 1 : k + 2] = d[k];
    std::memcpy(&t[61], exponent, 5);
    return t;
}

struct LiteralCase {
    const char* literal;
    const char* sign;
    const char* digits;
    const char* exponent;
};

const LiteralCase kLiterals[] = {
    // Point positions and leading or trailing zeros.
    {"1", "+", "1", "+0000"},
    {"123.45", "+", "12345", "+0002"},
    {"0.00123", "+", "123", "-0003"},
    {".5", "+", "5", "-0001"},
    {"5.", "+", "5", "+0000"},
    {"00012.300", "+", "123", "+0001"},
    {"12345e-3", "+", "12345", "+0001"},
    {"-2.5e+3", "-", "25", "+0003"},
    {"1e", "+", "1", "+0000"},
    {"1e+", "+", "1", "+0000"},
    {"+5", "+", "5", "+0000"},
    // The last point counts; an earlier point or a sign occupies a digit place.
    {"1.2.3", "+", "123", "+0002"},
    {"5+3", "+", "53", "+0002"},
    {"1-2", "-", "12", "+0002"},
    // Clamping keeps the digits.
    {"9e9999", "+", "9", "+9999"},
    {"9e10000", "+", "9", "+9999"},
    {"1e-9999", "+", "1", "-9999"},
    {"5e-99999", "+", "5", "-9999"},
    {"123e9998", "+", "123", "+9999"},
    {"0.0012e-9998", "+", "12", "-9999"},
    // Exponent text of any length reads with saturation.
    {"1e99999999999999999999", "+", "1", "+9999"},
    {"1e-99999999999999999999", "+", "1", "-9999"},
    {"1e-00000000003", "+", "1", "-0003"},
    {"1e000000000000000000000000009", "+", "1", "+0009"},
    {"2e5e3", "+", "2", "+0005"},
    // Text after the accepted characters is not part of the literal.
    {"7x8", "+", "7", "+0000"},
    {"12 34", "+", "12", "+0001"},
};

TEST(TextToNumber, LiteralsGiveTheirDigitsAndExponent) {
    for (const LiteralCase& c : kLiterals) {
        SCOPED_TRACE(c.literal);
        EXPECT_EQ(form(c.sign, c.digits, c.exponent), text(num(c.literal)));
    }
}

TEST(TextToNumber, TextsWithoutSignificantDigitGiveTheAllZeroRecord) {
    for (const char* literal : {"", "0", "-0", "0.000", ".", "e5", "000", "0.0", "-", "-0e-5"}) {
        SCOPED_TRACE(literal);
        EXPECT_BCD_SAME(num(literal), K_ZERO);
    }
}

TEST(TextToNumber, RecordBytesOfNegativeExponentAndSign) {
    BcdNumber x = num("-0.00123");
    EXPECT_EQ(FLAG_NEG | FLAG_EXP_NEG, x.bytes[0]);
    EXPECT_EQ(0x00, x.bytes[1]);
    EXPECT_EQ(0x03, x.bytes[2]);
    EXPECT_EQ(0x12, x.bytes[3]);
    EXPECT_EQ(0x30, x.bytes[4]);
}

TEST(TextToNumber, DigitsBeyondThe58thAreDroppedNotRounded) {
    // 59 digits: the 59th (9) is dropped, the exponent counts every digit.
    std::string digits59 =
        "1234567890123456789012345678901234567890123456789012345678"
        "9";
    EXPECT_EQ(form("+", "1234567890123456789012345678901234567890123456789012345678", "+0058"),
              text(num(digits59)));
    // A 1 followed by 69 zeros.
    std::string big = "1" + std::string(69, '0');
    EXPECT_EQ(form("+", "1", "+0069"), text(num(big)));
    // 70 significant digits after the point.
    std::string frac = "0." + std::string(70, '9');
    EXPECT_EQ(form("+", std::string(58, '9').c_str(), "-0001"), text(num(frac)));
}

}  // namespace
