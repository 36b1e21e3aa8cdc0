// Sine and cosine, and their reciprocals the cosecant and the secant. The argument is reduced
// by a multiple of 2*pi to an angle r in [0, pi/2] and a sign; then a short series near 0, the
// cosine series of the complement near pi/2, and the tangent engine in between.
#include "circular/circular_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
thread_local uint8_t SineSign;                    // the result sign s: 0 or FLAG_NEG
thread_local int SineTerms;                       // the term count n of a series
alignas(32) thread_local BcdNumber SineArgument;  // the series argument, then the reduced angle r
alignas(32) thread_local BcdNumber
    SineKeep;  // the tangent t across the arithmetic of t / sqrt(1 + t*t)
alignas(32) thread_local BcdNumber SineVectorH;  // the tangent engine's H and G
alignas(32) thread_local BcdNumber SineVectorG;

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

// Sets FLAG_NEG of a non-zero RegZ when `sign` holds it (sets, does not toggle).
void apply_sign(uint8_t sign) {
    if (sign && !rec_is_zero(&RegZ)) RegZ.bytes[0] |= FLAG_NEG;
}

// RegZ = r - c for a non-negative constant c: reg_add of r and c with FLAG_NEG set.
void subtract_constant(const BcdNumber* r, const BcdNumber* c) {
    RegX = *r;
    RegY = *c;
    RegY.bytes[0] |= FLAG_NEG;
    reg_add();
}
}  // namespace

// reg_sin: RegZ = sin(RegX).
// Reduction: q = x / 2pi, f = Frac(q), r = f * 2pi; s = sign of r and r = |r|; r >= pi gives
// r - pi and toggles s; r >= pi/2 gives pi - r (which may exceed pi/2 by 1E-57). The
// reduction works on magnitudes, so Sin(-x) = -Sin(x) digit for digit.
// Then: r below 1E-99 is its own sine; r below 1E-3 takes the sine series (2 ... 6 terms by
// exponent band); a complement w = pi/2 - r below 1E-3 takes the cosine series of w, and
// w = 0 gives 1; otherwise t = tan r from the tangent engine and sin r = t / sqrt(1 + t*t).
// Special cases: a zero x gives zero; a non-zero x whose quotient q underflows (|x| below
// about 6.3E-9999) is its own sine; an x whose quotient q has exponent 57 or more (from about
// 6.3E+57 on) has no fraction digits left and gives zero. Accuracy: a few units of the 58th
// digit for r (or its complement) outside 1E-4 ... 1E-3, where the series keeps some 45
// digits; up to a hundred units just above 1E-3, where the engine drops an angle below 1E-58.
// The error of the reduction grows with |x|.
// Overwrites RegX, RegY, the shared work areas and the tangent engine's registers.
void reg_sin() {
    if (rec_is_zero(&RegX)) {
        RegZ = K_ZERO;
        return;
    }
    SineArgument = RegX;  // x, kept in case the quotient underflows

    RegY = RegX;
    RegX = K_TWO_PI;
    reg_div();  // q = x / 2pi
    if (rec_is_zero(&RegZ)) {
        // |x| / 2pi lies below 1E-9999: sin x = x to far beyond the 58th digit.
        RegZ = SineArgument;
        return;
    }
    RegX = RegZ;
    reg_frac();  // f, with the sign of q; zero when q has no fraction digits
    RegX = RegZ;
    RegY = K_TWO_PI;
    reg_mul();  // r = f * 2pi
    SineSign = RegZ.bytes[0] & FLAG_NEG;
    RegZ.bytes[0] &= static_cast<uint8_t>(~FLAG_NEG);
    SineArgument = RegZ;

    subtract_constant(&SineArgument, &K_PI);  // d = r - pi
    if (!rec_is_neg(&RegZ)) {
        SineArgument = RegZ;
        SineSign ^= FLAG_NEG;
    }
    subtract_constant(&SineArgument, &K_HALF_PI);  // d = r - pi/2
    if (!rec_is_neg(&RegZ)) {
        RegX = K_PI;
        RegY = SineArgument;
        if (!rec_is_zero(&RegY)) RegY.bytes[0] |= FLAG_NEG;
        reg_add();  // r = pi - r
        SineArgument = RegZ;
    }
    // Here 0 <= r <= pi/2 + 1E-57.

    if (rec_is_zero(&SineArgument)) {
        RegZ = K_ZERO;
        return;
    }
    int e = rec_exp(&SineArgument);
    if (e <= -100) {
        // The first omitted term r^3/6 lies 200 places below r.
        RegZ = SineArgument;
        apply_sign(SineSign);
        return;
    }
    if (e <= -4) {
        SineTerms = sine_terms(e);
        if (SineSign) SineArgument.bytes[0] |= FLAG_NEG;  // the series is odd
        reg_series(&SineArgument, SineTerms, sin_coef_table, SERIES_ODD);
        return;
    }

    subtract_constant(&K_HALF_PI, &SineArgument);  // w = pi/2 - r, possibly -1E-57
    if (rec_is_zero(&RegZ)) {
        // r is the constant pi/2: the cosine series at w = 0 is exactly 1.
        RegZ = K_ONE;
        apply_sign(SineSign);
        return;
    }
    if (rec_exp(&RegZ) <= -4) {
        BcdNumber w = RegZ;
        SineTerms = cosine_terms(rec_exp(&w));
        reg_series(&w, SineTerms, cos_coef_table, SERIES_EVEN);
        apply_sign(SineSign);
        return;
    }

    // Here 1E-3 <= r <= pi/2 - 1E-3: the engine gives t = tan r, and sin r = t / sqrt(1 + t^2).
    tan_engine(&SineArgument, &SineVectorH, &SineVectorG);
    RegY = SineVectorH;
    RegX = SineVectorG;
    reg_div();
    SineKeep = RegZ;  // t
    RegX = SineKeep;
    RegY = SineKeep;
    reg_mul();
    RegX = K_ONE;
    RegY = RegZ;
    reg_add();
    RegX = RegZ;
    reg_sqrt();
    RegX = RegZ;
    RegY = SineKeep;
    reg_div();
    apply_sign(SineSign);
}

// reg_cos: RegZ = cos(RegX) = sin(x + pi/2), the sum formed by reg_add and truncated.
// So Cos(-pi/2) is exactly zero and Cos(pi/2) = Sin(pi - 1E-57) = 1E-57. Overwrites as reg_sin.
void reg_cos() {
    RegY = K_HALF_PI;
    reg_add();
    RegX = RegZ;
    reg_sin();
}

}  // namespace bcd58::detail

// bcd_sin: result = sin x.
void bcd_sin(const BcdNumber* x, BcdNumber* result) {
    RegX = *x;
    reg_sin();
    *result = RegZ;
}

// bcd_cos: result = cos x.
void bcd_cos(const BcdNumber* x, BcdNumber* result) {
    RegX = *x;
    reg_cos();
    *result = RegZ;
}

// bcd_csc: result = 1 / sin x. A zero x is a pole: +MAX (flag byte 0x20). A sine that comes
// out zero for a non-zero x (Csc(pi), huge x) reaches the division as a zero divisor: +MAX
// with FLAG_ERROR (flag byte 0x22).
void bcd_csc(const BcdNumber* x, BcdNumber* result) {
    if (rec_is_zero(x)) {
        *result = K_POS_MAX;
        return;
    }
    RegX = *x;
    reg_sin();
    RegX = RegZ;
    RegY = K_ONE;
    reg_div();
    *result = RegZ;
}

// bcd_sec: result = 1 / cos x. Where the cosine is exactly zero (Sec(-pi/2), huge x) the
// result is +MAX (flag byte 0x20).
void bcd_sec(const BcdNumber* x, BcdNumber* result) {
    RegX = *x;
    reg_cos();
    if (rec_is_zero(&RegZ)) {
        *result = K_POS_MAX;
        return;
    }
    RegX = RegZ;
    RegY = K_ONE;
    reg_div();
    *result = RegZ;
}
