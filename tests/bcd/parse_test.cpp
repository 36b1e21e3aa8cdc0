// The strict parser: which texts are numbers, the status of each refusal, where a number ends,
// and agreement with bcd_from_text on every accepted text.
#include <string>

#include "common/test_util.h"

namespace {

struct ParseCase {
    const char* text;
    int status;
    const char* value;  // what result must hold (for refusals: zero)
};

void expect_parse(const ParseCase& c) {
    BcdNumber r = num("7");  // overwritten in every case
    int status = bcd_parse(c.text, &r, nullptr);
    EXPECT_EQ(status, c.status) << "\"" << c.text << "\"";
    EXPECT_BCD(r, c.value) << "\"" << c.text << "\"";
}

}  // namespace

TEST(StrictParse, AcceptsWellFormedNumbersWithTheDigitsOfTheLenientReader) {
    const ParseCase cases[] = {
        {"1", BCD_PARSE_OK, "1"},
        {"123.45", BCD_PARSE_OK, "123.45"},
        {"-0.00123", BCD_PARSE_OK, "-0.00123"},
        {"+5", BCD_PARSE_OK, "5"},
        {".5", BCD_PARSE_OK, ".5"},
        {"5.", BCD_PARSE_OK, "5"},
        {"00012.300", BCD_PARSE_OK, "12.3"},
        {"-2.5e+3", BCD_PARSE_OK, "-2500"},
        {"12345E-3", BCD_PARSE_OK, "12.345"},
        // Every zero is the all-zero record, whatever its sign or exponent.
        {"-0", BCD_PARSE_OK, "0"},
        {"0.000e-99999", BCD_PARSE_OK, "0"},
        // The ends of the exponent range, reached through the digits' own position too.
        {"9.999e9999", BCD_PARSE_OK, "9.999e9999"},
        {"1e-9999", BCD_PARSE_OK, "1e-9999"},
        {"0.01e-9997", BCD_PARSE_OK, "1e-9999"},
        {"100e9997", BCD_PARSE_OK, "1e9999"},
        {"1e+00000000000000000000009", BCD_PARSE_OK, "1e9"},
        // Exactly 58 significant digits, and trailing zeros past them, are exact.
        {"1234567890123456789012345678901234567890123456789012345678", BCD_PARSE_OK,
         "1234567890123456789012345678901234567890123456789012345678"},
        {"1.000000000000000000000000000000000000000000000000000000000000000000", BCD_PARSE_OK, "1"},
    };
    for (const ParseCase& c : cases) {
        expect_parse(c);
        BcdNumber lenient;
        bcd_from_text(c.text, &lenient);
        BcdNumber strict;
        bcd_parse(c.text, &strict, nullptr);
        EXPECT_BCD_SAME(strict, lenient) << c.text;
    }
}

TEST(StrictParse, RefusesWhatIsNotOneNumberWithItsOwnCode) {
    const ParseCase cases[] = {
        {"", BCD_PARSE_EMPTY, "0"},
        {" \t\n", BCD_PARSE_EMPTY, "0"},
        {"abc", BCD_PARSE_SYNTAX, "0"},
        {"1.2.3", BCD_PARSE_SYNTAX, "0"},
        {"12abc", BCD_PARSE_SYNTAX, "0"},
        {"1e", BCD_PARSE_SYNTAX, "0"},
        {"1e+", BCD_PARSE_SYNTAX, "0"},
        {"1e5e", BCD_PARSE_SYNTAX, "0"},
        {".", BCD_PARSE_SYNTAX, "0"},
        {"-", BCD_PARSE_SYNTAX, "0"},
        {"--1", BCD_PARSE_SYNTAX, "0"},
        {"+-1", BCD_PARSE_SYNTAX, "0"},
        {"e5", BCD_PARSE_SYNTAX, "0"},
        {"0x10", BCD_PARSE_SYNTAX, "0"},
        {"1_000", BCD_PARSE_SYNTAX, "0"},
        {"- 1", BCD_PARSE_SYNTAX, "0"},
        // Out of range, also where the exponent field alone is in range.
        {"1e10000", BCD_PARSE_RANGE, "0"},
        {"1e-10000", BCD_PARSE_RANGE, "0"},
        {"10e9999", BCD_PARSE_RANGE, "0"},
        {"0.1e-9999", BCD_PARSE_RANGE, "0"},
        {"1e99999999999999999999999999", BCD_PARSE_RANGE, "0"},
        // Text after the number, with no end pointer to hand it back through.
        {"1.5,2", BCD_PARSE_TRAILING, "0"},
        {"2 3", BCD_PARSE_TRAILING, "0"},
        {"5+3", BCD_PARSE_TRAILING, "0"},
    };
    for (const ParseCase& c : cases) expect_parse(c);
}

TEST(StrictParse, SkipsSurroundingWhiteSpace) {
    expect_parse({"  42", BCD_PARSE_OK, "42"});
    expect_parse({"\t-1.5\r\n", BCD_PARSE_OK, "-1.5"});
    expect_parse({"42  ", BCD_PARSE_OK, "42"});
}

TEST(StrictParse, ReportsDroppedDigitsAsInexactAndKeepsTheFirst58) {
    // 59 significant digits; the 59th is cut, as bcd_from_text cuts it.
    const char* text = "12345678901234567890123456789012345678901234567890123456789";
    expect_parse({text, BCD_PARSE_INEXACT, text});
    expect_parse({"0.000123456789012345678901234567890123456789012345678901234567891",
                  BCD_PARSE_INEXACT,
                  "0.000123456789012345678901234567890123456789012345678901234567891"});
}

TEST(StrictParse, WithAnEndPointerStopsAfterTheNumber) {
    struct EndCase {
        const char* text;
        int status;
        int end;  // index *end must point at
    } cases[] = {
        {"1.5, 2", BCD_PARSE_OK, 3},
        {"  -7e2)", BCD_PARSE_OK, 6},
        {"5+3", BCD_PARSE_OK, 1},
        {"42 ", BCD_PARSE_OK, 2},
        // Refusals leave *end at the start of the text.
        {"abc", BCD_PARSE_SYNTAX, 0},
        {"1.2.3", BCD_PARSE_SYNTAX, 0},
        {"1e10000 x", BCD_PARSE_RANGE, 0},
        {"   ", BCD_PARSE_EMPTY, 0},
    };
    for (const EndCase& c : cases) {
        BcdNumber r;
        const char* end = nullptr;
        EXPECT_EQ(bcd_parse(c.text, &r, &end), c.status) << c.text;
        EXPECT_EQ(end - c.text, c.end) << c.text;
    }
}

TEST(StrictParse, ANullTextIsEmpty) {
    BcdNumber r = num("3");
    EXPECT_EQ(bcd_parse(nullptr, &r, nullptr), BCD_PARSE_EMPTY);
    EXPECT_BCD(r, "0");
}

TEST(Version, LibraryHeaderAndBuildAgree) {
    EXPECT_STREQ(bcd_version(), BCD58_VERSION_STRING);
#ifdef BCD58_PROJECT_VERSION
    EXPECT_STREQ(BCD58_VERSION_STRING, BCD58_PROJECT_VERSION);
#endif
    EXPECT_EQ(std::to_string(BCD58_VERSION_MAJOR) + "." + std::to_string(BCD58_VERSION_MINOR) +
                  "." + std::to_string(BCD58_VERSION_PATCH),
              BCD58_VERSION_STRING);
}
