// The names an expression can use: the built-in constants, the user variables and the table
// of callable functions.
#include <cstring>

#include "eval/eval.h"

// "Pi" and "Log2" stay zero until eval_expression fills them at its first call.
alignas(32) thread_local NamedValue builtin_constants[4] = {
    {"ans", {}}, {"Pi", {}}, {"Log2", {}}, {"", {}}};

alignas(32) thread_local NamedValue user_variables[MAX_VARIABLES];

namespace {

// Exact comparison of a stored name with the first NAME_SIGNIFICANT characters of name; the
// first characters decide most comparisons before the rest is compared.
bool same_name(const char* stored, const char* name) {
    return stored[0] == name[0] && std::strncmp(stored, name, NAME_SIGNIFICANT) == 0;
}

bool usable(const char* name) {
    return name != nullptr && name[0] != '\0';
}

}  // namespace

bool var_lookup(const char* name, BcdNumber* out) {
    if (!usable(name)) return false;
    for (const NamedValue& slot : user_variables) {
        if (slot.name[0] != '\0' && same_name(slot.name, name)) {
            bcd_copy(&slot.value, out);
            return true;
        }
    }
    for (const NamedValue* c = builtin_constants; c->name[0] != '\0'; ++c) {
        if (same_name(c->name, name)) {
            bcd_copy(&c->value, out);
            return true;
        }
    }
    return false;
}

bool var_delete(const char* name) {
    if (!usable(name)) return false;
    for (NamedValue& slot : user_variables) {
        if (slot.name[0] != '\0' && same_name(slot.name, name)) {
            slot.name[0] = '\0';
            bcd_zero(&slot.value);
            return true;
        }
    }
    return false;
}

// Deleting first frees the slot of an existing variable, so reassigning never fails.
bool var_assign(const char* name, const BcdNumber* value) {
    if (!usable(name)) return false;
    var_delete(name);
    for (NamedValue& slot : user_variables) {
        if (slot.name[0] == '\0') {
            std::strncpy(slot.name, name, NAME_SIGNIFICANT);
            slot.name[NAME_SIGNIFICANT] = '\0';
            bcd_copy(value, &slot.value);
            return true;
        }
    }
    return false;
}

const FunctionEntry function_table[FUNCTION_COUNT + 1] = {
    {"Sqrt", 1, bcd_sqrt, nullptr},   {"Sin", 1, bcd_sin, nullptr},
    {"Cos", 1, bcd_cos, nullptr},     {"Tan", 1, bcd_tan, nullptr},
    {"Csc", 1, bcd_csc, nullptr},     {"Sec", 1, bcd_sec, nullptr},
    {"Cot", 1, bcd_cot, nullptr},     {"ASin", 1, bcd_asin, nullptr},
    {"ACos", 1, bcd_acos, nullptr},   {"ATan", 1, bcd_atan, nullptr},
    {"ATan2", 2, nullptr, bcd_atan2}, {"ACot", 1, bcd_acot, nullptr},
    {"ACsc", 1, bcd_acsc, nullptr},   {"ASec", 1, bcd_asec, nullptr},
    {"Sinh", 1, bcd_sinh, nullptr},   {"Cosh", 1, bcd_cosh, nullptr},
    {"Tanh", 1, bcd_tanh, nullptr},   {"Csch", 1, bcd_csch, nullptr},
    {"Sech", 1, bcd_sech, nullptr},   {"Coth", 1, bcd_coth, nullptr},
    {"ASinh", 1, bcd_asinh, nullptr}, {"ACosh", 1, bcd_acosh, nullptr},
    {"ATanh", 1, bcd_atanh, nullptr}, {"ACsch", 1, bcd_acsch, nullptr},
    {"ASech", 1, bcd_asech, nullptr}, {"ACoth", 1, bcd_acoth, nullptr},
    {"Log", 1, bcd_ln, nullptr},  // the natural logarithm
    {"Exp", 1, bcd_exp, nullptr},     {"Hypot", 2, nullptr, bcd_hypot},
    {"Chs", 1, bcd_chs, nullptr},  // toggles the sign
    {"Neg", 1, bcd_neg, nullptr},  // forces the sign negative
    {"Abs", 1, bcd_abs, nullptr},     {"Int", 1, bcd_int, nullptr},
    {"Frac", 1, bcd_frac, nullptr},   {"Gamma", 1, bcd_gamma, nullptr},
    {"Fact", 1, bcd_fact, nullptr},  // the same operation as the postfix "!"
    {nullptr, 0, nullptr, nullptr},
};

const char* function_name_at(int i) {
    if (i < 0 || i >= FUNCTION_COUNT) return nullptr;
    return function_table[i].name;
}
