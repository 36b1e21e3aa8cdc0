// The digit-identity net: every public operation's results over the fixed argument set must
// hash to the committed digests. On a mismatch the failure names the operation and shows the
// recorded sample cases whose results moved.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "common/comma_locale.h"
#include "golden/golden_cases.h"

namespace {

std::string read_file(const char* path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void check_against(const char* path, long extra) {
    std::vector<golden::OpDigest> expected;
    ASSERT_TRUE(golden::parse_digests(read_file(path), &expected)) << "cannot read " << path;
    ASSERT_FALSE(expected.empty()) << path << " holds no digests";
    std::vector<golden::OpDigest> got = golden::run_all(extra);
    std::map<std::string, const golden::OpDigest*> by_name;
    for (const auto& d : got) by_name[d.name] = &d;
    long cases = 0;
    for (const auto& e : expected) {
        auto it = by_name.find(e.name);
        if (it == by_name.end()) {
            ADD_FAILURE() << "operation " << e.name << " has a digest but is no longer run";
            continue;
        }
        const golden::OpDigest& g = *it->second;
        cases += g.count;
        if (g.count == e.count && g.hash == e.hash) continue;
        std::ostringstream msg;
        msg << "results of " << e.name << " changed (" << g.count << " cases, digest " << std::hex
            << g.hash << ", committed " << e.hash << std::dec << ")";
        for (size_t i = 0; i < e.samples.size() && i < g.samples.size(); ++i)
            if (e.samples[i].result != g.samples[i].result)
                msg << "\n  case " << e.samples[i].index << ": argument " << e.samples[i].argument
                    << "\n    committed " << e.samples[i].result << "\n    now       "
                    << g.samples[i].result;
        ADD_FAILURE() << msg.str();
    }
    for (const auto& g : got)
        if (std::none_of(expected.begin(), expected.end(),
                         [&](const golden::OpDigest& e) { return e.name == g.name; }))
            ADD_FAILURE() << "operation " << g.name << " has no committed digest";
    std::printf("[ golden   ] %ld cases over %zu operations\n", cases, got.size());
}

TEST(DigitIdentity, EveryOperationMatchesItsCommittedDigest) {
    check_against(BCD58_GOLDEN_DIGESTS, 0);
}

// A program that sets a locale with a decimal comma gets the same digits.
TEST(DigitIdentity, SameUnderACommaDecimalLocale) {
    CommaLocale locale;
    BCD58_NEED_COMMA_LOCALE(locale);
    check_against(BCD58_GOLDEN_DIGESTS, 0);
}

// Nor does the caller's rounding mode move any digit: the library's own floating-point steps are
// estimates that are corrected exactly, and Gamma's choice of method does not follow the mode.
TEST(DigitIdentity, SameInEveryRoundingMode) {
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        SCOPED_TRACE(mode == FE_UPWARD     ? "upward"
                     : mode == FE_DOWNWARD ? "downward"
                                           : "toward zero");
        ASSERT_EQ(std::fesetround(mode), 0);
        check_against(BCD58_GOLDEN_DIGESTS, 0);
        std::fesetround(FE_TONEAREST);
    }
}

// The long mode (about a million cases) runs only when asked for: make golden-long.
TEST(DigitIdentity, LongModeMatchesItsCommittedDigest) {
    if (!std::getenv("BCD58_GOLDEN_LONG")) GTEST_SKIP() << "set BCD58_GOLDEN_LONG=1 to run";
    check_against(BCD58_GOLDEN_DIGESTS_LONG, golden::kLongExtra);
}

}  // namespace
