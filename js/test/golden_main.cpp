// The digit-identity net as a WebAssembly program for node: writes the digests of the ordinary
// net (or, with --long, of the long mode) to standard output in the digest file's format, for
// the package's tests to compare with tests/golden/digests.txt.
#include <cstdio>
#include <cstring>
#include <string>

#include "golden/golden_cases.h"

int main(int argc, char** argv) {
    const bool long_mode = argc > 1 && std::strcmp(argv[1], "--long") == 0;
    const std::string text =
        golden::format_digests(golden::run_all(long_mode ? golden::kLongExtra : 0));
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
