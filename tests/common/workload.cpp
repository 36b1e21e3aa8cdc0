/*
 * Maps a step number to a row of kOperations and runs that operation on generated arguments.
 * workload_step picks the row, then either calls its function pointer or enters the switch case
 * for calls of another shape. The argument digits come from mix through argument_text, so they
 * depend on seed, step and salt alone. The evaluator is what links steps: one expression assigns
 * x, a later one reads x and assigns y, and a third reads both.
 */
#include "common/workload.h"

#include <cstdio>
#include <cstring>

#include "eval/eval.h"

namespace {

// A splitmix64 value of (seed, step, salt): the source of every argument digit.
uint64_t mix(uint64_t x) {
    // Unsigned arithmetic wraps modulo 2^64 by definition, so the values are the same on every
    // platform.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A literal with 58 digits, a sign and a decimal exponent from -3 to 2, as text.
void argument_text(int seed, long step, int salt, char* text) {
    // The salt takes the low 8 bits, the reduced step starts at bit 8 and the seed at bit 40, so
    // small salts and steps never overlap and each triple hashes its own input.
    uint64_t h =
        mix((static_cast<uint64_t>(seed) << 40) ^
            (static_cast<uint64_t>(step % workload_period()) << 8) ^ static_cast<uint64_t>(salt));
    // The longest text is a sign, 58 digits, a point, "e-3" and the terminator, 64 bytes in all;
    // callers supply 80. The first digit is 1 to 9, so no argument is zero.
    char* p = text;
    if (h & 1) *p++ = '-';
    *p++ = static_cast<char>('1' + (h >> 1) % 9);
    *p++ = '.';
    uint64_t d = h;
    for (int i = 1; i < 58; ++i) {
        // 64 bits hold about 19 decimal digits, so d is mixed afresh at i = 16, 32 and 48 before
        // the divisions run it down to zeros.
        if (i % 16 == 0) d = mix(d);
        *p++ = static_cast<char>('0' + d % 10);
        d /= 10;
    }
    std::snprintf(p, 8, "e%d", static_cast<int>((h >> 8) % 6) - 3);
}

BcdNumber argument(int seed, long step, int salt) {
    char text[80];
    argument_text(seed, step, salt, text);
    BcdNumber x;
    bcd_from_text(text, &x);
    return x;
}

using Unary = void (*)(const BcdNumber*, BcdNumber*);
using Binary = void (*)(const BcdNumber*, const BcdNumber*, BcdNumber*);

// A row marked NONE sets exactly one of the two pointers, and workload_step takes binary when
// unary is null. Rows with a special case leave both null.
struct Operation {
    const char* name;
    Unary unary;
    Binary binary;
    int special;  // 0: unary or binary as given; otherwise one of the cases below
};

enum Special {
    NONE = 0,
    CMP,
    ROUND,
    POLY,
    TEXT_ROUND_TRIP,
    DOUBLE_ROUND_TRIP,
    FORMAT_SCI,
    FORMAT_FIXED,
    EVAL_ASSIGN,
    EVAL_USE,
    EVAL_ANS,
};

// The order matters: "eval assign" must come before "eval use", and that before "eval ans",
// because each reads variables set earlier in the cycle. Inserting or moving a row also changes
// which operation a given step runs.
const Operation kOperations[] = {
    {"add", nullptr, bcd_add, NONE},
    {"sub", nullptr, bcd_sub, NONE},
    {"mul", nullptr, bcd_mul, NONE},
    {"div", nullptr, bcd_div, NONE},
    {"Sin", bcd_sin, nullptr, NONE},
    {"mod", nullptr, bcd_mod, NONE},
    {"cmp", nullptr, nullptr, CMP},
    {"max", nullptr, bcd_max, NONE},
    {"min", nullptr, bcd_min, NONE},
    {"eval assign", nullptr, nullptr, EVAL_ASSIGN},
    {"round", nullptr, nullptr, ROUND},
    {"Int", bcd_int, nullptr, NONE},
    {"Frac", bcd_frac, nullptr, NONE},
    {"Sqrt", bcd_sqrt, nullptr, NONE},
    {"Hypot", nullptr, bcd_hypot, NONE},
    {"Cos", bcd_cos, nullptr, NONE},
    {"Tan", bcd_tan, nullptr, NONE},
    {"Csc", bcd_csc, nullptr, NONE},
    {"Sec", bcd_sec, nullptr, NONE},
    {"Cot", bcd_cot, nullptr, NONE},
    {"AbsSin", bcd_abs_sin, nullptr, NONE},
    {"eval use", nullptr, nullptr, EVAL_USE},
    {"ASin", bcd_asin, nullptr, NONE},
    {"ACos", bcd_acos, nullptr, NONE},
    {"ATan", bcd_atan, nullptr, NONE},
    {"ATan2", nullptr, bcd_atan2, NONE},
    {"ACot", bcd_acot, nullptr, NONE},
    {"ACsc", bcd_acsc, nullptr, NONE},
    {"ASec", bcd_asec, nullptr, NONE},
    {"Log", bcd_ln, nullptr, NONE},
    {"Log10", bcd_log10, nullptr, NONE},
    {"Exponent", bcd_exponent, nullptr, NONE},
    {"Exp", bcd_exp, nullptr, NONE},
    {"Pow", nullptr, bcd_pow, NONE},
    {"Exp10", bcd_exp10, nullptr, NONE},
    {"eval ans", nullptr, nullptr, EVAL_ANS},
    {"Sinh", bcd_sinh, nullptr, NONE},
    {"Cosh", bcd_cosh, nullptr, NONE},
    {"Tanh", bcd_tanh, nullptr, NONE},
    {"Csch", bcd_csch, nullptr, NONE},
    {"Sech", bcd_sech, nullptr, NONE},
    {"Coth", bcd_coth, nullptr, NONE},
    {"ASinh", bcd_asinh, nullptr, NONE},
    {"ACosh", bcd_acosh, nullptr, NONE},
    {"ATanh", bcd_atanh, nullptr, NONE},
    {"ACsch", bcd_acsch, nullptr, NONE},
    {"ASech", bcd_asech, nullptr, NONE},
    {"ACoth", bcd_acoth, nullptr, NONE},
    {"Gamma", bcd_gamma, nullptr, NONE},
    {"LnGamma", bcd_lngamma, nullptr, NONE},
    {"Fact", bcd_fact, nullptr, NONE},
    {"poly", nullptr, nullptr, POLY},
    {"text", nullptr, nullptr, TEXT_ROUND_TRIP},
    {"double", nullptr, nullptr, DOUBLE_ROUND_TRIP},
    {"format sci", nullptr, nullptr, FORMAT_SCI},
    {"format fixed", nullptr, nullptr, FORMAT_FIXED},
};
constexpr int kOperationCount = sizeof kOperations / sizeof kOperations[0];

BcdNumber from_int(int v) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", v);
    BcdNumber r;
    bcd_from_text(text, &r);
    return r;
}

BcdNumber evaluate(const char* text) {
    BcdNumber r;
    int pos = 0;
    // Status 0 leaves byte 31 alone; status 2 at position 5 would flip it by 0x20 ^ 0x05 = 0x25.
    // The record is then meant for comparison, as its last digits may no longer be decimal.
    int status = eval_expression(text, &r, &pos);
    // The status and position are part of the result, so that a wrong one shows as well.
    r.bytes[31] = static_cast<uint8_t>(r.bytes[31] ^ (status << 4) ^ (status ? pos : 0));
    return r;
}

}  // namespace

int workload_period() {
    // 56 rows give a period of 896, with 16 argument sets per operation. Being a multiple of the
    // row count keeps the operation when a step is reduced: 897 becomes 1, and both select row 1.
    return 16 * kOperationCount;
}

int workload_operation_count() {
    return kOperationCount;
}

const char* workload_operation_name(int op) {
    return kOperations[op].name;
}

int workload_operation_of(long step) {
    return static_cast<int>(step % kOperationCount);
}

BcdNumber workload_step(int seed, long step) {
    step %= workload_period();  // every input of the step repeats with the period
    const Operation& op = kOperations[workload_operation_of(step)];
    // Salts 0 and 1 give the two operands different digits in the same step.
    BcdNumber a = argument(seed, step, 0), b = argument(seed, step, 1), r = K_ZERO;
    char text[256], a_text[80], b_text[80];
    switch (op.special) {
        case NONE:
            if (op.unary)
                op.unary(&a, &r);
            else
                op.binary(&a, &b, &r);
            break;
        case CMP:
            r = from_int(bcd_cmp(&a, &b));
            break;
        case ROUND:
            bcd_round(&a, &r, static_cast<int>(step % 61));
            break;
        case POLY: {
            // The table holds copies, so b can be both a coefficient and the point of evaluation.
            BcdNumber table[4] = {a, b, K_HALF, K_MINUS_ONE};
            bcd_poly(table, &b, &r, 3);
        } break;
        case TEXT_ROUND_TRIP:
            bcd_to_text(text, &a);
            bcd_text_pack(text, &r);
            break;
        case DOUBLE_ROUND_TRIP: {
            // A double cannot hold 58 digits, so r differs from a; what counts is that it repeats.
            double d = bcd_to_double(&a);
            bcd_from_double(&d, &r);
        } break;
        case FORMAT_SCI:
            // The counts run from 0 to 59, so both ends outside 1 to 58 are exercised too.
            bcd_format_sci(text, &a, static_cast<int>(step % 60));
            bcd_from_text(text, &r);
            break;
        case FORMAT_FIXED:
            bcd_format_fixed(text, &a, static_cast<int>(step % 40));
            bcd_from_text(text, &r);
            break;
        case EVAL_ASSIGN:
            argument_text(seed, step, 0, a_text);
            argument_text(seed, step, 1, b_text);
            // The parentheses keep an argument's own minus sign apart from the operator before it.
            std::snprintf(text, sizeof text, "x = (%s) + (%s)", a_text, b_text);
            r = evaluate(text);
            break;
        case EVAL_USE:
            argument_text(seed, step, 0, a_text);
            // Abs(x) + 1 keeps Gamma away from its poles at zero and the negative integers.
            std::snprintf(text, sizeof text, "y = Sin(x) * Gamma(Abs(x) + 1) - (%s)^2 / ans",
                          a_text);
            r = evaluate(text);
            break;
        case EVAL_ANS:
            // This step has no generated argument, so its result rests wholly on the evaluator
            // steps before it. Abs(y) + Pi keeps the logarithm's argument positive.
            r = evaluate("Hypot(x, y) % 7 + ATan2(ans, x) - Log(Abs(y) + Pi) * Exp(-Abs(x)) + 3!");
            break;
    }
    return r;
}
