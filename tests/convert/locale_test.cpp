// Under a locale whose decimal point is a comma, the double conversions and everything that
// steers by them (Gamma, lnGamma and the factorial) give what they give in the "C" locale.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/comma_locale.h"
#include "common/test_util.h"

namespace {

using Binary = void (*)(const BcdNumber*, BcdNumber*);

// Arguments across every method of Gamma: the integer table, the four ranges below 30, the
// Stirling series, the overflow bound, the reflection, and both sides of each switch.
std::vector<std::string> gamma_arguments() {
    std::vector<std::string> args = {
        "0",      "0.5",    "1",       "1.0000001", "1.5",   "2",      "2.5",      "3",
        "3.0001", "10.5",   "15",      "29.9",      "30",    "30.5",   "31",       "54",
        "55",     "100.5",  "1000.25", "3249",      "3250",  "1E+5",   "-0.5",     "-1",
        "-2.5",   "-10.25", "-34",     "-3300.5",   "1E-70", "-1E-70", "2.2E-310", "7E-320"};
    for (int k = 1; k <= 60; ++k) args.push_back(std::to_string(k));
    for (int k = 1; k <= 40; ++k) args.push_back(std::to_string(k) + ".25");
    return args;
}

// Every result of Gamma, lnGamma and Fact over gamma_arguments(), in order.
std::vector<BcdNumber> gamma_results() {
    std::vector<BcdNumber> out;
    for (const std::string& a : gamma_arguments())
        for (Binary f : {bcd_gamma, bcd_lngamma, bcd_fact}) out.push_back(apply(f, a.c_str()));
    return out;
}

// Doubles of awkward kinds: short and long decimals, ties of six digits, the range's ends.
const double kDoubles[] = {0.1,         0.5,     -0.25,    3.0,   1.015625,
                           1234565.0,   2.0 / 3, 1.5e6,    -7e-5, 6.02e23,
                           1e-300,      5e-324,  2.5e-320, 1e308, -1.7976931348623157e308,
                           123456789.0, 0.0};

struct Conversions {
    std::vector<BcdNumber> from;  // bcd_from_double of each of kDoubles
    std::vector<double> to;       // bcd_to_double of records of every exponent range
};

Conversions conversions() {
    Conversions c;
    for (double v : kDoubles) {
        BcdNumber r;
        bcd_from_double(&v, &r);
        c.from.push_back(r);
    }
    for (const char* literal :
         {"0.5", "-0.5", "3.141592653589793238462643383279502884197169399375105820975", "1E-320",
          "-2.4E-324", "1E-9999", "1.8E+308", "-1E+9999", "123456.789",
          "1.7976931348623157E+308"}) {
        const BcdNumber x = num(literal);
        c.to.push_back(bcd_to_double(&x));
    }
    return c;
}

TEST(CommaLocale, DoubleConversionsKeepTheirPoint) {
    const Conversions in_c = conversions();
    CommaLocale locale;
    BCD58_NEED_COMMA_LOCALE(locale);
    const BcdNumber half = num("0.5");
    EXPECT_EQ(bcd_to_double(&half), 0.5);
    EXPECT_EQ(bcd_to_double(&K_PI), 3.141592653589793);
    const double tenth = 0.1;
    BcdNumber r;
    bcd_from_double(&tenth, &r);
    EXPECT_BCD(r, "0.1");
    const Conversions here = conversions();
    for (size_t k = 0; k < in_c.from.size(); ++k)
        EXPECT_BCD_SAME(here.from[k], in_c.from[k]) << "bcd_from_double(" << kDoubles[k] << ")";
    for (size_t k = 0; k < in_c.to.size(); ++k)
        EXPECT_EQ(std::signbit(here.to[k]), std::signbit(in_c.to[k])) << k;
    EXPECT_EQ(here.to, in_c.to);
}

TEST(CommaLocale, GammaLnGammaAndFactChooseAsInTheCLocale) {
    const std::vector<BcdNumber> in_c = gamma_results();
    CommaLocale locale;
    BCD58_NEED_COMMA_LOCALE(locale);
    EXPECT_BCD(apply(bcd_gamma, "15"), "87178291200");
    EXPECT_BCD_SAME(apply(bcd_gamma, "1E+5"), K_POS_MAX);
    EXPECT_BCD(apply(bcd_fact, "15"), "1307674368000");
    EXPECT_BCD(apply(bcd_fact, "2.5"), "2");
    const std::vector<BcdNumber> here = gamma_results();
    const std::vector<std::string> args = gamma_arguments();
    const char* names[] = {"Gamma", "LnGamma", "Fact"};
    for (size_t k = 0; k < here.size(); ++k)
        EXPECT_BCD_SAME(here[k], in_c[k]) << names[k % 3] << "(" << args[k / 3] << ")";
}

}  // namespace
