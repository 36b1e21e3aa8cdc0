// Timings of the main operations on full 58-digit operands, through the public header only.
// Each operation runs on the same operands every iteration; the result is kept alive so the
// call cannot be optimized away.
#include <benchmark/benchmark.h>

#include "bcd/bcd.h"

namespace {

BcdNumber from(const char* literal) {
    BcdNumber x;
    bcd_from_text(literal, &x);
    return x;
}

// Operands with every digit place in use.
const char kA[] = "1.234567890123456789012345678901234567890123456789012345678";
const char kB[] = "-9.876543210987654321098765432109876543210987654321098765432E-3";

using Unary = void (*)(const BcdNumber*, BcdNumber*);
using Binary = void (*)(const BcdNumber*, const BcdNumber*, BcdNumber*);

void run_unary(benchmark::State& state, Unary op, const char* literal) {
    BcdNumber x = from(literal), r;
    for (auto _ : state) {
        op(&x, &r);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}

void run_binary(benchmark::State& state, Binary op) {
    BcdNumber a = from(kA), b = from(kB), r;
    for (auto _ : state) {
        op(&a, &b, &r);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}

void BM_Add(benchmark::State& state) {
    run_binary(state, bcd_add);
}
void BM_Mul(benchmark::State& state) {
    run_binary(state, bcd_mul);
}
void BM_Div(benchmark::State& state) {
    run_binary(state, bcd_div);
}
void BM_Sqrt(benchmark::State& state) {
    run_unary(state, bcd_sqrt, kA);
}
void BM_Sin(benchmark::State& state) {
    run_unary(state, bcd_sin, kA);
}
void BM_Ln(benchmark::State& state) {
    run_unary(state, bcd_ln, kA);
}
void BM_Exp(benchmark::State& state) {
    run_unary(state, bcd_exp, kA);
}
void BM_Gamma(benchmark::State& state) {
    run_unary(state, bcd_gamma, "7.5");
}
void BM_Tan(benchmark::State& state) {
    run_unary(state, bcd_tan, kA);
}
void BM_Atan(benchmark::State& state) {
    run_unary(state, bcd_atan, kA);
}
void BM_Pow(benchmark::State& state) {
    run_binary(state, bcd_pow);
}

// The longest exact remainder: the largest exponent difference, 9999 / 2 reduction steps.
void BM_ModWorst(benchmark::State& state) {
    BcdNumber a = from("9.876543210987654321098765432109876543210987654321098765432E9999");
    BcdNumber b = from("1.234567890123456789012345678901234567890123456789012345679");
    BcdNumber r;
    for (auto _ : state) {
        bcd_mod(&a, &b, &r);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}

void BM_FromText(benchmark::State& state) {
    BcdNumber r;
    for (auto _ : state) {
        bcd_from_text(kB, &r);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}

void BM_ToText(benchmark::State& state) {
    BcdNumber x = from(kB);
    char text[BCD_TEXT_SIZE];
    for (auto _ : state) {
        bcd_to_text(text, &x);
        benchmark::DoNotOptimize(text);
        benchmark::ClobberMemory();
    }
}

// The check that every public operation makes of each argument record.
void BM_IsWellFormed(benchmark::State& state) {
    BcdNumber x = from(kB);
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        int ok = bcd_is_well_formed(&x);
        benchmark::DoNotOptimize(ok);
    }
}

}  // namespace

BENCHMARK(BM_Add);
BENCHMARK(BM_Mul);
BENCHMARK(BM_Div);
BENCHMARK(BM_Sqrt);
BENCHMARK(BM_FromText);
BENCHMARK(BM_ToText);
BENCHMARK(BM_Sin);
BENCHMARK(BM_Ln);
BENCHMARK(BM_Exp);
BENCHMARK(BM_Gamma);
BENCHMARK(BM_Tan);
BENCHMARK(BM_Atan);
BENCHMARK(BM_Pow);
BENCHMARK(BM_ModWorst);
BENCHMARK(BM_IsWellFormed);

BENCHMARK_MAIN();
