// The C++ value type against the C calls it wraps: each pair of rows does the same operation on
// the same operands, once through bcd_* with pointers and once through bcd58::Decimal
// operators and functions. The pairs should agree to within the noise of the machine.
#include <benchmark/benchmark.h>

#include "bcd58/decimal.hpp"

namespace {

// Both literals carry 58 digits. Their signs differ and the exponents are three places apart, so
// the sum has to align the operands and subtract magnitudes: 1.2345... - 0.0098... = 1.2246...
const char kA[] = "1.234567890123456789012345678901234567890123456789012345678";
const char kB[] = "-9.876543210987654321098765432109876543210987654321098765432E-3";

void BM_C_Add(benchmark::State& state) {
    BcdNumber a, b, r;
    bcd_from_text(kA, &a);
    bcd_from_text(kB, &b);
    // Timing starts when the loop is entered, so reading the operands from text above is not
    // counted.
    for (auto _ : state) {
        bcd_add(&a, &b, &r);
        // Keeps the result alive, and the clobber below forces pending writes out to memory, so no
        // iteration can be dropped.
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}
void BM_Decimal_Add(benchmark::State& state) {
    const bcd58::Decimal a(kA), b(kB);
    for (auto _ : state) {
        // r is constructed anew in each pass, so the cost of creating the value counts here; the C
        // row reuses one record.
        bcd58::Decimal r = a + b;
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}

void BM_C_MulAdd(benchmark::State& state) {
    BcdNumber a, b, r, t;
    bcd_from_text(kA, &a);
    bcd_from_text(kB, &b);
    for (auto _ : state) {
        // t holds the product that the operator form keeps in an unnamed temporary.
        bcd_mul(&a, &b, &t);
        bcd_add(&t, &a, &r);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}
void BM_Decimal_MulAdd(benchmark::State& state) {
    const bcd58::Decimal a(kA), b(kB);
    for (auto _ : state) {
        bcd58::Decimal r = a * b + a;
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}

void BM_C_CompoundMul(benchmark::State& state) {
    BcdNumber a, r;
    bcd_from_text(kA, &a);
    bcd_from_text("1", &r);
    for (auto _ : state) {
        // The result overwrites an operand, as in r *= a, and carries into the next pass: 1,
        // 1.23..., 1.52..., 1.88...
        bcd_mul(&r, &a, &r);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}
void BM_Decimal_CompoundMul(benchmark::State& state) {
    const bcd58::Decimal a(kA);
    bcd58::Decimal r = 1;
    for (auto _ : state) {
        r *= a;
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}

void BM_C_Sin(benchmark::State& state) {
    BcdNumber a, r;
    bcd_from_text(kA, &a);
    for (auto _ : state) {
        bcd_sin(&a, &r);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}
void BM_Decimal_Sin(benchmark::State& state) {
    const bcd58::Decimal a(kA);
    for (auto _ : state) {
        // The unqualified call finds the Decimal overload by argument-dependent lookup.
        bcd58::Decimal r = sin(a);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}

}  // namespace

// Benchmarks run in registration order, so keep the two rows of a pair adjacent for easy
// comparison.
BENCHMARK(BM_C_Add);
BENCHMARK(BM_Decimal_Add);
BENCHMARK(BM_C_MulAdd);
BENCHMARK(BM_Decimal_MulAdd);
BENCHMARK(BM_C_CompoundMul);
BENCHMARK(BM_Decimal_CompoundMul);
BENCHMARK(BM_C_Sin);
BENCHMARK(BM_Decimal_Sin);

BENCHMARK_MAIN();
