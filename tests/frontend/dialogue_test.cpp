// The console dialogue, run as the real program: each fixture NAME.in is its standard input,
// NAME.out its standard output byte for byte, NAME.err its standard error.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/program_run.h"

namespace {

// Runs the calculator with the fixture as standard input.
ProgramRun run_program(const std::string& input_path) {
    return run_shell("'" BCD58_BINARY "' < '" + input_path + "'");
}

std::string fixture(const char* name, const char* ext) {
    return std::string(BCD58_FIXTURES) + "/" + name + ext;
}

// Shows control characters, so that a difference in blanks or line ends is visible.
std::string visible(const std::string& s) {
    std::string v;
    for (char c : s) {
        if (c == '\n') {
            v += "\\n\n";
        } else if (c == '\r') {
            v += "\\r";
        } else if (c == '\0') {
            v += "\\0";
        } else {
            v += c;
        }
    }
    return v;
}

void expect_fixture(const char* name) {
    ProgramRun run = run_program(fixture(name, ".in"));
    EXPECT_EQ(run.exit_status, 0) << name;
    const std::string out = read_file(fixture(name, ".out"));
    EXPECT_EQ(run.out, out) << name << "\n--- got\n"
                            << visible(run.out) << "--- expected\n"
                            << visible(out);
    EXPECT_EQ(run.err, read_file(fixture(name, ".err"))) << name;
}

// Runs the calculator on an input written out by the test itself.
ProgramRun run_input(const std::string& input) {
    const std::string path =
        ::testing::TempDir() + "bcd58_dialogue_" + std::to_string(getpid()) + "_input.in";
    {
        std::ofstream out(path, std::ios::binary);
        out << input;
    }
    ProgramRun run = run_program(path);
    std::remove(path.c_str());
    return run;
}

}  // namespace

TEST(Dialogue, ListsTheFunctionsInSixColumnsOfTwelve) {
    expect_fixture("list_upper_y");
    // The fixture itself: the prompt, six lines of 72 characters, an empty line, a prompt.
    std::istringstream lines(read_file(fixture("list_upper_y", ".out")));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line,
              "List available functions (y,n) ? Sqrt        Sin         Cos         "
              "Tan         Csc         Sec         ");
    for (int i = 1; i < 6; ++i) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line.size(), 72u) << i;
    }
    EXPECT_EQ(line, "Neg         Abs         Int         Frac        Gamma       Fact        ");
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "Enter expression: ");
}

TEST(Dialogue, OnlyTheFirstCharacterOfTheAnswerCounts) {
    expect_fixture("list_yes");
    expect_fixture("answer_eleven");
    expect_fixture("no_list_n");
    expect_fixture("no_list_empty");
    expect_fixture("no_list_blank_y");
}

TEST(Dialogue, RefusesAnOverLongAnswer) {
    expect_fixture("answer_too_long");
}

TEST(Dialogue, EndOfInputEndsTheDialogue) {
    expect_fixture("empty_input");
    expect_fixture("last_line_unterminated");
}

TEST(Dialogue, PrintsTheZeroLineAndReportsEachFailure) {
    expect_fixture("failures");
}

TEST(Dialogue, ReportsDomainErrorsAndOverflowOnStandardError) {
    expect_fixture("flag_diagnostics");
}

TEST(Dialogue, StopsAfterSixExpressions) {
    expect_fixture("six_expressions");
}

TEST(Dialogue, StopsAtALineBeginningWithZero) {
    expect_fixture("stop_at_zero");
    expect_fixture("stop_at_first_zero");
}

TEST(Dialogue, KeepsVariablesFromLineToLine) {
    expect_fixture("variables_and_constants");
}

TEST(Dialogue, RefusesLinesLongerThan199Characters) {
    expect_fixture("long_lines");
}

TEST(Dialogue, DropsTheCarriageReturnBeforeALineEnd) {
    expect_fixture("crlf");
    expect_fixture("inner_cr");
}

TEST(Dialogue, ANulInsideALineIsASyntaxError) {
    expect_fixture("nul_in_line");
}

TEST(Dialogue, RefusesAVeryLongLineWholeAndReadsTheNextAfresh) {
    const std::string zero = "+0.000000000000000000000000000000000000000000000000000000000E+0000";
    const std::string three = "+3.000000000000000000000000000000000000000000000000000000000E+0000";
    ProgramRun run = run_input("n\n" + std::string(1000000, '7') + "\r\n3\n");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, "List available functions (y,n) ? Enter expression: " + zero +
                           "\nEnter expression: " + three + "\nEnter expression: ");
    EXPECT_EQ(run.err, "Line too long\n");
}

// Standard output that cannot be written (full, or closed) is a failure: one line on standard
// error naming the cause, and exit status 1, not a silent 0.
TEST(Dialogue, AWriteFailureIsReportedWithStatusOne) {
    struct Case {
        const char* redirect;
        const char* message;
    };
    const Case cases[] = {
        {"> /dev/full", "bcd58: write error: No space left on device\n"},
        {">&-", "bcd58: write error: Bad file descriptor\n"},
    };
    for (const Case& c : cases) {
        const std::string err_path =
            ::testing::TempDir() + "bcd58_write_error_" + std::to_string(getpid()) + ".err";
        const std::string command = "printf 'n\\n2+3\\n' | '" BCD58_BINARY "' " +
                                    std::string(c.redirect) + " 2> '" + err_path + "'";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.redirect;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.redirect;
        EXPECT_EQ(read_file(err_path), c.message) << c.redirect;
        std::remove(err_path.c_str());
    }
}

// A literal beyond the exponent range is read with its exponent clamped and its digits kept:
// standard output shows that value as ever, standard error notes the literal and the bound.
TEST(Dialogue, NotesClampedLiteralsOnStandardErrorOnly) {
    expect_fixture("clamped_literals");
}

// Standard input that cannot be read (here a directory) is no end of input: the dialogue says
// so and exits with status 1.
TEST(Dialogue, AFailedReadIsReportedWithStatusOne) {
    ProgramRun run = run_shell("'" BCD58_BINARY "' < /");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "List available functions (y,n) ? ");
    EXPECT_EQ(run.err, "bcd58: read error: Is a directory\n");
}

// Columns and carets mark the first character of the token; the end of the line is the column
// after its last character.
TEST(Dialogue, ReportsOneBasedColumnsOnStandardErrorOnly) {
    expect_fixture("columns");
}
