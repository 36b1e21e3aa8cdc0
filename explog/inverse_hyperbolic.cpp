// Inverse hyperbolic functions: domain checks, then the logarithmic closed forms over reg_ln
// and reg_sqrt, with three ranges taken another way because there the closed form loses the
// result:
// - 0 < |x| < 1E-3: asinh and atanh by their odd series (ln(x + sqrt(x^2 + 1)) and
//   ln((1 + x)/(1 - x)) keep no digit of x beyond the 58th place of 1 + x);
// - |x| >= 1E+4: acoth x = atanh(1/x) by that series;
// - arguments whose square leaves the exponent range (exponent 5000 or above): ln(x + sqrt(x^2
//   +- 1)) is ln x + ln 2 to far more than 58 digits, while the saturated square would give
//   ln(x + 1E+5000) instead.
// asinh is odd (it works on |x|), and acsch x = asinh(1/x).
#include "explog/explog_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// Terms of the asinh and atanh series by the exponent of the argument, so that the first
// omitted term lies below half a unit of the 58th digit for every |x| below 10^(e+1). The
// coefficients of both fall off like 1/(2k+1) or faster, so one table serves both.
const SeriesBand kInverseBands[] = {
    {-4, 10}, {-5, 8}, {-6, 6}, {-8, 5}, {-10, 4}, {-15, 3}, {-29, 2}, {-EXPONENT_LIMIT, 1},
};

// From this exponent on, v * v overflows in reg_mul and v + sqrt(v^2 +- 1) is 2v to within
// 10^-10000 relative.
constexpr int kSquareOverflowExponent = 5000;

alignas(32) thread_local BcdNumber InvArg;  // the argument
alignas(32) thread_local BcdNumber InvV;    // the operand of the closed form: |x|, 1/x, x + 1

// RegZ = ln(v + sqrt(v^2 + c)) for v > 0, c = one or minus one, in the order q = v * v,
// q = q + c, s = sqrt q, t = v + s, ln t; ln v + ln 2 when v^2 overflows.
void ln_of_root_sum(const BcdNumber* v_in, const BcdNumber* c) {
    const BcdNumber v = *v_in;
    if (rec_exp(&v) >= kSquareOverflowExponent) {
        RegX = v;
        reg_ln();
        RegX = RegZ;
        RegY = K_LN2;
        reg_add();
        return;
    }
    RegX = v;
    RegY = v;
    reg_mul();
    RegX = RegZ;
    RegY = *c;
    reg_add();
    RegX = RegZ;
    reg_sqrt();
    RegY = RegZ;
    RegX = v;
    reg_add();
    RegX = RegZ;
    reg_ln();
}

// RegZ = ln(1 + e) for e > 0: t = 1 + e is truncated, so the digits of e that the sum drops,
// r = e - (t - 1) (exact), come back as r / t: ln(1 + e) = ln t + ln(1 + r/t), and
// ln(1 + r/t) is r/t to far beyond the 58th digit. Keeps the relative accuracy of e however
// small it is.
void ln_one_plus(const BcdNumber* e_in) {
    const BcdNumber e = *e_in;
    RegX = e;
    RegY = K_ONE;
    reg_add();
    BcdNumber t = RegZ;  // 1 + e, truncated
    RegX = t;
    RegY = K_MINUS_ONE;
    reg_add();  // t - 1, exact
    RegX = RegZ;
    rec_toggle_neg(&RegX);
    RegY = e;
    reg_add();  // r = e - (t - 1), exact
    BcdNumber rest = RegZ;
    RegX = t;
    reg_ln();
    BcdNumber ln_t = RegZ;
    if (rec_is_zero(&rest)) return;
    reg_quotient(&rest, &t);
    RegX = RegZ;
    RegY = ln_t;
    reg_add();
}

// RegZ = d + sqrt(d * p) for d = |x - 1| (exact next to one) and p = x + 1: the e of
// acosh x = ln(1 + e), e = (x - 1) + sqrt((x - 1)(x + 1)).
void near_one_sum(const BcdNumber* d, const BcdNumber* p) {
    RegX = *d;
    RegY = *p;
    reg_mul();
    RegX = RegZ;
    reg_sqrt();
    RegX = RegZ;
    RegY = *d;
    reg_add();
}

// RegZ = asinh x: of |x| by the series below 1E-3 and by ln(|x| + sqrt(x^2 + 1)) otherwise,
// the sign of x put on the result.
void asinh_of(const BcdNumber* x) {
    bool negative = rec_is_neg(x);
    InvV = *x;
    rec_clear_neg(&InvV);
    if (takes_small_series(&InvV))
        odd_series_by_band(&InvV, asinh_coef_table, kInverseBands);
    else
        ln_of_root_sum(&InvV, &K_ONE);
    rec_set_neg_if(&RegZ, negative);
}

// RegZ = atanh v for |v| < 1E-3 by its odd series x + x^3/3 + x^5/5 + ...
void atanh_series(const BcdNumber* v) {
    odd_series_by_band(v, odd_reciprocal_table, kInverseBands);
}

// RegZ = ln(p / d) / 2 with p = x + 1 and d = x - 1 (`x_minus_one`) or d = 1 - x, each sum
// by reg_add: atanh x for |x| < 1 and acoth x for |x| > 1.
void half_ln_of_ratio(const BcdNumber* x, bool x_minus_one) {
    RegX = *x;
    RegY = K_ONE;
    reg_add();
    InvV = RegZ;  // p = x + 1
    RegX = *x;
    if (!x_minus_one) rec_toggle_neg(&RegX);
    RegY = x_minus_one ? K_MINUS_ONE : K_ONE;
    reg_add();  // d
    reg_quotient(&InvV, &RegZ);
    RegX = RegZ;
    reg_ln();
    RegX = RegZ;
    RegY = K_HALF;
    reg_mul();
}
}  // namespace

}  // namespace bcd58::detail

// bcd_asinh: ln(x + sqrt(x^2 + 1)) for every x, odd; the series below 1E-3.
void bcd_asinh(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    RegX = *x;
    InvArg = RegX;
    asinh_of(&InvArg);
    *result = RegZ;
}

// bcd_acosh: ln(x + sqrt(x^2 - 1)) for x > 1; zero at x = 1, zero with FLAG_ERROR below.
// For 1 < x < 2 it is ln(1 + e) with e = (x - 1) + sqrt((x - 1)(x + 1)): x - 1 is exact, and
// the logarithm of 1 + e keeps the digits of e (ln_one_plus), so next to one the result keeps
// its relative accuracy.
void bcd_acosh(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    RegX = *x;
    InvArg = RegX;
    RegY = K_ONE;
    int c = reg_cmp();
    if (c < 0) {
        set_domain_error(&RegZ);
    } else if (c == 0) {
        RegZ = K_ZERO;
    } else {
        RegX = InvArg;
        RegY = K_TWO;
        if (reg_cmp() < 0) {
            RegX = InvArg;
            RegY = K_MINUS_ONE;
            reg_add();
            BcdNumber d = RegZ;  // x - 1, exact
            RegX = InvArg;
            RegY = K_ONE;
            reg_add();
            BcdNumber p = RegZ;  // x + 1
            near_one_sum(&d, &p);
            ln_one_plus(&RegZ);
        } else {
            ln_of_root_sum(&InvArg, &K_MINUS_ONE);
        }
    }
    *result = RegZ;
}

// bcd_atanh: ln((1 + x)/(1 - x)) / 2 for |x| < 1, applied to the signed x; the odd series
// below 1E-3; zero with FLAG_ERROR for |x| >= 1.
void bcd_atanh(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    InvArg = *x;
    if (compare_magnitude(&InvArg, &K_ONE) >= 0) {
        set_domain_error(&RegZ);
    } else if (takes_small_series(&InvArg)) {
        atanh_series(&InvArg);
    } else {
        half_ln_of_ratio(&InvArg, false);
    }
    *result = RegZ;
}

// bcd_acsch: asinh(1/x); +MAX (FLAG_OVERFLOW, no FLAG_ERROR) for a zero of either sign.
void bcd_acsch(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    InvArg = *x;
    if (rec_is_zero(&InvArg)) {
        RegZ = K_POS_MAX;
    } else {
        reg_reciprocal(&InvArg);
        InvArg = RegZ;
        asinh_of(&InvArg);
    }
    *result = RegZ;
}

// bcd_asech: ln(1/x + sqrt(1/x^2 - 1)) for 0 < x < 1; zero at x = 1; zero with FLAG_ERROR for
// x <= 0 (also a zero carrying FLAG_NEG) and x > 1. For 1/2 < x < 1 it is ln(1 + e) with
// e = ((1 - x) + sqrt((1 - x)(1 + x))) / x, 1 - x exact, so that next to one the result does not
// depend on the rounding of 1/x and keeps its relative accuracy.
void bcd_asech(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    InvArg = *x;
    if (rec_is_zero(&InvArg) || rec_is_neg(&InvArg)) {
        set_domain_error(&RegZ);
    } else {
        RegX = InvArg;
        RegY = K_ONE;
        int c = reg_cmp();
        if (c > 0) {
            set_domain_error(&RegZ);
        } else if (c == 0) {
            RegZ = K_ZERO;
        } else {
            RegX = InvArg;
            RegY = K_HALF;
            if (reg_cmp() > 0) {
                RegX = InvArg;
                rec_set_neg(&RegX);
                RegY = K_ONE;
                reg_add();
                BcdNumber d = RegZ;  // 1 - x, exact
                RegX = InvArg;
                RegY = K_ONE;
                reg_add();
                BcdNumber p = RegZ;  // 1 + x
                near_one_sum(&d, &p);
                reg_quotient(&RegZ, &InvArg);
                ln_one_plus(&RegZ);
            } else {
                reg_reciprocal(&InvArg);
                ln_of_root_sum(&RegZ, &K_MINUS_ONE);
            }
        }
    }
    *result = RegZ;
}

// bcd_acoth: ln((x + 1)/(x - 1)) / 2 for |x| > 1; atanh(1/x) by its series for |x| >= 1E+4;
// zero with FLAG_ERROR for |x| <= 1.
void bcd_acoth(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    InvArg = *x;
    if (compare_magnitude(&InvArg, &K_ONE) <= 0) {
        set_domain_error(&RegZ);
    } else if (rec_exp(&InvArg) >= 4) {
        reg_reciprocal(&InvArg);
        InvV = RegZ;
        atanh_series(&InvV);
    } else {
        half_ln_of_ratio(&InvArg, true);
    }
    *result = RegZ;
}
