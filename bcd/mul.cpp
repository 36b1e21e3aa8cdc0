// Multiplication: reg_mul, bcd_mul, and the table of multiples shared with division.
#include <cstring>

#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
constexpr int MULTIPLE_BYTES = 32;
// The multiple for multiplier byte j is added at accumulator byte 3 + j.
constexpr int ACCUMULATOR_OFFSET = 3;
// After normalization the product's first digit is the high nibble of byte 4 of WorkB and its
// 59th digit the high nibble of byte 33.
constexpr int PRODUCT_BYTE = 4;
constexpr int ROUND_PLACE = 2 * 33;

// Adds MultipleTable entry q (1 ... 9) into WorkB at byte position p and carries any carry out
// of those 32 bytes further towards the front until it is absorbed.
void accumulate(int q, int p) {
    if (digits_add(WorkB + p, WorkB + p, MultipleTable[q - 1], MULTIPLE_BYTES))
        digits_add_digit(WorkB, p, 2 * p - 1, 1);
}
}  // namespace

void build_multiple_table(const uint8_t* mantissa) {
    uint8_t* first = MultipleTable[0];
    std::memset(first, 0, MULTIPLE_BYTES);
    std::memcpy(first + 2, mantissa, 29);
    for (int k = 1; k < 9; ++k)
        digits_add(MultipleTable[k], MultipleTable[k - 1], first, MULTIPLE_BYTES);
}

// reg_mul: RegZ = RegX * RegY, rounded half away from zero to 58 digits.
// The exact product of the mantissas is accumulated in all 128 digits of WorkB from the nine
// multiples of RegX's mantissa: one pass adds the multiples for the first digit of every
// multiplier byte, the accumulator is multiplied by ten, and a second pass adds those for the
// second digits, so that every addition starts on a byte boundary. The 59th digit alone
// decides the rounding.
// Special cases: a zero operand gives K_ZERO; an exponent above +9999 gives K_POS_MAX or
// K_NEG_MAX by the product's sign, one below -9999 gives K_ZERO. The flag byte is rebuilt from
// the signs, so FLAG_OVERFLOW and FLAG_ERROR of the operands are dropped.
// Error at most half a unit of the 58th digit; independent of the order of the operands.
// Reads RegX, RegY (unchanged); overwrites WorkA, WorkB, MultipleTable, ExpDiff, ShiftCount.
void reg_mul() {
    if (rec_is_zero(&RegX) || rec_is_zero(&RegY)) {
        RegZ = K_ZERO;
        return;
    }
    std::memset(WorkA, 0, sizeof WorkA);
    std::memset(WorkB, 0, sizeof WorkB);
    // The multiplier in bytes 2 ... 30; the zero byte 31 is read as a 30th multiplier byte.
    std::memcpy(WorkA + 2, rec_mant(&RegY), 29);
    build_multiple_table(rec_mant(&RegX));

    for (int j = 29; j >= 0; --j) {
        const int q = digit_at(WorkA, 2 * (2 + j));
        if (q != 0) accumulate(q, ACCUMULATOR_OFFSET + j);
    }
    shift_digits_left(WorkB, sizeof WorkB);
    for (int j = 29; j >= 0; --j) {
        const int q = digit_at(WorkA, 2 * (2 + j) + 1);
        if (q != 0) accumulate(q, ACCUMULATOR_OFFSET + j);
    }
    // Here WorkB holds the exact product, 1 <= product < 100, its tens digit in the high
    // nibble of byte 4 and its units digit in the low nibble.
    ShiftCount = 1;
    if (digit_at(WorkB, 2 * PRODUCT_BYTE) == 0) {
        shift_digits_left(WorkB, sizeof WorkB);
        ShiftCount = 0;
    }
    digits_add_digit(WorkB, 34, ROUND_PLACE, 5);
    if (WorkB[PRODUCT_BYTE - 1] != 0) {
        // All 58 digits were nines and rounded up to a power of ten.
        shift_digits_right(WorkB, sizeof WorkB);
        ++ShiftCount;
    }

    // e = eX + eY + ShiftCount, exact.
    const bool x_exp_neg = (RegX.bytes[0] & FLAG_EXP_NEG) != 0;
    const bool y_exp_neg = (RegY.bytes[0] & FLAG_EXP_NEG) != 0;
    int e;
    if (x_exp_neg != y_exp_neg) {
        const bool y_larger = exp_sub();
        e = (y_larger ? y_exp_neg : x_exp_neg) ? -ExpDiff : ExpDiff;
    } else {
        exp_add();
        e = x_exp_neg ? -ExpDiff : ExpDiff;
    }
    e += ShiftCount;

    const bool neg = rec_is_neg(&RegX) != rec_is_neg(&RegY);
    store_result(WorkB + PRODUCT_BYTE, e, neg);
}

void store_result(const uint8_t* mantissa, int e, bool neg) {
    if (e > 9999) {
        RegZ = neg ? K_NEG_MAX : K_POS_MAX;
        return;
    }
    if (e < -9999) {
        RegZ = K_ZERO;
        return;
    }
    RegZ.bytes[0] = neg ? FLAG_NEG : 0;
    rec_set_exp(&RegZ, e);
    std::memcpy(rec_mant(&RegZ), mantissa, 29);
}

}  // namespace bcd58::detail

void bcd_mul(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    RegX = *a;
    RegY = *b;
    reg_mul();
    *result = RegZ;
}
