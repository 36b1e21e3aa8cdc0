// The calculator's help texts: the contract line of every function, the operators, the
// constants and the commands of a session.
#include "frontend/help.h"

#include <cstring>
#include <ostream>

#include "eval/eval.h"

// Each line states what bcd/bcd.h promises of the operation behind the name. A value outside
// the domain is the "Domain error" of the calculator; a pole or an overflow gives the largest
// value, +MAX (9.99...9E+9999), and the note "Overflow".
const FunctionHelp function_help[] = {
    {"Sqrt", "Sqrt(x)", "square root, cut after the 58th digit; x >= 0"},
    {"Sin", "Sin(x)", "sine of x in radians, for every x; Sin(Pi) = 0 exactly"},
    {"Cos", "Cos(x)", "cosine of x in radians, for every x; Cos(Pi/2) = 0 exactly"},
    {"Tan", "Tan(x)", "tangent of x in radians, for every x; finite next to odd multiples of Pi/2"},
    {"Csc", "Csc(x)", "cosecant 1/Sin(x); Csc(0) is a pole (+MAX), Csc(Pi) a domain error"},
    {"Sec", "Sec(x)", "secant 1/Cos(x); +MAX where the cosine is exactly zero"},
    {"Cot", "Cot(x)", "cotangent 1/Tan(x); Cot(0) is a pole (+MAX), Cot(Pi) a domain error"},
    {"ASin", "ASin(x)", "arcsine in [-Pi/2, Pi/2]; |x| <= 1"},
    {"ACos", "ACos(x)", "arccosine in [0, Pi]; |x| <= 1"},
    {"ATan", "ATan(x)", "arctangent in (-Pi/2, Pi/2], for every x"},
    {"ATan2", "ATan2(a, b)",
     "angle of the point with abscissa a and ordinate b, in [0, 2Pi); ATan2(0, 0) = Pi/2"},
    {"ACot", "ACot(x)", "arccotangent Pi/2 - ATan(x), in (0, Pi), for every x"},
    {"ACsc", "ACsc(x)", "arccosecant ASin(1/x); |x| >= 1"},
    {"ASec", "ASec(x)", "arcsecant Pi/2 - ASin(1/x), in [0, Pi]; |x| >= 1"},
    {"Sinh", "Sinh(x)", "hyperbolic sine, for every x; +-MAX beyond |x| of about 23026"},
    {"Cosh", "Cosh(x)", "hyperbolic cosine, >= 1, for every x; +MAX beyond |x| of about 23026"},
    {"Tanh", "Tanh(x)", "hyperbolic tangent in [-1, 1], for every x"},
    {"Csch", "Csch(x)", "hyperbolic cosecant 1/Sinh(x); Csch(0) is a pole (+MAX)"},
    {"Sech", "Sech(x)", "hyperbolic secant 1/Cosh(x), in (0, 1]; 0 once Cosh overflows"},
    {"Coth", "Coth(x)", "hyperbolic cotangent 1/Tanh(x); Coth(0) is a pole (+MAX)"},
    {"ASinh", "ASinh(x)", "inverse hyperbolic sine Log(x + Sqrt(x^2 + 1)), for every x"},
    {"ACosh", "ACosh(x)", "inverse hyperbolic cosine, >= 0; x >= 1"},
    {"ATanh", "ATanh(x)", "inverse hyperbolic tangent; |x| < 1"},
    {"ACsch", "ACsch(x)", "inverse hyperbolic cosecant ASinh(1/x); ACsch(0) is a pole (+MAX)"},
    {"ASech", "ASech(x)", "inverse hyperbolic secant, >= 0; 0 < x <= 1"},
    {"ACoth", "ACoth(x)", "inverse hyperbolic cotangent; |x| > 1"},
    {"Log", "Log(x)", "natural logarithm; x > 0, Log(0) is a pole (-MAX); Log(1) = 0 exactly"},
    {"Exp", "Exp(x)",
     "e to the power x, for every x; +MAX above about 23025.85, 0 below -23023.55"},
    {"Hypot", "Hypot(a, b)", "Sqrt(a^2 + b^2) without overflow on the way"},
    {"Chs", "Chs(x)", "x with its sign changed (-x); zero stays zero"},
    {"Neg", "Neg(x)", "-|x|: the sign made negative, not toggled"},
    {"Abs", "Abs(x)", "absolute value |x|"},
    {"Int", "Int(x)", "integer part, cut toward zero: Int(-2.5) = -2"},
    {"Frac", "Frac(x)", "fraction part x - Int(x), with the sign of x: Frac(-2.5) = -0.5"},
    {"Gamma", "Gamma(x)",
     "Gamma function; 1 ... 54 exact; 0 and the negative integers are poles; +MAX above 3249.77"},
    {"Fact", "Fact(x)", "factorial Gamma(Int(x + 1)), as the postfix x!; exact for 0 ... 53"},
};
// The count comes from the array itself, so the loops that use it follow the table when a row is
// added.
const int function_help_count = sizeof function_help / sizeof function_help[0];
// Stops the build when a row is missing or surplus. It compares counts only: a row in the wrong
// place or with a misspelt name still compiles, so the order of function_table has to be kept by
// hand.
static_assert(sizeof function_help / sizeof function_help[0] == FUNCTION_COUNT,
              "one help line per function");

// The null pointer ends the list. candidates() in line_input.cpp walks up to it, so a new command
// goes before it.
const char* const session_commands[] = {"help", "quit", "exit", nullptr};

namespace {

// ASCII letters compared without their case, independent of the locale.
char lower(char c) {
    // The sum is an int, hence the cast: 'S' - 'A' + 'a' gives 's'. Bytes outside A to Z, such as
    // digits, signs and UTF-8 parts, come back unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True for identical names as well, so a caller that wants a difference in case has to rule out
// the exact match itself.
bool same_but_case(const char* a, const std::string& b) {
    // Equal lengths keep a[i] below inside its string.
    if (std::strlen(a) != b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// text is the whole answer line without its line end, which write_topic adds.
struct Topic {
    const char* name;
    const char* text;
};

// Searched after the function table in both write_topic and topic_in_other_case, so a name present
// in both would be answered as the function.
const Topic kOtherTopics[] = {
    {"Pi", "Pi        the constant pi to 58 digits, 3.14159..."},
    {"Log2", "Log2      the natural logarithm of 2 (as Log, the name means ln), 0.693147..."},
    {"ans", "ans       the value of the last expression that succeeded (0 at the start)"},
    {"+", "a + b     sum, cut to 58 digits; a - b difference"},
    {"-", "a - b     difference, cut to 58 digits; -x toggles the sign of x"},
    {"*", "a * b     product, rounded half away from zero to 58 digits"},
    {"/", "a / b     quotient (within one unit of the 58th digit); b = 0 is an error"},
    {"%", "a % b     exact remainder a - Int(a/b)*b, with the sign of a; b = 0 is an error"},
    {"^", "a ^ b     power; groups to the left: 2^3^2 = (2^3)^2 = 64"},
    {"!", "x!        factorial Fact(x) of the whole power chain before it: 2^3! = 40320"},
    {"=", "name = x  assigns x to the variable name; name = (nothing after it) deletes it"},
};

// A sign binds tighter than ^, so -2^2 is (-2)^2 = 4, and ! takes the whole chain, so 2^3! is 8! =
// 40320.
const char kOperators[] =
    "Operators, loosest first: = (assignment), + -, * / %, x! (after a whole ^ chain),\n"
    "^ (to the left), a sign -x, then ( ) and calls: -2^2 = 4, 2^3! = 40320, 2*-3 = -6.\n";
// The limits 50 and 20 are plain text here. Nothing ties them to the variable table, so a change
// of its size or of the name length has to be repeated in this text.
const char kConstants[] =
    "Constants: Pi, Log2 (ln 2) and ans (the last result). Variables: name = value; up to 50,\n"
    "names of letters, digits and _, case-sensitive, significant to 20 characters.\n";
const char kCommands[] =
    "Commands: help, help NAME (help Sin, help ^), quit or Ctrl-D. Tab completes names;\n"
    "Ctrl-C drops the line being typed.\n";

}  // namespace

// The result points into the static table: it stays valid for the whole run and is not to be
// freed.
const FunctionHelp* find_function_help(const char* name) {
    for (const FunctionHelp& f : function_help)
        if (std::strcmp(f.name, name) == 0) return &f;
    return nullptr;
}

// Fills each row greedily in table order. used is the number of characters already in the row,
// indent included, and 0 means that no row has been started.
void write_function_names(std::ostream& out, int indent, int width) {
    int used = 0;
    for (const FunctionHelp& f : function_help) {
        const int length = static_cast<int>(std::strlen(f.name));
        // The 1 is the blank between names. With width 78 and used at 74, a name of 3 letters
        // still fits (74 + 1 + 3 = 78), while one of 4 starts a new row. A name too long for any
        // row gets a row of its own.
        if (used > 0 && used + 1 + length > width) {
            out << '\n';
            used = 0;
        }
        if (used == 0) {
            for (int i = 0; i < indent; ++i) out << ' ';
            used = indent;
        } else {
            out << ' ';
            ++used;
        }
        out << f.name;
        used += length;
    }
    // The last row is still open here, because the loop ends a row only when another name follows.
    out << '\n';
}

void write_overview(std::ostream& out) {
    out << "Functions (help NAME for one of them; names are case-sensitive):\n";
    write_function_names(out, 2, 78);
    out << kOperators << kConstants << kCommands;
}

bool write_topic(std::ostream& out, const char* name) {
    if (const FunctionHelp* f = find_function_help(name)) {
        out << f->call << "  " << f->contract << '\n';
        return true;
    }
    for (const Topic& t : kOtherTopics) {
        if (std::strcmp(t.name, name) == 0) {
            out << t.text << '\n';
            return true;
        }
    }
    return false;
}

// "sin" yields "Sin" from the function table; "PI" passes through all functions and yields "Pi"
// from the other topics. The result points to static text.
const char* topic_in_other_case(const char* name) {
    const std::string wanted(name);
    for (int i = 0; i < function_help_count; ++i) {
        // The exact test comes first because same_but_case also accepts equal names, and a name
        // that is already a topic must give null.
        if (std::strcmp(function_help[i].name, name) == 0) return nullptr;
        if (same_but_case(function_help[i].name, wanted)) return function_help[i].name;
    }
    for (const Topic& t : kOtherTopics) {
        if (std::strcmp(t.name, name) == 0) return nullptr;
        if (same_but_case(t.name, wanted)) return t.name;
    }
    return nullptr;
}

// The first match wins, in the order user variables, constants, functions. Both strings are
// assigned only once a match is certain, which is what leaves them untouched on false.
bool name_hint(const char* text, int status, const EvalDetail& detail, std::string* message,
               std::string* hint) {
    // For other failures the reported token need not be a name, so they are turned away before it
    // is used.
    if (status != EVAL_NO_SUCH_FUNCTION && status != EVAL_NO_SUCH_VARIABLE) return false;
    // The token lies inside the line with no terminator after it, so it is cut out by position and
    // length. error_pos counts from 0 here.
    const std::string name(text + detail.error_pos, static_cast<std::size_t>(detail.error_length));
    const char* found = nullptr;
    const char* call = nullptr;  // a function where a variable was looked for
    // A failed function call skips variables and constants and is compared with function names
    // alone.
    if (status == EVAL_NO_SUCH_VARIABLE) {
        // An empty name marks an unused slot and is passed over, so variables behind a gap are
        // still found.
        for (const NamedValue& v : user_variables)
            if (v.name[0] != '\0' && found == nullptr && same_but_case(v.name, name))
                found = v.name;
        // Here an empty name is the end of the list, unlike in user_variables.
        for (const NamedValue* c = builtin_constants; c->name[0] != '\0' && found == nullptr; ++c)
            if (same_but_case(c->name, name)) found = c->name;
    }
    for (int i = 0; i < function_help_count && found == nullptr; ++i) {
        if (!same_but_case(function_help[i].name, name)) continue;
        found = function_help[i].name;
        // A bare "sin" that failed as a variable is answered with "Sin(x)", showing that an
        // argument is needed; a failed call of "sin" is answered with "Sin".
        if (status == EVAL_NO_SUCH_VARIABLE) call = function_help[i].call;
    }
    if (found == nullptr) return false;
    *message = "Unknown name " + name;
    *hint = std::string("; did you mean ") + (call != nullptr ? call : found) + "?";
    return true;
}
