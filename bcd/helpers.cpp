// Helpers that the function families share: a record cut from a fixed-point digit string, and
// the register compositions that hide the operand roles of reg_div and reg_cmp.
#include "bcd/bcd_internal.h"

namespace bcd58::detail {

void rec_from_fixed(const uint8_t* d, int places, int units_place, BcdNumber* out) {
    *out = K_ZERO;
    int first = digits_leading_zeros(d, places / 2);
    if (first >= places) return;
    int count = places - first < MANTISSA_DIGITS ? places - first : MANTISSA_DIGITS;
    digits_copy(rec_mant(out), 0, d, first, count);
    rec_set_exp(out, units_place - first);
}

void reg_quotient(const BcdNumber* dividend, const BcdNumber* divisor) {
    const BcdNumber a = *dividend;
    const BcdNumber b = *divisor;
    RegX = b;
    RegY = a;
    reg_div();
}

void reg_reciprocal(const BcdNumber* x) {
    reg_quotient(&K_ONE, x);
}

int compare_magnitude(const BcdNumber* x, const BcdNumber* c) {
    RegX = *x;
    rec_clear_neg(&RegX);
    RegY = *c;
    return reg_cmp();
}

}  // namespace bcd58::detail
