// Exact remainder: reg_mod, bcd_mod (the operator "%").
#include <cstring>

#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"

namespace {
constexpr int MANTISSA_DIGITS = 58;
}  // namespace

// reg_mod: RegZ = RegX - n * RegY, n = RegX / RegY truncated toward zero, exact, with the sign
// of RegX.
// With mantissas a, b and exponents ea >= eb, the remainder is (a * 10^(ea - eb)) mod b times
// 10^eb: long division of a by the multiples of b, one digit step per unit of the exponent
// difference (up to 19999 steps), keeping only the remainder, which is an integer multiple of
// the last place of b and so always fits in 58 digits. It stops early once the remainder is
// zero. When ea < eb, |RegX| < |RegY| and the remainder is RegX itself.
// Special cases: a zero RegY gives zero with FLAG_ERROR (flag byte 0x02); a zero RegX or an
// exact zero remainder gives K_ZERO; a remainder below 1E-9999 (possible only when RegY lies
// within 57 places of the bottom of the range) underflows to K_ZERO. The flag byte is rebuilt
// from the sign, so FLAG_OVERFLOW and FLAG_ERROR of the operands are dropped.
// Reads RegX, RegY (unchanged); overwrites WorkA, MultipleTable, ExpDiff, ShiftCount,
// LoopCount, QuotientDigit.
void reg_mod() {
    if (rec_is_zero(&RegY)) {
        RegZ = K_ZERO;
        RegZ.bytes[0] = FLAG_ERROR;
        return;
    }
    if (rec_is_zero(&RegX)) {
        RegZ = K_ZERO;
        return;
    }
    const int ex = rec_exp(&RegX);
    const int ey = rec_exp(&RegY);
    const uint8_t sign = RegX.bytes[0] & FLAG_NEG;
    if (ex < ey) {
        RegZ = RegX;
        RegZ.bytes[0] = sign;
        rec_set_exp(&RegZ, ex);
        return;
    }
    ExpDiff = ex - ey;

    std::memset(WorkA, 0, sizeof WorkA);
    std::memcpy(WorkA + 2, rec_mant(&RegX), 29);
    build_multiple_table(rec_mant(&RegY));
    // Here the remainder (WorkA, units digit in the high nibble of byte 2) is below ten times
    // b before every step and below b after it; its last digit never lies past place 57.
    for (LoopCount = ExpDiff;; --LoopCount) {
        QuotientDigit = divide_step();
        if (LoopCount == 0 || digits_is_zero(WorkA + 2, 29)) break;
        shift_digits_left(WorkA, 33);
    }

    ShiftCount = digits_leading_zeros(WorkA + 2, 29);
    if (ShiftCount >= MANTISSA_DIGITS || ey - ShiftCount < -9999) {
        RegZ = K_ZERO;
        return;
    }
    shift_digits_left_by(WorkA + 2, 29, ShiftCount);
    RegZ.bytes[0] = sign;
    rec_set_exp(&RegZ, ey - ShiftCount);
    std::memcpy(rec_mant(&RegZ), WorkA + 2, 29);
}

void bcd_mod(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    RegX = *a;
    RegY = *b;
    reg_mod();
    *result = RegZ;
}
