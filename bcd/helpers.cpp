// Register compositions that the function families share: they hide the operand roles of
// reg_div and reg_cmp.
#include "bcd/bcd_internal.h"

namespace bcd58::detail {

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
