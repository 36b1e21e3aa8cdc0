// Detection of failed writes on standard output.
#include "frontend/output_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

// Flushes the C++ stream before the C stream, then tests the lasting error state of both, so
// earlier failed writes count too.
void report_write_error(const char* program, int error) {
    std::fprintf(stderr, "%s: write error: %s\n", program, std::strerror(error != 0 ? error : EIO));
}

bool output_ok(const char* program) {
    static bool reported = false;
    // Cleared first, so a failure from an earlier write can leave 0 here, reported as EIO.
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && !std::cout.fail() && !std::ferror(stdout)) return true;
    if (!reported) report_write_error(program, error);
    reported = true;
    return false;
}
