// The text form: literals to records, records to the 66-character form, packing, reading.
#include <cstdio>
#include <cstring>
#include <random>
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
    {"-2.5E3", "-", "25", "+0003"},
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

namespace {

TEST(TextToNumber, LiteralsLongerThanAnyBufferGetTheValueOfTheWholeText) {
    // 120 zeros after the point before the first digit.
    EXPECT_EQ(form("+", "123", "-0121"), text(num("0." + std::string(120, '0') + "123")));
    // 200 digits, the point after the 150th: exponent +149, the first 58 digits kept.
    std::string digits = std::string(150, '7') + "." + std::string(50, '3');
    EXPECT_EQ(form("+", std::string(58, '7').c_str(), "+0149"), text(num(digits)));
    // 20000 zeros are outweighed by the exponent: 1 followed by 20000 zeros, times 10^-19990.
    EXPECT_EQ(form("+", "1", "+0010"), text(num("1" + std::string(20000, '0') + "e-19990")));
    // The same length after the point, and an exponent of many digits on top.
    std::string tiny = "-0." + std::string(20000, '0') + "25e+00000000000000000000020005";
    EXPECT_EQ(form("-", "25", "+0004"), text(num(tiny)));
    // A long digit run clamps like a large exponent.
    EXPECT_EQ(form("+", "1", "+9999"), text(num("1" + std::string(12000, '0'))));
}

// bcd_from_text builds the record in one pass; it must be bcd_text_pack of the normalized
// form for every text: random texts over the accepted characters, weighted towards digits,
// with points, signs and exponents anywhere, and runs of more than 58 digits.
TEST(TextToNumber, RecordIsThePackOfTheNormalizedForm) {
    std::mt19937_64 rng(66);
    const char alphabet[] = "0000111223456789999..--+eE";
    for (int round = 0; round < 50000; ++round) {
        char t[128];
        const int len = static_cast<int>(rng() % 100);
        for (int k = 0; k < len; ++k) t[k] = alphabet[rng() % (sizeof alphabet - 1)];
        t[len] = '\0';
        BcdNumber direct, packed;
        char normal[BCD_TEXT_SIZE];
        bcd_from_text(t, &direct);
        bcd_text_normalize(t, len, normal);
        bcd_text_pack(normal, &packed);
        ASSERT_EQ(0, std::memcmp(direct.bytes, packed.bytes, 32)) << "text " << t;
    }
}

TEST(NumberToText, SaturatedAndFlaggedRecordsShowOnlyTheirSigns) {
    std::string nines(58, '9');
    EXPECT_EQ(form("+", nines.c_str(), "+9999"), text(K_POS_MAX));
    EXPECT_EQ(form("-", nines.c_str(), "+9999"), text(K_NEG_MAX));
    EXPECT_EQ(kZeroText, text(flagged(K_ZERO, FLAG_ERROR)));
    EXPECT_EQ(form("-", "3", "-0002"), text(flagged(num("-0.03"), FLAG_ERROR | FLAG_OVERFLOW)));
}

TEST(NumberToText, SquareRootOfTwoAndOneHalf) {
    std::string sqrt2 = text(K_SQRT2);
    ASSERT_EQ(66u, sqrt2.size());
    std::string expected = kZeroText;
    expected[1] = '1';
    expected.replace(3, 57, "414213562373095048801688724209698078569671875376948073177");
    EXPECT_EQ(expected, sqrt2);
    EXPECT_EQ("+5.000000000000000000000000000000000000000000000000000000000E-0001", text(K_HALF));
}

TEST(NumberToText, WritesExactly66CharactersAndTheTerminator) {
    char buf[BCD_TEXT_SIZE + 1];
    std::memset(buf, '#', sizeof buf);
    bcd_to_text(buf, &K_PI);
    EXPECT_EQ('\0', buf[66]);
    EXPECT_EQ('#', buf[67]);
}

// A small deterministic generator of records in the library's form: d0 != 0, random digits,
// exponent -9999 ... 9999, either sign.
BcdNumber random_record(unsigned& state) {
    auto next = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    std::string t = kZeroText;
    t[0] = next(2) ? '-' : '+';
    t[1] = static_cast<char>('1' + next(9));
    for (int p = 3; p <= 59; ++p) t[p] = static_cast<char>('0' + next(10));
    int e = static_cast<int>(next(19999)) - 9999;
    if (next(4) == 0) e = static_cast<int>(next(5)) - 2;  // often near zero
    char exp[12];
    std::snprintf(exp, sizeof exp, "%+05d", e);
    std::memcpy(&t[61], exp, 5);
    BcdNumber x;
    bcd_text_pack(t.c_str(), &x);
    return x;
}

TEST(TextRoundTrip, PackOfTextGivesBackEveryRecord) {
    unsigned state = 2024;
    for (int i = 0; i < 5000; ++i) {
        BcdNumber x = random_record(state);
        ASSERT_NE(0, x.bytes[3] & 0xF0) << describe(x);
        char t[BCD_TEXT_SIZE];
        bcd_to_text(t, &x);
        BcdNumber back;
        bcd_text_pack(t, &back);
        ASSERT_TRUE(BcdSame(back, x)) << t;
        // The text read as a literal is the same number.
        ASSERT_TRUE(BcdSame(num(t), x)) << t;
    }
    for (const BcdNumber* k : {&K_ZERO, &K_ONE, &K_MINUS_ONE, &K_HALF, &K_PI_OVER_180, &K_E}) {
        BcdNumber back;
        bcd_text_pack(text(*k).c_str(), &back);
        EXPECT_BCD_SAME(back, *k);
    }
}

TEST(TextRoundTrip, OverflowAndErrorFlagsDoNotSurviveTheText) {
    BcdNumber back;
    bcd_text_pack(text(K_NEG_MAX).c_str(), &back);
    EXPECT_EQ(FLAG_NEG, back.bytes[0]);
    bcd_text_pack(text(flagged(num("2"), FLAG_ERROR)).c_str(), &back);
    EXPECT_BCD(back, "2");
}

struct MalformedCase {
    const char* what;
    int position;  // -1: the whole text replaced by `replacement`
    const char* replacement;
};

const MalformedCase kMalformed[] = {
    {"sign not + or -", 0, " "},
    {"point missing", 2, "0"},
    {"lower-case e", 60, "e"},
    {"exponent sign missing", 61, "0"},
    {"letter among the digits", 30, "A"},
    {"colon just above the digits", 5, ":"},
    {"slash just below the digits", 59, "/"},
    {"exponent digit not a digit", 64, "x"},
    {"text one character short", 65, ""},
    {"text one character long", 66, "0"},
    {"unnormalized mantissa", 1, "0"},
    {"empty text", -1, ""},
    {"literal rather than the form", -1, "1.5E+0002"},
};

TEST(TextPack, RefusesTextNotInThe66CharacterForm) {
    for (const MalformedCase& c : kMalformed) {
        SCOPED_TRACE(c.what);
        std::string t = c.position < 0 ? c.replacement : form("+", "31415", "+0002");
        if (c.position >= 0) t.replace(static_cast<size_t>(c.position), 1, c.replacement);
        BcdNumber x = K_PI;
        bcd_text_pack(t.c_str(), &x);
        EXPECT_BCD_SAME(x, flagged(K_ZERO, FLAG_ERROR));
    }
}

TEST(TextPack, AllZeroDigitsGiveTheAllZeroRecordWhateverTheSigns) {
    BcdNumber x = K_PI;
    bcd_text_pack(form("-", "0", "-0007").c_str(), &x);
    EXPECT_BCD_SAME(x, K_ZERO);
}

TEST(TextPack, AnExponentWrittenMinusZeroCarriesNoSign) {
    BcdNumber x;
    bcd_text_pack(form("-", "25", "-0000").c_str(), &x);
    EXPECT_BCD(x, "-2.5");
    EXPECT_EQ(FLAG_NEG, x.bytes[0]);
}

TEST(TextNormalize, UsesExactlyTheGivenLength) {
    char t[BCD_TEXT_SIZE];
    bcd_text_normalize("123.45", 3, t);
    EXPECT_EQ(form("+", "123", "+0002"), t);
    bcd_text_normalize("123.45", 0, t);
    EXPECT_EQ(kZeroText, std::string(t));
    bcd_text_normalize("123.45", -4, t);
    EXPECT_EQ(kZeroText, std::string(t));
    // Characters outside the literal set are skipped but occupy their index; a NUL among
    // them does not end the text.
    bcd_text_normalize("1x2", 3, t);
    EXPECT_EQ(form("+", "12", "+0002"), t);
    bcd_text_normalize(
        "4\0"
        "5",
        3, t);
    EXPECT_EQ(form("+", "45", "+0002"), t);
    bcd_text_normalize("6.5e 2", 6, t);  // blanks before the exponent value are skipped
    EXPECT_EQ(form("+", "65", "+0002"), t);
}

}  // namespace

namespace {

// Standard input redirected to a temporary file holding the given bytes.
class StdinText : public ::testing::Test {
protected:
    void feed(const std::string& bytes) {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        ASSERT_NE(nullptr, std::freopen(path_.c_str(), "rb", stdin));
    }
    void TearDown() override {
        std::freopen("/dev/null", "rb", stdin);
        std::remove(path_.c_str());
    }
    std::string read_text() {
        char t[BCD_TEXT_SIZE + 8];
        std::memset(t, '#', sizeof t);
        bcd_read_text(t);
        EXPECT_EQ('#', t[BCD_TEXT_SIZE]);  // nothing beyond the 67 bytes
        return t;
    }
    BcdNumber read() {
        BcdNumber x;
        bcd_read(&x);
        return x;
    }

private:
    std::string path_ = ::testing::TempDir() + "bcd58_stdin_" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(StdinText, ReadsWhitespaceDelimitedTokens) {
    feed("  1.5\n\t-2e3   12,5 abc\r\n0.0001x");
    EXPECT_BCD(read(), "1.5");
    EXPECT_EQ(form("-", "2", "+0003"), read_text());
    // The walk skips characters outside the literal set, but each occupies its index.
    EXPECT_BCD(read(), "1250");
    EXPECT_BCD_SAME(read(), K_ZERO);  // a token without digits is zero, not a failure
    EXPECT_BCD(read(), "1e-4");
    EXPECT_BCD(read(), "0", FLAG_ERROR);  // end of input
    EXPECT_EQ(kZeroText, read_text());
}

TEST_F(StdinText, LeavesTheBlankAfterATokenInTheStream) {
    feed("42 rest");
    EXPECT_BCD(read(), "42");
    EXPECT_EQ(' ', std::getchar());
}

TEST_F(StdinText, TokenOf79CharactersIsReadAndLongerOnesAreRefusedWhole) {
    std::string t79 = "0." + std::string(76, '0') + "7";  // 79 characters: 7E-77
    std::string t80 = "1" + std::string(79, '0');         // 80 characters
    std::string t300 = "2" + std::string(299, '0');       // far beyond any buffer
    feed(t79 + " " + t80 + " 3 " + t300 + "\n" + t80 + " 4");
    EXPECT_BCD(read(), "7e-77");
    EXPECT_BCD(read(), "0", FLAG_ERROR);
    EXPECT_BCD(read(), "3");  // the refused token was consumed whole
    EXPECT_EQ(kZeroText, read_text());
    EXPECT_EQ(kZeroText, read_text());
    EXPECT_BCD(read(), "4");
}

TEST_F(StdinText, ANulByteInsideATokenOccupiesAPlace) {
    feed(
        std::string("3\0"
                    "4 5",
                    5));
    EXPECT_BCD(read(), "340");
    EXPECT_BCD(read(), "5");
}

TEST_F(StdinText, EmptyOrBlankInputGivesZeroWithError) {
    feed(" \n\t\n");
    EXPECT_BCD(read(), "0", FLAG_ERROR);
    EXPECT_BCD(read(), "0", FLAG_ERROR);
}

}  // namespace
