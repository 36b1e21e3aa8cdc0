// Internal interface of the logarithmic, exponential and hyperbolic family: its register-level
// routines, the series helpers shared by its files, and its tables. Only explog/*.cpp and the
// explog tests include this header; other families reach these functions through bcd/bcd.h.
#ifndef BCD58_EXPLOG_INTERNAL_H
#define BCD58_EXPLOG_INTERNAL_H

#include <cstdint>

#include "bcd/bcd_internal.h"

namespace bcd58::detail {

// Register-level routines (argument in RegX, result in RegZ; they overwrite RegX, RegY and all
// shared storage).
void reg_ln();
void reg_exponent();  // RegZ = decimal exponent of RegX as a signed integer record
void reg_exp();
// *plus = e^x and *minus = e^-x, digit for digit reg_exp of x and of x with FLAG_NEG toggled,
// from one run of the digit loops. Overwrites RegX, RegY and all shared storage.
void exp_pair(const BcdNumber* x, BcdNumber* plus, BcdNumber* minus);
void reg_pow();  // RegZ = RegX ^ RegY
void reg_sinh();
void reg_cosh();
void reg_tanh();

// ln_series: RegZ = ln X' for X' in RegX, 0.99 <= X' < 1.1 (flag byte clear).
// ln X' = -2z(1 + z^2/3 + ... + z^32/33) with z = (1 - X')/(1 + X'), 17 terms over
// odd_reciprocal_table, each step one rounded register-level operation. X' = 1 gives zero.
// Accurate to a few units of the 58th digit for |z| well below 0.0476; at X' near 1.1 the
// omitted tail limits the result to about 46 digits. The 17 terms are part of the method,
// which fixes every digit: a longer series would change digits, so the band's loss stays and
// bcd.h states it. Overwrites RegX, RegY and all that reg_add, reg_mul, reg_div and
// reg_series overwrite.
void ln_series();

// Entries 0 ... 58 of ln_step_table, the ones that the digit loops of the logarithm and the
// exponential read, as integers ln(1 + 10^-k) * 10^64 in words of 18 digits
// (bcd/decimal_words.h), most significant word first. Built from the table on first use.
constexpr int LN_STEP_LEVELS = 59;
constexpr int LN_STEP_WORDS = 4;
struct LnStepWords {
    uint64_t w[LN_STEP_LEVELS][LN_STEP_WORDS];
};
const LnStepWords& ln_step_words();

// ln10_quotient: q = a / ln 10 for a non-zero record a (its sign ignored), digit for digit as
// the division of a by K_LN10 gives it, as the 58-digit integer Q in four words of 18 and the
// exponent *e (q = Q * 10^(*e - 57)). False where that quotient lies below the exponent range
// (the division gives zero); Q and *e are then not to be used.
bool ln10_quotient(const BcdNumber* a, uint64_t* q, int* e);

// exp_product: the exponential's product register P * 10^65 (four words of 18) for the
// remainder R * 10^64 in rem, formed from the exact product of the steps' factors with a bound
// on what the steps' cuts take from it (explog/exp_product.cpp). True when every value of that
// interval rounds to the same 58 digits; *prod is then one of them, and the rounding of the
// steps' register gives the same record. False (and *prod undefined) otherwise.
bool exp_product(const uint64_t* rem, uint64_t* prod);
// exp_steps: the same register by the steps themselves (explog/exp.cpp); rem is used up.
void exp_steps(uint64_t* rem, uint64_t* prod);

// ln_steps: the logarithm's sum S * 10^64 = sum q_k L_k * 10^64 (four words of 18) for the
// mantissa words m (the 58-digit integer M of m = M * 10^-57, 1.1 <= m < 9.9), by the
// pseudo-division's trials (explog/ln.cpp): S is ln(10/m) less below 1E-58.
void ln_steps(const uint64_t* m, uint64_t* sum);
// ln_product: the same sum from the greedy expansion of ln(10/m) by the levels' logarithms,
// where that expansion is certain to be the trials' one (explog/ln_product.cpp). True with
// *sum equal to what ln_steps gives; false (and *sum undefined) otherwise.
bool ln_product(const uint64_t* m, uint64_t* sum);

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

// True when y is an integer of at most max_digits digits (zero included); *value is then y.
bool small_integral_value(const BcdNumber* y, int max_digits, int32_t* value);
// Ten to an integral power n, |n| <= 9999, is exactly the record 1E+n: true and *result set
// then; false for any other x (and for a saturated one).
bool exact_power_of_ten(const BcdNumber* x, BcdNumber* result);
// The base-10 logarithm of an exact positive power of ten 1E+n is exactly n: true and *result
// set then; false otherwise.
bool exact_decimal_exponent(const BcdNumber* x, BcdNumber* result);

// Tables (generated by tools/gen_tables.py).
// ln(1 + 10^-k), k = 0..64: 64 fraction digits, 32 packed bytes.
extern const uint8_t ln_step_table[65][32];
extern const BcdNumber sinh_coef_table[12];   // 1 / (2k + 1)!
extern const BcdNumber asinh_coef_table[12];  // (-1)^k (2k)! / (4^k (k!)^2 (2k + 1))

}  // namespace bcd58::detail

#endif
