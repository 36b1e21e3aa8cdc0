// reg_series: the short power series shared by the circular, hyperbolic and logarithmic
// families. Horner's rule in u = v*v over a coefficient table, each step one rounded
// register-level operation, with the term count fixed by the caller (no convergence test).
#include "bcd/bcd_internal.h"

namespace bcd58::detail {

namespace {
alignas(32) thread_local BcdNumber SeriesV;  // the series argument
alignas(32) thread_local BcdNumber SeriesU;  // its square
alignas(32) thread_local BcdNumber SeriesP;  // the Horner accumulator

// Coefficient j, its sign toggled for odd j when the series alternates.
void load_coefficient(BcdNumber* dst, const BcdNumber* table, int j, bool alternate) {
    *dst = table[j];
    if (alternate && (j & 1)) rec_toggle_neg(dst);
}
}  // namespace

// reg_series: RegZ = the series of kind `kind` in v with n terms (see bcd_internal.h).
// Overwrites RegX, RegY and everything reg_add, reg_mul and reg_div overwrite.
void reg_series(const BcdNumber* v, int n, const BcdNumber* table, SeriesKind kind,
                bool alternate) {
    SeriesV = *v;
    RegX = SeriesV;
    RegY = SeriesV;
    reg_mul();
    SeriesU = RegZ;

    load_coefficient(&RegX, table, n - 1, alternate);
    RegY = SeriesU;
    reg_mul();
    SeriesP = RegZ;
    for (int j = n - 2; j >= 1; --j) {
        load_coefficient(&RegX, table, j, alternate);
        RegY = SeriesP;
        reg_add();
        RegX = RegZ;
        RegY = SeriesU;
        reg_mul();
        SeriesP = RegZ;
    }

    switch (kind) {
        case SERIES_ODD:
            RegX = K_ONE;
            RegY = SeriesP;
            reg_add();
            RegY = RegZ;
            RegX = SeriesV;
            reg_mul();
            break;
        case SERIES_EVEN:
            RegX = K_ONE;
            RegY = SeriesP;
            reg_add();
            break;
        case SERIES_COTANGENT: {
            load_coefficient(&RegX, table, 0, alternate);
            RegY = SeriesP;
            reg_add();
            RegY = RegZ;
            RegX = SeriesV;
            reg_mul();
            SeriesP = RegZ;            // Q = v * (a_0 + P)
            reg_reciprocal(&SeriesV);  // R = 1 / v
            RegX = RegZ;
            RegY = SeriesP;
            rec_set_neg(&RegY);
            reg_add();  // R - Q
            break;
        }
    }
}

}  // namespace bcd58::detail
