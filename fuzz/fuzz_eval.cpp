// The expression evaluator on arbitrary bytes: the input is cut into lines at each newline, and
// every line is evaluated with eval_expression_n in turn, so that variables and "ans" carry from
// line to line. Each input starts with no variables. Checks: the status is one of the codes; a
// failure gives the zero record and a position inside the line; every value is canonical (the
// evaluator's numbers come from text, so no argument of an operation is malformed).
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
        int pos = -12345;
        const int status = eval_expression_n(text + start, length, &result, &pos);
        if (status < 0 || status >= EVAL_STATUS_COUNT) fuzz::fail("status out of range", "eval");
        if (status != EVAL_OK) {
            if (!fuzz::same(result, K_ZERO)) fuzz::fail("failure without the zero result", "eval");
            if (pos < -1 || pos > length) fuzz::fail("error position outside the line", "eval");
        } else {
            fuzz::expect_canonical(result, "eval");
            if (!fuzz::same(result, builtin_constants[0].value))
                fuzz::fail("ans not the value", "eval");
        }
        start = end + 1;
    }
    return 0;
}
