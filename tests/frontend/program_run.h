// Running the calculator programs as a user would: a shell command whose standard output is
// captured and whose standard error goes to a file of its own, read back after the run.
#ifndef BCD58_TESTS_FRONTEND_PROGRAM_RUN_H
#define BCD58_TESTS_FRONTEND_PROGRAM_RUN_H

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

struct ProgramRun {
    std::string out;
    std::string err;
    int exit_status;  // -1 when the program did not exit normally
};

// A file name of its own for each call: ctest runs the tests of a program in parallel
// processes, and a test may run several programs.
inline std::string temp_path(const char* stem, const char* ext) {
    static int count = 0;
    return ::testing::TempDir() + stem + "_" + std::to_string(getpid()) + "_" +
           std::to_string(++count) + ext;
}

// Runs command through the shell with "2> file" appended. The command may redirect its
// standard output itself, which then stays empty here.
inline ProgramRun run_shell(const std::string& command) {
    const std::string err_path = temp_path("bcd58_run", ".err");
    const std::string full = command + " 2> '" + err_path + "'";
    ProgramRun run{"", "", -1};
    FILE* pipe = popen(full.c_str(), "r");
    if (pipe == nullptr) return run;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
    int status = pclose(pipe);
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = read_file(err_path);
    std::remove(err_path.c_str());
    return run;
}

#endif
