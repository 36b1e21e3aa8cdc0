// bcd58-eval run as the real program: results on standard output, one per successful
// expression; diagnostics on standard error; the exit status; options; write failures.
#include <cstring>
#include <string>

#include "frontend/diagnostics.h"
#include "frontend/program_run.h"

namespace {

// Runs "bcd58-eval <args>" (args already quoted for the shell) with input as standard input;
// stdout_to, when given, replaces the capture of standard output (e.g. "/dev/full").
ProgramRun run(const std::string& args, const std::string& input = "",
               const std::string& stdout_to = "") {
    const std::string in_path = temp_path("bcd58_script", ".in");
    {
        std::ofstream in(in_path, std::ios::binary);
        in << input;
    }
    std::string command = "'" BCD58_EVAL_BINARY "' " + args + " < '" + in_path + "'";
    if (!stdout_to.empty()) command += " > " + stdout_to;
    ProgramRun r = run_shell(command);
    std::remove(in_path.c_str());
    return r;
}

const std::string kSqrt2 = "+1.414213562373095048801688724209698078569671875376948073176E+0000";

}  // namespace

TEST(ScriptProgram, EvaluatesEachArgumentAndReportsEachFailure) {
    ProgramRun r = run("'Sqrt(2)' '1/0'");
    EXPECT_EQ(r.out, kSqrt2 + "\n");
    EXPECT_EQ(r.err, "bcd58-eval: argument 2: Divide by zero at column 3\n");
    EXPECT_EQ(r.exit_status, 1);
}

TEST(ScriptProgram, ReadsEveryLineOfStandardInputWithoutALimit) {
    std::string input, expected;
    for (int i = 1; i <= 10; ++i) input += std::to_string(i) + "\n";
    ProgramRun r = run("--digits 2", input);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "+1.0E+0000\n+2.0E+0000\n+3.0E+0000\n+4.0E+0000\n+5.0E+0000\n+6.0E+0000\n"
              "+7.0E+0000\n+8.0E+0000\n+9.0E+0000\n+1.0E+0001\n");
    // Far beyond the dialogue's six, and the last line needs no line end.
    input.clear();
    for (int i = 0; i < 500; ++i) input += "ans+1\r\n";
    r = run("--fixed 0", input + "ans");
    EXPECT_EQ(r.exit_status, 0);
    size_t lines = 0;
    for (char c : r.out) lines += c == '\n';
    EXPECT_EQ(lines, 501u);
    EXPECT_NE(r.out.find("+500\n+500\n"), std::string::npos);
}

TEST(ScriptProgram, CarriesVariablesAndAnsAndSkipsBlankAndCommentLines) {
    ProgramRun r = run("--fixed 2", "x = 2\n\n   \n# the tenth power\nx^10\nans/3\n");
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.out, "+2.00\n+1024.00\n+341.33\n");
    // A line beginning with 0 is an expression here, not the end.
    r = run("--fixed 1", "0.5+1\n");
    EXPECT_EQ(r.out, "+1.5\n");
}

TEST(ScriptProgram, DomainErrorsFailAndOverflowIsNoted) {
    ProgramRun r = run("'Sqrt(-1)' 'Csc(0)' '' ' 2 +* 3'");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.out, "+9.999999999999999999999999999999999999999999999999999999999E+9999\n");
    EXPECT_EQ(r.err,
              "bcd58-eval: argument 1: Domain error\n"
              "bcd58-eval: argument 2: Overflow\n"
              "bcd58-eval: argument 3: Empty expression\n"
              "bcd58-eval: argument 4: Syntax error at column 5\n");
    r = run("", "1\n2+\n3\n");
    EXPECT_EQ(r.out.size(), 2 * (kSqrt2.size() + 1));
    EXPECT_EQ(r.err, "bcd58-eval: line 2: Syntax error at column 2\n");
}

TEST(ScriptProgram, OptionsAndUsageErrors) {
    ProgramRun r = run("--version");
    EXPECT_EQ(r.out, "bcd58-eval " BCD58_VERSION_STRING "\n");
    EXPECT_EQ(r.exit_status, 0);
    r = run("--help");
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_NE(r.out.find("Usage: bcd58-eval"), std::string::npos);
    EXPECT_EQ(run("--digits=5 'Pi'").out, "+3.1416E+0000\n");
    EXPECT_EQ(run("--fixed=3 --digits 1 'Pi'").out, "+3.E+0000\n");  // the last one counts
    // An argument that begins with one "-" is an expression; "--" ends the options.
    EXPECT_EQ(run("--fixed 0 '-30+1'").out, "-29\n");
    EXPECT_EQ(run("--fixed 1 -- --digits").err,
              "bcd58-eval: argument 1: Syntax error at column 2\n");
    struct Bad {
        const char* args;
        const char* first_err_line;
    } bad[] = {
        {"--bogus", "bcd58-eval: unknown option '--bogus'"},
        {"--digits 0 1", "bcd58-eval: invalid count '0'"},
        {"--digits 59 1", "bcd58-eval: invalid count '59'"},
        {"--fixed -1 1", "bcd58-eval: invalid count '-1'"},
        {"--fixed x 1", "bcd58-eval: invalid count 'x'"},
        {"--digits", "bcd58-eval: missing count after '--digits'"},
    };
    for (const Bad& b : bad) {
        r = run(b.args);
        EXPECT_EQ(r.exit_status, 2) << b.args;
        EXPECT_EQ(r.out, "") << b.args;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), b.first_err_line) << b.args;
    }
}

TEST(ScriptProgram, AFailedWriteIsReportedAndExitsOne) {
    ProgramRun r = run("'1' '2'", "", "/dev/full");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, "bcd58-eval: write error: No space left on device\n");
    r = run("", "1\n2\n", "/dev/full");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, "bcd58-eval: write error: No space left on device\n");
}

TEST(Diagnostics, ColumnsAreOneBasedAndNeverOnABlank) {
    struct Case {
        const char* text;
        int error_pos;
        int column;
    } cases[] = {
        {"2 +* 3", 4, 4},  // the blank after "*" steps back to it
        {"2+", 1, 2},      // at the end of the text: its last character
        {"5/0", 2, 3},    {"x\t\t", 2, 1}, {"", -1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(error_column(c.text, static_cast<int>(std::strlen(c.text)), c.error_pos),
                  c.column)
            << c.text;
}

TEST(Diagnostics, OnATerminalTheLineAndACaretFollow) {
    std::ostringstream err;
    write_eval_failure(err, "", "2 +* 3", 6, 1, 4, true);
    EXPECT_EQ(err.str(), "Syntax error at column 4\n2 +* 3\n   ^\n");
    err.str("");
    // A tab keeps its place in the caret line; other control characters show as "?".
    write_eval_failure(err, "p: ", "\t1\x01", 3, 1, 2, true);
    EXPECT_EQ(err.str(), "p: Syntax error at column 3\n\t1?\n\t ^\n");
    err.str("");
    write_eval_failure(err, "", "   ", 3, 9, 2, true);
    EXPECT_EQ(err.str(), "Empty expression\n");
}
