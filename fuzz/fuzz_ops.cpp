// Every public operation on raw 32-byte records. For any bytes: no fault that the sanitizers
// see, a bounded time (libFuzzer's -timeout), the same result when the result record is an
// argument's own, and the same result after another operation ran in between. For canonical
// arguments the result is canonical too (see fuzz_common.h).
//
// Input: one byte choosing the operation, one byte for a count, then the records a, b and c
// (missing bytes are zero). Records may be shaped towards ordinary numbers: when bit 0 of the
// count byte is set, every nibble above 9 of a and b is folded into 0 ... 9, so that the
// arithmetic itself is reached more often than the rejection of malformed records.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_common.h"

namespace {

using Unary = void (*)(const BcdNumber*, BcdNumber*);
using Binary = void (*)(const BcdNumber*, const BcdNumber*, BcdNumber*);

struct Op {
    const char* name;
    Unary unary;
    Binary binary;
    bool canonical_result;  // the result is canonical for canonical arguments
};

const Op kOps[] = {
    {"copy", bcd_copy, nullptr, true},       {"abs", bcd_abs, nullptr, true},
    {"neg", bcd_neg, nullptr, true},         {"chs", bcd_chs, nullptr, true},
    {"add", nullptr, bcd_add, true},         {"sub", nullptr, bcd_sub, true},
    {"max", nullptr, bcd_max, true},         {"min", nullptr, bcd_min, true},
    {"mul", nullptr, bcd_mul, true},         {"div", nullptr, bcd_div, true},
    {"mod", nullptr, bcd_mod, true},         {"int", bcd_int, nullptr, true},
    {"frac", bcd_frac, nullptr, true},       {"sqrt", bcd_sqrt, nullptr, true},
    {"hypot", nullptr, bcd_hypot, true},     {"sin", bcd_sin, nullptr, true},
    {"cos", bcd_cos, nullptr, true},         {"tan", bcd_tan, nullptr, true},
    {"csc", bcd_csc, nullptr, true},         {"sec", bcd_sec, nullptr, true},
    {"cot", bcd_cot, nullptr, true},         {"abs_sin", bcd_abs_sin, nullptr, true},
    {"asin", bcd_asin, nullptr, true},       {"acos", bcd_acos, nullptr, true},
    {"atan", bcd_atan, nullptr, true},       {"atan2", nullptr, bcd_atan2, true},
    {"acot", bcd_acot, nullptr, true},       {"acsc", bcd_acsc, nullptr, true},
    {"asec", bcd_asec, nullptr, true},       {"ln", bcd_ln, nullptr, true},
    {"log10", bcd_log10, nullptr, true},     {"exponent", bcd_exponent, nullptr, true},
    {"exp", bcd_exp, nullptr, true},         {"pow", nullptr, bcd_pow, true},
    {"exp10", bcd_exp10, nullptr, true},     {"sinh", bcd_sinh, nullptr, true},
    {"cosh", bcd_cosh, nullptr, true},       {"tanh", bcd_tanh, nullptr, true},
    {"csch", bcd_csch, nullptr, true},       {"sech", bcd_sech, nullptr, true},
    {"coth", bcd_coth, nullptr, true},       {"asinh", bcd_asinh, nullptr, true},
    {"acosh", bcd_acosh, nullptr, true},     {"atanh", bcd_atanh, nullptr, true},
    {"acsch", bcd_acsch, nullptr, true},     {"asech", bcd_asech, nullptr, true},
    {"acoth", bcd_acoth, nullptr, true},     {"gamma", bcd_gamma, nullptr, true},
    {"lngamma", bcd_lngamma, nullptr, true}, {"fact", bcd_fact, nullptr, true},
};
constexpr int kOpCount = sizeof kOps / sizeof kOps[0];
// Choices past the table: rounding, polynomials, comparison, conversions and formatting.
enum Extra { ROUND = kOpCount, POLY, CMP, TO_DOUBLE, FORMAT_SCI, FORMAT_FIXED, TO_TEXT, CHOICES };

void fold_nibbles(BcdNumber* x) {
    for (int i = 1; i < 32; ++i) {
        int hi = x->bytes[i] >> 4, lo = x->bytes[i] & 0x0F;
        x->bytes[i] = static_cast<uint8_t>(((hi > 9 ? hi - 6 : hi) << 4) | (lo > 9 ? lo - 6 : lo));
    }
}

// Another operation between two runs of the same one: it must leave nothing behind that the
// second run could see.
void disturb() {
    BcdNumber x = K_PI, r;
    bcd_gamma(&x, &r);
    bcd_atan(&r, &x);
    bcd_ln(&x, &r);
}

void run_unary(const Op& op, const BcdNumber& a) {
    BcdNumber r1, r2, aliased = a;
    op.unary(&a, &r1);
    op.unary(&aliased, &aliased);
    if (!fuzz::same(r1, aliased)) fuzz::fail("result differs when it is the argument", op.name);
    disturb();
    op.unary(&a, &r2);
    if (!fuzz::same(r1, r2)) fuzz::fail("result differs after another operation", op.name);
    if (op.canonical_result && fuzz::canonical_argument(a)) fuzz::expect_canonical(r1, op.name);
}

void run_binary(const Op& op, const BcdNumber& a, const BcdNumber& b) {
    BcdNumber r1, r2, in_a = a, in_b = b;
    op.binary(&a, &b, &r1);
    op.binary(&in_a, &b, &in_a);
    op.binary(&a, &in_b, &in_b);
    if (!fuzz::same(r1, in_a) || !fuzz::same(r1, in_b))
        fuzz::fail("result differs when it is an argument", op.name);
    disturb();
    op.binary(&a, &b, &r2);
    if (!fuzz::same(r1, r2)) fuzz::fail("result differs after another operation", op.name);
    if (op.canonical_result && fuzz::canonical_argument(a) && fuzz::canonical_argument(b))
        fuzz::expect_canonical(r1, op.name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int choice = data[0] % CHOICES;
    const uint8_t count = data[1];
    BcdNumber rec[3] = {};
    size_t rest = size - 2;
    if (rest > sizeof rec) rest = sizeof rec;
    std::memcpy(rec, data + 2, rest);
    if (count & 1) {
        fold_nibbles(&rec[0]);
        fold_nibbles(&rec[1]);
    }
    const BcdNumber &a = rec[0], &b = rec[1];
    const bool canonical = fuzz::canonical_argument(a);
    if (choice < kOpCount) {
        const Op& op = kOps[choice];
        if (op.unary)
            run_unary(op, a);
        else
            run_binary(op, a, b);
        return 0;
    }
    BcdNumber r1, r2;
    char text[80], again[80];
    const int n = static_cast<int8_t>(count) >> 1;  // -64 ... 63
    switch (choice) {
        case ROUND: {
            BcdNumber aliased = a;
            bcd_round(&a, &r1, n);
            bcd_round(&aliased, &aliased, n);
            if (!fuzz::same(r1, aliased)) fuzz::fail("aliased result differs", "round");
            if (canonical) fuzz::expect_canonical(r1, "round");
        } break;
        case POLY: {
            // a polynomial of degree 0 ... 2 in c, coefficients a and b and K_HALF
            const BcdNumber table[3] = {a, b, K_HALF};
            const int degree = (count >> 1) % 3;
            BcdNumber x = rec[2];
            bcd_poly(table, &x, &r1, degree);
            bcd_poly(table, &x, &x, degree);
            if (!fuzz::same(r1, x)) fuzz::fail("aliased result differs", "poly");
            if (canonical && fuzz::canonical_argument(b) && fuzz::canonical_argument(rec[2]))
                fuzz::expect_canonical(r1, "poly");
        } break;
        case CMP: {
            int c1 = bcd_cmp(&a, &b), c2 = bcd_cmp(&b, &a);
            if (c1 < -1 || c1 > 1) fuzz::fail("comparison out of range", "cmp");
            if (canonical && fuzz::canonical_argument(b) && c1 != -c2)
                fuzz::fail("comparison not antisymmetric", "cmp");
        } break;
        case TO_DOUBLE: {
            double d = bcd_to_double(&a);
            bcd_from_double(&d, &r1);
            fuzz::expect_canonical(r1, "from_double");
        } break;
        case FORMAT_SCI:
            bcd_format_sci(text, &a, n);
            if (std::strlen(text) >= BCD_SCI_SIZE) fuzz::fail("text too long", "format_sci");
            break;
        case FORMAT_FIXED: {
            static char fixed[bcd_format_fixed_size(200)];
            const int decimals = n < 0 ? 200 + n : n;  // also past 63, where the size grows
            if (bcd_format_fixed_size(decimals) > static_cast<int>(sizeof fixed)) break;
            bcd_format_fixed(fixed, &a, decimals);
            if (std::strlen(fixed) >= static_cast<size_t>(bcd_format_fixed_size(decimals)))
                fuzz::fail("text too long", "format_fixed");
        } break;
        case TO_TEXT:
            bcd_to_text(text, &a);
            if (std::strlen(text) != 66) fuzz::fail("text not 66 characters", "to_text");
            bcd_text_pack(text, &r2);
            fuzz::expect_canonical(r2, "text_pack");
            bcd_to_text(again, &r2);
            if (canonical && std::strcmp(text, again) != 0)
                fuzz::fail("text round trip differs", "to_text");
            break;
    }
    return 0;
}
