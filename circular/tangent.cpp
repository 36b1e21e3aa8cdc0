// Tangent and cotangent, and |sin x| formed from the tangent. The argument's magnitude is
// reduced exactly by a multiple of pi/2 to an angle y in [-pi/4, pi/4] and a quarter-turn
// count; then the tangent or the cotangent of y by a short series near 0 and by the tangent
// engine elsewhere.
#include "bcd/arith_internal.h"
#include "circular/circular_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// Term counts of the tangent series (e >= -29; below it r is its own tangent) and of the
// cotangent series by the exponent e of the argument (e <= -4). The first omitted term lies
// within a few units of the 58th digit of the result except at the top of some bands: for the
// tangent about 2E-45 of the result at e = -4, 4E-51 at e = -5, 9E-53 at e = -6 and 5E-56 at
// e = -10; for the cotangent about 2E-49 at e = -4. The counts are part of the method, which
// fixes every digit of the results: a term more would change digits, so the losses stay and
// bcd.h states them with their measured figures.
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

// tan y (or -cot y for an odd quarter-turn count) for the reduced angle |y| <= pi/4, signed
// (its sign is cleared on the way). tan |y|: |y| itself below 1E-29, the tangent series below
// 1E-3, otherwise H / G from the tangent engine. cot |y|: the cotangent series 1/w - w/3 - ...
// below 1E-3, otherwise G / H; a zero y gives the zero-divisor answer of 1 / 0.
void tangent_of_reduced(BcdNumber* y, bool cotangent) {
    uint8_t sign = y->bytes[0] & FLAG_NEG;
    if (cotangent) sign ^= FLAG_NEG;  // tan(y + pi/2) = -cot y
    rec_clear_neg(y);
    if (rec_is_zero(y)) {
        if (cotangent)
            div_records(&K_ONE, &K_ZERO, &RegZ, nullptr);
        else
            RegZ = K_ZERO;
        return;
    }
    int e = rec_exp(y);
    if (!cotangent && e <= -30) {
        // The first omitted term y^3/3 lies 60 places below y.
        RegZ = *y;
    } else if (e <= -4) {
        if (cotangent)
            reg_series(y, cotangent_terms(e), cot_coef_table, SERIES_COTANGENT);
        else
            reg_series(y, tangent_terms(e), tan_coef_table, SERIES_ODD);
    } else {
        BcdNumber h, g;
        tan_engine(y, &h, &g);
        if (cotangent)
            div_records(&g, &h, &RegZ, nullptr);
        else
            div_records(&h, &g, &RegZ, nullptr);
    }
    rec_toggle_neg_if(&RegZ, sign);
}
}  // namespace

// reg_tan: RegZ = tan(RegX).
// The tangent is odd: the magnitude of x is reduced exactly, |x| = n pi/2 + y with |y| <= pi/4
// (see reduce_quarter_turns), and tan |x| is tan y for an even n and -cot y for an odd one; a
// negative x negates the result, so Tan(-x) = -Tan(x) digit for digit. Then: y below 1E-29 is
// its own tangent; below 1E-3 the tangent series (2 ... 7 terms by exponent band) or the
// cotangent series 1/y - y/3 - ...; otherwise the tangent engine gives H / G or G / H. An
// argument below 1E+5 within a unit of its 58th digit of an even multiple of pi/2 counts as that
// multiple: Tan(pi) and the tangent of the 58-digit products n * pi are exactly zero. Next to an
// odd multiple the true remainder is kept, so Tan(pi/2) is the large finite tan of the 58-digit
// constant. Accuracy: a few units of the 58th digit, except where y lies in a series band whose
// omitted terms are larger (see the term counts) and up to a hundred units just above 1E-3,
// where the engine drops an angle below 1E-58.
// Overwrites RegX, RegY, the shared work areas and the tangent engine's registers.
void reg_tan() {
    if (rec_is_zero(&RegX)) {
        RegZ = K_ZERO;
        return;
    }
    const uint8_t sign = RegX.bytes[0] & FLAG_NEG;
    const BcdNumber x = RegX;
    BcdNumber y;
    int quarter = reduce_quarter_turns(&x, &y);
    if (!(quarter & 1) && at_exact_multiple(&x, &y)) y = K_ZERO;
    tangent_of_reduced(&y, quarter & 1);
    rec_toggle_neg_if(&RegZ, sign);
}

}  // namespace bcd58::detail

// bcd_tan: result = tan x.
void bcd_tan(const BcdNumber* x, BcdNumber* result) {
    call_unary(reg_tan, x, result);
}

// bcd_cot: result = 1 / tan x. A zero x is a pole: +MAX (flag byte 0x20). A tangent that comes
// out zero for a non-zero x (Cot(pi), huge x) reaches the division as a zero divisor: +MAX
// with FLAG_ERROR (flag byte 0x22). Cot(-x) = -Cot(x).
void bcd_cot(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    if (rec_is_zero(x)) {
        *result = K_POS_MAX;
        return;
    }
    RegX = *x;
    reg_tan();
    div_records(&K_ONE, &RegZ, result, nullptr);
}

// bcd_abs_sin: result = |sin x| = sqrt(t / (t + 1/t)) with t = tan x: reg_div of 1 by t,
// reg_add of 1/t and t, reg_div of t by the sum, reg_sqrt. A zero t gives 1/t = +MAX, a sum
// of +MAX and a zero quotient, so the result is zero. The root is truncated.
// Where t is not zero but the quotient, about t*t, underflows (|t| below about 3E-5000), the
// result is |t|: sqrt(t*t / (1 + t*t)) differs from it far below the 58th digit.
void bcd_abs_sin(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    RegX = *x;
    reg_tan();
    BcdNumber t = RegZ, reciprocal, sum, quotient;
    div_records(&K_ONE, &t, &reciprocal, nullptr);  // 1/t
    add_records(&reciprocal, &t, 0, &sum);          // 1/t + t
    div_records(&t, &sum, &quotient, nullptr);      // t / (t + 1/t)
    if (rec_is_zero(&quotient) && !rec_is_zero(&t)) {
        rec_clear_neg(&t);
        *result = t;
        return;
    }
    sqrt_record(&quotient, result);
}
