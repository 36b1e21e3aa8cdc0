// Division: reg_div and bcd_div.
#include <cstring>

#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
constexpr int QUOTIENT_DIGITS = 59;
// Quotient digit i is nibble 6 + i of WorkB: digit 0 in the high nibble of byte 3.
constexpr int QUOTIENT_PLACE = 6;
// The high nibble of byte 32: the 59th quotient digit, or a zero after a normalizing shift.
constexpr int ROUND_PLACE = 64;

// Bytes 0 ... 3 of a digit string as one unsigned big-endian number; packed BCD keeps the
// numeric order under this reading.
uint32_t prefix(const uint8_t* d) {
    return (static_cast<uint32_t>(d[0]) << 24) | (static_cast<uint32_t>(d[1]) << 16) |
           (static_cast<uint32_t>(d[2]) << 8) | static_cast<uint32_t>(d[3]);
}

// One step of long division by the multiples in MultipleTable: finds the largest k (0 ... 9)
// with k * m <= the remainder in WorkA (units digit in the high nibble of byte 2, as the
// multiples), subtracts k * m from bytes 0 ... 31 of WorkA and returns k. The candidate comes
// from comparing the eight-digit prefixes (bytes 0 ... 3); when the full subtraction borrows,
// one multiple is added back. Needs a remainder below 10 * m.
int divide_step() {
    const uint32_t p = prefix(WorkA);
    int k = 9;
    while (k > 0 && p < prefix(MultipleTable[k - 1])) --k;
    if (k == 0) return 0;
    if (digits_sub(WorkA, WorkA, MultipleTable[k - 1], 32)) {
        // Equal prefixes but a smaller tail: one multiple too many. Equal eight-digit prefixes
        // leave a shortfall below one unit of the eighth digit, less than the divisor.
        digits_add(WorkA, WorkA, MultipleTable[0], 32);
        --k;
    }
    return k;
}
}  // namespace

// reg_div: RegZ = RegY / RegX (RegY the dividend, RegX the divisor).
// Schoolbook long division of the mantissas: 59 quotient digits, each chosen from the nine
// multiples of the divisor by an eight-digit prefix comparison with one correction.
// When the dividend's mantissa is at least the divisor's, the quotient is rounded half away
// from zero at its 59th digit; when it is smaller, the first quotient digit is zero, the 58
// significant digits are digits 1 ... 58 and the quotient is truncated (2/3 = 6.66...6E-1,
// 8/3 = 2.66...67).
// Special cases: a zero divisor gives K_POS_MAX with FLAG_ERROR (flag byte 0x22) whatever the
// dividend; a zero dividend gives K_ZERO. Divisors at the exponent edge take the ordinary path:
// an exponent above +9999 gives K_POS_MAX or K_NEG_MAX by the quotient's sign, one below -9999
// gives K_ZERO. The flag byte is rebuilt from the signs.
// Reads RegX, RegY (unchanged); overwrites WorkA, WorkB, MultipleTable, ExpDiff, ShiftCount,
// LoopCount, QuotientDigit.
void reg_div() {
    if (rec_is_zero(&RegX)) {
        RegZ = K_POS_MAX;
        RegZ.bytes[0] |= FLAG_ERROR;
        return;
    }
    if (rec_is_zero(&RegY)) {
        RegZ = K_ZERO;
        return;
    }
    std::memset(WorkA, 0, sizeof WorkA);
    std::memset(WorkB, 0, sizeof WorkB);
    std::memcpy(WorkA + 2, rec_mant(&RegY), 29);
    build_multiple_table(rec_mant(&RegX));

    // Here the remainder (WorkA) is below ten times the divisor before every step, and stays
    // exact: every digit of both mantissas lies within the 64 digits that take part.
    for (LoopCount = QUOTIENT_DIGITS; LoopCount > 0; --LoopCount) {
        QuotientDigit = divide_step();
        shift_digits_left(WorkA, 33);
        set_digit(WorkB, QUOTIENT_PLACE + QUOTIENT_DIGITS - LoopCount, QuotientDigit);
    }

    ShiftCount = 0;
    if (digit_at(WorkB, QUOTIENT_PLACE) == 0) {
        shift_digits_left(WorkB, 33);
        ShiftCount = 1;
    }
    // A quotient of two mantissas is at most 9.99...9 with a zero 59th digit, so the rounding
    // never carries out of the 58 places.
    digits_add_digit(WorkB, 33, ROUND_PLACE, 5);

    // e = eY - eX - ShiftCount, exact.
    const bool x_exp_neg = (RegX.bytes[0] & FLAG_EXP_NEG) != 0;
    const bool y_exp_neg = (RegY.bytes[0] & FLAG_EXP_NEG) != 0;
    int e;
    if (x_exp_neg == y_exp_neg) {
        const bool y_larger = exp_sub();
        // |eY| > |eX|: the quotient's exponent has the common sign; otherwise the opposite one.
        const bool negative = y_larger ? x_exp_neg : !x_exp_neg;
        e = negative ? -ExpDiff : ExpDiff;
    } else {
        exp_add();
        e = y_exp_neg ? -ExpDiff : ExpDiff;
    }
    e -= ShiftCount;

    const bool neg = rec_is_neg(&RegX) != rec_is_neg(&RegY);
    store_result(WorkB + 3, e, neg);
}

}  // namespace bcd58::detail

// a / b: the divisor b goes into RegX and the dividend a into RegY.
void bcd_div(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    RegX = *b;
    RegY = *a;
    reg_div();
    *result = RegZ;
}
