// The inverse circular functions. Everything rests on reg_atan (identity, 14-term series,
// arctangent engine, or pi/2 less the arctangent of the reciprocal) and on reg_asin, the
// arctangent of a / sqrt(1 - a*a); the rest are compositions with the arithmetic core.
#include <cstring>

#include "circular/circular_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
thread_local uint8_t AtanSign;                    // FLAG_NEG of the argument of reg_atan
thread_local bool AtanReciprocal;                 // the argument was replaced by its reciprocal
alignas(32) thread_local BcdNumber AtanArgument;  // |x| or 1/|x|
alignas(32) thread_local BcdNumber AsinArgument;  // the argument of reg_asin, across reg_atan

constexpr int ATAN_SERIES_TERMS = 14;  // below 0.01 the term v^29/29 lies below the 58th digit

// RegZ = pi/2 - z: reg_add of z with FLAG_NEG toggled and pi/2. A zero z gives pi/2 itself.
void half_pi_minus(const BcdNumber* z) {
    RegX = *z;
    rec_toggle_neg(&RegX);
    RegY = K_HALF_PI;
    reg_add();
}

// pi/2 with the sign of x.
void signed_half_pi(const BcdNumber* x) {
    RegZ = K_HALF_PI;
    rec_set_neg_if(&RegZ, rec_is_neg(x));
}

// RegZ = sqrt(|1 - a*a|) formed as sqrt((1 - |a|)(1 + |a|)) for |a| < 1 and as
// sqrt((|a| - 1)(|a| + 1)) for |a| > 1: next to |a| = 1 the difference is exact in decimal and
// keeps every digit that a holds, where 1 - a*a would cancel them against the rounding of a*a.
void root_of_one_minus_square(const BcdNumber* a) {
    BcdNumber m = *a;
    rec_clear_neg(&m);
    bool above = compare_magnitude(&m, &K_ONE) > 0;
    RegX = m;
    RegY = K_ONE;
    rec_set_neg(above ? &RegY : &RegX);
    reg_add();  // |a| - 1 or 1 - |a|, exact next to one
    BcdNumber difference = RegZ;
    RegX = m;
    RegY = K_ONE;
    reg_add();  // |a| + 1
    RegX = RegZ;
    RegY = difference;
    reg_mul();
    RegX = RegZ;
    reg_sqrt();
}
}  // namespace

// reg_atan: RegZ = atan(RegX), in (-pi/2, pi/2].
// Works on |x| and sets FLAG_NEG on the result for a negative x. From 10 on (exponent +1 or
// more) x is replaced by 1/x and the result is pi/2 - atan(1/x). Then: exponent -58 or below,
// atan x = x (pi/2 after the reciprocal); exponent -3 ... -57 (below 0.01), the 14-term series
// x - x^3/3 + ... - x^27/27; otherwise the arctangent engine. The reciprocal of an argument
// near +MAX underflows to zero, which the engine turns into zero, so ATan(+MAX) = pi/2.
// Within a few units of the 58th digit; just above 0.01 the angle the engine leaves out can
// lower the last one or two digits. Overwrites RegX, RegY and the shared work areas.
void reg_atan() {
    if (rec_is_zero(&RegX)) {
        RegZ = K_ZERO;
        return;
    }
    AtanSign = RegX.bytes[0] & FLAG_NEG;
    rec_clear_neg(&RegX);
    AtanReciprocal = false;
    AtanArgument = RegX;
    if (!rec_is_zero(&AtanArgument) && rec_exp(&AtanArgument) >= 1) {
        reg_reciprocal(&AtanArgument);
        AtanArgument = RegZ;
        AtanReciprocal = true;
    }

    int e = rec_exp(&AtanArgument);
    if (!rec_is_zero(&AtanArgument) && e <= -MANTISSA_DIGITS) {
        // The first omitted term x^3/3 lies 116 places below x.
        RegZ = AtanReciprocal ? K_HALF_PI : AtanArgument;
        rec_set_neg_if(&RegZ, AtanSign);
        return;
    }
    if (!rec_is_zero(&AtanArgument) && e <= -3) {
        reg_series(&AtanArgument, ATAN_SERIES_TERMS, odd_reciprocal_table, SERIES_ODD, true);
    } else {
        // Here 0.01 <= u < 10, or u is a reciprocal that underflowed to zero.
        atan_engine(&AtanArgument, &RegZ);
    }
    if (AtanReciprocal) {
        BcdNumber z = RegZ;
        half_pi_minus(&z);
    }
    rec_set_neg_if(&RegZ, AtanSign);
}

// reg_asin: RegZ = asin(RegX), in [-pi/2, pi/2].
// |a| > 1 gives zero with FLAG_ERROR; |a| = 1 gives pi/2 with the sign of a; otherwise
// atan(a / sqrt(1 - a*a)) with 1 - a*a formed as (1 - |a|)(1 + |a|), so that next to |a| = 1
// the root keeps the digits of 1 - |a|; the root is truncated and the quotient divided as the
// core does. A zero a (whatever its flags) gives the all-zero record. Overwrites as reg_atan.
void reg_asin() {
    if (rec_is_zero(&RegX)) {
        RegZ = K_ZERO;
        return;
    }
    AsinArgument = RegX;
    int order = compare_magnitude(&AsinArgument, &K_ONE);
    if (order > 0) {
        set_domain_error(&RegZ);
        return;
    }
    if (order == 0) {
        signed_half_pi(&AsinArgument);
        return;
    }
    root_of_one_minus_square(&AsinArgument);  // r = sqrt((1 - |a|)(1 + |a|))
    reg_quotient(&AsinArgument, &RegZ);       // t = a / r
    RegX = RegZ;
    reg_atan();
}

}  // namespace bcd58::detail

// bcd_asin: result = asin x. Function "ASin".
void bcd_asin(const BcdNumber* x, BcdNumber* result) {
    call_unary(reg_asin, x, result);
}

// bcd_acos: result = acos x, in [0, pi]. For 1/2 < x < 1 it is atan(sqrt((1 - x)(1 + x)) / x),
// which keeps its digits next to x = 1 where pi/2 - asin x would cancel; otherwise pi/2 - asin x,
// the arcsine's domain error passing through unchanged. ACos(-1) = pi/2 + pi/2, the constant pi
// less 1E-57. Function "ACos".
void bcd_acos(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    BcdNumber a = *x;
    RegX = a;
    RegY = K_HALF;
    if (!rec_is_neg(&a) && reg_cmp() > 0 && compare_magnitude(&a, &K_ONE) < 0) {
        root_of_one_minus_square(&a);
        reg_quotient(&RegZ, &a);
        RegX = RegZ;
        reg_atan();
        *result = RegZ;
        return;
    }
    RegX = a;
    reg_asin();
    if (!(RegZ.bytes[0] & FLAG_ERROR)) {
        BcdNumber z = RegZ;
        half_pi_minus(&z);
    }
    *result = RegZ;
}

// bcd_atan: result = atan x. Function "ATan".
void bcd_atan(const BcdNumber* x, BcdNumber* result) {
    call_unary(reg_atan, x, result);
}

// bcd_atan2: result = the angle of the point with abscissa a and ordinate b, in [0, 2pi).
// z = atan(b / a); a negative a gives z + pi, otherwise a negative b gives z + 2pi. A zero a
// makes the quotient the zero-divisor answer +MAX, signed like b: ATan2(0, b) is pi/2 for
// b >= 0 and 2pi - pi/2 for b < 0, and ATan2(0, 0) = pi/2. Function "ATan2".
void bcd_atan2(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    if (rejects_malformed(result, a, b)) return;
    uint8_t a_sign = a->bytes[0] & FLAG_NEG;
    uint8_t b_sign = b->bytes[0] & FLAG_NEG;
    bool a_zero = rec_is_zero(a);
    reg_quotient(b, a);                       // q = b / a
    rec_set_neg_if(&RegZ, a_zero && b_sign);  // +MAX with the sign of b
    RegX = RegZ;
    reg_atan();
    if (a_sign) {
        RegX = RegZ;
        RegY = K_PI;
        reg_add();
    } else if (b_sign) {
        RegX = RegZ;
        RegY = K_TWO_PI;
        reg_add();
        // z + 2pi for a tiny negative z (or a zero carrying FLAG_NEG) cut to 58 digits is 2pi
        // itself: the angle is then zero, keeping the result in [0, 2pi)
        if (std::memcmp(rec_mant(&RegZ), rec_mant(&K_TWO_PI), MANTISSA_BYTES) == 0 &&
            rec_exp(&RegZ) == rec_exp(&K_TWO_PI))
            RegZ = K_ZERO;
    }
    *result = RegZ;
}

// bcd_acot: result = acot x, in (0, pi). For |x| > 1 it is atan(1/x), plus pi for a negative
// x, which keeps its digits for large |x| where pi/2 - atan x would cancel; otherwise
// pi/2 - atan x. ACot(0) = pi/2. Function "ACot".
void bcd_acot(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    BcdNumber arg = *x;
    if (compare_magnitude(&arg, &K_ONE) > 0) {
        reg_reciprocal(&arg);
        RegX = RegZ;
        reg_atan();
        if (rec_is_neg(&arg)) {
            RegX = RegZ;
            RegY = K_PI;
            reg_add();
        }
        *result = RegZ;
        return;
    }
    RegX = arg;
    reg_atan();
    BcdNumber z = RegZ;
    half_pi_minus(&z);
    *result = RegZ;
}

// bcd_acsc: result = acsc x = asin(1/x). |x| < 1 (zero included) gives zero with FLAG_ERROR;
// |x| = 1 gives pi/2 with the sign of x. For 1 < |x| < 2 it is atan(1 / sqrt((|x| - 1)(|x| + 1)))
// with the sign of x, which keeps the digits of |x| - 1 that the rounded 1/x would lose.
// Function "ACsc".
void bcd_acsc(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    BcdNumber arg = *x;
    int order = compare_magnitude(&arg, &K_ONE);
    if (order < 0) {
        set_domain_error(&RegZ);
    } else if (order == 0) {
        signed_half_pi(&arg);
    } else if (compare_magnitude(&arg, &K_TWO) < 0) {
        root_of_one_minus_square(&arg);
        reg_reciprocal(&RegZ);
        RegX = RegZ;
        reg_atan();
        rec_set_neg_if(&RegZ, rec_is_neg(&arg));
    } else {
        reg_reciprocal(&arg);
        RegX = RegZ;
        reg_asin();
    }
    *result = RegZ;
}

// bcd_asec: result = asec x = pi/2 - asin(1/x), in [0, pi]. |x| < 1 (zero included) gives
// zero with FLAG_ERROR; ASec(1) = 0 and ASec(-1) = pi/2 + pi/2. For 1 < |x| < 2 it is
// z = atan(sqrt((|x| - 1)(|x| + 1))), and pi - z for a negative x, which keeps the digits next
// to |x| = 1 that pi/2 - asin(1/x) would cancel. Function "ASec".
void bcd_asec(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    BcdNumber arg = *x;
    int order = compare_magnitude(&arg, &K_ONE);
    if (order < 0) {
        set_domain_error(result);
        return;
    }
    if (order > 0 && compare_magnitude(&arg, &K_TWO) < 0) {
        root_of_one_minus_square(&arg);
        RegX = RegZ;
        reg_atan();
        if (rec_is_neg(&arg)) {
            RegX = RegZ;
            rec_set_neg(&RegX);
            RegY = K_PI;
            reg_add();
        }
        *result = RegZ;
        return;
    }
    if (order == 0) {
        signed_half_pi(&arg);
    } else {
        reg_reciprocal(&arg);
        RegX = RegZ;
        reg_asin();
    }
    BcdNumber z = RegZ;
    half_pi_minus(&z);
    *result = RegZ;
}
