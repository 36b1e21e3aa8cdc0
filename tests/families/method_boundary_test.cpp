// Arguments on both sides of every method boundary of the function families: Gamma's switches
// (the Stirling series above 30, the integer table up to 54, the recurrence above 3, the
// upward steps below 2 and 1, the reciprocal for exponents -58 and below), lnGamma's own switch
// at 30, the series bands of ASinh, ATanh, Sinh and the circular functions, ACoth's series from
// 1E+4, the arctangent's series, engine and reciprocal, and the logarithm's series for first
// digits 10 and 99. Each row gives the exact text and flag byte that the method gives, and is
// within its tolerance of the true value (tools/make_references.py checks both against
// mpmath); rows whose digits may still move towards the true value give only the tolerance.
// A term too many or too few, or a boundary moved by one band, changes the digits of a row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/test_util.h"
#include "families/family_data.h"

namespace {
struct Row {
    std::string name, arg, expected, flags, reference;
    double tolerance;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> all = [] {
        std::vector<Row> v;
        for (const auto& f : read_family_data("family_boundaries.txt"))
            if (f.size() == 6)
                v.push_back({f[0], f[1], f[2], f[3], f[4], std::strtod(f[5].c_str(), nullptr)});
        return v;
    }();
    return all;
}

bool near_thirty(const Row& row) {
    if (row.name != "gamma" && row.name != "lngamma") return false;
    double x = std::strtod(row.arg.c_str(), nullptr);
    return x > 29 && x < 32;
}

void check_rows(const char* family, const std::vector<std::string>& names) {
    int count = 0;
    for (const Row& row : rows()) {
        bool wanted = false;
        for (const std::string& n : names) wanted |= row.name == n;
        if (!wanted) continue;
        const FamilyFunction* f = family_function(row.name.c_str());
        ASSERT_NE(f, nullptr) << row.name;
        BcdNumber r = apply_family(*f, row.arg);
        const std::string call = row.name + "(" + row.arg + ")";
        if (row.expected != "-") {
            EXPECT_EQ(text(r), row.expected) << call;
            EXPECT_EQ(r.bytes[0], std::strtoul(row.flags.c_str(), nullptr, 16))
                << call << " flag byte";
        }
        EXPECT_TRUE(BcdNear(r, row.reference.c_str(), row.tolerance)) << call;
        ++count;
    }
    EXPECT_GT(count, 0) << "no boundary rows of the " << family << " family";
    std::cout << "[   data   ] " << family << ": " << count << " boundary rows\n";
}

// Gamma above 30 goes through lnGamma, and lnGamma at or below 30 through Gamma: two thresholds
// keep that recursion finite. A child process first evaluates every row between 29 and 32, so
// that a recursion without end (a stack overflow) fails the test instead of ending the program.
TEST(MethodBoundaries, Gamma) {
    ASSERT_EXIT(
        {
            for (const Row& row : rows())
                if (near_thirty(row)) apply_family(*family_function(row.name.c_str()), row.arg);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << "Gamma or lnGamma between 29 and 32 did not return";
    check_rows("Gamma", {"gamma", "lngamma", "fact"});
}

TEST(MethodBoundaries, InverseHyperbolicSeriesBands) {
    check_rows("inverse hyperbolic", {"asinh", "atanh", "acsch", "acoth"});
}

TEST(MethodBoundaries, SinhSeriesBands) {
    check_rows("hyperbolic", {"sinh"});
}

TEST(MethodBoundaries, LogarithmSeriesAndPseudoDivision) {
    check_rows("logarithm", {"ln"});
}

TEST(MethodBoundaries, CircularSeriesBandsAndEngines) {
    check_rows("circular", {"sin", "tan", "cot", "atan"});
}
}  // namespace
