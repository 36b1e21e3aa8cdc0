// The console dialogue: offers the function list, then evaluates at most six expression lines
// and prints each value in the 66-character form.
//
// Standard output carries only the prompts, the listing and one result line per expression;
// a failed evaluation prints the text of zero there. Standard error receives one line per
// failure: the status message and its position, "Domain error" or "Overflow" for a value that
// carries FLAG_ERROR or FLAG_OVERFLOW, and "Line too long" for a refused line.
#include "frontend/dialogue.h"

#include <cerrno>
#include <cstring>
#include <iomanip>
#include <iostream>

#include "eval/eval.h"

namespace {

constexpr int ANSWER_MAX = 11;       // characters of the answer line
constexpr int EXPRESSION_MAX = 199;  // characters of an expression line
constexpr int MAX_EXPRESSIONS = 6;
constexpr int LIST_COLUMNS = 6;
constexpr int LIST_WIDTH = 12;

enum class LineRead { Ok, TooLong, EndOfInput };

// Reads one line of standard input into line (capacity max + 2), without its line end and
// without a carriage return just before it, and reports its length. A line of more than max
// characters is refused whole: the rest of it is consumed and discarded. End of input before
// any character of a line is EndOfInput; a last line without a line end is still a line.
LineRead read_line(char* line, int max, int* length) {
    std::streambuf* in = std::cin.rdbuf();
    int count = 0;  // characters of the line seen, line end excluded, saturated at max + 2
    bool last_cr = false;
    for (;;) {
        int c = in->sbumpc();
        if (c == std::char_traits<char>::eof()) {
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

void report(int status, const BcdNumber& result, int error_pos) {
    if (status != EVAL_OK) {
        std::cerr << eval_messages[status] << " at position " << error_pos << std::endl;
    } else if (result.bytes[0] & FLAG_ERROR) {
        std::cerr << "Domain error" << std::endl;
    } else if (result.bytes[0] & FLAG_OVERFLOW) {
        std::cerr << "Overflow" << std::endl;
    }
}

// Standard output failed (closed, full, an I/O error): the results are lost, so the dialogue
// says so in one line on standard error and ends with status 1. Every write to standard output
// is flushed at once, so errno still holds the cause of the failed write.
int write_error() {
    const int cause = errno != 0 ? errno : EIO;
    std::cerr << "bcd58: write error: " << std::strerror(cause) << std::endl;
    return 1;
}

}  // namespace

int run_dialogue() {
    BcdNumber result = K_ZERO;
    int error_pos = 0;
    int length = 0;

    char answer[ANSWER_MAX + 2];
    std::cout << "List available functions (y,n) ? " << std::flush;
    if (!std::cout) return write_error();
    LineRead got = read_line(answer, ANSWER_MAX, &length);
    if (got == LineRead::EndOfInput) return 0;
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
        if (got == LineRead::EndOfInput) return 0;
        if (got == LineRead::TooLong) {
            bcd_zero(&result);
            std::cout << result << std::endl;
            if (!std::cout) return write_error();
            std::cerr << "Line too long" << std::endl;
            continue;
        }
        if (length > 0 && line[0] == '0') return 0;
        int status = eval_expression_n(line, length, &result, &error_pos);
        std::cout << result << std::endl;
        if (!std::cout) return write_error();
        report(status, result, error_pos);
    }
    return 0;
}
