// The evaluator allocates nothing: this test program's global operator new and delete count
// the allocations made while counting is switched on, and, outside the sanitizer builds (whose
// run-time owns malloc), so do malloc, calloc and realloc, which forward to the C library.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "eval_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define BCD58_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BCD58_COUNT_MALLOC 0
#endif
#endif
#ifndef BCD58_COUNT_MALLOC
#define BCD58_COUNT_MALLOC 1
#endif

namespace {

std::atomic<bool> Counting{false};
std::atomic<long> Allocations{0};

void* counted(std::size_t size) {
    if (Counting.load()) ++Allocations;
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
    void* p = counted(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
// Kept out of line: inlined next to a new-expression, the free would look mismatched to g++.
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

#if BCD58_COUNT_MALLOC
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) {
    if (Counting.load()) ++Allocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    if (Counting.load()) ++Allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    if (Counting.load()) ++Allocations;
    return __libc_realloc(p, size);
}
}
#endif

namespace {

// Allocations made by the evaluations of the given texts (prepared beforehand).
long allocations_during(const std::string* texts, size_t count) {
    BcdNumber result = K_ZERO;
    int pos = 0;
    Allocations = 0;
    Counting = true;
    for (size_t i = 0; i < count; ++i) {
        eval_expression_n(texts[i].data(), static_cast<int>(texts[i].size()), &result, &pos);
        eval_expression(texts[i].c_str(), &result, &pos);
    }
    Counting = false;
    return Allocations.load();
}

}  // namespace

TEST(NoHeap, TheCountersSeeAnAllocation) {
    Allocations = 0;
    Counting = true;
    std::string* s = new std::string(100, 'x');
    Counting = false;
    delete s;
    EXPECT_GE(Allocations.load(), 1);
#if BCD58_COUNT_MALLOC
    // Called through a volatile pointer, so that the compiler cannot drop the pair.
    void* (*volatile allocate)(std::size_t) = std::malloc;
    Allocations = 0;
    Counting = true;
    void* p = allocate(64);
    Counting = false;
    std::free(p);
    EXPECT_EQ(Allocations.load(), 1);
#endif
}

TEST_F(EvalTest, EvaluationAllocatesNothing) {
    std::string texts[] = {
        "2+3*4-5/6",
        "x = 7 % 3",
        "x =",
        "Pi * Log2 + ans",
        "-(2^3)! + 1e5",
        "Sqrt(2) + Hypot(3, 4) + ATan2(1, 2) + Chs(Neg(Abs(-1)))",
        "Sin(1)+Cos(1)+Tan(1)+Csc(1)+Sec(1)+Cot(1)+ASin(0.5)+ACos(0.5)+ATan(1)+ACot(1)",
        "ACsc(2)+ASec(2)+Sinh(1)+Cosh(1)+Tanh(1)+Csch(1)+Sech(1)+Coth(1)+ASinh(1)",
        "ACosh(2)+ATanh(0.5)+ACsch(1)+ASech(0.5)+ACoth(2)+Log(2)+Exp(1)+Int(2.5)",
        "Frac(2.5)+Gamma(0.5)+Fact(5)",
        // Failures of every kind.
        "",
        "   ",
        "2+",
        "(2",
        "5/0",
        "nothing",
        "sin(1)",
        "Sin(1,2)",
        "Sin()",
        std::string("2\0+3", 4),
        // Long tokens and deep nesting.
        std::string(500, '7') + "e-400",
        std::string(300, 'n') + " = 1",
        std::string(EVAL_MAX_DEPTH, '(') + "1" + std::string(EVAL_MAX_DEPTH, ')'),
        std::string(EVAL_MAX_DEPTH + 5, '('),
    };
    EXPECT_EQ(allocations_during(texts, sizeof texts / sizeof texts[0]), 0);
}
