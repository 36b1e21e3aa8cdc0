// Batches: one operation over arrays of records, by the same public functions a single call
// uses, so every element has the single call's digits and flags. This layer sits above every
// family and reaches them through their public operations only.
#include "bcd/bcd.h"

namespace {

using Unary = void (*)(const BcdNumber*, BcdNumber*);
using Binary = void (*)(const BcdNumber*, const BcdNumber*, BcdNumber*);

// Each row sets exactly one of the two pointers and leaves the other null. The batch calls and
// bcd_op_arity read the number of arguments from that alone, so a row with both set would pass as
// either kind, and one with neither would count as two-argument.
struct Operation {
    const char* name;
    Unary unary;    // set for one-argument operations
    Binary binary;  // set for two-argument operations
};

// Indexed by BcdOp; the static_asserts below keep the order of the enumeration.
constexpr Operation kOperations[] = {
    {"copy", bcd_copy, nullptr},
    {"abs", bcd_abs, nullptr},
    {"neg", bcd_neg, nullptr},
    {"chs", bcd_chs, nullptr},
    {"int", bcd_int, nullptr},
    {"frac", bcd_frac, nullptr},
    {"sqrt", bcd_sqrt, nullptr},
    {"sin", bcd_sin, nullptr},
    {"cos", bcd_cos, nullptr},
    {"tan", bcd_tan, nullptr},
    {"csc", bcd_csc, nullptr},
    {"sec", bcd_sec, nullptr},
    {"cot", bcd_cot, nullptr},
    {"abs_sin", bcd_abs_sin, nullptr},
    {"asin", bcd_asin, nullptr},
    {"acos", bcd_acos, nullptr},
    {"atan", bcd_atan, nullptr},
    {"acot", bcd_acot, nullptr},
    {"acsc", bcd_acsc, nullptr},
    {"asec", bcd_asec, nullptr},
    {"ln", bcd_ln, nullptr},
    {"log10", bcd_log10, nullptr},
    {"exponent", bcd_exponent, nullptr},
    {"exp", bcd_exp, nullptr},
    {"exp10", bcd_exp10, nullptr},
    {"sinh", bcd_sinh, nullptr},
    {"cosh", bcd_cosh, nullptr},
    {"tanh", bcd_tanh, nullptr},
    {"csch", bcd_csch, nullptr},
    {"sech", bcd_sech, nullptr},
    {"coth", bcd_coth, nullptr},
    {"asinh", bcd_asinh, nullptr},
    {"acosh", bcd_acosh, nullptr},
    {"atanh", bcd_atanh, nullptr},
    {"acsch", bcd_acsch, nullptr},
    {"asech", bcd_asech, nullptr},
    {"acoth", bcd_acoth, nullptr},
    {"gamma", bcd_gamma, nullptr},
    {"lngamma", bcd_lngamma, nullptr},
    {"fact", bcd_fact, nullptr},
    {"add", nullptr, bcd_add},
    {"sub", nullptr, bcd_sub},
    {"mul", nullptr, bcd_mul},
    {"div", nullptr, bcd_div},
    {"mod", nullptr, bcd_mod},
    {"max", nullptr, bcd_max},
    {"min", nullptr, bcd_min},
    {"hypot", nullptr, bcd_hypot},
    {"atan2", nullptr, bcd_atan2},
    {"pow", nullptr, bcd_pow},
};
// The array takes its length from its rows, so a missing or surplus row stops the build. This
// equality is also what lets find check an index against BCD_OP_COUNT alone.
static_assert(sizeof kOperations / sizeof kOperations[0] == BCD_OP_COUNT,
              "one entry for every BcdOp");
// These three compare the rows at 39, 40 and 49: the last one-argument operation and both ends of
// the two-argument ones. Rows between them are not compared, so their order must be kept by hand.
static_assert(kOperations[BCD_OP_FACT].unary == bcd_fact, "the entries follow BcdOp");
static_assert(kOperations[BCD_OP_ADD].binary == bcd_add, "the entries follow BcdOp");
static_assert(kOperations[BCD_OP_POW].binary == bcd_pow, "the entries follow BcdOp");

// The operation arrives as a plain int from C callers, so both ends are tested before indexing: 49
// gives the row of pow, while -1 and 50 give null.
const Operation* find(int op) {
    return op >= 0 && op < BCD_OP_COUNT ? &kOperations[op] : nullptr;
}

}  // namespace

extern "C" int bcd_map1(int op, const BcdNumber* x, BcdNumber* out, size_t n) {
    const Operation* operation = find(op);
    // A valid operation of the other kind is refused here too: 40 (add) has a null unary pointer,
    // so the call returns -1 before out is touched.
    if (operation == nullptr || operation->unary == nullptr) return -1;
    const Unary f = operation->unary;
    // Working in place is possible because step i touches index i alone. With out one record ahead
    // of x, f(x[0]) would overwrite x[1] before it is read.
    for (size_t i = 0; i < n; ++i) f(&x[i], &out[i]);
    return 0;
}

extern "C" int bcd_map2(int op, const BcdNumber* a, const BcdNumber* b, BcdNumber* out, size_t n) {
    const Operation* operation = find(op);
    if (operation == nullptr || operation->binary == nullptr) return -1;
    const Binary f = operation->binary;
    for (size_t i = 0; i < n; ++i) f(&a[i], &b[i], &out[i]);
    return 0;
}

extern "C" int bcd_op_arity(int op) {
    const Operation* operation = find(op);
    if (operation == nullptr) return 0;
    // Testing one pointer is enough, since a row without a unary function has a binary one.
    return operation->unary != nullptr ? 1 : 2;
}

extern "C" const char* bcd_op_name(int op) {
    const Operation* operation = find(op);
    // The name is a string literal with static lifetime, so the caller must not free it.
    return operation == nullptr ? nullptr : operation->name;
}
