// Rounding to a digit count, integer part and fraction part. All three cut the packed digits
// directly at the place the exponent names; none of them uses the general addition.
#include <cstring>

#include "bcd/bcd_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// In reg_round, mantissa digit place i is nibble 4 + i of WorkA (mantissa in bytes 2 ... 30).
constexpr int ROUND_FIRST_BYTE = 2;
}  // namespace

// reg_round: RegZ = RegX rounded half away from zero (on the magnitude) to n significant digits.
// A 5 is added at place n and carried towards the front; the places from n on are cleared. A
// carry out of the first place (all kept digits nines) becomes a leading 1 and raises the
// exponent by one; past +9999 the result is +-9.99...9E+9999 with the sign of RegX and no
// FLAG_OVERFLOW. The flag byte of RegX, FLAG_ERROR included, stays with the result.
// Special cases: +MAX and -MAX (FLAG_OVERFLOW) come back unchanged; zero gives zero; n >= 58
// returns the value unchanged; n < 1 acts as 1.
// Reads RegX (unchanged); overwrites bytes 0 ... 35 of WorkA and ShiftCount.
void reg_round(int n) {
    if (n > MANTISSA_DIGITS) n = MANTISSA_DIGITS;
    if (n < 1) n = 1;
    if (RegX.bytes[0] & FLAG_OVERFLOW) {
        RegZ = RegX;
        return;
    }
    ShiftCount = 0;
    std::memset(WorkA, 0, 36);
    std::memcpy(WorkA + ROUND_FIRST_BYTE, rec_mant(&RegX), MANTISSA_BYTES);
    // The string from byte 0: place 0 of the mantissa is its place 4, so a carry out of the
    // mantissa lands in the low nibble of byte 1.
    digits_add_digit(WorkA, 32, 2 * ROUND_FIRST_BYTE + n, 5);
    if (WorkA[ROUND_FIRST_BYTE - 1] != 0) {
        shift_digits_right(WorkA, 33);
        ShiftCount = 1;
    }
    // With a carry, places 1 ... n are zeros already: the kept digits are a 1 and n zeros.
    digits_clear(WorkA + ROUND_FIRST_BYTE, n + ShiftCount, MANTISSA_DIGITS);

    RegZ = RegX;
    std::memcpy(rec_mant(&RegZ), WorkA + ROUND_FIRST_BYTE, MANTISSA_BYTES);
    if (ShiftCount == 1) {
        const int e = rec_exp(&RegX) + 1;
        if (e > EXPONENT_LIMIT) {
            RegZ = K_POS_MAX;
            RegZ.bytes[0] = RegX.bytes[0] & FLAG_NEG;
            return;
        }
        rec_set_exp(&RegZ, e);
    }
}

}  // namespace bcd58::detail

void bcd_round(const BcdNumber* x, BcdNumber* result, int n) {
    if (rejects_malformed(result, x)) return;
    RegX = *x;
    reg_round(n);
    *result = RegZ;
}

namespace bcd58::detail {

// reg_int: RegZ = the integer part of RegX, cut toward zero (Int(-2.5) = -2).
// The places after the units digit (E + 1 ... 57 for exponent E) are cleared; a magnitude
// below one gives the positive K_ZERO; an exponent of 57 or more keeps every digit. The sign
// and the whole flag byte of RegX stay with a non-zero result. Exact.
// Reads RegX (unchanged); changes nothing else.
void reg_int() {
    if (RegX.bytes[0] & FLAG_EXP_NEG) {
        RegZ = K_ZERO;
        return;
    }
    RegZ = RegX;
    const int e = rec_exp_magnitude(&RegX);
    if (e >= MANTISSA_DIGITS - 1) return;
    digits_clear(rec_mant(&RegZ), e + 1, MANTISSA_DIGITS);
}

}  // namespace bcd58::detail

void bcd_int(const BcdNumber* x, BcdNumber* result) {
    call_unary(reg_int, x, result);
}

namespace bcd58::detail {

// reg_frac: RegZ = RegX minus its integer part, with the sign of RegX (Frac(-2.5) = -0.5).
// The fraction digits (places E + 1 ... 57) move to the front of the mantissa, and leading
// zeros are shifted out with the exponent going down from -1. A magnitude below one gives RegX
// itself, flags included; an exponent of 57 or more, or no non-zero fraction digit, gives
// K_ZERO. Otherwise the flag byte holds FLAG_NEG of RegX and FLAG_EXP_NEG only. Exact.
// Reads RegX (unchanged); overwrites LoopCount (58 less the normalizing shifts, 0 for zero).
void reg_frac() {
    if (RegX.bytes[0] & FLAG_EXP_NEG) {
        RegZ = RegX;
        return;
    }
    const int e = rec_exp_magnitude(&RegX);
    if (e >= MANTISSA_DIGITS) {
        RegZ = K_ZERO;
        return;
    }
    RegZ = K_ZERO;
    uint8_t* mant = rec_mant(&RegZ);
    digits_copy(mant, 0, rec_mant(&RegX), e + 1, MANTISSA_DIGITS - 1 - e);
    const int zeros = digits_leading_zeros(mant, MANTISSA_BYTES);
    if (zeros >= MANTISSA_DIGITS) {
        LoopCount = 0;
        RegZ = K_ZERO;
        return;
    }
    LoopCount = MANTISSA_DIGITS - zeros;
    shift_digits_left_by(mant, MANTISSA_BYTES, zeros);
    RegZ.bytes[0] = RegX.bytes[0] & FLAG_NEG;
    rec_set_exp(&RegZ, -1 - zeros);
}

}  // namespace bcd58::detail

void bcd_frac(const BcdNumber* x, BcdNumber* result) {
    call_unary(reg_frac, x, result);
}
