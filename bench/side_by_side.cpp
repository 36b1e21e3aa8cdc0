// Side-by-side timings of bcd58, MPFR at 193 bits (58.1 decimal digits, round to nearest),
// qd_real of the QD library (four doubles, about 62 digits) and Boost's cpp_dec_float<58>, in
// one Google Benchmark binary.
//
// Each row computes one operation in every library that has it on the same 16 operands
// (operands.h), read into each library's own form before any timing; a timed loop cycles
// through them and passes every result through DoNotOptimize. Benchmark names are
// "<row>/<library>" with library bcd58, mpfr, qd_real or cpp_dec_float, so a filter such as
// '^(exp|ln)/' picks rows. qd_real has no hypot, Gamma or log-gamma, and its range (about
// 1E+308) holds no operand of the longest remainder, so those rows go without it. After the
// run the binary prints the table of medians (or of the single runs without
// --benchmark_repetitions) with the ratios of bcd58 to each peer, and their geometric means
// over the function rows.
//
//   bcd58_bench [benchmark flags]   time the rows
//   bcd58_bench --check             check that the libraries agree on every row's results
//   bcd58_bench --count NAME        run benchmark NAME's 16 calls once inside counted_calls,
//                                   after one warm-up pass, for an instruction count under
//                                   valgrind --tool=callgrind --toggle-collect='*counted_calls*'
#include <benchmark/benchmark.h>
#include <mpfr.h>
#include <qd/qd_real.h>
#include <sched.h>
#include <sys/utsname.h>

#include <boost/math/special_functions/gamma.hpp>
#include <boost/multiprecision/cpp_dec_float.hpp>
#include <boost/version.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "bcd/bcd.h"
#include "eval/eval.h"
#include "operands.h"

#ifndef BCD58_BENCH_FLAGS
#define BCD58_BENCH_FLAGS ""
#endif

namespace {

using Dec = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<58>>;
constexpr mpfr_prec_t kMpfrBits = 193;  // 193 bits hold 58.1 decimal digits
constexpr int kN = operands::kCount;
static_assert((kN & (kN - 1)) == 0, "the operand index wraps with a mask");

// One operand list in the libraries' forms.
struct Operands {
    const char* const* text;
    BcdNumber bcd[kN];
    mpfr_t mp[kN];
    qd_real qd[kN];
    Dec dec[kN];

    explicit Operands(const char* const* list) : text(list) {
        for (int k = 0; k < kN; ++k) {
            bcd_from_text(text[k], &bcd[k]);
            mpfr_init2(mp[k], kMpfrBits);
            mpfr_set_str(mp[k], text[k], 10, MPFR_RNDN);
            qd_real::read(text[k], qd[k]);
            dec[k] = Dec(text[k]);
        }
    }
};

const Operands pair_x(operands::kPairX);
const Operands pair_y(operands::kPairY);
const Operands pow_y(operands::kPowY);
const Operands sqrt_x(operands::kSqrtX);
const Operands exp_x(operands::kExpX);
const Operands log_x(operands::kLogX);
const Operands angle_x(operands::kAngleX);
const Operands atan_x(operands::kAtanX);
const Operands asin_x(operands::kAsinX);
const Operands gamma7_x(operands::kGamma7X);
const Operands gamma150_x(operands::kGamma150X);
const Operands text_x(operands::kTextX);

// The result of every call goes to one of these, then through DoNotOptimize.
BcdNumber bcd_result;
mpfr_t mpfr_result;
qd_real qd_result;
Dec dec_result;
char text_result[BCD_TEXT_SIZE + 16];

// Row kinds. The geometric means run over the function rows.
enum class Kind { kArith, kFunction, kText, kEval, kExtra };

struct Row {
    std::string id;
    std::string label;
    Kind kind;
    int elements;  // records per call: the table divides the time by it
};

struct Entry {
    std::string name;               // "<row>/<library>"
    std::function<void(int)> call;  // the call on operand k
    std::function<void()> count;    // one warm-up pass, then counted_calls
};

std::vector<Row> rows;
std::vector<Entry> entries;

// The timed loop: one call per iteration, cycling through the operands.
template <class Call>
void timed(benchmark::State& state, const Call& call) {
    int k = 0;
    for (auto _ : state) {
        call(k);
        k = (k + 1) & (kN - 1);
    }
}

// The counted region: each operand once. Kept out of line so that callgrind can collect
// exactly the calls made inside it.
template <class Call>
__attribute__((noinline)) void counted_calls(const Call& call) {
    for (int k = 0; k < kN; ++k) call(k);
}

template <class Call>
void add(const std::string& id, const char* library, Call call) {
    const std::string name = id + "/" + library;
    benchmark::RegisterBenchmark(name.c_str(), [call](benchmark::State& state) {
        timed(state, call);
    })->Unit(benchmark::kNanosecond);
    entries.push_back({name, call, [call] {
                           for (int k = 0; k < kN; ++k) call(k);
                           counted_calls(call);
                       }});
}

void add_row(const char* id, const char* label, Kind kind, int elements = 1) {
    rows.push_back({id, label, kind, elements});
}

using BcdUnary = void (*)(const BcdNumber*, BcdNumber*);
using BcdBinary = void (*)(const BcdNumber*, const BcdNumber*, BcdNumber*);
using MpfrUnary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using MpfrBinary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// A one-argument row: bcd58's and MPFR's routine, and cpp_dec_float's as dec_op(result, x).
template <BcdUnary BcdOp, MpfrUnary MpfrOp, class DecOp>
void unary(const char* id, const char* label, Kind kind, const Operands& x, DecOp dec_op) {
    add_row(id, label, kind);
    add(id, "bcd58", [&x](int k) {
        BcdOp(&x.bcd[k], &bcd_result);
        benchmark::DoNotOptimize(bcd_result);
    });
    add(id, "mpfr", [&x](int k) {
        MpfrOp(mpfr_result, x.mp[k], MPFR_RNDN);
        benchmark::DoNotOptimize(mpfr_result);
    });
    add(id, "cpp_dec_float", [&x, dec_op](int k) {
        dec_op(dec_result, x.dec[k]);
        benchmark::DoNotOptimize(dec_result);
    });
}

// A two-argument row, the operands taken pairwise.
template <BcdBinary BcdOp, MpfrBinary MpfrOp, class DecOp>
void binary(const char* id, const char* label, Kind kind, const Operands& x, const Operands& y,
            DecOp dec_op) {
    add_row(id, label, kind);
    add(id, "bcd58", [&x, &y](int k) {
        BcdOp(&x.bcd[k], &y.bcd[k], &bcd_result);
        benchmark::DoNotOptimize(bcd_result);
    });
    add(id, "mpfr", [&x, &y](int k) {
        MpfrOp(mpfr_result, x.mp[k], y.mp[k], MPFR_RNDN);
        benchmark::DoNotOptimize(mpfr_result);
    });
    add(id, "cpp_dec_float", [&x, &y, dec_op](int k) {
        dec_op(dec_result, x.dec[k], y.dec[k]);
        benchmark::DoNotOptimize(dec_result);
    });
}

// qd_real's call of a row registered by unary or binary, as qd_op(x) or qd_op(x, y).
template <class QdOp>
void qd_unary(const char* id, const Operands& x, QdOp qd_op) {
    add(id, "qd_real", [&x, qd_op](int k) {
        qd_result = qd_op(x.qd[k]);
        benchmark::DoNotOptimize(qd_result);
    });
}

template <class QdOp>
void qd_binary(const char* id, const Operands& x, const Operands& y, QdOp qd_op) {
    add(id, "qd_real", [&x, &y, qd_op](int k) {
        qd_result = qd_op(x.qd[k], y.qd[k]);
        benchmark::DoNotOptimize(qd_result);
    });
}

// The calculator's line: the evaluator parses it and computes Sqrt(2) * Pi^2 + Sin(0.5), its
// Pi^2 by binary powering (one product of 81 digits, then rounded to 58). The peers compute the
// same expression from the same literals, without parsing; their power with an integral
// exponent also takes the shortcut of repeated multiplication.
constexpr const char kLine[] = "Sqrt(2)*Pi^2+Sin(0.5)";

void eval_row() {
    add_row("eval", "eval \"Sqrt(2)*Pi^2+Sin(0.5)\"", Kind::kEval);
    add("eval", "bcd58", [](int) {
        int error_pos = 0;
        eval_expression(kLine, &bcd_result, &error_pos);
        benchmark::DoNotOptimize(bcd_result);
    });
    add("eval", "mpfr", [](int) {
        static mpfr_t a, b;
        static bool ready = false;
        if (!ready) {
            mpfr_inits2(kMpfrBits, a, b, static_cast<mpfr_ptr>(nullptr));
            ready = true;
        }
        mpfr_set_str(a, "2", 10, MPFR_RNDN);
        mpfr_sqrt(a, a, MPFR_RNDN);
        mpfr_const_pi(b, MPFR_RNDN);
        mpfr_set_str(mpfr_result, "2", 10, MPFR_RNDN);
        mpfr_pow(b, b, mpfr_result, MPFR_RNDN);
        mpfr_mul(a, a, b, MPFR_RNDN);
        mpfr_set_str(b, "0.5", 10, MPFR_RNDN);
        mpfr_sin(b, b, MPFR_RNDN);
        mpfr_add(mpfr_result, a, b, MPFR_RNDN);
        benchmark::DoNotOptimize(mpfr_result);
    });
    add("eval", "qd_real", [](int) {
        qd_real two, half;
        qd_real::read("2", two);
        qd_real::read("0.5", half);
        qd_result = sqrt(two) * npwr(qd_real::_pi, 2) + sin(half);
        benchmark::DoNotOptimize(qd_result);
    });
    add("eval", "cpp_dec_float", [](int) {
        const Dec pi = boost::math::constants::pi<Dec>();
        dec_result = sqrt(Dec("2")) * pow(pi, Dec("2")) + sin(Dec("0.5"));
        benchmark::DoNotOptimize(dec_result);
    });
}

void text_rows() {
    add_row("from_text", "text \u2192 number", Kind::kText);
    add("from_text", "bcd58", [](int k) {
        bcd_from_text(text_x.text[k], &bcd_result);
        benchmark::DoNotOptimize(bcd_result);
    });
    add("from_text", "mpfr", [](int k) {
        mpfr_set_str(mpfr_result, text_x.text[k], 10, MPFR_RNDN);
        benchmark::DoNotOptimize(mpfr_result);
    });
    add("from_text", "qd_real", [](int k) {
        qd_real::read(text_x.text[k], qd_result);
        benchmark::DoNotOptimize(qd_result);
    });
    add("from_text", "cpp_dec_float", [](int k) {
        dec_result = Dec(text_x.text[k]);
        benchmark::DoNotOptimize(dec_result);
    });

    // bcd58 writes its whole 66-character form; MPFR and qd_real their 58 digits and the
    // exponent apart; cpp_dec_float a std::string in scientific notation with 58 digits.
    add_row("to_text", "number \u2192 text", Kind::kText);
    add("to_text", "bcd58", [](int k) {
        bcd_to_text(text_result, &text_x.bcd[k]);
        benchmark::DoNotOptimize(text_result);
    });
    add("to_text", "mpfr", [](int k) {
        mpfr_exp_t exponent;
        mpfr_get_str(text_result, &exponent, 10, 58, text_x.mp[k], MPFR_RNDN);
        benchmark::DoNotOptimize(text_result);
        benchmark::DoNotOptimize(exponent);
    });
    add("to_text", "qd_real", [](int k) {
        int exponent;
        text_x.qd[k].to_digits(text_result, exponent, 58);
        benchmark::DoNotOptimize(text_result);
        benchmark::DoNotOptimize(exponent);
    });
    add("to_text", "cpp_dec_float", [](int k) {
        std::string text = text_x.dec[k].str(57, std::ios_base::scientific);
        benchmark::DoNotOptimize(text);
    });
}

// The exact remainder with the largest exponent difference (19998 places), on one
// operand pair; cpp_dec_float has no exact remainder at this range.
void mod_row() {
    static BcdNumber a, b;
    static mpfr_t ma, mb;
    const char* const big = "9.876543210987654321098765432109876543210987654321098765432E9999";
    const char* const small = "1.234567890123456789012345678901234567890123456789012345679";
    bcd_from_text(big, &a);
    bcd_from_text(small, &b);
    mpfr_inits2(kMpfrBits, ma, mb, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_str(ma, big, 10, MPFR_RNDN);
    mpfr_set_str(mb, small, 10, MPFR_RNDN);
    add_row("mod_longest", "mod, longest remainder (one pair)", Kind::kExtra);
    add("mod_longest", "bcd58", [](int) {
        bcd_mod(&a, &b, &bcd_result);
        benchmark::DoNotOptimize(bcd_result);
    });
    add("mod_longest", "mpfr", [](int) {
        mpfr_fmod(mpfr_result, ma, mb, MPFR_RNDN);
        benchmark::DoNotOptimize(mpfr_result);
    });
}

#ifdef BCD58_BENCH_IS_WELL_FORMED
// The check that every public operation makes of each argument record; bcd58 alone.
void well_formed_row() {
    add_row("is_well_formed", "argument check", Kind::kExtra);
    add("is_well_formed", "bcd58", [](int k) {
        int ok = bcd_is_well_formed(&text_x.bcd[k]);
        benchmark::DoNotOptimize(ok);
    });
}
#endif

#ifdef BCD58_BENCH_MAP
// Batches against single calls: one call of bcd_map1 or bcd_map2 over 256 records (the 16
// operands of the single rows repeated) per iteration; the table shows the time per element,
// beside the single call's row.
constexpr int kBatch = 256;
BcdNumber batch_out[kBatch];

void batch_rows() {
    static BcdNumber angles[kBatch], a[kBatch], b[kBatch];
    for (int k = 0; k < kBatch; ++k) {
        angles[k] = angle_x.bcd[k % kN];
        a[k] = pair_x.bcd[k % kN];
        b[k] = pair_y.bcd[k % kN];
    }
    add_row("sin_batch", "sin, batch of 256, per element", Kind::kExtra, kBatch);
    add("sin_batch", "bcd58", [](int) {
        bcd_map1(BCD_OP_SIN, angles, batch_out, kBatch);
        benchmark::DoNotOptimize(batch_out);
    });
    add_row("add_batch", "add, batch of 256, per element", Kind::kExtra, kBatch);
    add("add_batch", "bcd58", [](int) {
        bcd_map2(BCD_OP_ADD, a, b, batch_out, kBatch);
        benchmark::DoNotOptimize(batch_out);
    });
}
#endif

void register_rows() {
    mpfr_init2(mpfr_result, kMpfrBits);
    // The cpp_dec_float functions are found by argument-dependent lookup.
    const Kind arith = Kind::kArith;
    binary<bcd_add, mpfr_add>("add", "add", arith, pair_x, pair_y,
                              [](Dec& r, const Dec& a, const Dec& b) { r = a + b; });
    qd_binary("add", pair_x, pair_y, [](const qd_real& a, const qd_real& b) { return a + b; });
    binary<bcd_sub, mpfr_sub>("sub", "sub", arith, pair_x, pair_y,
                              [](Dec& r, const Dec& a, const Dec& b) { r = a - b; });
    qd_binary("sub", pair_x, pair_y, [](const qd_real& a, const qd_real& b) { return a - b; });
    binary<bcd_mul, mpfr_mul>("mul", "mul", arith, pair_x, pair_y,
                              [](Dec& r, const Dec& a, const Dec& b) { r = a * b; });
    qd_binary("mul", pair_x, pair_y, [](const qd_real& a, const qd_real& b) { return a * b; });
    binary<bcd_div, mpfr_div>("div", "div", arith, pair_x, pair_y,
                              [](Dec& r, const Dec& a, const Dec& b) { r = a / b; });
    qd_binary("div", pair_x, pair_y, [](const qd_real& a, const qd_real& b) { return a / b; });
    unary<bcd_sqrt, mpfr_sqrt>("sqrt", "sqrt", arith, sqrt_x,
                               [](Dec& r, const Dec& x) { r = sqrt(x); });
    qd_unary("sqrt", sqrt_x, [](const qd_real& x) { return sqrt(x); });
    binary<bcd_hypot, mpfr_hypot>("hypot", "hypot", arith, pair_x, pair_y,
                                  [](Dec& r, const Dec& a, const Dec& b) { r = hypot(a, b); });

    const Kind fn = Kind::kFunction;
    unary<bcd_exp, mpfr_exp>("exp", "exp", fn, exp_x, [](Dec& r, const Dec& x) { r = exp(x); });
    qd_unary("exp", exp_x, [](const qd_real& x) { return exp(x); });
    unary<bcd_ln, mpfr_log>("ln", "ln", fn, log_x, [](Dec& r, const Dec& x) { r = log(x); });
    qd_unary("ln", log_x, [](const qd_real& x) { return log(x); });
    unary<bcd_log10, mpfr_log10>("log10", "log10", fn, log_x,
                                 [](Dec& r, const Dec& x) { r = log10(x); });
    qd_unary("log10", log_x, [](const qd_real& x) { return log10(x); });
    binary<bcd_pow, mpfr_pow>("pow", "pow", fn, pair_x, pow_y,
                              [](Dec& r, const Dec& x, const Dec& y) { r = pow(x, y); });
    qd_binary("pow", pair_x, pow_y, [](const qd_real& x, const qd_real& y) { return pow(x, y); });
    unary<bcd_sin, mpfr_sin>("sin", "sin", fn, angle_x, [](Dec& r, const Dec& x) { r = sin(x); });
    qd_unary("sin", angle_x, [](const qd_real& x) { return sin(x); });
    unary<bcd_cos, mpfr_cos>("cos", "cos", fn, angle_x, [](Dec& r, const Dec& x) { r = cos(x); });
    qd_unary("cos", angle_x, [](const qd_real& x) { return cos(x); });
    unary<bcd_tan, mpfr_tan>("tan", "tan", fn, angle_x, [](Dec& r, const Dec& x) { r = tan(x); });
    qd_unary("tan", angle_x, [](const qd_real& x) { return tan(x); });
    unary<bcd_atan, mpfr_atan>("atan", "atan", fn, atan_x,
                               [](Dec& r, const Dec& x) { r = atan(x); });
    qd_unary("atan", atan_x, [](const qd_real& x) { return atan(x); });
    unary<bcd_asin, mpfr_asin>("asin", "asin", fn, asin_x,
                               [](Dec& r, const Dec& x) { r = asin(x); });
    qd_unary("asin", asin_x, [](const qd_real& x) { return asin(x); });
    unary<bcd_sinh, mpfr_sinh>("sinh", "sinh", fn, angle_x,
                               [](Dec& r, const Dec& x) { r = sinh(x); });
    qd_unary("sinh", angle_x, [](const qd_real& x) { return sinh(x); });
    unary<bcd_tanh, mpfr_tanh>("tanh", "tanh", fn, angle_x,
                               [](Dec& r, const Dec& x) { r = tanh(x); });
    qd_unary("tanh", angle_x, [](const qd_real& x) { return tanh(x); });
    unary<bcd_asinh, mpfr_asinh>("asinh", "asinh", fn, angle_x,
                                 [](Dec& r, const Dec& x) { r = asinh(x); });
    qd_unary("asinh", angle_x, [](const qd_real& x) { return asinh(x); });
    unary<bcd_gamma, mpfr_gamma>("gamma_7", "Gamma(7.3)", fn, gamma7_x,
                                 [](Dec& r, const Dec& x) { r = tgamma(x); });
    unary<bcd_gamma, mpfr_gamma>("gamma_150", "Gamma(150.5)", fn, gamma150_x,
                                 [](Dec& r, const Dec& x) { r = tgamma(x); });
    unary<bcd_lngamma, mpfr_lngamma>("lngamma_7", "lnGamma(7.3)", fn, gamma7_x,
                                     [](Dec& r, const Dec& x) { r = lgamma(x); });
    unary<bcd_lngamma, mpfr_lngamma>("lngamma_150", "lnGamma(150.5)", fn, gamma150_x,
                                     [](Dec& r, const Dec& x) { r = lgamma(x); });
    text_rows();
    eval_row();
    mod_row();
#ifdef BCD58_BENCH_IS_WELL_FORMED
    well_formed_row();
#endif
#ifdef BCD58_BENCH_MAP
    batch_rows();
#endif
}

// The label followed by blanks up to width characters (UTF-8 continuation bytes take none).
std::string padded(const std::string& label, int width) {
    int shown = 0;
    for (unsigned char c : label) shown += (c & 0xC0) != 0x80;
    return label + std::string(shown < width ? width - shown : 0, ' ');
}

const char* kind_name(Kind kind) {
    switch (kind) {
        case Kind::kArith:
            return "arith";
        case Kind::kFunction:
            return "function";
        case Kind::kText:
            return "text";
        case Kind::kEval:
            return "eval";
        case Kind::kExtra:
            return "extra";
    }
    return "";
}

std::string cpu_model() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("model name", 0) == 0) {
            const size_t colon = line.find(':');
            if (colon != std::string::npos)
                return line.substr(line.find_first_not_of(' ', colon + 1));
        }
    }
    return "unknown";
}

std::string affinity() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return "unknown";
    std::string cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) cpus += (cpus.empty() ? "" : ",") + std::to_string(cpu);
    }
    return cpus;
}

// What the report needs beyond the timings: the rows in order as "id|label|kind" (and
// "|elements" for a row of batches, whose figures the report divides by that) joined by ";",
// the build, the machine and the revision.
void add_context() {
    std::string list;
    for (const Row& row : rows) {
        list += (list.empty() ? "" : ";") + row.id + "|" + row.label + "|" + kind_name(row.kind);
        if (row.elements > 1) list += "|" + std::to_string(row.elements);
    }
    benchmark::AddCustomContext("bcd58_rows", list);
#ifdef __clang__
    benchmark::AddCustomContext("compiler", std::string("clang++ ") + __clang_version__);
#else
    benchmark::AddCustomContext("compiler", std::string("g++ ") + __VERSION__);
#endif
    benchmark::AddCustomContext("compiler_flags", BCD58_BENCH_FLAGS);
    benchmark::AddCustomContext("mpfr_version", mpfr_get_version());
    benchmark::AddCustomContext("gmp_version", gmp_version);
    benchmark::AddCustomContext("boost_version", BOOST_LIB_VERSION);
#ifdef BCD58_QD_VERSION
    benchmark::AddCustomContext("qd_version", BCD58_QD_VERSION);
#endif
    benchmark::AddCustomContext("cpu_model", cpu_model());
    benchmark::AddCustomContext("affinity", affinity());
    // The revision measured, as the driver script names it.
    if (const char* revision = std::getenv("BCD58_REVISION")) {
        benchmark::AddCustomContext("revision", revision);
    }
    utsname names;
    if (uname(&names) == 0) {
        benchmark::AddCustomContext("kernel", std::string(names.sysname) + " " + names.release);
    }
}

// The console output of Google Benchmark, then the side-by-side table of the per-call times.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (single || median) ns_[run.run_name.str()] = run.GetAdjustedCPUTime();
        }
    }

    void print_table(std::ostream& out) const {
        if (ns_.empty()) return;
        char line[256];
        out << "\nMedian ns per call (CPU time)\n";
        std::snprintf(line, sizeof line, "%-34s %10s %10s %14s %10s %11s %14s %19s\n", "row",
                      "MPFR", "qd_real", "cpp_dec_float", "bcd58", "bcd58/MPFR", "bcd58/qd_real",
                      "bcd58/cpp_dec_float");
        out << line;
        double log_mpfr = 0, log_qd = 0, log_dec = 0;
        int n_mpfr = 0, n_qd = 0, n_dec = 0;
        for (const Row& row : rows) {
            const double b = time(row.id, "bcd58") / row.elements,
                         m = time(row.id, "mpfr") / row.elements,
                         q = time(row.id, "qd_real") / row.elements,
                         d = time(row.id, "cpp_dec_float") / row.elements;
            if (b <= 0 && m <= 0 && q <= 0 && d <= 0) continue;
            std::snprintf(line, sizeof line, "%s %10s %10s %14s %10s %11s %14s %19s\n",
                          padded(row.label, 34).c_str(), number(m).c_str(), number(q).c_str(),
                          number(d).c_str(), number(b).c_str(), ratio(b, m).c_str(),
                          ratio(b, q).c_str(), ratio(b, d).c_str());
            out << line;
            if (row.kind != Kind::kFunction) continue;
            if (b > 0 && m > 0) log_mpfr += std::log(b / m), ++n_mpfr;
            if (b > 0 && q > 0) log_qd += std::log(b / q), ++n_qd;
            if (b > 0 && d > 0) log_dec += std::log(b / d), ++n_dec;
        }
        if (n_mpfr > 0 || n_dec > 0) {
            std::snprintf(line, sizeof line,
                          "geometric mean over %d function rows: %.2fx MPFR, %.2fx cpp_dec_float; "
                          "over the %d that qd_real has: %.2fx qd_real\n",
                          n_mpfr, n_mpfr ? std::exp(log_mpfr / n_mpfr) : 0.0,
                          n_dec ? std::exp(log_dec / n_dec) : 0.0, n_qd,
                          n_qd ? std::exp(log_qd / n_qd) : 0.0);
            out << line;
        }
    }

private:
    double time(const std::string& id, const char* library) const {
        const auto it = ns_.find(id + "/" + library);
        return it == ns_.end() ? 0 : it->second;
    }
    static std::string number(double ns) {
        if (ns <= 0) return "-";
        char text[32];
        std::snprintf(text, sizeof text, ns < 100 ? "%.1f" : "%.0f", ns);
        return text;
    }
    static std::string ratio(double a, double b) {
        if (a <= 0 || b <= 0) return "-";
        char text[32];
        std::snprintf(text, sizeof text, a / b < 10 ? "%.2f" : "%.1f", a / b);
        return text;
    }

    std::map<std::string, double> ns_;
};

// The value of the last result of a library as an MPFR number of twice the precision.
void last_result(const char* library, mpfr_t out) {
    if (std::strcmp(library, "bcd58") == 0) {
        char text[BCD_TEXT_SIZE];
        bcd_to_text(text, &bcd_result);
        mpfr_set_str(out, text, 10, MPFR_RNDN);
    } else if (std::strcmp(library, "mpfr") == 0) {
        mpfr_set(out, mpfr_result, MPFR_RNDN);
    } else if (std::strcmp(library, "qd_real") == 0) {
        mpfr_set_str(out, qd_result.to_string(64, 0, std::ios_base::scientific).c_str(), 10,
                     MPFR_RNDN);
    } else {
        mpfr_set_str(out, dec_result.str(70, std::ios_base::scientific).c_str(), 10, MPFR_RNDN);
    }
}

// Checks that the libraries compute the same values on every operand of every row
// with a numeric result: a row whose operands failed to read, or whose call computed
// something else, would time the wrong work. Prints the largest relative difference from
// MPFR per row; fails when one exceeds 1E-50. The longest remainder is left out: its dividend
// is not representable in 193 bits, so MPFR's remainder is of another number.
int check_rows() {
    constexpr double kLimit = 1e-50;
    mpfr_t reference, value, difference;
    mpfr_inits2(2 * kMpfrBits, reference, value, difference, static_cast<mpfr_ptr>(nullptr));
    int failures = 0;
    for (const Row& row : rows) {
        if (row.id == "to_text" || row.kind == Kind::kExtra) continue;
        const Entry* mpfr = nullptr;
        for (const Entry& entry : entries) {
            if (entry.name == row.id + "/mpfr") mpfr = &entry;
        }
        if (mpfr == nullptr) continue;
        std::printf("%s", padded(row.label, 34).c_str());
        for (const char* library : {"bcd58", "qd_real", "cpp_dec_float"}) {
            const Entry* other = nullptr;
            for (const Entry& entry : entries) {
                if (entry.name == row.id + "/" + library) other = &entry;
            }
            if (other == nullptr) continue;
            double worst = 0;
            for (int k = 0; k < kN; ++k) {
                mpfr->call(k);
                last_result("mpfr", reference);
                other->call(k);
                last_result(library, value);
                mpfr_sub(difference, value, reference, MPFR_RNDN);
                if (!mpfr_zero_p(reference)) mpfr_div(difference, difference, reference, MPFR_RNDN);
                const double relative = std::fabs(mpfr_get_d(difference, MPFR_RNDN));
                if (!(relative <= worst)) worst = relative;
            }
            const bool bad = !(worst <= kLimit);
            failures += bad;
            std::printf("  %s %9.1e%s", library, worst, bad ? " MISMATCH" : "");
        }
        std::printf("\n");
    }
    mpfr_clears(reference, value, difference, static_cast<mpfr_ptr>(nullptr));
    std::printf(failures ? "%d mismatches\n" : "all rows agree\n", failures);
    return failures ? 1 : 0;
}

int count_calls(const char* name) {
    for (const Entry& entry : entries) {
        if (entry.name == name) {
            entry.count();
            std::printf("calls: %d\n", kN);
            return 0;
        }
    }
    std::fprintf(stderr, "no benchmark named %s\n", name);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    register_rows();
    if (argc == 3 && std::strcmp(argv[1], "--count") == 0) return count_calls(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "--check") == 0) return check_rows();
    add_context();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_table(std::cout);
    benchmark::Shutdown();
    return 0;
}
