// Writes the digest files of the digit-identity net from the library as built:
//   golden_update FILE          the ordinary net
//   golden_update --long FILE   the long mode
// Run it only in a commit that changes digits on purpose, and say in that commit which
// results change and why.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "golden/golden_cases.h"

int main(int argc, char** argv) {
    bool long_mode = argc == 3 && std::strcmp(argv[1], "--long") == 0;
    if (argc != 2 && !long_mode) {
        std::fprintf(stderr, "usage: golden_update [--long] FILE\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    std::ofstream out(path);
    out << "# Digests of the digit-identity net (tests/golden). Regenerate with make "
        << (long_mode ? "golden-update-long" : "golden-update") << ".\n"
        << golden::format_digests(golden::run_all(long_mode ? golden::kLongExtra : 0));
    out.close();
    if (!out) {
        std::fprintf(stderr, "golden_update: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
