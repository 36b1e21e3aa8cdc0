// The result forms of bcd58-eval: plain decimals within 1E-10 <= |x| < 1E+20 and scientific
// beyond, and fixed decimals that keep their form for every value.
#include "frontend/format.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "bcd/bcd.h"

namespace {

BcdNumber value_of(const char* text) {
    BcdNumber x;
    bcd_from_text(text, &x);
    return x;
}

}  // namespace

TEST(PlainForm, IsTheShortestExactDecimalWithinItsBounds) {
    const struct {
        const char* value;
        const char* plain;
    } cases[] = {
        {"0.25", "0.25"},
        {"1152921504606846976", "1152921504606846976"},
        {"-1", "-1"},
        {"0", "0"},
        {"-0", "0"},
        {"100", "100"},
        {"1.5e3", "1500"},
        {"123.456", "123.456"},
        {"1e-10", "0.0000000001"},                         // the lower bound is plain
        {"-9.5e-11", "-9.5E-11"},                          // below it
        {"99999999999999999999", "99999999999999999999"},  // the largest plain integer
        {"1e20", "1E+20"},                                 // the upper bound is not
        {"1E-20", "1E-20"},
        {"-2.5e100", "-2.5E+100"},
        {"1.414213562373095048801688724209698078569671875376948073176",
         "1.414213562373095048801688724209698078569671875376948073176"},
        {"1.234567890123456789012345678901234567890123456789012345678e19",
         "12345678901234567890.12345678901234567890123456789012345678"},
        {"9.999999999999999999999999999999999999999999999999999999999e9999",
         "9.999999999999999999999999999999999999999999999999999999999E+9999"},
        {"1e-9999", "1E-9999"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_plain(value_of(c.value)), c.plain) << c.value;
}

// The plain text reads back as exactly the value.
TEST(PlainForm, ReadsBackAsTheSameValueRandom) {
    std::mt19937_64 rng(20261231);
    for (int i = 0; i < 3000; ++i) {
        std::string text = (rng() % 2 ? "-" : "") + std::to_string(rng() % 1000000007ULL);
        text += "." + std::to_string(rng()) + std::to_string(rng()) + "e" +
                std::to_string(static_cast<int>(rng() % 60) - 30);
        const BcdNumber x = value_of(text.c_str());
        const std::string plain = format_plain(x);
        BcdNumber back;
        ASSERT_EQ(bcd_parse(plain.c_str(), &back, nullptr), BCD_PARSE_OK) << plain;
        EXPECT_EQ(bcd_cmp(&back, &x), 0) << text << " -> " << plain;
        if (plain.find('E') == std::string::npos) {
            EXPECT_EQ(plain.find('+'), std::string::npos) << plain;
        }
    }
}

// --fixed N: the same positional form for every value, where the library's formatter would
// fall back to the 66-character form (too small to show two digits, or more than 58 needed).
TEST(FixedForm, NeverChangesFormWithinAColumn) {
    const struct {
        const char* value;
        int n;
        const char* fixed;
    } cases[] = {
        {"7", 0, "+7"},
        {"0.5", 0, "+1"},  // half away from zero
        {"-0.5", 0, "-1"},
        {"0.4", 0, "+0"},
        {"0.5", 1, "+0.5"},
        {"0.04", 1, "+0.0"},
        {"0.05", 1, "+0.1"},
        {"-0.004", 2, "-0.00"},  // the sign of the value, as printf shows it
        {"-0.005", 2, "-0.01"},
        {"0", 3, "+0.000"},
        {"9.996", 2, "+10.00"},  // a carry
        {"999.5", 0, "+1000"},
        {"1e-30", 2, "+0.00"},
        {"1e30", 1, "+1000000000000000000000000000000.0"},
        {"1.5e-5", 5, "+0.00002"},
        {"2.5e-6", 5, "+0.00000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_fixed(value_of(c.value), c.n), c.fixed) << c.value << " " << c.n;
    // The largest value: ten thousand digits before the point.
    const std::string max = format_fixed(K_POS_MAX, 2);
    EXPECT_EQ(max.size(), 1 + 10000 + 3u);
    EXPECT_EQ(max.substr(0, 4), "+999");
    EXPECT_EQ(max.substr(max.size() - 6), "000.00");
}

// Wherever bcd_format_fixed gives a positional text, the column form is that same text.
TEST(FixedForm, AgreesWithTheLibraryWhereItIsPositionalRandom) {
    std::mt19937_64 rng(7);
    int compared = 0;
    for (int i = 0; i < 5000; ++i) {
        std::string text = (rng() % 2 ? "-" : "") + std::to_string(rng()) + std::to_string(rng()) +
                           std::to_string(rng()) + "e" +
                           std::to_string(static_cast<int>(rng() % 80) - 70);
        const BcdNumber x = value_of(text.c_str());
        const int n = static_cast<int>(rng() % 30);
        std::string library(static_cast<size_t>(bcd_format_fixed_size(n)), '\0');
        bcd_format_fixed(&library[0], &x, n);
        library.resize(library.find('\0'));
        if (library.find('E') != std::string::npos) continue;  // its fall-back
        ++compared;
        EXPECT_EQ(format_fixed(x, n), library) << text << " " << n;
    }
    EXPECT_GT(compared, 1000);
}
