// The expression evaluator of the calculator: a recursive-descent parser that computes while it
// parses, the names an expression can use (the constants "ans", "Pi" and "Log2", 50 user
// variables) and the table of the 36 callable functions.
//
// All of its state has thread storage duration: each thread has its own user variables, its own
// "ans" and its own scanner, so threads evaluate independently of one another and a variable
// assigned in one thread is not seen by another. Within a thread eval_expression is not
// reentrant. It allocates nothing.
#ifndef BCD58_EVAL_EVAL_H
#define BCD58_EVAL_EVAL_H

#include "bcd/bcd.h"

// ---- Status codes ----
// The first non-zero status ends an evaluation; the result is then zero.
enum EvalStatus : int {
    EVAL_OK = 0,                  // the whole text was one valid expression
    EVAL_SYNTAX_ERROR = 1,        // an operand expected but missing, or a token left over
    EVAL_UNBALANCED_PAREN = 2,    // ")" missing, or "(" or ")" left over
    EVAL_DIVIDE_BY_ZERO = 3,      // the right operand of "/" or "%" is zero
    EVAL_NO_SUCH_VARIABLE = 4,    // a name that is neither a variable nor a constant
    EVAL_TOO_MANY_VARIABLES = 5,  // an assignment found all variable slots taken
    EVAL_NO_SUCH_FUNCTION = 6,    // a name followed by "(" that is not in function_table
    EVAL_WRONG_ARG_COUNT = 7,     // a call with a number of arguments other than the function's
    EVAL_MISSING_ARGUMENT = 8,    // "()", or ")" or "," where an argument must begin
    EVAL_EMPTY_EXPRESSION = 9,    // nothing but blanks and tabs
};
constexpr int EVAL_STATUS_COUNT = 10;
// The message text of each status, indexed by its code ("OK", "Syntax error", ...).
extern const char* const eval_messages[EVAL_STATUS_COUNT];

// ---- Tokens ----
enum TokenKind : int {
    TOKEN_NONE = 0,       // the end of the text, or one character that begins no token
    TOKEN_NAME = 1,       // a letter, then letters, digits and "_"
    TOKEN_DELIMITER = 2,  // one character of "+-*/%^(),!"
    TOKEN_NUMBER = 3,     // digits and points, optionally "e" or "E", a sign and digits
};

// ---- Names ----
constexpr int NAME_SIGNIFICANT = 20;  // a name is significant to this many characters
constexpr int MAX_VARIABLES = 50;

struct NamedValue {
    char name[NAME_SIGNIFICANT + 1];  // NUL-terminated; empty marks a free slot or the table end
    BcdNumber value;
};

// "ans", "Pi", "Log2", then an entry with an empty name. "ans" receives every successful
// result; "Pi" and "Log2" are filled from K_PI and K_LN2 at the thread's first evaluation.
// Both tables are per thread.
extern thread_local NamedValue builtin_constants[4];
// The user variables; a name occurs in at most one slot.
extern thread_local NamedValue user_variables[MAX_VARIABLES];

// Copies the value of the user variable of that name, or else of the built-in constant, into
// out and returns true; returns false (out untouched) when there is neither.
bool var_lookup(const char* name, BcdNumber* out);
// Stores value under name (a new or the existing variable); false when all slots are taken by
// other names, the table then unchanged.
bool var_assign(const char* name, const BcdNumber* value);
// Removes the user variable of that name; false when there was none. Constants stay.
bool var_delete(const char* name);
// Names longer than NAME_SIGNIFICANT characters are compared and stored by their first
// NAME_SIGNIFICANT characters in all three.

// ---- Functions ----
using OneArgOp = void (*)(const BcdNumber* x, BcdNumber* result);
using TwoArgOp = void (*)(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);

struct FunctionEntry {
    const char* name;     // null in the end entry
    int arg_count;        // 1 or 2; 0 in the end entry
    OneArgOp one_arg_op;  // used when arg_count is 1
    TwoArgOp two_arg_op;  // used when arg_count is 2
};

constexpr int FUNCTION_COUNT = 36;
// The callable functions in listing order, then an end entry with every field zero.
extern const FunctionEntry function_table[FUNCTION_COUNT + 1];
// The name of entry i, or null for the end entry and for any index outside the table.
const char* function_name_at(int i);

// ---- Evaluation ----
// Evaluates the NUL-terminated text. Returns the status; result is written in every case (the
// value on success, zero on failure) and error_pos on failure only: the index of the first
// character of the token at which the failure was found, or the length of the text when it was
// found at the end of the text. That token is the current one when the failure is found, except
// that a zero divisor is placed at its "/" or "%", a wrong argument count at the function's
// name and a full variable table at the assigned name ("5/0" gives 1, "Sin(1,2)" 0, "2+" 2, an
// empty text 0). On success the value is also stored as "ans". Nesting deeper than
// EVAL_MAX_DEPTH parentheses or calls is a syntax error.
int eval_expression(const char* text, BcdNumber* result, int* error_pos);
// The same over exactly length characters of text, which need not be NUL-terminated; a NUL
// among them is a stray character (a syntax error) rather than the end of the text.
int eval_expression_n(const char* text, int length, BcdNumber* result, int* error_pos);

// What an evaluation tells besides its status and value, for a diagnostic that marks a token.
struct EvalDetail {
    int error_pos;     // on failure: as error_pos above
    int error_length;  // on failure: the length of that token, 0 at the end of the text
    // On success: the number literals whose exponent lay outside -9999 ... +9999, each read
    // with its exponent clamped to that bound and its digits kept (1e10000 is 1E+9999), and
    // where the first of them stands (the index of its first character and its length).
    int clamped_count;
    int clamped_pos;
    int clamped_length;
    // On success: the first library result of the evaluation that carries FLAG_ERROR which its
    // operands did not bring (an argument outside a function's domain, or the flags of a zero
    // divisor, as from Csc(Pi)), whether or not the value still carries it: "1 + Sqrt(-1) + 2"
    // is 3 with flagged_pos 4. flagged_pos is the index of the first character of the function's
    // name or of the operator ("^", "!", "/", "%") that produced it, -1 when there was none;
    // flagged_length is the length of that name or operator. A value taken from a variable or
    // "ans" that carries FLAG_ERROR is not such a result.
    int flagged_pos;
    int flagged_length;
};
// eval_expression_n that fills detail in every case (the fields that do not apply are left
// untouched, except clamped_count and flagged_pos, which a failure sets to 0 and -1).
int eval_expression_detail(const char* text, int length, BcdNumber* result, EvalDetail* detail);

// The stack an evaluation needs grows with the nesting. Measured on x86-64 (g++ 12 and clang 14,
// -O2): a level of parentheses, a one-argument call, a sign, a "!" or an assignment takes at
// most about 100 bytes, so EVAL_MAX_DEPTH levels of them fit a 128 KB thread stack (musl's
// default); a level that also waits for the right operand of "+", "*", "^" or a call's second
// argument takes about 125 to 140, and the deepest text, each level waiting at every operator
// ("x=0+1*1^Hypot(0,x=0+1*1^Hypot(0,..."), about 420 bytes a level, 420 KB in all. Builds with
// AddressSanitizer or without optimization take about four times as much.
constexpr int EVAL_MAX_DEPTH = 1000;

#endif
