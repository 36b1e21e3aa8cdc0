// Seeded random full-mantissa arguments of every public function of the function families,
// against their true values (mpmath at 130 digits, from tools/make_references.py, which
// --check recomputes). Each range keeps to where its method is sound, and each row's tolerance
// is the bound that the accuracy notes state for its range, in units of the 58th digit of the
// true value: a distance from the true value, so a result that moves towards it still passes.
// Every result must also be an ordinary number (no FLAG_ERROR, no FLAG_OVERFLOW) with the sign
// of the true value.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "common/test_util.h"
#include "families/family_data.h"

namespace {
constexpr int MAX_REPORTS = 12;

// Checks every row of family_random.txt whose function is one of `names`; at least
// `min_cases` of them must exist, so that a lost or truncated data file fails.
void check_family(const std::set<std::string>& names, size_t min_cases) {
    static const auto rows = read_family_data("family_random.txt");
    std::map<std::string, int> cases, ranges_seen;
    std::set<std::string> ranges;
    int failures = 0;
    for (const auto& row : rows) {
        if (row.empty() || !names.count(row[0])) continue;
        const FamilyFunction* f = family_function(row[0].c_str());
        ASSERT_NE(f, nullptr) << "unknown function " << row[0];
        size_t nargs = f->binary ? 2 : 1;
        ASSERT_EQ(row.size(), 4 + nargs) << "malformed row of " << row[0];
        const std::string& a = row[2];
        const std::string b = f->binary ? row[3] : "";
        const std::string& reference = row[2 + nargs];
        double tolerance = std::strtod(row[3 + nargs].c_str(), nullptr);
        BcdNumber r = apply_family(*f, a, b);

        const std::string call = row[0] + "(" + a + (f->binary ? ", " + b : "") + ")";
        double error = ulp_error(r, reference.c_str());
        bool sign_ok = ((r.bytes[0] & FLAG_NEG) != 0) == (reference[0] == '-');
        bool flags_ok = (r.bytes[0] & (FLAG_ERROR | FLAG_OVERFLOW)) == 0;
        if (!(error <= tolerance) || !sign_ok || !flags_ok) {
            if (++failures <= MAX_REPORTS)
                ADD_FAILURE() << call << " [" << row[1] << "]\n     got " << describe(r)
                              << "\n    true " << reference << "\n   error " << error
                              << " units of the 58th digit (allowed " << tolerance << ")";
        }
        ++cases[row[0]];
        if (ranges.insert(row[0] + "|" + row[1]).second) ++ranges_seen[row[0]];
    }
    size_t total = 0;
    for (const auto& c : cases) total += static_cast<size_t>(c.second);
    EXPECT_GE(total, min_cases) << "family_random.txt holds too few cases";
    EXPECT_EQ(failures, 0) << failures << " of " << total << " cases outside their tolerance";
    for (const std::string& name : names) {
        EXPECT_GT(cases[name], 0) << "no case of " << name;
        std::cout << "[   data   ] " << name << ": " << cases[name] << " cases in "
                  << ranges_seen[name] << " ranges\n";
    }
}

TEST(RandomReference, Circular) {
    check_family({"sin", "cos", "tan", "csc", "sec", "cot", "abssin"}, 1200);
}

TEST(RandomReference, InverseCircular) {
    check_family({"atan", "asin", "acos", "acot", "acsc", "asec", "atan2"}, 1000);
}

TEST(RandomReference, Logarithms) {
    check_family({"ln", "log10"}, 400);
}

TEST(RandomReference, ExponentialAndPowers) {
    check_family({"exp", "exp10", "pow"}, 500);
}

TEST(RandomReference, Hyperbolic) {
    check_family({"sinh", "cosh", "tanh", "csch", "sech", "coth"}, 1000);
}

TEST(RandomReference, InverseHyperbolic) {
    check_family({"asinh", "acosh", "atanh", "acsch", "asech", "acoth"}, 800);
}

TEST(RandomReference, GammaLogGammaAndFactorial) {
    check_family({"gamma", "lngamma", "fact"}, 500);
}
}  // namespace
