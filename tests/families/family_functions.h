// The public operations of the function families by name, for the data-driven tests and the
// evaluator that the reference and accuracy scripts call: "sin", "ln", "pow" (two operands),
// and the arithmetic that the accuracy report measures too ("add", "mul", "sqrt", ...).
#ifndef BCD58_TESTS_FAMILY_FUNCTIONS_H
#define BCD58_TESTS_FAMILY_FUNCTIONS_H

#include <cstring>

#include "bcd/bcd.h"

// Pairs an operation's name with its entry point, so that tests can pick the function from a text
// field. Each table row sets one pointer and leaves the other null; apply_family tests binary
// first and otherwise calls unary unchecked, so a row needs one of them.
struct FamilyFunction {
    const char* name;
    void (*unary)(const BcdNumber*, BcdNumber*);
    void (*binary)(const BcdNumber*, const BcdNumber*, BcdNumber*);
};

inline const FamilyFunction* family_function(const char* name) {
    static const FamilyFunction table[] = {
        {"sin", bcd_sin, nullptr},         {"cos", bcd_cos, nullptr},
        {"tan", bcd_tan, nullptr},         {"csc", bcd_csc, nullptr},
        {"sec", bcd_sec, nullptr},         {"cot", bcd_cot, nullptr},
        {"abssin", bcd_abs_sin, nullptr},  {"asin", bcd_asin, nullptr},
        {"acos", bcd_acos, nullptr},       {"atan", bcd_atan, nullptr},
        {"atan2", nullptr, bcd_atan2},     {"acot", bcd_acot, nullptr},
        {"acsc", bcd_acsc, nullptr},       {"asec", bcd_asec, nullptr},
        {"ln", bcd_ln, nullptr},           {"log10", bcd_log10, nullptr},
        {"exp", bcd_exp, nullptr},         {"exp10", bcd_exp10, nullptr},
        {"pow", nullptr, bcd_pow},         {"sinh", bcd_sinh, nullptr},
        {"cosh", bcd_cosh, nullptr},       {"tanh", bcd_tanh, nullptr},
        {"csch", bcd_csch, nullptr},       {"sech", bcd_sech, nullptr},
        {"coth", bcd_coth, nullptr},       {"asinh", bcd_asinh, nullptr},
        {"acosh", bcd_acosh, nullptr},     {"atanh", bcd_atanh, nullptr},
        {"acsch", bcd_acsch, nullptr},     {"asech", bcd_asech, nullptr},
        {"acoth", bcd_acoth, nullptr},     {"gamma", bcd_gamma, nullptr},
        {"lngamma", bcd_lngamma, nullptr}, {"fact", bcd_fact, nullptr},
        {"add", nullptr, bcd_add},         {"sub", nullptr, bcd_sub},
        {"mul", nullptr, bcd_mul},         {"div", nullptr, bcd_div},
        {"sqrt", bcd_sqrt, nullptr},       {"hypot", nullptr, bcd_hypot},
    };
    for (const FamilyFunction& f : table)
        if (std::strcmp(f.name, name) == 0) return &f;
    return nullptr;
}

#endif
