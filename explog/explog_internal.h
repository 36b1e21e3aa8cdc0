// Private interface of the logarithmic, exponential and hyperbolic family: the series helpers
// shared by its files and the fixed-point widths of its digit loops.
#ifndef BCD58_EXPLOG_INTERNAL_H
#define BCD58_EXPLOG_INTERNAL_H

#include "bcd/bcd_internal.h"

// ln_series: RegZ = ln X' for X' in RegX, 0.99 <= X' < 1.1 (flag byte clear).
// ln X' = -2z(1 + z^2/3 + ... + z^32/33) with z = (1 - X')/(1 + X'), 17 terms over
// odd_reciprocal_table, each step one rounded register-level operation. X' = 1 gives zero.
// Accurate to a few units of the 58th digit for |z| well below 0.0476; at X' near 1.1 the
// omitted tail limits the result to about 46 digits. Overwrites RegX, RegY and all that
// reg_add, reg_mul, reg_div and reg_series overwrite.
void ln_series();

// Term counts of a short odd series by the decimal exponent e of its argument. A row holds
// the lowest exponent it covers and the count; rows run from e = -4 downwards and the last
// row (count 1) covers everything below: there the series is the argument itself.
struct SeriesBand {
    int lowest_exponent;
    int terms;
};

// The term count for exponent e (e <= -4) from a band table ending in a count-1 row.
inline int series_terms(const SeriesBand* bands, int e) {
    int i = 0;
    while (e < bands[i].lowest_exponent && bands[i].terms > 1) ++i;
    return bands[i].terms;
}

// Odd series v * (a_0 + a_1 v^2 + ...) with a_0 = 1 over `table`, the term count chosen by the
// exponent of v from `bands`; a count of 1 gives v itself. Leaves the result in RegZ and
// overwrites what reg_series overwrites.
void odd_series_by_band(const BcdNumber* v, const BcdNumber* table, const SeriesBand* bands);

// True when x is non-zero with exponent -4 or below (|x| < 1E-3): the arguments for which the
// hyperbolic and inverse hyperbolic functions switch to their series.
inline bool takes_small_series(const BcdNumber* x) {
    return !rec_is_zero(x) && rec_exp(x) <= -4;
}

#endif
