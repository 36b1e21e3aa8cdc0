// Shared by the evaluator tests: one evaluation with its status, value and error position, and
// a fixture that starts every test with an empty variable table.
#ifndef BCD58_TESTS_EVAL_EVAL_FIXTURE_H
#define BCD58_TESTS_EVAL_EVAL_FIXTURE_H

#include <cstring>
#include <string>

#include "common/test_util.h"
#include "eval/eval.h"

// error_pos starts at this value, so that a test can see it was left alone on success.
constexpr int kUntouchedPos = -12345;

struct Outcome {
    int status;
    BcdNumber value;
    int error_pos;     // on failure; kUntouchedPos on success
    int error_length;  // on failure; kUntouchedPos on success
    EvalDetail detail;
};

// The result record starts as garbage, so that a test can see it was written in every case.
inline Outcome eval(const std::string& text) {
    Outcome o;
    std::memset(o.value.bytes, 0x5A, sizeof o.value.bytes);
    o.error_pos = kUntouchedPos;
    o.error_length = kUntouchedPos;
    std::memset(&o.detail, 0x5A, sizeof o.detail);
    o.status =
        eval_expression_detail(text.data(), static_cast<int>(text.size()), &o.value, &o.detail);
    if (o.status != EVAL_OK) {
        o.error_pos = o.detail.error_pos;
        o.error_length = o.detail.error_length;
    }
    return o;
}

// The value of the built-in "ans" (not of a user variable hiding it).
inline BcdNumber builtin_ans() {
    return builtin_constants[0].value;
}

class EvalTest : public ::testing::Test {
protected:
    void SetUp() override { std::memset(user_variables, 0, sizeof user_variables); }
    void TearDown() override { std::memset(user_variables, 0, sizeof user_variables); }
};

#endif
