// The power x^y = e^(y * ln x), with its rules for zero operands and negative bases.
#include "explog/explog_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
alignas(32) thread_local BcdNumber PowY;  // the exponent, kept across reg_ln and reg_exp
thread_local bool PowNegateResult;        // negative base with an odd integral exponent
// the mantissa of y with its integer digits cleared
alignas(32) thread_local uint8_t PowFraction[MANTISSA_BYTES];

alignas(32) thread_local BcdNumber PowBase;  // |x| for the binary powering
alignas(32) thread_local BcdNumber PowAcc;   // its accumulator

// Highest exponent at which y can still have a fraction digit: from 57 on, all 58 mantissa
// digits are integer digits.
constexpr int kLastFractionExponent = MANTISSA_DIGITS - 2;

// Integral exponents of at most this many digits go by binary powering.
constexpr int kPoweringDigits = 9;

// RegZ = PowBase ^ n for n >= 1 by binary powering, each product rounded (reg_mul): exact
// whenever the exact power has at most 58 digits, and within a few units of the 58th digit per
// product otherwise. A product beyond the exponent range saturates or vanishes as reg_mul gives
// it, and so does the power.
void power_by_squaring(uint32_t n) {
    int bit = 31;
    while (!((n >> bit) & 1)) --bit;
    PowAcc = PowBase;
    for (--bit; bit >= 0; --bit) {
        RegX = PowAcc;
        RegY = PowAcc;
        reg_mul();
        PowAcc = RegZ;
        if ((n >> bit) & 1) {
            RegX = PowAcc;
            RegY = PowBase;
            reg_mul();
            PowAcc = RegZ;
        }
    }
    RegZ = PowAcc;
}
}  // namespace

bool small_integral_value(const BcdNumber* y, int max_digits, int32_t* value) {
    if (rec_is_zero(y)) {
        *value = 0;
        return true;
    }
    int e = rec_exp(y);
    if (e < 0 || e >= max_digits) return false;
    for (int place = e + 1; place < MANTISSA_DIGITS; ++place)
        if (digit_at(rec_mant(y), place) != 0) return false;
    int32_t v = 0;
    for (int place = 0; place <= e; ++place) v = v * 10 + digit_at(rec_mant(y), place);
    *value = rec_is_neg(y) ? -v : v;
    return true;
}

bool exact_power_of_ten(const BcdNumber* x, BcdNumber* result) {
    int32_t n;
    if ((x->bytes[0] & FLAG_OVERFLOW) || !small_integral_value(x, 4, &n)) return false;
    *result = K_ONE;
    rec_set_exp(result, n);
    return true;
}

bool exact_decimal_exponent(const BcdNumber* x, BcdNumber* result) {
    if (rec_is_zero(x) || (x->bytes[0] & (FLAG_NEG | FLAG_OVERFLOW | FLAG_ERROR))) return false;
    if (digit_at(rec_mant(x), 0) != 1) return false;
    for (int place = 1; place < MANTISSA_DIGITS; ++place)
        if (digit_at(rec_mant(x), place) != 0) return false;
    RegX = *x;
    reg_exponent();
    *result = RegZ;
    return true;
}

// reg_pow: RegZ = RegX ^ RegY (base x in RegX, exponent y in RegY).
// 0^0 = 1, 0^y = +MAX for y < 0 and 0 for y > 0; x^0 = 1 for every x. A negative base needs an
// integral y: a fraction digit anywhere (|y| < 1, or a non-zero digit after the units digit
// for a decimal exponent up to 56) gives zero with FLAG_ERROR; otherwise the result is
// |x|^y, negated for an odd y: -MAX when |x|^y saturates, but the all-zero record when it
// underflows ((-2)^-99999 is zero, never a zero carrying FLAG_NEG).
// An integral y of at most nine digits goes by binary powering with rounded products, and a
// negative one takes one reciprocal at the end: 2^10 = 1024, 1.5^7 and 10^53 are exact and
// (-2)^3 = -8. A power that underflows to zero has the reciprocal +MAX (FLAG_OVERFLOW) and one
// that saturates the reciprocal zero. Every other y gives e^(y ln |x|). Overwrites RegX, RegY
// and all shared working storage.
void reg_pow() {
    if (rec_is_zero(&RegX)) {
        if (rec_is_zero(&RegY))
            RegZ = K_ONE;
        else
            RegZ = rec_is_neg(&RegY) ? K_POS_MAX : K_ZERO;
        return;
    }
    if (rec_is_zero(&RegY)) {
        RegZ = K_ONE;
        return;
    }
    PowY = RegY;
    PowNegateResult = false;
    if (rec_is_neg(&RegX)) {
        int e = rec_exp(&PowY);
        if (e < 0) {
            set_domain_error(&RegZ);
            return;
        }
        if (e <= kLastFractionExponent) {
            digits_copy(PowFraction, 0, rec_mant(&PowY), 0, MANTISSA_DIGITS);
            digits_clear(PowFraction, 0, e + 1);
            if (!digits_is_zero(PowFraction, sizeof PowFraction)) {
                set_domain_error(&RegZ);
                return;
            }
        }
        // the units digit is mantissa place e; from exponent 58 on it lies outside, a zero
        int units = e < MANTISSA_DIGITS ? digit_at(rec_mant(&PowY), e) : 0;
        PowNegateResult = (units & 1) != 0;
        rec_clear_neg(&RegX);
    }
    int32_t n;
    if (small_integral_value(&PowY, kPoweringDigits, &n)) {
        PowBase = RegX;
        rec_clear_neg(&PowBase);
        power_by_squaring(static_cast<uint32_t>(n < 0 ? -n : n));
        if (n < 0) {
            if (rec_is_zero(&RegZ)) {
                RegZ = K_POS_MAX;
            } else if (RegZ.bytes[0] & FLAG_OVERFLOW) {
                RegZ = K_ZERO;
            } else {
                reg_reciprocal(&RegZ);
            }
        }
        rec_set_neg_if(&RegZ, PowNegateResult);
        return;
    }
    reg_ln();
    RegX = RegZ;
    RegY = PowY;
    reg_mul();
    RegX = RegZ;
    reg_exp();
    rec_set_neg_if(&RegZ, PowNegateResult);
}

}  // namespace bcd58::detail

void bcd_pow(const BcdNumber* x, const BcdNumber* y, BcdNumber* result) {
    call_binary(reg_pow, x, y, result);
}
