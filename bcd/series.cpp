// reg_series: the short power series shared by the circular, hyperbolic and logarithmic
// families. Horner's rule in u = v*v over a coefficient table, each step one rounded operation
// of the arithmetic, with the term count fixed by the caller (no convergence test).
#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"

namespace bcd58::detail {

namespace {
// Coefficient j, its sign toggled for odd j when the series alternates.
BcdNumber coefficient(const BcdNumber* table, int j, bool alternate) {
    BcdNumber a = table[j];
    if (alternate && (j & 1)) rec_toggle_neg(&a);
    return a;
}
}  // namespace

// reg_series: RegZ = the series of kind `kind` in v with n terms (see bcd/series.h). Each step
// is the record form of reg_add, reg_mul or reg_div (the same digits) with the operands in the
// order that the register forms take them, on records of this routine's own.
void reg_series(const BcdNumber* v, int n, const BcdNumber* table, SeriesKind kind,
                bool alternate) {
    const BcdNumber x = *v;
    BcdNumber u, p, a, z;
    mul_records(&x, &x, &u, nullptr);
    a = coefficient(table, n - 1, alternate);
    mul_records(&a, &u, &p, nullptr);
    for (int j = n - 2; j >= 1; --j) {
        a = coefficient(table, j, alternate);
        add_records(&a, &p, 0, &z);
        mul_records(&z, &u, &p, nullptr);
    }
    switch (kind) {
        case SERIES_ODD:
            add_records(&K_ONE, &p, 0, &z);
            mul_records(&x, &z, &z, nullptr);
            break;
        case SERIES_EVEN:
            add_records(&K_ONE, &p, 0, &z);
            break;
        case SERIES_COTANGENT: {
            a = coefficient(table, 0, alternate);
            add_records(&a, &p, 0, &z);
            BcdNumber q, r;
            mul_records(&x, &z, &q, nullptr);      // Q = v * (a_0 + P)
            div_records(&K_ONE, &x, &r, nullptr);  // R = 1 / v
            rec_set_neg(&q);
            add_records(&r, &q, 0, &z);  // R - Q
            break;
        }
    }
    RegZ = z;
}

}  // namespace bcd58::detail
