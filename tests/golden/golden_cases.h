// The digit-identity net: every public operation run over a fixed, seeded set of arguments, its
// results folded into one digest per operation. A change that moves any byte of any result
// changes a digest; the committed digests say what the library gives today.
#ifndef BCD58_TESTS_GOLDEN_GOLDEN_CASES_H
#define BCD58_TESTS_GOLDEN_GOLDEN_CASES_H

#include <cstdint>
#include <string>
#include <vector>

namespace golden {

// Number of recorded sample cases per operation: their arguments and results are kept in the
// digest file, so that a mismatch can show what changed.
constexpr int kSampleCount = 6;

struct Sample {
    int index;
    std::string argument;  // printable form of the arguments
    std::string result;    // printable form of the result
};

struct OpDigest {
    std::string name;
    long count = 0;
    uint64_t hash = 0;
    std::vector<Sample> samples;
};

// Runs every operation. `extra` random cases are added per operation to the fixed set (0 for
// the ordinary net; the long mode adds enough for about a million cases in all).
std::vector<OpDigest> run_all(long extra);

// Extra cases per operation of the long mode.
constexpr long kLongExtra = 14000;

// Digest file: one "op NAME COUNT HASH" line per operation, each followed by its
// "sample NAME INDEX ARGUMENT | RESULT" lines.
std::string format_digests(const std::vector<OpDigest>& digests);
bool parse_digests(const std::string& text, std::vector<OpDigest>* digests);

}  // namespace golden

#endif
