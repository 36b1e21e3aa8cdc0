// The short odd series of the hyperbolic and inverse hyperbolic families, with the term count
// fixed by the argument's exponent.
#include "explog/explog_internal.h"

namespace bcd58::detail {

// odd_series_by_band: RegZ = v * (1 + a_1 v^2 + ... + a_(n-1) v^(2n-2)), n from `bands`.
// For n = 1 the first omitted term lies below the 58th digit of v and the result is v itself
// with only its two sign flags, as the closing multiplication of reg_series would leave it: a
// FLAG_ERROR or FLAG_OVERFLOW of the argument is not passed on in any band. Otherwise
// reg_series, which overwrites RegX, RegY and the arithmetic storage.
void odd_series_by_band(const BcdNumber* v, const BcdNumber* table, const SeriesBand* bands) {
    int n = series_terms(bands, rec_exp(v));
    if (n < 2) {
        RegZ = *v;
        RegZ.bytes[0] &= FLAG_NEG | FLAG_EXP_NEG;
        return;
    }
    reg_series(v, n, table, SERIES_ODD);
}

}  // namespace bcd58::detail
