// ln |Gamma(x)|: the Stirling series above 30, the logarithm of Gamma at or below 30, and the
// reflection formula in logarithms for negative arguments.
#include "gamma/gamma_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// 30 = 3.0E+1: above it the 28 Stirling terms reach the full 58 digits.
const BcdNumber K_THIRTY = {{0x00, 0x00, 0x01, 0x30}};

alignas(32) thread_local BcdNumber LgX;  // the argument
alignas(32) thread_local BcdNumber LgA;  // (x - 1/2) ln x - x + ln sqrt(2 pi)
alignas(32) thread_local BcdNumber LgW;  // w = 1 / x^2
alignas(32) thread_local BcdNumber LgS;  // the Horner accumulator of the series in w

// RegZ = ln Gamma(x) for x = LgX above 30 by the Stirling series
//   (x - 1/2) ln x - x + ln sqrt(2 pi) + (c0 + c1 w + ... + c27 w^27) / x,  w = 1 / x^2,
// all 28 terms always used (no convergence test); every step one rounded register operation.
// Overwrites RegX, RegY and everything reg_ln, reg_mul, reg_add and reg_div overwrite.
void stirling_series() {
    RegX = LgX;
    RegY = K_HALF;
    RegY.bytes[0] |= FLAG_NEG;
    reg_add();
    LgA = RegZ;  // x - 1/2

    BcdNumber ln_x;
    bcd_ln(&LgX, &ln_x);  // the logarithm family through the public header
    RegX = ln_x;
    RegY = LgA;
    reg_mul();
    LgA = RegZ;  // (x - 1/2) ln x
    if (LgA.bytes[0] & FLAG_OVERFLOW) {
        // beyond about 4E+9995 the product saturates; subtracting x from +MAX would cancel
        // the saturated value away (x = +MAX gave ln sqrt(2 pi)), so the result stays +MAX
        RegZ = K_POS_MAX;
        return;
    }

    RegX = LgA;
    RegY = LgX;
    RegY.bytes[0] |= FLAG_NEG;
    reg_add();
    RegX = RegZ;
    RegY = K_LN_SQRT_TWO_PI;
    reg_add();
    LgA = RegZ;  // (x - 1/2) ln x - x + ln sqrt(2 pi)

    RegX = LgX;
    RegY = LgX;
    reg_mul();
    RegX = RegZ;
    RegY = K_ONE;
    reg_div();
    LgW = RegZ;  // 1 / (x * x)

    RegX = stirling_coeffs[27];
    RegY = LgW;
    reg_mul();
    LgS = RegZ;
    for (int k = 26; k >= 1; --k) {
        RegX = stirling_coeffs[k];
        RegY = LgS;
        reg_add();
        RegX = RegZ;
        RegY = LgW;
        reg_mul();
        LgS = RegZ;
    }
    RegX = stirling_coeffs[0];
    RegY = LgS;
    reg_add();  // S = c0 + s

    RegY = RegZ;
    RegX = LgX;
    reg_div();  // T = S / x

    RegX = LgA;
    RegY = RegZ;
    reg_add();
}

// result = ln |Gamma(x)| for x <= 30 (the Stirling sum diverges there). For x > 0 it is the
// logarithm of bcd_gamma(x); for a negative non-integer x, ln pi - ln |sin(pi(1 - x))| -
// lnGamma(1 - x); at 0 and the negative integers, and where the reflection's sine comes out
// zero, the pole value +MAX with FLAG_OVERFLOW | FLAG_ERROR. Uses public operations only, with
// its values on the stack, so the nested lnGamma(1 - x) cannot disturb them.
void lngamma_below_thirty(const BcdNumber* x, BcdNumber* result) {
    if (!rec_is_zero(x) && !rec_is_neg(x)) {
        BcdNumber g;
        bcd_gamma(x, &g);
        bcd_ln(&g, result);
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
    reflection_sine(x, &z, &s);
    if (rec_is_zero(&s)) {
        set_gamma_pole(result);
        return;
    }
    reflection_log(&s, &z, result);
}
}  // namespace

void lngamma_stirling(const BcdNumber* x, BcdNumber* result) {
    LgX = *x;
    stirling_series();
    *result = RegZ;
}

void set_gamma_pole(BcdNumber* result) {
    *result = K_POS_MAX;
    result->bytes[0] |= FLAG_ERROR;
}

void reflection_sine(const BcdNumber* x, const BcdNumber* /*z*/, BcdNumber* s) {
    // sin(pi (1 - x)) = sin(pi x) = (-1)^n sin(pi f) with x = n + f, n = Int(x) and f = Frac(x)
    // exact in decimal; -1 < f < 0 for a negative non-integer x.
    BcdNumber f, angle;
    bcd_frac(x, &f);
    bool odd = false;
    int e = rec_exp(x);
    if (e >= 0 && e <= 57) odd = (digit_at(rec_mant(x), e) & 1) != 0;  // the units digit
    BcdNumber minus_half = K_HALF;
    minus_half.bytes[0] |= FLAG_NEG;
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

void reflection_log(const BcdNumber* s, const BcdNumber* z, BcdNumber* result) {
    BcdNumber a, ln_s, ln_gamma;
    bcd_abs(s, &a);
    bcd_ln(&a, &ln_s);
    bcd_ln(&K_PI, &a);
    bcd_sub(&a, &ln_s, &a);
    bcd_lngamma(z, &ln_gamma);
    bcd_sub(&a, &ln_gamma, result);
}

// reg_lngamma: RegZ = ln |Gamma(RegX)|.
// Above 30 the Stirling series (see stirling_series): within a few units of the 58th digit
// (6 measured), the error being mostly that of ln x times x - 1/2, and wider where ln x itself
// is (mantissas 1.05 ... 1.1, about 46 digits); +MAX where (x - 1/2) ln x saturates. At or
// below 30 the logarithm of Gamma, or the reflection formula in logarithms for negative
// arguments; 0 and the negative integers are poles (+MAX with FLAG_OVERFLOW | FLAG_ERROR).
// Overwrites RegX, RegY and all shared working storage.
void reg_lngamma() {
    LgX = RegX;
    if (bcd_cmp(&LgX, &K_THIRTY) > 0) {
        stirling_series();
        return;
    }
    BcdNumber x = LgX, r;
    lngamma_below_thirty(&x, &r);
    RegZ = r;
}

}  // namespace bcd58::detail

// bcd_lngamma: result = ln |Gamma(x)|.
void bcd_lngamma(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    RegX = *x;
    reg_lngamma();
    *result = RegZ;
}
