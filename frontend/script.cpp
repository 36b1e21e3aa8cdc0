// bcd58-eval: expressions from the command line or from standard input, one result per line.
//
// No prompts and no limit on the number of expressions. A line of standard input may hold up
// to kMaxLine characters (a longer one is refused as a failure); blank lines and lines whose first
// non-blank character is "#" are skipped. A result is printed in the 66-character form, or with
// --digits N significant digits (bcd_format_sci) or --fixed N decimals (bcd_format_fixed). A failed
// evaluation, and a value carrying FLAG_ERROR (an argument outside a function's domain: its value
// is no answer), print no result but one diagnostic on standard error and make the exit status 1; a
// saturated value (FLAG_OVERFLOW alone) is printed and noted on standard error as "Overflow"
// without failing.
#include "frontend/script.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "eval/eval.h"
#include "frontend/diagnostics.h"
#include "frontend/output_check.h"

namespace {

const char kProgram[] = "bcd58-eval";
constexpr std::size_t kMaxLine = 65535;
constexpr int kMaxFixedDecimals = 100000;

const char kUsage[] =
    "Usage: bcd58-eval [OPTION]... [EXPRESSION]...\n"
    "Evaluate each EXPRESSION, or else each line of standard input, with 58 significant\n"
    "digits, and print one result per line.\n"
    "\n"
    "  --digits N   print N significant digits (1 ... 58): +1.4142E+0000\n"
    "  --fixed N    print N decimals: +1.41 (the full form where that cannot show the value)\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "  --           end of options; every later argument is an expression\n"
    "\n"
    "Without --digits or --fixed a result is the 66-character form\n"
    "+1.414213562373095048801688724209698078569671875376948073176E+0000.\n"
    "Variables and ans carry from one expression to the next (x = 2, then x^10).\n"
    "Blank input lines and lines beginning with # are skipped. Diagnostics go to standard\n"
    "error. Exit status: 0 if every expression succeeded, 1 if any failed, 2 for a usage error.\n";

enum class Format { Text, Digits, Fixed };

struct Options {
    Format format = Format::Text;
    int count = 0;
    int first_expression = 0;  // index in argv; argc when none is given
};

struct Session {
    Options options;
    std::vector<char> buffer;  // the formatted result
    bool failed = false;
    bool output_lost = false;
    int write_error = 0;  // errno of the first failed write
    bool show_lines = false;
};

bool parse_count(const char* text, int low, int high, int* out) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < low || value > high) return false;
    *out = static_cast<int>(value);
    return true;
}

int usage_error(const char* what, const char* arg) {
    std::cerr << kProgram << ": " << what << " '" << arg << "'\n"
              << "Try 'bcd58-eval --help' for more information.\n";
    return 2;
}

// Reads the options; returns -1 to go on, or the exit status to end with.
int parse_options(int argc, char** argv, Options* options) {
    int i = 1;
    for (; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0) {
            ++i;
            break;
        }
        // Only "--" and a long option name are options; "-2+3" is an expression.
        if (std::strncmp(arg, "--", 2) != 0 || arg[2] < 'a' || arg[2] > 'z') break;
        if (std::strcmp(arg, "--help") == 0) {
            std::cout << kUsage;
            return output_ok(kProgram) ? 0 : 1;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::cout << kProgram << ' ' << bcd_version() << '\n';
            return output_ok(kProgram) ? 0 : 1;
        }
        const bool digits = std::strncmp(arg, "--digits", 8) == 0;
        const bool fixed = std::strncmp(arg, "--fixed", 7) == 0;
        if (!digits && !fixed) return usage_error("unknown option", arg);
        const char* rest = arg + (digits ? 8 : 7);
        const char* value = nullptr;
        if (*rest == '=') {
            value = rest + 1;
        } else if (*rest == '\0') {
            if (i + 1 >= argc) return usage_error("missing count after", arg);
            value = argv[++i];
        } else {
            return usage_error("unknown option", arg);
        }
        int count = 0;
        if (!parse_count(value, digits ? 1 : 0, digits ? 58 : kMaxFixedDecimals, &count))
            return usage_error("invalid count", value);
        options->format = digits ? Format::Digits : Format::Fixed;
        options->count = count;
    }
    options->first_expression = i;
    return -1;
}

void lose_output(Session* s) {
    if (!s->output_lost) s->write_error = errno;
    s->output_lost = true;
}

const char* format(Session* s, const BcdNumber& value) {
    char* out = s->buffer.data();
    switch (s->options.format) {
        case Format::Text:
            bcd_to_text(out, &value);
            break;
        case Format::Digits:
            bcd_format_sci(out, &value, s->options.count);
            break;
        case Format::Fixed:
            bcd_format_fixed(out, &value, s->options.count);
            break;
    }
    return out;
}

// Evaluates one expression; where names the argument or line in a diagnostic.
void evaluate(Session* s, const char* text, int length, const std::string& where) {
    BcdNumber result;
    int error_pos = 0;
    const int status = eval_expression_n(text, length, &result, &error_pos);
    const std::string prefix = std::string(kProgram) + ": " + where + ": ";
    if (status != EVAL_OK) {
        write_eval_failure(std::cerr, prefix.c_str(), text, length, status, error_pos,
                           s->show_lines);
        s->failed = true;
        return;
    }
    const char* flag = flag_message(result);
    if (result.bytes[0] & FLAG_ERROR) {
        std::cerr << prefix << flag << '\n';
        s->failed = true;
        return;
    }
    if (std::fputs(format(s, result), stdout) == EOF || std::fputc('\n', stdout) == EOF)
        lose_output(s);
    if (flag != nullptr) std::cerr << prefix << flag << '\n';
}

bool is_blank_or_comment(const std::string& line) {
    for (char c : line) {
        if (c == ' ' || c == '\t') continue;
        return c == '#';
    }
    return true;
}

void evaluate_arguments(Session* s, int argc, char** argv) {
    for (int i = s->options.first_expression; i < argc && !s->output_lost; ++i) {
        const std::size_t length = std::strlen(argv[i]);
        const std::size_t int_max = static_cast<std::size_t>(INT_MAX);
        evaluate(s, argv[i], static_cast<int>(length < int_max ? length : int_max),
                 "argument " + std::to_string(i - s->options.first_expression + 1));
    }
}

// Each line of standard input, without its line end and a carriage return before it. The
// result of each line is flushed at once, so that a program on the other end of a pipe can
// read the answer before it writes the next line.
void evaluate_lines(Session* s) {
    std::string line;
    for (long number = 1; !s->output_lost; ++number) {
        line.clear();
        bool too_long = false, any = false;
        int c;
        while ((c = std::getchar()) != EOF) {
            any = true;
            if (c == '\n') break;
            if (line.size() < kMaxLine + 1)
                line.push_back(static_cast<char>(c));
            else
                too_long = true;
        }
        if (!any) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = "line " + std::to_string(number);
        if (too_long || line.size() > kMaxLine) {
            std::cerr << kProgram << ": " << where << ": Line too long\n";
            s->failed = true;
            continue;
        }
        if (is_blank_or_comment(line)) continue;
        evaluate(s, line.data(), static_cast<int>(line.size()), where);
        if (std::fflush(stdout) != 0) lose_output(s);
    }
}

}  // namespace

int run_script(int argc, char** argv) {
    Session s;
    int done = parse_options(argc, argv, &s.options);
    if (done >= 0) return done;
    s.buffer.resize(static_cast<std::size_t>(bcd_format_fixed_size(s.options.count)));
    s.show_lines = stderr_is_terminal();
    if (s.options.first_expression < argc)
        evaluate_arguments(&s, argc, argv);
    else
        evaluate_lines(&s);
    if (s.output_lost) {
        report_write_error(kProgram, s.write_error);
        return 1;
    }
    if (!output_ok(kProgram)) return 1;
    return s.failed ? 1 : 0;
}
