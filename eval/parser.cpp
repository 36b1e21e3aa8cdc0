// The grammar of the expression evaluator: six recursive-descent levels that compute while
// they parse, and the entry point eval_expression.
//
//   level 1  parse_assignment  name = sum, name = (deletion), or a sum
//   level 2  parse_sum         product { (+|-) product }          left-associative
//   level 3  parse_product     power { (*|/|%) power }            left-associative
//   level 4  parse_power       signed { ^ signed } [!]            left-associative, one "!"
//   level 5  parse_signed      [+|-] primary
//   level 6  parse_primary     ( assignment ) | number | call | name
//
// Each level receives its caller's result record and returns a status; the first non-zero
// status travels unchanged to eval_expression. Operators are recognised by the first character
// of the current token. Every local record starts as zero, and nothing is allocated.
//
// Each "(" and each call goes once more through the six levels, so the stack grows with the
// nesting. To keep that growth small the records an operator needs (its right operand, an
// assigned name, a call's second argument) live in the frame of a step function of their own,
// kept out of line, which is entered only when the operator is met: the chain of levels that
// leads down to a first operand holds no record. Operations write their result over their
// first operand. One level of plain parentheses or calls takes at most about 100 bytes (x86-64,
// g++ 12 -O2), so EVAL_MAX_DEPTH levels fit a 128 KB thread stack.
//
// A failure is placed at a token: by default the current one when the failure is found (the
// end of the text counts as a token of length 0); a zero divisor at its "/" or "%", a wrong
// argument count at the function's name, a full variable table at the assigned name.
//
// A library result that carries FLAG_ERROR which its operands did not bring (Sqrt(-1), Csc(Pi))
// is no failure, and the operations after it may drop the flag ("1 + Sqrt(-1)" is 1). The
// first such result is noted with the function's name or the operator that produced it, so
// that a caller can tell. Only calls, "^", "!", "/" and "%" are watched: "+", "-", "*" and a
// prefix sign never set FLAG_ERROR themselves.
#include <climits>
#include <cstring>

#include "bcd/record.h"
#include "eval/eval_internal.h"

using namespace bcd58::detail;

const char* const eval_messages[EVAL_STATUS_COUNT] = {
    "OK",
    "Syntax error",
    "Unbalanced parenthesis",
    "Divide by zero",
    "Unknown variable",
    "Maximum variables exceeded",
    "Unrecognized function",
    "Wrong number of arguments",
    "Missing argument",
    "Empty expression",
};

namespace {

// Levels of parentheses and calls currently open. Beyond EVAL_MAX_DEPTH a further "(" or call
// is a syntax error, so that no text can exhaust the stack.
thread_local int NestingDepth = 0;
thread_local bool ConstantsFilled = false;

// The token a failure is placed at, when it is not the current token: set by blame just before
// the failure is returned; null otherwise.
thread_local const char* BlameStart = nullptr;
thread_local int BlameLength = 0;

// Literals of the text being evaluated whose exponent was clamped, and the first of them.
thread_local int ClampedCount = 0;
thread_local const char* ClampedStart = nullptr;
thread_local int ClampedLength = 0;

// The first operation of the text whose result carries FLAG_ERROR of its own; null for none.
thread_local const char* FlaggedStart = nullptr;
thread_local int FlaggedLength = 0;

int blame(const char* start, int length, int status) {
    BlameStart = start;
    BlameLength = length;
    return status;
}

bool has_error_flag(const BcdNumber* x) {
    return (x->bytes[0] & FLAG_ERROR) != 0;
}

// Notes the operation at the length characters at start, whose result is value, when value
// carries FLAG_ERROR that none of its operands carried (operands_flagged) and no earlier
// operation of the text was noted.
void note_flagged(bool operands_flagged, const BcdNumber* value, const char* start, int length) {
    if (FlaggedStart != nullptr || operands_flagged || !has_error_flag(value)) return;
    FlaggedStart = start;
    FlaggedLength = length;
}

constexpr int MAX_ARGUMENTS = 4;  // a call parses at most four arguments

#if defined(__GNUC__)
#define BCD58_OUT_OF_LINE __attribute__((noinline))
#else
#define BCD58_OUT_OF_LINE
#endif

int parse_assignment(BcdNumber* result);

char token_first() {
    return Scanner.token_text[0];
}

// The value of the current number token: the whole literal as it stands in the text, exactly
// what bcd_from_text gives for it, whatever its length (the token buffer holds a cut copy).
// The literal consists of characters bcd_from_text accepts, so its prefix rule takes it all.
// A literal whose exponent is clamped is counted, and the first one kept for the report.
BCD58_OUT_OF_LINE void number_value(BcdNumber* result) {
    const int length = Scanner.token_length;
    if (!text_literal(Scanner.token_start, static_cast<std::size_t>(length), result)) return;
    if (ClampedCount++ == 0) {
        ClampedStart = Scanner.token_start;
        ClampedLength = length;
    }
}

// One argument of a call, parsed into argument: the current token is the "(" or "," before it.
BCD58_OUT_OF_LINE int parse_argument(BcdNumber* argument) {
    scan_token();  // the first token of the argument
    if (token_first() == ')' || token_first() == ',') return EVAL_MISSING_ARGUMENT;
    bcd_zero(argument);
    return parse_assignment(argument);
}

// A wrong argument count is placed at the function's name. The name matched the entry's in
// full (a name token keeps 20 characters, more than any function name), so it is as long.
int wrong_count(const FunctionEntry* entry, const char* name_start) {
    return blame(name_start, static_cast<int>(std::strlen(entry->name)), EVAL_WRONG_ARG_COUNT);
}

// The second to fourth arguments of a call, from the "," after the first, which is in result;
// then the count check and the operation. The second argument has a record of this frame; a
// third and a fourth, whose values are never used (no function takes more than two),
// overwrite it.
BCD58_OUT_OF_LINE int call_with_more(const FunctionEntry* entry, const char* name_start,
                                     BcdNumber* result) {
    BcdNumber second = K_ZERO;
    int n = 1;
    do {
        int status = parse_argument(&second);
        if (status != EVAL_OK) return status;
        ++n;
    } while (n < MAX_ARGUMENTS && token_first() == ',');
    --NestingDepth;  // the call's, counted up by parse_call
    // A "," after the fourth argument lands here too.
    if (token_first() != ')') return EVAL_UNBALANCED_PAREN;
    scan_token();
    if (n != entry->arg_count) return wrong_count(entry, name_start);
    const bool flagged = has_error_flag(result) || has_error_flag(&second);
    entry->two_arg_op(result, &second, result);
    note_flagged(flagged, result, name_start, static_cast<int>(std::strlen(entry->name)));
    return EVAL_OK;
}

// A call: the current token is a name in function_table and "(" follows it. Parses one to four
// arguments, each a full assignment, then checks the count against the entry and applies the
// operation. All arguments are evaluated, assignments included, before the count is checked.
// The first argument is parsed into result.
BCD58_OUT_OF_LINE int parse_call(const FunctionEntry* entry, BcdNumber* result) {
    const char* name_start = Scanner.token_start;
    ++NestingDepth;
    scan_token();  // the "("
    int status = parse_argument(result);
    if (status != EVAL_OK) return status;
    if (token_first() == ',') return call_with_more(entry, name_start, result);
    --NestingDepth;
    if (token_first() != ')') return EVAL_UNBALANCED_PAREN;
    scan_token();
    if (entry->arg_count != 1) return wrong_count(entry, name_start);
    const bool flagged = has_error_flag(result);
    entry->one_arg_op(result, result);
    note_flagged(flagged, result, name_start, static_cast<int>(std::strlen(entry->name)));
    return EVAL_OK;
}

// The first characters are compared before the whole names, so that only a name with the
// same initial is compared in full.
const FunctionEntry* find_function(const char* name) {
    for (const FunctionEntry* f = function_table; f->arg_count != 0; ++f) {
        if (f->name[0] == name[0] && std::strcmp(f->name, name) == 0) return f;
    }
    return nullptr;
}

// "( assignment )": the current token is the "(".
BCD58_OUT_OF_LINE int parenthesis(BcdNumber* result) {
    scan_token();
    if (token_first() == ')') return EVAL_MISSING_ARGUMENT;
    ++NestingDepth;
    int status = parse_assignment(result);
    if (status != EVAL_OK) return status;
    --NestingDepth;
    if (token_first() != ')') return EVAL_UNBALANCED_PAREN;
    scan_token();
    return EVAL_OK;
}

// Parenthesis, number, call or name. A name directly before "(" (blanks allowed between) is
// looked up only among the functions; any other name among the variables and constants. The
// depth is counted down only on success: a failure ends the evaluation, and the next one
// starts from zero.
int parse_primary(BcdNumber* result) {
    if (token_first() == '(') {
        if (NestingDepth >= EVAL_MAX_DEPTH) return EVAL_SYNTAX_ERROR;
        return parenthesis(result);
    }
    if (Scanner.token_kind == TOKEN_NUMBER) {
        number_value(result);
        scan_token();
        return EVAL_OK;
    }
    if (Scanner.token_kind == TOKEN_NAME && scan_peek() == '(') {
        // No token is consumed when the name is unknown.
        const FunctionEntry* entry = find_function(Scanner.token_text);
        if (entry == nullptr) return EVAL_NO_SUCH_FUNCTION;
        if (NestingDepth >= EVAL_MAX_DEPTH) return EVAL_SYNTAX_ERROR;
        return parse_call(entry, result);
    }
    if (Scanner.token_kind == TOKEN_NAME) {
        if (!var_lookup(Scanner.token_text, result)) return EVAL_NO_SUCH_VARIABLE;
        scan_token();
        return EVAL_OK;
    }
    // An operator, ")", ",", a stray character or the end of the text.
    return EVAL_SYNTAX_ERROR;
}

// A primary after a prefix sign, which is the current token.
BCD58_OUT_OF_LINE int signed_primary(BcdNumber* result) {
    const bool minus = token_first() == '-';
    scan_token();
    int status = parse_primary(result);
    if (status != EVAL_OK) return status;
    if (minus) bcd_chs(result, result);
    return EVAL_OK;
}

// One optional prefix sign. A "-" toggles the sign of a non-zero value (bcd_chs), so -(-3)
// is 3 and -0 stays the all-zero record; a second sign is a syntax error from parse_primary.
int parse_signed(BcdNumber* result) {
    if (token_first() == '+' || token_first() == '-') return signed_primary(result);
    return parse_primary(result);
}

// The "^" chain after the first operand, each "^" with its exponent (result = result ^
// exponent), and the "!" after it.
BCD58_OUT_OF_LINE int power_rest(BcdNumber* result) {
    while (token_first() == '^') {
        const char* op_at = Scanner.token_start;
        scan_token();
        BcdNumber exponent = K_ZERO;
        int status = parse_signed(&exponent);
        if (status != EVAL_OK) return status;
        const bool flagged = has_error_flag(result) || has_error_flag(&exponent);
        bcd_pow(result, &exponent, result);
        note_flagged(flagged, result, op_at, 1);
    }
    if (token_first() == '!') {
        const bool flagged = has_error_flag(result);
        bcd_fact(result, result);
        note_flagged(flagged, result, Scanner.token_start, 1);
        scan_token();
    }
    return EVAL_OK;
}

// "^" chains to the left (2^3^2 is (2^3)^2); one "!" applies to the whole chain before it.
int parse_power(BcdNumber* result) {
    int status = parse_signed(result);
    if (status != EVAL_OK) return status;
    return power_rest(result);
}

// The "*", "/" and "%" after the first operand, each with its right operand. "/" and "%"
// refuse a right operand that compares equal to zero, before the library sees it.
BCD58_OUT_OF_LINE int product_rest(BcdNumber* result) {
    while (token_first() == '*' || token_first() == '/' || token_first() == '%') {
        const char* op_at = Scanner.token_start;
        const char op = *op_at;
        scan_token();
        BcdNumber rhs = K_ZERO;
        int status = parse_power(&rhs);
        if (status != EVAL_OK) return status;
        if (op == '*') {
            bcd_mul(result, &rhs, result);
            continue;
        }
        if (bcd_cmp(&rhs, &K_ZERO) == 0) {
            bcd_zero(result);
            return blame(op_at, 1, EVAL_DIVIDE_BY_ZERO);
        }
        const bool flagged = has_error_flag(result) || has_error_flag(&rhs);
        if (op == '/') {
            bcd_div(result, &rhs, result);
        } else {
            bcd_mod(result, &rhs, result);  // exact remainder, with the sign of result
        }
        note_flagged(flagged, result, op_at, 1);
    }
    return EVAL_OK;
}

int parse_product(BcdNumber* result) {
    int status = parse_power(result);
    if (status != EVAL_OK) return status;
    return product_rest(result);
}

// The "+" and "-" after the first operand, each with its right operand.
BCD58_OUT_OF_LINE int sum_rest(BcdNumber* result) {
    while (token_first() == '+' || token_first() == '-') {
        char op = token_first();
        scan_token();
        BcdNumber rhs = K_ZERO;
        int status = parse_product(&rhs);
        if (status != EVAL_OK) return status;
        if (op == '+') {
            bcd_add(result, &rhs, result);
        } else {
            bcd_sub(result, &rhs, result);
        }
    }
    return EVAL_OK;
}

int parse_sum(BcdNumber* result) {
    int status = parse_product(result);
    if (status != EVAL_OK) return status;
    return sum_rest(result);
}

// Assigns value to the variable named by the length characters at start (a name token of the
// text), or deletes it when value is null. The name is significant to NAME_SIGNIFICANT
// characters, as the token buffer holds it; it is copied here, out of the frame that stays on
// the stack while the assigned sum is parsed.
BCD58_OUT_OF_LINE bool store_named(const char* start, int length, const BcdNumber* value) {
    char name[NAME_SIGNIFICANT + 1];
    const int kept = length < NAME_SIGNIFICANT ? length : NAME_SIGNIFICANT;
    std::memcpy(name, start, static_cast<size_t>(kept));
    name[kept] = '\0';
    if (value == nullptr) {
        var_delete(name);
        return true;
    }
    return var_assign(name, value);
}

// "name = sum": assigns and leaves the value in result; "name =" at the end of the text deletes
// the variable (whether or not it exists) and leaves result untouched.
BCD58_OUT_OF_LINE int assignment(BcdNumber* result) {
    const char* name_start = Scanner.token_start;
    const int name_length = Scanner.token_length;
    scan_token();  // the "="
    scan_token();
    if (Scanner.token_at_end) {
        store_named(name_start, name_length, nullptr);
        return EVAL_OK;
    }
    int status = parse_sum(result);
    if (status != EVAL_OK) return status;
    if (store_named(name_start, name_length, result)) return EVAL_OK;
    return blame(name_start, name_length, EVAL_TOO_MANY_VARIABLES);
}

// An assignment, a deletion or a sum. The test for "=" looks at the character after the name,
// so "x == 5" reaches parse_sum at the second "=".
int parse_assignment(BcdNumber* result) {
    if (Scanner.token_kind == TOKEN_NAME && scan_peek() == '=') return assignment(result);
    return parse_sum(result);
}

int fail(int status, BcdNumber* result, EvalDetail* detail) {
    const char* start = BlameStart != nullptr ? BlameStart : Scanner.token_start;
    detail->error_pos = static_cast<int>(start - Scanner.scan_start);
    detail->error_length = BlameStart != nullptr ? BlameLength : Scanner.token_length;
    detail->clamped_count = 0;
    detail->flagged_pos = -1;
    bcd_zero(result);
    return status;
}

}  // namespace

int eval_expression_detail(const char* text, int length, BcdNumber* result, EvalDetail* detail) {
    if (text == nullptr) length = 0;  // a missing text is an empty one
    if (!ConstantsFilled) {
        bcd_copy(&K_PI, &builtin_constants[1].value);
        bcd_copy(&K_LN2, &builtin_constants[2].value);
        ConstantsFilled = true;
    }
    bcd_zero(result);
    NestingDepth = 0;
    BlameStart = nullptr;
    ClampedCount = 0;
    FlaggedStart = nullptr;
    scan_reset(text, length);
    scan_token();
    if (Scanner.token_at_end) return fail(EVAL_EMPTY_EXPRESSION, result, detail);
    int status = parse_assignment(result);
    if (status != EVAL_OK) return fail(status, result, detail);
    if (!Scanner.token_at_end) {
        char c = token_first();
        return fail(c == ')' || c == '(' ? EVAL_UNBALANCED_PAREN : EVAL_SYNTAX_ERROR, result,
                    detail);
    }
    detail->clamped_count = ClampedCount;
    if (ClampedCount > 0) {
        detail->clamped_pos = static_cast<int>(ClampedStart - Scanner.scan_start);
        detail->clamped_length = ClampedLength;
    }
    detail->flagged_pos = -1;
    if (FlaggedStart != nullptr) {
        detail->flagged_pos = static_cast<int>(FlaggedStart - Scanner.scan_start);
        detail->flagged_length = FlaggedLength;
    }
    bcd_copy(result, &builtin_constants[0].value);
    return EVAL_OK;
}

int eval_expression_n(const char* text, int length, BcdNumber* result, int* error_pos) {
    EvalDetail detail;
    const int status = eval_expression_detail(text, length, result, &detail);
    if (status != EVAL_OK) *error_pos = detail.error_pos;
    return status;
}

int eval_expression(const char* text, BcdNumber* result, int* error_pos) {
    size_t length = text != nullptr ? std::strlen(text) : 0;
    // Positions are ints; a text too long to index is refused before anything is read.
    if (length > static_cast<size_t>(INT_MAX)) {
        bcd_zero(result);
        *error_pos = 0;
        return EVAL_SYNTAX_ERROR;
    }
    return eval_expression_n(text, static_cast<int>(length), result, error_pos);
}
