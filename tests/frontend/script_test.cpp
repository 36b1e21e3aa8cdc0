// bcd58-eval run as the real program: results on standard output, one per successful
// expression; diagnostics on standard error; the exit status; options; write failures.
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "eval/eval.h"
#include "frontend/diagnostics.h"
#include "frontend/help.h"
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
    EXPECT_EQ(r.err, "bcd58-eval: argument 2: Divide by zero at column 2\n");  // the "/"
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
    EXPECT_EQ(r.err, "bcd58-eval: line 2: Syntax error at column 3\n");  // the end of the line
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
        {"--fixed 10057 1", "bcd58-eval: invalid count '10057'"},  // beyond the last digit
        {"--digits", "bcd58-eval: missing count after '--digits'"},
    };
    for (const Bad& b : bad) {
        r = run(b.args);
        EXPECT_EQ(r.exit_status, 2) << b.args;
        EXPECT_EQ(r.out, "") << b.args;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), b.first_err_line) << b.args;
    }
}

TEST(ScriptProgram, PlainPrintsOrdinaryDecimalsWithinItsBounds) {
    ProgramRun r = run("--plain '1/4' '2^60' '1E-20' '-Sqrt(2)' '0'");
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.out, "0.25\n1152921504606846976\n1E-20\n-" + kSqrt2.substr(1, 59) + "\n0\n");
    // The last form chosen counts.
    EXPECT_EQ(run("--plain --full '1/4'").out,
              "+2.500000000000000000000000000000000000000000000000000000000E-0001\n");
}

// --fixed keeps its form for every value of a column, where the library's formatter would
// switch to the 66-character form.
TEST(ScriptProgram, FixedKeepsItsFormDownTheColumn) {
    EXPECT_EQ(run("--fixed 0 7 0.5 1e25").out, "+7\n+1\n+10000000000000000000000000\n");
    EXPECT_EQ(run("--fixed 1 0.5 0.04").out, "+0.5\n+0.0\n");
    EXPECT_EQ(run("--fixed 2", "-0.004\n1.005\n").out, "-0.00\n+1.01\n");
}

// N decimals up to the place of the last digit of the smallest value, 1E-9999 with 57 more.
TEST(ScriptProgram, FixedReachesTheLastDigitOfEveryValue) {
    ProgramRun r =
        run("--fixed 10056 1.5e-10000 " + std::string("1e-9999*1.") + std::string(56, '0') + "1");
    EXPECT_EQ(r.exit_status, 0) << r.err;
    const std::string zeros(9998, '0');
    EXPECT_EQ(r.out, "+0." + zeros + "15" + std::string(56, '0') + "\n+0." + zeros + "1" +
                         std::string(56, '0') + "1\n");
}

// A function or operator that gave a value outside its domain fails the line as a domain error
// of the value does, although a later operation dropped the flag; an overflow inside does not.
TEST(ScriptProgram, ADomainErrorInsideTheExpressionFailsTheLine) {
    ProgramRun r = run("--align --fixed 0",
                       "1 + Sqrt(-1) + 2\n"
                       "x = 2 * ASin(2)\n"
                       "Abs(1 + Log(-2))\n"
                       "(-8)^0.5 + 1\n"
                       "1e10000 * 0 + Sqrt(-1) * 0\n"
                       "1 / Exp(100000)\n"
                       "x\n");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.out, "\n\n\n\n\n+0\n+0\n");  // x was assigned: the value stays the library's
    EXPECT_EQ(r.err,
              "bcd58-eval: line 1: Domain error in Sqrt at column 5\n"
              "bcd58-eval: line 2: Domain error in ASin at column 9\n"
              "bcd58-eval: line 3: Domain error in Log at column 9\n"
              "bcd58-eval: line 4: Domain error in ^ at column 5\n"
              "bcd58-eval: line 5: Exponent out of range at column 1, clamped to +9999\n"
              "bcd58-eval: line 5: Domain error in Sqrt at column 15\n");
    r = run("'1 + Sqrt(-1) + 2'");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "bcd58-eval: argument 1: Domain error in Sqrt at column 5\n");
}

// With --align every input line or argument gives one output line, an empty one where no
// result is printed.
TEST(ScriptProgram, AlignGivesOneOutputLinePerInputLine) {
    ProgramRun r =
        run("--align --fixed 1", "1\n\n2+\n# note\nSqrt(-1)\n" + std::string(70000, '1') + "\n3");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.out, "+1.0\n\n\n\n\n\n+3.0\n");
    EXPECT_EQ(run("--align '1/0' 2").out,
              "\n+2.000000000000000000000000000000000000000000000000000000000E+0000\n");
    // Without it, failures and skipped lines print nothing.
    EXPECT_EQ(run("--fixed 1", "1\n\n2+\n3\n").out, "+1.0\n+3.0\n");
}

// A literal beyond the exponent range keeps its digits with the exponent clamped; the note
// says so, and the exit status is that of an overflow.
TEST(ScriptProgram, AClampedLiteralIsPrintedNotedAndTreatedAsAnOverflow) {
    const ProgramRun overflow = run("'Csc(0)'");
    ProgramRun r = run("1e10000");
    EXPECT_EQ(r.out, "+1.000000000000000000000000000000000000000000000000000000000E+9999\n");
    EXPECT_EQ(r.err,
              "bcd58-eval: argument 1: Exponent out of range at column 1, clamped to +9999\n");
    EXPECT_EQ(r.exit_status, overflow.exit_status);
    EXPECT_EQ(overflow.exit_status, 0);
    r = run("--plain", "2 * 1.5e-10000 + 1e99999\n");
    EXPECT_EQ(r.out, "1E+9999\n");
    EXPECT_EQ(r.err,
              "bcd58-eval: line 1: Exponent out of range at column 5, clamped to -9999 (2 "
              "numbers clamped)\n");
    EXPECT_EQ(r.exit_status, 0);
    // Both notes where the clamped value overflows further.
    r = run("'1e10000 * 10'");
    EXPECT_EQ(r.err,
              "bcd58-eval: argument 1: Exponent out of range at column 1, clamped to +9999\n"
              "bcd58-eval: argument 1: Overflow\n");
}

TEST(ScriptProgram, AFailedReadIsReportedAndExitsOne) {
    ProgramRun r = run_shell("'" BCD58_EVAL_BINARY "' < /");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "bcd58-eval: read error: Is a directory\n");
}

TEST(ScriptProgram, NamesThatDifferOnlyInCaseGetAHint) {
    ProgramRun r = run("'sqrt(2)' 'Pi' 'pi * 2'");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err,
              "bcd58-eval: argument 1: Unknown name sqrt at column 1; did you mean Sqrt?\n"
              "bcd58-eval: argument 3: Unknown name pi at column 1; did you mean Pi?\n");
}

TEST(ScriptProgram, HelpNamesTheFunctionsAndTheManualPage) {
    ProgramRun r = run("--help");
    EXPECT_EQ(r.exit_status, 0);
    std::istringstream words(r.out);
    std::set<std::string> seen;
    for (std::string w; words >> w;) seen.insert(w);
    for (int i = 0; i < FUNCTION_COUNT; ++i)
        EXPECT_EQ(seen.count(function_table[i].name), 1u) << function_table[i].name;
    EXPECT_NE(r.out.find("man bcd58-eval"), std::string::npos);
    for (const char* option : {"--plain", "--full", "--align", "--fixed", "--digits"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST(ScriptProgram, AFailedWriteIsReportedAndExitsOne) {
    ProgramRun r = run("'1' '2'", "", "/dev/full");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, "bcd58-eval: write error: No space left on device\n");
    r = run("", "1\n2\n", "/dev/full");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, "bcd58-eval: write error: No space left on device\n");
}

// The mark of a diagnostic: "^" under the first character of the token, "~" under the rest;
// the end of the text is marked one column past its last character.
TEST(Diagnostics, TheCaretMarksTheWholeTokenFromItsFirstCharacter) {
    struct Case {
        const char* text;
        int pos, length;
        const char* caret;
    } cases[] = {
        {"2 +* 3", 3, 1, "   ^"},
        {"1 + Sqrt", 4, 4, "    ^~~~"},
        {"2+", 2, 0, "  ^"},                // the end of the text
        {"\t1 x", 3, 1, "\t  ^"},           // a tab stays a tab
        {"\xC3\xA9 + pi", 5, 2, "    ^~"},  // a two-byte character takes one column
        {"abc", 1, 99, " ^~"},              // never beyond the text
    };
    for (const Case& c : cases) {
        const int length = static_cast<int>(std::strlen(c.text));
        EXPECT_EQ(caret_line(c.text, length, c.pos, c.length), c.caret) << c.text;
        EXPECT_EQ(mark_column(length, c.pos), c.pos + 1) << c.text;
    }
    EXPECT_EQ(mark_column(3, 7), 4);  // at most one past the end
}

TEST(Diagnostics, OnATerminalTheLineAndACaretFollow) {
    std::ostringstream err;
    EvalDetail at{};
    at.error_pos = 3;
    at.error_length = 1;
    write_eval_failure(err, "", "2 +* 3", 6, EVAL_SYNTAX_ERROR, at, Placement::ColumnAndLine);
    EXPECT_EQ(err.str(), "Syntax error at column 4\n2 +* 3\n   ^\n");
    err.str("");
    // Control characters other than the tab show as "?".
    at.error_pos = 2;
    write_eval_failure(err, "p: ", "\t1\x01", 3, EVAL_SYNTAX_ERROR, at, Placement::ColumnAndLine);
    EXPECT_EQ(err.str(), "p: Syntax error at column 3\n\t1?\n\t ^\n");
    err.str("");
    write_eval_failure(err, "", "   ", 3, EVAL_EMPTY_EXPRESSION, at, Placement::ColumnAndLine);
    EXPECT_EQ(err.str(), "Empty expression\n");
    err.str("");
    // In a session the caret stands under the echoed line, after the prompt, and the message
    // follows without a column.
    at.error_pos = 4;
    at.error_length = 4;
    write_eval_failure(err, "", "1 + Sqrt", 8, EVAL_NO_SUCH_VARIABLE, at, Placement::UnderInput);
    EXPECT_EQ(err.str(), "      ^~~~\nUnknown variable\n");
}

TEST(Diagnostics, ADomainErrorInsideIsMarkedAtItsFunctionOrOperator) {
    std::ostringstream err;
    EvalDetail at{};
    at.flagged_pos = 4;
    at.flagged_length = 4;
    write_flagged_note(err, "", "1 + Sqrt(-1) + 2", 16, at, Placement::ColumnAndLine);
    EXPECT_EQ(err.str(), "Domain error in Sqrt at column 5\n1 + Sqrt(-1) + 2\n    ^~~~\n");
    err.str("");
    at.flagged_pos = 4;
    at.flagged_length = 1;
    write_flagged_note(err, "", "(-8)^0.5", 8, at, Placement::UnderInput);
    EXPECT_EQ(err.str(), "      ^\nDomain error in ^\n");
}

TEST(Diagnostics, ANameThatDiffersOnlyInCaseGetsAHint) {
    std::memset(user_variables, 0, sizeof user_variables);
    BcdNumber v = K_ONE;
    ASSERT_TRUE(var_assign("Rate", &v));
    struct Case {
        const char* text;
        const char* message;  // null: no hint
        const char* hint;
    } cases[] = {
        {"sqrt(2)", "Unknown name sqrt", "; did you mean Sqrt?"},
        {"1 + ATAN2(1, 2)", "Unknown name ATAN2", "; did you mean ATan2?"},
        {"pi", "Unknown name pi", "; did you mean Pi?"},
        {"2 * rate", "Unknown name rate", "; did you mean Rate?"},
        {"sin", "Unknown name sin", "; did you mean Sin(x)?"},  // a function, called
        {"Sin", "Unknown name Sin", "; did you mean Sin(x)?"},
        {"Sqr(2)", nullptr, nullptr},  // no abbreviation
        {"pie", nullptr, nullptr},
        {"rate(2)", nullptr, nullptr},  // a variable is not called
    };
    for (const Case& c : cases) {
        const int length = static_cast<int>(std::strlen(c.text));
        BcdNumber result;
        EvalDetail detail;
        const int status = eval_expression_detail(c.text, length, &result, &detail);
        ASSERT_NE(status, EVAL_OK) << c.text;
        std::string message = "-", hint = "-";
        const bool hinted = name_hint(c.text, status, detail, &message, &hint);
        EXPECT_EQ(hinted, c.message != nullptr) << c.text;
        if (!hinted) continue;
        EXPECT_EQ(message, c.message) << c.text;
        EXPECT_EQ(hint, c.hint) << c.text;
    }
    std::memset(user_variables, 0, sizeof user_variables);
}
