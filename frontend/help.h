// What the calculator says about its own language: one line per function, the operators and
// the constants, for `help` in a session and for bcd58-eval --help.
#ifndef BCD58_FRONTEND_HELP_H
#define BCD58_FRONTEND_HELP_H

#include <iosfwd>
#include <string>

#include "eval/eval.h"

// The contract of one callable function in one line: how it is called ("ATan2(a, b)") and
// what it gives, its domain and its special values, as bcd/bcd.h states them.
struct FunctionHelp {
    const char* name;
    const char* call;
    const char* contract;
};

// One entry per entry of function_table, in the same order.
extern const FunctionHelp function_help[];
extern const int function_help_count;

// The entry of the function of exactly that name, or null.
const FunctionHelp* find_function_help(const char* name);

// The names a session offers beyond the expression language: help, quit and exit.
extern const char* const session_commands[];

// The overview of `help`: the functions in columns, the operators and their precedence, the
// constants and the commands.
void write_overview(std::ostream& out);

// The answer to `help NAME`: the function's contract line, a constant or an operator; false when
// the name is none of these (nothing written).
bool write_topic(std::ostream& out, const char* name);

// The topic of `help NAME` that differs from name only in letter case ("Sin" for "sin", "Pi"
// for "PI"); nullptr when there is none, and when name is a topic itself.
const char* topic_in_other_case(const char* name);

// The functions in rows of names separated by blanks, each row at most width characters,
// every row indented by indent blanks.
void write_function_names(std::ostream& out, int indent, int width);

// For a failure on an unknown name (a variable or a function) that differs only in letter
// case from a known one: message "Unknown name sqrt" and hint "; did you mean Sqrt?" (for a
// variable name that matches a function, "Sin(x)"). False, both untouched, otherwise.
bool name_hint(const char* text, int status, const EvalDetail& detail, std::string* message,
               std::string* hint);

#endif
