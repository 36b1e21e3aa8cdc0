// The evaluator for bcd58.evaluate: a cleared variable table of the calling thread, the
// caller's variables, one evaluation, and the column as the calculator programs report it
// (the failing token's first character).
#include <cstring>

#include "core.h"
#include "eval/eval.h"

namespace {

// The 1-based column of the character at index pos, within 1 ... length + 1 (length + 1 marks
// the end of the text), as the calculator programs count it.
int column_of(int length, int pos) {
    if (pos < 0) return 1;
    return (pos < length ? pos : length) + 1;
}

void clear_variables() {
    for (NamedValue& v : user_variables) v.name[0] = '\0';
    bcd_zero(&builtin_constants[0].value);  // "ans"
}

}  // namespace

extern "C" int bcd58_eval_run(const char* text, int length, const char* const* names,
                              const BcdNumber* values, int count, BcdNumber* result, int* column,
                              const char** message) {
    clear_variables();
    for (int i = 0; i < count; ++i)
        if (!var_assign(names[i], &values[i])) {
            clear_variables();
            return -1;
        }
    EvalDetail detail;
    const int status = eval_expression_detail(text, length, result, &detail);
    clear_variables();
    if (status != EVAL_OK) {
        *column = column_of(length, detail.error_pos);
        *message =
            status > 0 && status < EVAL_STATUS_COUNT ? eval_messages[status] : "Evaluation failed";
    }
    return status;
}
