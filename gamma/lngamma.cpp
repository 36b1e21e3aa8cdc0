// ln |Gamma(x)|: the Stirling series above 30, the logarithm of Gamma at or below 30, and the
// reflection formula in logarithms for negative arguments. bcd_gamma never calls back into
// this file (see gamma/gamma_internal.h), so the nesting here is at most two calls deep.
#include "gamma/gamma_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
constexpr BcdNumber K_STIRLING_THRESHOLD = integer_record(STIRLING_THRESHOLD);

// result = ln Gamma(z) for z > 0: the Stirling series above the threshold, decided by one
// comparison of the record, and ln(bcd_gamma(z)) at or below it.
void lngamma_positive(const BcdNumber* z, BcdNumber* result) {
    if (bcd_cmp(z, &K_STIRLING_THRESHOLD) > 0) {
        lngamma_stirling(z, result);
        return;
    }
    BcdNumber g;
    bcd_gamma(z, &g);
    bcd_ln(&g, result);
}

// result = ln |Gamma(x)|: for x > 0 by lngamma_positive; for a negative non-integer x,
// ln pi - ln |sin(pi(1 - x))| - lnGamma(1 - x) with 1 - x > 1 by lngamma_positive; at 0 and the
// negative integers, and where the reflection's sine comes out zero, the pole value +MAX with
// FLAG_OVERFLOW | FLAG_ERROR. Uses public operations only, with its values on the stack.
void lngamma(const BcdNumber* x, BcdNumber* result) {
    if (!rec_is_zero(x) && !rec_is_neg(x)) {
        lngamma_positive(x, result);
        return;
    }
    BcdNumber f;
    bcd_frac(x, &f);
    if (rec_is_zero(&f)) {  // zero or a negative integer
        set_gamma_pole(result);
        return;
    }
    BcdNumber z, s;
    bcd_sub(&K_ONE, x, &z);
    reflection_sine(x, &s);
    if (rec_is_zero(&s)) {
        set_gamma_pole(result);
        return;
    }
    BcdNumber ln_gamma_z;
    lngamma_positive(&z, &ln_gamma_z);
    reflection_log(&s, &ln_gamma_z, result);
}
}  // namespace

void set_gamma_pole(BcdNumber* result) {
    *result = K_POS_MAX;
    result->bytes[0] |= FLAG_ERROR;
}

void reflection_sine(const BcdNumber* x, BcdNumber* s) {
    // sin(pi (1 - x)) = sin(pi x) = (-1)^n sin(pi f) with x = n + f, n = Int(x) and f = Frac(x)
    // exact in decimal; -1 < f < 0 for a negative non-integer x.
    BcdNumber f, angle;
    bcd_frac(x, &f);
    bool odd = false;
    int e = rec_exp(x);
    if (e >= 0 && e < MANTISSA_DIGITS)
        odd = (digit_at(rec_mant(x), e) & 1) != 0;  // the units digit
    BcdNumber minus_half = K_HALF;
    rec_set_neg(&minus_half);
    if (bcd_cmp(&f, &minus_half) >= 0) {
        bcd_mul(&f, &K_PI, &angle);
        bcd_sin(&angle, s);
    } else {
        // -1 < f < -1/2: sin(pi f) = -sin(pi (1 + f)), where 1 + f is exact and small, so the
        // rounding of the product with pi stays relative to the sine instead of to pi
        BcdNumber t;
        bcd_add(&K_ONE, &f, &t);
        bcd_mul(&t, &K_PI, &angle);
        bcd_sin(&angle, s);
        odd = !odd;
    }
    if (odd) bcd_chs(s, s);
}

void reflection_log(const BcdNumber* s, const BcdNumber* ln_gamma_z, BcdNumber* result) {
    BcdNumber a, ln_s;
    bcd_abs(s, &a);
    bcd_ln(&a, &ln_s);
    bcd_ln(&K_PI, &a);
    bcd_sub(&a, &ln_s, &a);
    bcd_sub(&a, ln_gamma_z, result);
}

// reg_lngamma: RegZ = ln |Gamma(RegX)|.
// Above the Stirling threshold (30) the Stirling series (see lngamma_stirling). At or below it
// the logarithm of Gamma, or the reflection formula in logarithms for negative arguments; 0 and
// the negative integers are poles (+MAX with FLAG_OVERFLOW | FLAG_ERROR).
// Overwrites RegX, RegY and all shared working storage.
void reg_lngamma() {
    const BcdNumber x = RegX;
    BcdNumber r;
    lngamma(&x, &r);
    RegZ = r;
}

}  // namespace bcd58::detail

// bcd_lngamma: result = ln |Gamma(x)|.
void bcd_lngamma(const BcdNumber* x, BcdNumber* result) {
    call_unary(reg_lngamma, x, result);
}
