// Tangent and cotangent, and |sin x| formed from the tangent. The argument's magnitude is
// reduced by a multiple of pi to an angle r in [0, pi/2] and a sign; then a short series near
// 0, the cotangent series of the complement near pi/2, and the tangent engine in between.
#include "circular/circular_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
thread_local uint8_t TangentSign;     // the result sign s of the reduced angle: 0 or FLAG_NEG
thread_local uint8_t TangentArgSign;  // FLAG_NEG of the argument: the tangent is odd
thread_local int TangentTerms;        // the term count n of a series
alignas(32) thread_local BcdNumber TangentArgument;  // |x|, then the reduced angle r
alignas(32) thread_local BcdNumber TangentVectorH;   // the tangent engine's H and G
alignas(32) thread_local BcdNumber TangentVectorG;
alignas(32) thread_local BcdNumber TangentKeep;  // t across the arithmetic of bcd_abs_sin

// Term counts of the tangent series (e >= -29; below it r is its own tangent) and of the
// cotangent series by the exponent e of the argument (e <= -4). The first omitted term lies
// within a few units of the 58th digit of the result except at the top of some bands: for the
// tangent about 2E-45 of the result at e = -4, 4E-51 at e = -5, 9E-53 at e = -6 and 5E-56 at
// e = -10; for the cotangent about 2E-49 at e = -4.
int tangent_terms(int e) {
    if (e >= -4) return 7;
    if (e >= -5) return 6;
    if (e >= -7) return 5;
    if (e >= -9) return 4;
    if (e >= -14) return 3;
    return 2;
}

int cotangent_terms(int e) {
    if (e >= -5) return 6;
    if (e >= -9) return 5;
    if (e >= -14) return 4;
    if (e >= -19) return 3;
    return 2;
}

// Sets FLAG_NEG of a non-zero RegZ when `sign` holds it (sets, does not toggle).
void apply_sign(uint8_t sign) {
    if (sign && !rec_is_zero(&RegZ)) RegZ.bytes[0] |= FLAG_NEG;
}

// tan r for the reduced angle 0 < r <= pi/2 + 1E-57, with FLAG_NEG set when s is set. Near
// pi/2 the complement w = pi/2 - r may be -1E-57; the cotangent series then gives a negative
// value whatever s is. Where r is the constant pi/2 (w = 0) the engine runs at its pole: G
// keeps only the few digits that lie within its register, and H / G is large but finite.
void tangent_of_reduced() {
    int e = rec_exp(&TangentArgument);
    if (e <= -30) {
        // The first omitted term r^3/3 lies 60 places below r.
        RegZ = TangentArgument;
        apply_sign(TangentSign);
        return;
    }
    if (e <= -4) {
        TangentTerms = tangent_terms(e);
        reg_series(&TangentArgument, TangentTerms, tan_coef_table, SERIES_ODD);
        apply_sign(TangentSign);
        return;
    }

    RegX = K_HALF_PI;
    RegY = TangentArgument;
    RegY.bytes[0] |= FLAG_NEG;
    reg_add();  // w = pi/2 - r
    if (!rec_is_zero(&RegZ) && rec_exp(&RegZ) <= -4) {
        BcdNumber w = RegZ;
        TangentTerms = cotangent_terms(rec_exp(&w));
        reg_series(&w, TangentTerms, cot_coef_table, SERIES_COTANGENT);
        apply_sign(TangentSign);
        return;
    }

    // Here 1E-3 <= r <= pi/2 - 1E-3, or r = pi/2 exactly.
    tan_engine(&TangentArgument, &TangentVectorH, &TangentVectorG);
    RegY = TangentVectorH;
    RegX = TangentVectorG;
    reg_div();
    apply_sign(TangentSign);
}
}  // namespace

// reg_tan: RegZ = tan(RegX).
// The tangent is odd: the reduction works on |x| and a negative x negates the result, so
// Tan(-x) = -Tan(x) digit for digit. Reduction: q = |x| / pi, f = Frac(q), r = pi * f; r >= pi/2
// gives s = FLAG_NEG and r = pi - r. Then: r below 1E-29 is its own tangent; r below 1E-3
// takes the tangent series (2 ... 7 terms by exponent band); a complement w = pi/2 - r below
// 1E-3 takes the cotangent series 1/w - w/3 - ...; otherwise the tangent engine gives H / G.
// Special cases: a zero x gives zero; a non-zero x whose quotient q underflows (|x| below
// about 3.1E-9999) is its own tangent; an x whose quotient q has exponent 57 or more (from
// about 3.1E+57 on) has no fraction digits left and gives zero. Tan(pi/2) = -1E+57 (r = pi - pi/2
// lies 1E-57 above pi/2). Accuracy: a few units of the 58th digit where r lies in the engine's
// range away from its ends, or in a series band whose omitted terms are that small (see the term
// counts); up to a hundred units just above 1E-3, where the engine drops an angle below 1E-58; near
// pi/2 the 58-digit constant pi/2 (4.7E-59 below the true value) adds a relative 4.7E-59 / w.
// Overwrites RegX, RegY, the shared work areas and the tangent engine's registers.
void reg_tan() {
    if (rec_is_zero(&RegX)) {
        RegZ = K_ZERO;
        return;
    }
    TangentArgSign = RegX.bytes[0] & FLAG_NEG;
    RegX.bytes[0] &= static_cast<uint8_t>(~FLAG_NEG);
    TangentArgument = RegX;  // |x|, kept in case the quotient underflows

    RegY = RegX;
    RegX = K_PI;
    reg_div();  // q = |x| / pi
    if (rec_is_zero(&RegZ)) {
        // |x| / pi lies below 1E-9999: tan x = x to far beyond the 58th digit.
        RegZ = TangentArgument;
    } else {
        RegX = RegZ;
        reg_frac();  // f; zero when q has no fraction digits
        RegY = RegZ;
        RegX = K_PI;
        reg_mul();  // r = pi * f, not negative
        TangentArgument = RegZ;
        TangentSign = 0;
        if (rec_is_zero(&TangentArgument)) {
            RegZ = K_ZERO;
            return;
        }
        RegX = TangentArgument;
        RegY = K_HALF_PI;
        RegY.bytes[0] |= FLAG_NEG;
        reg_add();  // d = r - pi/2
        if (!rec_is_neg(&RegZ)) {
            TangentSign = FLAG_NEG;
            RegX = K_PI;
            RegY = TangentArgument;
            RegY.bytes[0] |= FLAG_NEG;
            reg_add();  // r = pi - r
            TangentArgument = RegZ;
        }
        // Here 0 < r <= pi/2 + 1E-57.
        tangent_of_reduced();
    }
    if (TangentArgSign && !rec_is_zero(&RegZ)) RegZ.bytes[0] ^= FLAG_NEG;
}

}  // namespace bcd58::detail

// bcd_tan: result = tan x.
void bcd_tan(const BcdNumber* x, BcdNumber* result) {
    RegX = *x;
    reg_tan();
    *result = RegZ;
}

// bcd_cot: result = 1 / tan x. A zero x is a pole: +MAX (flag byte 0x20). A tangent that comes
// out zero for a non-zero x (Cot(pi), huge x) reaches the division as a zero divisor: +MAX
// with FLAG_ERROR (flag byte 0x22). Cot(-x) = -Cot(x).
void bcd_cot(const BcdNumber* x, BcdNumber* result) {
    if (rec_is_zero(x)) {
        *result = K_POS_MAX;
        return;
    }
    RegX = *x;
    reg_tan();
    RegX = RegZ;
    RegY = K_ONE;
    reg_div();
    *result = RegZ;
}

// bcd_abs_sin: result = |sin x| = sqrt(t / (t + 1/t)) with t = tan x: reg_div of 1 by t,
// reg_add of 1/t and t, reg_div of t by the sum, reg_sqrt. A zero t gives 1/t = +MAX, a sum
// of +MAX and a zero quotient, so the result is zero. The root is truncated.
// Where t is not zero but the quotient, about t*t, underflows (|t| below about 3E-5000), the
// result is |t|: sqrt(t*t / (1 + t*t)) differs from it far below the 58th digit.
void bcd_abs_sin(const BcdNumber* x, BcdNumber* result) {
    RegX = *x;
    reg_tan();
    TangentKeep = RegZ;
    RegX = TangentKeep;
    RegY = K_ONE;
    reg_div();  // 1/t
    RegX = RegZ;
    RegY = TangentKeep;
    reg_add();  // 1/t + t
    RegX = RegZ;
    RegY = TangentKeep;
    reg_div();  // t / (t + 1/t)
    if (rec_is_zero(&RegZ) && !rec_is_zero(&TangentKeep)) {
        TangentKeep.bytes[0] &= static_cast<uint8_t>(~FLAG_NEG);
        *result = TangentKeep;
        return;
    }
    RegX = RegZ;
    reg_sqrt();
    *result = RegZ;
}
