// The WebAssembly module of the JavaScript package: the library's C functions, exported as
// they are, and these few entry points beside them for what has C++ linkage or lives in
// tables (the evaluator, its variables, the function table, the constants). The JavaScript
// side owns the memory above __heap_base: its records and texts go there, so the module
// needs no allocator.
#include <cstdint>

#include "bcd/bcd.h"
#include "eval/eval.h"

// The first byte above the module's data and stack; defined by the linker.
extern "C" unsigned char __heap_base;

namespace {

const BcdNumber* const kConstants[] = {
    &K_ZERO,    &K_ONE,        &K_MINUS_ONE,   &K_TWO,         &K_HALF,
    &K_POS_MAX, &K_NEG_MAX,    &K_SQRT2,       &K_PI,          &K_TWO_PI,
    &K_HALF_PI, &K_QUARTER_PI, &K_TWO_OVER_PI, &K_PI_OVER_180, &K_180_OVER_PI,
    &K_E,       &K_LN2,        &K_LN10,        &K_SQRT_TWO_PI, &K_LN_SQRT_TWO_PI,
    &K_EULER,   &K_SQRT_PI,
};
constexpr int kConstantCount = sizeof kConstants / sizeof kConstants[0];

EvalDetail LastEval{};  // what the last js_eval told of a failure

}  // namespace

extern "C" {

uintptr_t js_heap_base(void) {
    return reinterpret_cast<uintptr_t>(&__heap_base);
}

// The constant of index i in the order of kConstants, or null past its end.
const BcdNumber* js_constant(int i) {
    return i >= 0 && i < kConstantCount ? kConstants[i] : nullptr;
}

int js_eval(const char* text, int length, BcdNumber* result, int* error_pos) {
    const int status = eval_expression_detail(text, length, result, &LastEval);
    if (status != EVAL_OK) *error_pos = LastEval.error_pos;
    return status;
}

// After a failed js_eval: where the token at which it failed begins (the evaluator's error
// position) and its length (0 for the end of the text), in bytes of the text, into where[0]
// and where[1].
void js_eval_token(int* where) {
    where[0] = LastEval.error_pos;
    where[1] = LastEval.error_length;
}

const char* js_eval_message(int status) {
    return status >= 0 && status < EVAL_STATUS_COUNT ? eval_messages[status] : "";
}

// The function table: name and argument count of entry i (null and 0 past the last entry).
const char* js_function_name(int i) {
    return function_name_at(i);
}
int js_function_arg_count(int i) {
    return function_name_at(i) != nullptr ? function_table[i].arg_count : 0;
}

// The user variables by slot: an empty name marks a free slot.
int js_variable_slots(void) {
    return MAX_VARIABLES;
}
const char* js_variable_name(int slot) {
    return slot >= 0 && slot < MAX_VARIABLES ? user_variables[slot].name : "";
}
const BcdNumber* js_variable_value(int slot) {
    return slot >= 0 && slot < MAX_VARIABLES ? &user_variables[slot].value : &K_ZERO;
}
int js_variable_assign(const char* name, const BcdNumber* value) {
    return var_assign(name, value) ? 1 : 0;
}
int js_variable_delete(const char* name) {
    return var_delete(name) ? 1 : 0;
}

// The built-in "ans", which every successful evaluation writes.
BcdNumber* js_ans(void) {
    return &builtin_constants[0].value;
}

}  // extern "C"
