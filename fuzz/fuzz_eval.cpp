// The expression evaluator on arbitrary bytes: the input is cut into lines at each newline, and
// every line is evaluated with eval_expression_detail in turn, so that variables and "ans" carry
// from line to line. Each input starts with no variables. Checks: the status is one of the
// codes; a failure gives the zero record and a token inside the line (one of length 0 only at
// its end); a clamped literal lies inside the line; every value is canonical (the evaluator's
// numbers come from text, so no argument of an operation is malformed).
#include <cstddef>
#include <cstdint>

#include "eval/eval.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::memset(user_variables, 0, sizeof user_variables);
    builtin_constants[0].value = K_ZERO;
    const char* text = reinterpret_cast<const char*>(data);
    size_t start = 0;
    while (start <= size) {
        size_t end = start;
        while (end < size && text[end] != '\n') ++end;
        const int length = static_cast<int>(end - start);
        BcdNumber result;
        std::memset(result.bytes, 0x5A, sizeof result.bytes);
        EvalDetail d;
        d.error_pos = d.error_length = d.clamped_count = d.flagged_pos = -12345;
        const int status = eval_expression_detail(text + start, length, &result, &d);
        if (status < 0 || status >= EVAL_STATUS_COUNT) fuzz::fail("status out of range", "eval");
        if (status != EVAL_OK) {
            if (!fuzz::same(result, K_ZERO)) fuzz::fail("failure without the zero result", "eval");
            if (d.error_pos < 0 || d.error_length < 0 || d.error_pos + d.error_length > length)
                fuzz::fail("error token outside the line", "eval");
            if (d.error_length == 0 && d.error_pos != length)
                fuzz::fail("empty error token before the end", "eval");
        } else {
            if (d.clamped_count < 0) fuzz::fail("clamped count not written", "eval");
            if (d.clamped_count > 0 && (d.clamped_pos < 0 || d.clamped_length <= 0 ||
                                        d.clamped_pos + d.clamped_length > length))
                fuzz::fail("clamped literal outside the line", "eval");
            if (d.flagged_pos < -1 ||
                (d.flagged_pos >= 0 &&
                 (d.flagged_length <= 0 || d.flagged_pos + d.flagged_length > length)))
                fuzz::fail("flagged operation outside the line", "eval");
            fuzz::expect_canonical(result, "eval");
            if (!fuzz::same(result, builtin_constants[0].value))
                fuzz::fail("ans not the value", "eval");
        }
        start = end + 1;
    }
    return 0;
}
