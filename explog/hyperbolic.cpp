// Hyperbolic functions from the exponential: sinh, cosh, tanh and their reciprocals.
//
// Ordinary arguments take the definitions with E+ = e^x and E- = e^-x (always in this order).
// Two ranges take another form, because there the definitions lose the result:
// - 0 < |x| < 1E-3: e^x - e^-x cancels, so sinh is the odd series x(1 + x^2/3! + ...), tanh is
//   that series over cosh x, csch is one over it and coth is cosh x over it;
// - e^|x| saturated (|x| >= about 23025.85): cosh x = e^(|x| - ln 2) and sinh x the same with
//   the sign of x, finite up to |x| of about 23026.54 and +MAX (-MAX) with FLAG_OVERFLOW beyond.
#include "explog/explog_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// Terms of the sinh series by the exponent of x, so that the first omitted term,
// x^(2n+1)/(2n+1)!, lies below half a unit of the 58th digit for every |x| below 10^(e+1).
const SeriesBand kSinhBands[] = {
    {-4, 8}, {-5, 7}, {-6, 6}, {-7, 5}, {-10, 4}, {-15, 3}, {-29, 2}, {-EXPONENT_LIMIT, 1},
};

alignas(32) thread_local BcdNumber HypX;       // the argument
alignas(32) thread_local BcdNumber HypEPlus;   // e^x
alignas(32) thread_local BcdNumber HypEMinus;  // e^-x
alignas(32) thread_local BcdNumber HypSum;     // e^-x + e^x, the divisor of tanh
alignas(32) thread_local BcdNumber
    HypSeries;  // sinh x by its series, for tanh and coth of a small argument

// RegZ = sinh x by its odd series (x != 0, exponent -4 or below).
void sinh_series(const BcdNumber* x) {
    odd_series_by_band(x, sinh_coef_table, kSinhBands);
}

// HypEPlus = e^x, HypEMinus = e^-x; true when one of them saturated.
bool exponential_pair(const BcdNumber* x) {
    exp_pair(x, &HypEPlus, &HypEMinus);
    return ((HypEPlus.bytes[0] | HypEMinus.bytes[0]) & FLAG_OVERFLOW) != 0;
}

// RegZ = e^(|x| - ln 2): cosh x where e^-|x| lies far below its 58th digit.
void large_cosh(const BcdNumber* x) {
    RegX = *x;
    rec_clear_neg(&RegX);
    RegY = K_LN2;
    rec_set_neg(&RegY);
    reg_add();
    RegX = RegZ;
    reg_exp();
}
}  // namespace

// reg_sinh: RegZ = sinh RegX.
// (E+ - E-) * 1/2 for ordinary arguments; the odd series below 1E-3; e^(|x| - ln 2) with the
// sign of x once e^|x| saturates. Sinh(0) = 0. Overwrites RegX, RegY and all shared storage.
void reg_sinh() {
    HypX = RegX;
    if (takes_small_series(&HypX)) {
        sinh_series(&HypX);
        return;
    }
    if (exponential_pair(&HypX)) {
        large_cosh(&HypX);
        rec_set_neg_if(&RegZ, rec_is_neg(&HypX));
        return;
    }
    RegX = HypEMinus;
    RegX.bytes[0] ^= FLAG_NEG;
    RegY = HypEPlus;
    reg_add();
    RegX = K_HALF;
    RegY = RegZ;
    reg_mul();
}

// reg_cosh: RegZ = cosh RegX.
// (E- + E+) * 1/2, which does not cancel; e^(|x| - ln 2) once e^|x| saturates. Cosh(0) = 1.
// Overwrites RegX, RegY and all shared storage.
void reg_cosh() {
    HypX = RegX;
    if (exponential_pair(&HypX)) {
        large_cosh(&HypX);
        return;
    }
    RegX = HypEMinus;
    RegY = HypEPlus;
    reg_add();
    RegX = RegZ;
    RegY = K_HALF;
    reg_mul();
}

// reg_tanh: RegZ = tanh RegX.
// (E+ - E-) / (E- + E+) for ordinary arguments: exactly +-1 once e^-|x| drops out of both sums
// (|x| >= about 67), also when e^|x| saturates (+MAX / +MAX = 1). Below 1E-3 the sinh series
// over cosh x. Tanh(0) = 0. Overwrites RegX, RegY and all shared storage.
void reg_tanh() {
    HypX = RegX;
    if (takes_small_series(&HypX)) {
        sinh_series(&HypX);
        HypSeries = RegZ;
        RegX = HypX;
        reg_cosh();
        reg_quotient(&HypSeries, &RegZ);
        return;
    }
    exponential_pair(&HypX);
    RegX = HypEMinus;
    RegY = HypEPlus;
    reg_add();
    HypSum = RegZ;
    RegX = HypEPlus;
    RegY = HypEMinus;
    RegY.bytes[0] ^= FLAG_NEG;
    reg_add();
    reg_quotient(&RegZ, &HypSum);
}

}  // namespace bcd58::detail

void bcd_sinh(const BcdNumber* x, BcdNumber* result) {
    call_unary(reg_sinh, x, result);
}

void bcd_cosh(const BcdNumber* x, BcdNumber* result) {
    call_unary(reg_cosh, x, result);
}

void bcd_tanh(const BcdNumber* x, BcdNumber* result) {
    call_unary(reg_tanh, x, result);
}

// bcd_csch: 1 / sinh x; +MAX (FLAG_OVERFLOW, no FLAG_ERROR) for a zero of either sign, zero
// once sinh saturates.
void bcd_csch(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    RegX = *x;
    if (rec_is_zero(&RegX)) {
        RegZ = K_POS_MAX;
    } else {
        reg_sinh();
        reg_reciprocal(&RegZ);
    }
    *result = RegZ;
}

// bcd_sech: 1 / cosh x; zero once cosh saturates.
void bcd_sech(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    RegX = *x;
    reg_cosh();
    reg_reciprocal(&RegZ);
    *result = RegZ;
}

// bcd_coth: 1 / tanh x; +MAX for a zero of either sign; below 1E-3 cosh x over the sinh
// series, so that Coth(1E-60) = 1E+60.
void bcd_coth(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    RegX = *x;
    if (rec_is_zero(&RegX)) {
        RegZ = K_POS_MAX;
    } else if (takes_small_series(&RegX)) {
        HypX = RegX;
        sinh_series(&HypX);
        HypSeries = RegZ;
        RegX = HypX;
        reg_cosh();
        reg_quotient(&RegZ, &HypSeries);
    } else {
        reg_tanh();
        reg_reciprocal(&RegZ);
    }
    *result = RegZ;
}
