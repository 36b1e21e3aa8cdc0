// bcd58-eval: expressions from the command line or from standard input, one result per line;
// at a terminal without arguments, an interactive session.
//
// No prompts and no limit on the number of expressions. A line of standard input may hold up
// to kMaxLine characters (a longer one is refused as a failure); blank lines and lines whose first
// non-blank character is "#" are skipped. A result is printed in the 66-character form, or plain
// (format_plain), with --digits N significant digits (bcd_format_sci) or --fixed N decimals
// (format_fixed). A failed evaluation, and a value carrying FLAG_ERROR (an argument outside a
// function's domain: its value is no answer, also when a later operation of the expression
// dropped the flag, as in "1 + Sqrt(-1)"), print no result (an empty line with --align) but
// one diagnostic on standard error and make the exit status 1; a saturated value (FLAG_OVERFLOW
// alone) is printed and noted on standard error as "Overflow" without failing, and so is a
// number literal beyond the exponent range, read with its exponent clamped. A failed read of
// standard input is reported as "bcd58-eval: read error: <cause>" with exit status 1.
//
// The session (standard input and output both terminals, no expression arguments): a prompt,
// line editing, history and completion (frontend/line_input.h), results in the plain form
// unless a form is chosen, the commands help, help NAME, quit and exit, and diagnostics as a
// caret under the typed line and the message. It ends at Ctrl-D or quit, with status 0 unless
// reading or writing failed.
#include "frontend/script.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "eval/eval.h"
#include "frontend/diagnostics.h"
#include "frontend/format.h"
#include "frontend/help.h"
#include "frontend/line_input.h"
#include "frontend/output_check.h"

namespace {

const char kProgram[] = "bcd58-eval";
constexpr std::size_t kMaxLine = 65535;
// The 58th digit of the smallest value, 1.00...01E-9999, stands at 10^-10056: more decimals
// only add zeros, and bcd_format_fixed gives no value a positional form beyond this count.
constexpr int kMaxFixedDecimals = 10056;

const char kUsageHead[] =
    "Usage: bcd58-eval [OPTION]... [EXPRESSION]...\n"
    "Evaluate each EXPRESSION, or else each line of standard input, with 58 significant\n"
    "digits, and print one result per line. At a terminal without an EXPRESSION, start an\n"
    "interactive session (type help there).\n"
    "\n"
    "  --plain      print an ordinary decimal, 0.25 or 1152921504606846976, when\n"
    "               1E-10 <= |x| < 1E+20, else a short scientific form: 1E-20\n"
    "  --full       print the 66-character form +1.414...176E+0000 (the default,\n"
    "               except in a session, where --plain is)\n"
    "  --digits N   print N significant digits (1 ... 58): +1.4142E+0000\n"
    "  --fixed N    print N decimals (0 ... 10056), for every value: +1.41, +0.00,\n"
    "               +1000000.00\n"
    "  --align      print an empty line for a failed expression or a skipped input line,\n"
    "               so that output line k belongs to input line k\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "  --           end of options; every later argument is an expression\n"
    "\n"
    "Operators: + - * / % ^ ! ( ) and name = value; constants Pi, Log2, ans. Functions:\n";
const char kUsageTail[] =
    "Variables and ans carry from one expression to the next (x = 2, then x^10).\n"
    "Blank input lines and lines beginning with # are skipped. Diagnostics go to standard\n"
    "error. Exit status: 0 if every expression succeeded, 1 if any failed, 2 for a usage error.\n"
    "Full documentation: man bcd58-eval\n";

enum class Format { Full, Plain, Digits, Fixed };

struct Options {
    Format format = Format::Full;
    bool format_chosen = false;
    int count = 0;
    bool align = false;
    int first_expression = 0;  // index in argv; argc when none is given
};

struct Session {
    Options options;
    bool failed = false;
    bool output_lost = false;
    int write_error = 0;  // errno of the first failed write
    Placement placement = Placement::Column;
    bool interactive = false;  // a session, whose commands a mistyped name may have meant
};

// In a session, an unknown name at the start of the line that is a command in other letter
// case (Help, QUIT): message "Unknown name Help" and hint "; did you mean help?".
bool command_hint(const char* text, int status, const EvalDetail& detail, std::string* message,
                  std::string* hint) {
    if (status != EVAL_NO_SUCH_VARIABLE) return false;
    for (int i = 0; i < detail.error_pos; ++i)
        if (text[i] != ' ' && text[i] != '\t') return false;
    const std::string name(text + detail.error_pos, static_cast<std::size_t>(detail.error_length));
    for (const char* command : {"help", "quit", "exit"}) {
        if (name.size() != std::strlen(command)) continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size(); ++k)
            same = same && std::tolower(static_cast<unsigned char>(name[k])) == command[k];
        if (!same) continue;
        *message = "Unknown name " + name;
        *hint = std::string("; did you mean ") + command + "?";
        return true;
    }
    return false;
}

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

void write_usage() {
    std::cout << kUsageHead;
    write_function_names(std::cout, 2, 78);
    std::cout << kUsageTail;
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
            write_usage();
            return output_ok(kProgram) ? 0 : 1;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::cout << kProgram << ' ' << bcd_version() << '\n';
            return output_ok(kProgram) ? 0 : 1;
        }
        if (std::strcmp(arg, "--plain") == 0 || std::strcmp(arg, "--full") == 0) {
            options->format = arg[2] == 'p' ? Format::Plain : Format::Full;
            options->format_chosen = true;
            continue;
        }
        if (std::strcmp(arg, "--align") == 0) {
            options->align = true;
            continue;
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
        options->format_chosen = true;
        options->count = count;
    }
    options->first_expression = i;
    return -1;
}

void lose_output(Session* s) {
    if (!s->output_lost) s->write_error = errno;
    s->output_lost = true;
}

std::string format(const Session& s, const BcdNumber& value) {
    char text[BCD_TEXT_SIZE];
    switch (s.options.format) {
        case Format::Plain:
            return format_plain(value);
        case Format::Digits:
            bcd_format_sci(text, &value, s.options.count);
            return text;
        case Format::Fixed:
            return format_fixed(value, s.options.count);
        case Format::Full:
            break;
    }
    bcd_to_text(text, &value);
    return text;
}

void write_line(Session* s, const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fputc('\n', stdout) == EOF)
        lose_output(s);
}

// Results are flushed before a diagnostic is written, so that both keep their order on a
// terminal; a failed flush loses the output, errno then its cause.
void flush_output(Session* s) {
    if (std::fflush(stdout) != 0) lose_output(s);
}

// An input unit that yields no result: with --align its empty line.
void no_result(Session* s) {
    if (s->options.align) write_line(s, "");
}

// Evaluates one expression; prefix names the argument or line in a diagnostic.
void evaluate(Session* s, const char* text, int length, const std::string& prefix) {
    BcdNumber result;
    EvalDetail detail;
    const int status = eval_expression_detail(text, length, &result, &detail);
    if (status != EVAL_OK) {
        no_result(s);
        flush_output(s);
        std::string message, hint;
        if (name_hint(text, status, detail, &message, &hint) ||
            (s->interactive && command_hint(text, status, detail, &message, &hint)))
            write_marked(std::cerr, prefix, message, hint, text, length, detail.error_pos,
                         detail.error_length, s->placement);
        else
            write_eval_failure(std::cerr, prefix, text, length, status, detail, s->placement);
        s->failed = true;
        return;
    }
    const char* flag = flag_message(result);
    if (result.bytes[0] & FLAG_ERROR) {
        no_result(s);
        flush_output(s);
        if (detail.clamped_count > 0)
            write_clamped_note(std::cerr, prefix, text, length, detail, s->placement);
        std::cerr << prefix << flag << '\n';
        s->failed = true;
        return;
    }
    // A domain error inside the expression, whose flag the later operations dropped ("1 +
    // Sqrt(-1)"), fails the line as a domain error of the value does.
    if (detail.flagged_pos >= 0) {
        no_result(s);
        flush_output(s);
        if (detail.clamped_count > 0)
            write_clamped_note(std::cerr, prefix, text, length, detail, s->placement);
        write_flagged_note(std::cerr, prefix, text, length, detail, s->placement);
        s->failed = true;
        return;
    }
    write_line(s, format(*s, result));
    flush_output(s);
    if (detail.clamped_count > 0)
        write_clamped_note(std::cerr, prefix, text, length, detail, s->placement);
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
        const std::string prefix = std::string(kProgram) + ": argument " +
                                   std::to_string(i - s->options.first_expression + 1) + ": ";
        evaluate(s, argv[i], static_cast<int>(length < int_max ? length : int_max), prefix);
    }
}

int read_error(int error) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: read error: %s\n", kProgram, std::strerror(error != 0 ? error : EIO));
    return 1;
}

// Each line of standard input, without its line end and a carriage return before it. The
// result of each line is flushed at once, so that a program on the other end of a pipe can
// read the answer before it writes the next line. Returns the errno of a failed read, else 0.
int evaluate_lines(Session* s) {
    std::string line;
    for (long number = 1; !s->output_lost; ++number) {
        line.clear();
        bool too_long = false, any = false;
        int c;
        errno = 0;
        while ((c = std::getchar()) != EOF) {
            any = true;
            if (c == '\n') break;
            if (line.size() < kMaxLine + 1)
                line.push_back(static_cast<char>(c));
            else
                too_long = true;
        }
        if (c == EOF && std::ferror(stdin)) return errno != 0 ? errno : EIO;
        if (!any) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string prefix =
            std::string(kProgram) + ": line " + std::to_string(number) + ": ";
        if (too_long || line.size() > kMaxLine) {
            no_result(s);
            flush_output(s);
            std::cerr << prefix << "Line too long\n";
            s->failed = true;
            continue;
        }
        if (is_blank_or_comment(line)) {
            no_result(s);
        } else {
            evaluate(s, line.data(), static_cast<int>(line.size()), prefix);
        }
        flush_output(s);
    }
    return 0;
}

std::string trimmed(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// A command of the session: help, help NAME, quit and exit. Returns true when the line was
// one; *quit is set for quit and exit.
bool session_command(const std::string& line, bool* quit) {
    const std::string word = trimmed(line);
    if (word == "quit" || word == "exit") {
        *quit = true;
        return true;
    }
    if (word == "help") {
        write_overview(std::cout);
        return true;
    }
    if (word.compare(0, 5, "help ") != 0 && word.compare(0, 5, "help\t") != 0) return false;
    const std::string topic = trimmed(word.substr(5));
    if (!write_topic(std::cout, topic.c_str())) {
        std::cout.flush();
        if (const char* other = topic_in_other_case(topic.c_str()))
            std::cerr << "No help for " << topic << "; did you mean help " << other << "?\n";
        else
            std::cerr << "No help for " << topic << "; help lists the functions and operators\n";
    }
    return true;
}

int run_session(Session* s) {
    s->placement = Placement::UnderInput;
    s->interactive = true;
    if (!s->options.format_chosen) s->options.format = Format::Plain;
    std::cout << kProgram << ' ' << bcd_version()
              << ": 58 significant digits. Type help for the functions, Ctrl-D to end.\n";
    std::cout.flush();
    line_input_open(SESSION_PROMPT);
    std::string line;
    int error = 0;
    bool quit = false;
    while (!quit && !s->output_lost) {
        if (!line_input_read(&line, &error)) break;
        if (trimmed(line).empty()) continue;
        line_input_remember(line);
        if (session_command(line, &quit)) {
            std::cout.flush();
            continue;
        }
        if (is_blank_or_comment(line)) continue;
        if (line.size() > kMaxLine) {
            std::cerr << "Line too long\n";
            continue;
        }
        evaluate(s, line.data(), static_cast<int>(line.size()), "");
        std::cerr.flush();
    }
    line_input_close();
    if (error != 0) return read_error(error);
    // Ctrl-D leaves the cursor after the prompt: the shell's prompt starts on a line of its own.
    if (!quit) std::cout << '\n';
    std::cout.flush();
    if (!output_ok(kProgram)) return 1;
    return 0;
}

}  // namespace

int run_script(int argc, char** argv) {
    Session s;
    int done = parse_options(argc, argv, &s.options);
    if (done >= 0) return done;
    s.placement = stderr_is_terminal() ? Placement::ColumnAndLine : Placement::Column;
    const bool arguments = s.options.first_expression < argc;
    if (!arguments && isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1)
        return run_session(&s);
    int error = 0;
    if (arguments)
        evaluate_arguments(&s, argc, argv);
    else
        error = evaluate_lines(&s);
    if (s.output_lost) {
        report_write_error(kProgram, s.write_error);
        return 1;
    }
    if (!output_ok(kProgram)) return 1;
    if (error != 0) return read_error(error);
    return s.failed ? 1 : 0;
}
