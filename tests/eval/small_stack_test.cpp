// The evaluator's nesting on small thread stacks: EVAL_MAX_DEPTH levels of parentheses, calls,
// signs and assignments evaluate on a thread with 128 KB of stack (musl's default for a new
// thread), and the deepest text of all, every level waiting for the right operand of each
// operator, on 512 KB.
#include <pthread.h>

#include <cstddef>
#include <string>

#include "eval/eval_fixture.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define BCD58_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BCD58_TEST_ASAN 1
#endif
#endif

// The figures hold for optimized builds on x86-64, i386 and aarch64. AddressSanitizer's guard
// zones and an unoptimized build's frames take about four times the stack, and s390x keeps a
// 160-byte save area in every frame: there the same texts get 1 MB and 2 MB.
#if defined(__OPTIMIZE__) && !defined(BCD58_TEST_ASAN) && \
    (defined(__x86_64__) || defined(__i386__) || defined(__aarch64__))
constexpr size_t kPlainStack = 128 * 1024;
constexpr size_t kWorstStack = 512 * 1024;
#else
constexpr size_t kPlainStack = 1024 * 1024;
constexpr size_t kWorstStack = 2 * 1024 * 1024;
#endif

struct Job {
    std::string text;
    int status = -1;
    BcdNumber value = {};
    int error_pos = 0;
};

void* evaluate(void* arg) {
    Job* job = static_cast<Job*>(arg);
    job->status = eval_expression(job->text.c_str(), &job->value, &job->error_pos);
    return nullptr;
}

// Evaluates job.text on a new thread with a stack of that size; a stack too small ends the
// test program with SIGSEGV.
void evaluate_on_stack(Job& job, size_t stack) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, stack), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, evaluate, &job), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attr);
}

// open repeated `levels` times, then the innermost text, then close as often.
std::string nest(const char* open, const char* inner, const char* close, int levels) {
    std::string text;
    for (int k = 0; k < levels; ++k) text += open;
    text += inner;
    for (int k = 0; k < levels; ++k) text += close;
    return text;
}

struct Case {
    const char* open;
    const char* inner;
    const char* close;
    int levels;
    const char* value;
};

void expect_on_stack(const Case* cases, size_t count, size_t stack) {
    for (size_t k = 0; k < count; ++k) {
        const Case& c = cases[k];
        Job job;
        job.text = nest(c.open, c.inner, c.close, c.levels);
        evaluate_on_stack(job, stack);
        EXPECT_EQ(job.status, EVAL_OK) << c.open << " x " << c.levels;
        EXPECT_BCD(job.value, c.value) << c.open << " x " << c.levels;
    }
}

TEST(SmallStack, NestingToTheLimitFitsA128KStack) {
    const int n = EVAL_MAX_DEPTH;
    const Case cases[] = {
        {"(", "7", ")", n, "7"},          {"Abs(", "-7", ")", n, "7"},
        {"(Chs(", "7", "))", n / 2, "7"},  // an even number of sign changes
        {"-(", "7", ")", n, "7"},         {"(", "1", ")!", n, "1"},
        {"x=(", "7", ")", n, "7"},
    };
    expect_on_stack(cases, sizeof cases / sizeof cases[0], kPlainStack);
}

// Every level waits for an assignment, a sum, a product, a power and a call's second argument.
TEST(SmallStack, TheDeepestTextFitsA512KStack) {
    const Case cases[] = {{"x=0+1*1^Hypot(0,", "5", ")", EVAL_MAX_DEPTH, "1"}};
    expect_on_stack(cases, 1, kWorstStack);
}

}  // namespace
