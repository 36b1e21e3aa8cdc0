// The power x^y = e^(y * ln x), with its rules for zero operands and negative bases.
#include "explog/explog_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
alignas(32) thread_local BcdNumber PowY;  // the exponent, kept across reg_ln and reg_exp
thread_local bool PowNegateResult;        // negative base with an odd integral exponent
alignas(32) thread_local uint8_t
    PowFraction[29];  // the mantissa of y with its integer digits cleared

// Highest exponent at which y can still have a fraction digit: from 57 on, all 58 mantissa
// digits are integer digits.
constexpr int kLastFractionExponent = 56;
}  // namespace

// reg_pow: RegZ = RegX ^ RegY (base x in RegX, exponent y in RegY).
// 0^0 = 1, 0^y = +MAX for y < 0 and 0 for y > 0; x^0 = 1 for every x. A negative base needs an
// integral y: a fraction digit anywhere (|y| < 1, or a non-zero digit after the units digit
// for a decimal exponent up to 56) gives zero with FLAG_ERROR; otherwise the result is
// |x|^y, negated for an odd y: -MAX when |x|^y saturates, but the all-zero record when it
// underflows ((-2)^-99999 is zero, never a zero carrying FLAG_NEG).
// Never by repeated multiplication: (-2)^3 is -8 to within the rounding of ln, * and exp.
// Overwrites RegX, RegY and all shared working storage.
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
            RegZ = K_ZERO;
            RegZ.bytes[0] = FLAG_ERROR;
            return;
        }
        if (e <= kLastFractionExponent) {
            digits_copy(PowFraction, 0, rec_mant(&PowY), 0, 58);
            digits_clear(PowFraction, 0, e + 1);
            if (!digits_is_zero(PowFraction, sizeof PowFraction)) {
                RegZ = K_ZERO;
                RegZ.bytes[0] = FLAG_ERROR;
                return;
            }
        }
        // the units digit is mantissa place e; from exponent 58 on it lies outside, a zero
        int units = e <= 57 ? digit_at(rec_mant(&PowY), e) : 0;
        PowNegateResult = (units & 1) != 0;
        RegX.bytes[0] &= static_cast<uint8_t>(~FLAG_NEG);
    }
    reg_ln();
    RegX = RegZ;
    RegY = PowY;
    reg_mul();
    RegX = RegZ;
    reg_exp();
    if (PowNegateResult && !rec_is_zero(&RegZ)) RegZ.bytes[0] |= FLAG_NEG;
}

}  // namespace bcd58::detail

void bcd_pow(const BcdNumber* x, const BcdNumber* y, BcdNumber* result) {
    RegX = *x;
    RegY = *y;
    reg_pow();
    *result = RegZ;
}
