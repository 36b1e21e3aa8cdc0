// The console dialogue: offers the function list, then evaluates at most six expression lines
// and prints each value in the 66-character form.
//
// Standard output carries only the prompts, the listing and one result line per expression;
// a failed evaluation prints the text of zero there. Standard error receives one line per
// failure: the status message and the 1-based column of the token's first character ("Syntax
// error at column 4"; "Empty expression" alone), followed by the line and a caret line
// ("^~~" under the token) when standard error is a terminal; for a number literal beyond the
// exponent range, which is read with its exponent clamped, "Exponent out of range at column
// N, clamped to +9999"; "Domain error" or "Overflow" for a value that carries FLAG_ERROR or
// FLAG_OVERFLOW; "Line too long" for a refused line. A failure to read standard input ends the
// dialogue with "bcd58: read error: " and its cause, and exit status 1. When the input ends at a
// prompt and both output streams are the terminal, a line end on standard error finishes the
// prompt's line, so standard output holds exactly the same bytes whether or not it is a terminal.
#include "frontend/dialogue.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <iostream>

#include "eval/eval.h"
#include "frontend/diagnostics.h"
#include "frontend/output_check.h"

namespace {

constexpr int ANSWER_MAX = 11;       // characters of the answer line
constexpr int EXPRESSION_MAX = 199;  // characters of an expression line
constexpr int MAX_EXPRESSIONS = 6;
constexpr int LIST_COLUMNS = 6;
constexpr int LIST_WIDTH = 12;

enum class LineRead { Ok, TooLong, EndOfInput, ReadError };

// Reads one line of standard input into line (capacity max + 2), without its line end and
// without a carriage return just before it, and reports its length. A line of more than max
// characters is refused whole: the rest of it is consumed and discarded. End of input before
// any character of a line is EndOfInput; a last line without a line end is still a line. A
// failed read (standard input a directory, an I/O error) is ReadError, with errno its cause,
// whatever was read of the line before it. The stream buffer of std::cin reads through stdin,
// whose error indicator tells a failure from the end of input.
LineRead read_line(char* line, int max, int* length) {
    std::streambuf* in = std::cin.rdbuf();
    int count = 0;  // characters of the line seen, line end excluded, saturated at max + 2
    bool last_cr = false;
    for (;;) {
        errno = 0;
        int c = in->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            if (std::ferror(stdin)) return LineRead::ReadError;
            if (count == 0) return LineRead::EndOfInput;
            break;
        }
        if (c == '\n') break;
        // One character past max is kept, so that a carriage return there can still be dropped.
        if (count <= max) line[count] = static_cast<char>(c);
        last_cr = c == '\r';
        if (count <= max + 1) ++count;  // beyond, the line is refused in any case
    }
    if (last_cr) --count;
    if (count > max) {
        line[0] = '\0';
        *length = 0;
        return LineRead::TooLong;
    }
    line[count] = '\0';
    *length = count;
    return LineRead::Ok;
}

void list_functions() {
    std::cout << std::left;
    for (int i = 0;;) {
        const char* name = function_name_at(i);
        if (name == nullptr || name[0] == '\0') break;
        std::cout << std::setw(LIST_WIDTH) << name;
        ++i;
        if (i % LIST_COLUMNS == 0) std::cout << std::endl;
    }
    std::cout << std::endl;
}

void report(const char* line, int length, int status, const BcdNumber& result,
            const EvalDetail& detail) {
    const Placement how = stderr_is_terminal() ? Placement::ColumnAndLine : Placement::Column;
    if (status != EVAL_OK) {
        write_eval_failure(std::cerr, "", line, length, status, detail, how);
    } else {
        if (detail.clamped_count > 0) write_clamped_note(std::cerr, "", line, length, detail, how);
        if (const char* message = flag_message(result)) std::cerr << message << '\n';
    }
    std::cerr.flush();
}

// Standard output failed (closed, full, an I/O error): the results are lost, so the dialogue
// says so in one line on standard error and ends with status 1. Every write to standard output
// is flushed at once, so errno still holds the cause of the failed write.
int write_error() {
    report_write_error("bcd58", errno);
    return 1;
}

// The end of input at a prompt: the dialogue ends there, with the prompt's line finished on the
// terminal (see the head of this file).
int end_of_input() {
    if (isatty(STDOUT_FILENO) == 1 && stderr_is_terminal()) std::cerr << std::endl;
    return 0;
}

// Standard input failed: what was typed is lost, so the dialogue says so and ends with status
// 1. errno holds the cause of the failed read.
int read_error() {
    const int error = errno != 0 ? errno : EIO;
    end_of_input();
    std::fprintf(stderr, "bcd58: read error: %s\n", std::strerror(error));
    return 1;
}

}  // namespace

int run_dialogue() {
    BcdNumber result = K_ZERO;
    EvalDetail detail{};
    int length = 0;

    char answer[ANSWER_MAX + 2];
    std::cout << "List available functions (y,n) ? " << std::flush;
    if (!std::cout) return write_error();
    LineRead got = read_line(answer, ANSWER_MAX, &length);
    if (got == LineRead::ReadError) return read_error();
    if (got == LineRead::EndOfInput) return end_of_input();
    if (got == LineRead::TooLong) {
        std::cerr << "Line too long" << std::endl;
    } else if (answer[0] == 'y' || answer[0] == 'Y') {
        list_functions();
        if (!std::cout) return write_error();
    }

    char line[EXPRESSION_MAX + 2];
    for (int n = 0; n < MAX_EXPRESSIONS; ++n) {
        std::cout << "Enter expression: " << std::flush;
        if (!std::cout) return write_error();
        got = read_line(line, EXPRESSION_MAX, &length);
        if (got == LineRead::ReadError) return read_error();
        if (got == LineRead::EndOfInput) return end_of_input();
        if (got == LineRead::TooLong) {
            bcd_zero(&result);
            std::cout << result << std::endl;
            if (!std::cout) return write_error();
            std::cerr << "Line too long" << std::endl;
            continue;
        }
        if (length > 0 && line[0] == '0') return 0;
        int status = eval_expression_detail(line, length, &result, &detail);
        std::cout << result << std::endl;
        if (!std::cout) return write_error();
        report(line, length, status, result, detail);
    }
    return 0;
}
