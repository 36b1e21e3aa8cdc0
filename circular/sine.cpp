// Sine and cosine, and their reciprocals the cosecant and the secant. The argument is reduced
// exactly by a multiple of pi/2 to an angle y in [-pi/4, pi/4] and a quarter-turn count; then
// the sine or cosine of y by a short series near 0 and by the tangent engine elsewhere.
#include "bcd/arith_internal.h"
#include "circular/circular_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// Term counts of the sine and cosine series by the exponent e of the argument (e <= -4). From
// e = -5 on the first omitted term is at most a few units of the 58th digit of the result; at
// e = -4 it reaches about 2E-46 of the result for the sine (r^13/13!) and 2E-45 for the
// cosine (w^12/12!), so there the series gives some 45 correct digits.
int sine_terms(int e) {
    if (e >= -6) return 6;
    if (e >= -9) return 5;
    if (e >= -15) return 4;
    if (e >= -19) return 3;
    return 2;
}

int cosine_terms(int e) {
    if (e >= -5) return 6;
    if (e >= -7) return 5;
    if (e >= -9) return 4;
    if (e >= -14) return 3;
    return 2;
}

// *z = t / sqrt(1 + t*t) for the tangent t > 0: the product, the sum with one, the root, then
// the quotient with t as the dividend, each by the record form of its register routine (the
// same digits), on records of this routine's own.
void sine_from_tangent(const BcdNumber& t, BcdNumber* z) {
    BcdNumber square, sum, root;
    mul_records(&t, &t, &square, nullptr);
    add_records(&K_ONE, &square, 0, &sum);
    sqrt_record(&sum, &root);
    div_records(&t, &root, z, nullptr);
}

// RegZ = sin y for the reduced angle |y| <= pi/4 (signed; its sign is cleared on the way): y
// itself below 1E-99, the sine series (odd, so it carries the sign) below 1E-3, otherwise
// t = tan |y| from the tangent engine and sin |y| = t / sqrt(1 + t*t), signed like y.
void sine_of_reduced(BcdNumber* y) {
    if (rec_is_zero(y)) {
        RegZ = K_ZERO;
        return;
    }
    int e = rec_exp(y);
    if (e <= -100) {
        // The first omitted term y^3/6 lies 200 places below y.
        RegZ = *y;
        return;
    }
    if (e <= -4) {
        reg_series(y, sine_terms(e), sin_coef_table, SERIES_ODD);
        return;
    }
    uint8_t sign = y->bytes[0] & FLAG_NEG;
    rec_clear_neg(y);
    BcdNumber h, g, t;
    tan_engine(y, &h, &g);
    div_records(&h, &g, &t, nullptr);
    sine_from_tangent(t, &RegZ);
    rec_toggle_neg_if(&RegZ, sign);
}

// RegZ = cos y for the reduced angle |y| <= pi/4 (its sign is cleared on the way): one for a
// zero y, the cosine series below 1E-3, otherwise c = cot |y| = G / H from the tangent engine
// and cos y = c / sqrt(1 + c*c), the sine of the complement pi/2 - |y| without rounding the
// complement.
void cosine_of_reduced(BcdNumber* y) {
    if (rec_is_zero(y)) {
        RegZ = K_ONE;
        return;
    }
    rec_clear_neg(y);
    int e = rec_exp(y);
    if (e <= -4) {
        reg_series(y, cosine_terms(e), cos_coef_table, SERIES_EVEN);
        return;
    }
    BcdNumber h, g, c;
    tan_engine(y, &h, &g);
    div_records(&g, &h, &c, nullptr);
    sine_from_tangent(c, &RegZ);
}

// sin(n pi/2 + y) for n = quarter mod 4 and the reduced angle y: sin y, cos y, -sin y or -cos y.
void sine_of_quarter(BcdNumber* y, int quarter) {
    if (quarter & 1)
        cosine_of_reduced(y);
    else
        sine_of_reduced(y);
    rec_toggle_neg_if(&RegZ, (quarter & 2) != 0);
}
}  // namespace

// reg_sin: RegZ = sin(RegX).
// The magnitude of x is reduced exactly, |x| = n pi/2 + y with |y| <= pi/4 (see
// reduce_quarter_turns), and sin x is sin y, cos y, -sin y or -cos y as n mod 4 is 0 ... 3, the
// sign of x put on the result, so that Sin(-x) = -Sin(x) digit for digit. Then: y below 1E-99 is
// its own sine; y below 1E-3 takes the sine series (2 ... 6 terms by exponent band) and the
// cosine series of y for the cosine; otherwise t = tan |y| from the tangent engine and
// sin |y| = t / sqrt(1 + t*t), cos y = 1 / sqrt(1 + t*t). An argument below 1E+5 that lies
// within a unit of its 58th digit of a multiple of pi/2 counts as that multiple (y = 0): the
// sine of the 58-digit products n * pi is exactly zero and Sin(pi/2) is exactly one.
// Accuracy: a few units of the 58th digit for every argument, except where y (or the cosine's y)
// lies in 1E-4 ... 1E-3, where the series keeps some 45 digits, and up to a hundred units just
// above 1E-3, where the engine drops an angle below 1E-58.
// Overwrites RegX, RegY, the shared work areas and the tangent engine's registers.
void reg_sin() {
    if (rec_is_zero(&RegX)) {
        RegZ = K_ZERO;
        return;
    }
    const uint8_t sign = RegX.bytes[0] & FLAG_NEG;
    const BcdNumber x = RegX;
    BcdNumber y;
    int quarter = reduce_quarter_turns(&x, &y);
    if (at_exact_multiple(&x, &y)) y = K_ZERO;
    sine_of_quarter(&y, quarter);
    rec_toggle_neg_if(&RegZ, sign);
}

// reg_cos: RegZ = cos(RegX) = sin(x + pi/2), from the same exact reduction of |x|: cos y,
// -sin y, -cos y or sin y as n mod 4 is 0 ... 3. Cos is even, and at an odd multiple of pi/2
// below 1E+5 (within a unit of the argument's 58th digit) it is exactly zero: Cos(pi/2) =
// Cos(-pi/2) = 0. Overwrites as reg_sin.
void reg_cos() {
    const BcdNumber x = RegX;
    BcdNumber y;
    int quarter = reduce_quarter_turns(&x, &y);
    if (at_exact_multiple(&x, &y)) y = K_ZERO;
    sine_of_quarter(&y, (quarter + 1) & 3);
}

}  // namespace bcd58::detail

// bcd_sin: result = sin x.
void bcd_sin(const BcdNumber* x, BcdNumber* result) {
    call_unary(reg_sin, x, result);
}

// bcd_cos: result = cos x.
void bcd_cos(const BcdNumber* x, BcdNumber* result) {
    call_unary(reg_cos, x, result);
}

// bcd_csc: result = 1 / sin x. A zero x is a pole: +MAX (flag byte 0x20). A sine that comes
// out zero for a non-zero x (Csc(pi), huge x) reaches the division as a zero divisor: +MAX
// with FLAG_ERROR (flag byte 0x22).
void bcd_csc(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    if (rec_is_zero(x)) {
        *result = K_POS_MAX;
        return;
    }
    RegX = *x;
    reg_sin();
    reg_reciprocal(&RegZ);
    *result = RegZ;
}

// bcd_sec: result = 1 / cos x. Where the cosine is exactly zero (Sec(-pi/2), huge x) the
// result is +MAX (flag byte 0x20).
void bcd_sec(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    RegX = *x;
    reg_cos();
    if (rec_is_zero(&RegZ)) {
        *result = K_POS_MAX;
        return;
    }
    reg_reciprocal(&RegZ);
    *result = RegZ;
}
