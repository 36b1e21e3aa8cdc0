// Addition, subtraction and comparison: reg_add, reg_cmp and their public wrappers.
//
// The two mantissas meet in a 62-digit field (58 digits and four guard digits) in bytes 2 ... 32
// of WorkA and WorkB; byte 1 in front of it catches the carry of an addition. The field of
// WorkA holds the operand with the larger exponent, the field of WorkB the other one shifted
// towards the end by the exponent difference d; the result is formed in WorkB and cut to its
// first 58 digits.
#include <cstring>

#include "bcd/bcd_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// Field bytes of the work areas: byte 1 is the carry byte, bytes 2 ... 32 the 62 digits.
constexpr int FIELD_BYTE = 2;
constexpr int FIELD_BYTES = 31;
constexpr int FIELD_DIGITS = 2 * FIELD_BYTES;
// An operand at least this many places smaller does not reach the 58 kept digits.
constexpr int IGNORED_DIFFERENCE = MANTISSA_DIGITS;

// Set by reg_add when a difference is not zero but lies below 1E-9999 and was replaced by
// zero; reg_cmp then decides the order from the operands.
thread_local bool DifferenceUnderflowed = false;

// Clears both work areas and places the mantissa of RegX at place 0 of the field of WorkA and
// that of RegY at place ExpDiff of the field of WorkB (ExpDiff < 58). Digits of RegY beyond
// place 61 are dropped.
void align_operands() {
    std::memset(WorkA, 0, sizeof WorkA);
    std::memset(WorkB, 0, sizeof WorkB);
    std::memcpy(WorkA + FIELD_BYTE, rec_mant(&RegX), MANTISSA_BYTES);
    std::memcpy(WorkB + FIELD_BYTE + ExpDiff / 2, rec_mant(&RegY), MANTISSA_BYTES);
    if (ExpDiff & 1) shift_digits_right(WorkB + FIELD_BYTE, FIELD_BYTES);
    // Whatever the copy left past the field takes no part.
    digits_clear(WorkB, 2 * (FIELD_BYTE + FIELD_BYTES), 2 * static_cast<int>(sizeof WorkB));
}
}  // namespace

// reg_add: RegZ = RegX + RegY, truncated to 58 digits.
// The operand with the larger exponent is moved into RegX (equal non-negative exponents keep
// their order, equal negative exponents are exchanged); with equal exponents and different
// signs the larger magnitude is moved into RegX. The result takes the flag byte of RegX, so its
// FLAG_ERROR and FLAG_OVERFLOW travel and those of the other operand are lost.
// Special cases: a zero operand gives the other one unchanged in all 32 bytes; d >= 58 gives
// RegX unchanged; a carry past +9999 gives K_POS_MAX or K_NEG_MAX; a difference below 1E-9999
// gives K_ZERO; an exact zero is the all-zero record.
// Exact before the cut when d <= 4; otherwise the smaller operand loses its digits beyond the
// 62nd place first. Never rounds.
// Reads RegX, RegY (they may come back exchanged); overwrites WorkA, WorkB, ExpDiff, ShiftCount.
void reg_add() {
    DifferenceUnderflowed = false;
    if (rec_is_zero(&RegX)) {
        RegZ = RegY;
        return;
    }
    if (rec_is_zero(&RegY)) {
        RegZ = RegX;
        return;
    }

    // Order by exponent: afterwards RegX has the larger signed exponent, d = ExpDiff >= 0.
    const bool x_exp_neg = (RegX.bytes[0] & FLAG_EXP_NEG) != 0;
    const bool y_exp_neg = (RegY.bytes[0] & FLAG_EXP_NEG) != 0;
    if (!x_exp_neg && !y_exp_neg) {
        if (exp_sub()) swap_xy();
    } else if (x_exp_neg && y_exp_neg) {
        if (!exp_sub()) swap_xy();  // E_X >= E_Y: RegY's exponent is the larger (or equal)
    } else if (x_exp_neg) {
        swap_xy();
        exp_add();
    } else {
        exp_add();
    }
    if (ExpDiff >= IGNORED_DIFFERENCE) {
        RegZ = RegX;
        return;
    }

    align_operands();
    if (rec_is_neg(&RegX) == rec_is_neg(&RegY)) {
        // Equal signs: the sum, with a possible carry digit in byte 1.
        digits_add(WorkB + 1, WorkA + 1, WorkB + 1, FIELD_BYTES + 1);
        ShiftCount = 0;
        if (WorkB[1] != 0) {
            shift_digits_right(WorkB + 1, FIELD_BYTES);
            ShiftCount = 1;
        }
        RegZ = RegX;
        std::memcpy(rec_mant(&RegZ), WorkB + FIELD_BYTE, MANTISSA_BYTES);
        if (ShiftCount == 1) {
            const int e = rec_exp(&RegX) + 1;
            if (e > EXPONENT_LIMIT) {
                RegZ = rec_is_neg(&RegX) ? K_NEG_MAX : K_POS_MAX;
                return;
            }
            rec_set_exp(&RegZ, e);
        }
    } else {
        // Different signs: the difference of the fields. A borrow means RegY was the larger in
        // magnitude, which happens only with d = 0; exchange and subtract again.
        if (digits_sub(WorkB + FIELD_BYTE, WorkA + FIELD_BYTE, WorkB + FIELD_BYTE, FIELD_BYTES)) {
            swap_xy();
            align_operands();
            digits_sub(WorkB + FIELD_BYTE, WorkA + FIELD_BYTE, WorkB + FIELD_BYTE, FIELD_BYTES);
        }
        // Here RegX is the operand of larger magnitude and the field holds |RegX| - |RegY|.
        const int n = digits_leading_zeros(WorkB + FIELD_BYTE, FIELD_BYTES);
        if (n == FIELD_DIGITS) {
            RegZ = K_ZERO;
            return;
        }
        ShiftCount = n;
        shift_digits_left_by(WorkB + FIELD_BYTE, FIELD_BYTES, n);
        RegZ = RegX;
        std::memcpy(rec_mant(&RegZ), WorkB + FIELD_BYTE, MANTISSA_BYTES);
        const int e = rec_exp(&RegX) - n;
        if (e < -EXPONENT_LIMIT) {
            RegZ = K_ZERO;
            DifferenceUnderflowed = true;
            return;
        }
        rec_set_exp(&RegZ, e);
    }
    if (rec_is_zero(&RegZ)) RegZ = K_ZERO;
}

// reg_cmp: returns -1, 0 or 1 as RegX is below, equal to or above RegY; RegZ = RegX - RegY.
// Toggles FLAG_NEG of RegY (even for a zero) and adds. The order is exact: where the difference
// is not zero but underflows to K_ZERO, the sign of the operand of larger magnitude (left in
// RegX by reg_add) decides.
// Reads RegX, RegY (left as reg_add leaves them, the second operand with its sign toggled);
// overwrites WorkA, WorkB, ExpDiff, ShiftCount.
int reg_cmp() {
    RegY.bytes[0] ^= FLAG_NEG;
    reg_add();
    if (DifferenceUnderflowed) return rec_is_neg(&RegX) ? -1 : 1;
    if (rec_is_zero(&RegZ)) return 0;
    return rec_is_neg(&RegZ) ? -1 : 1;
}

}  // namespace bcd58::detail

void bcd_add(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    call_binary(reg_add, a, b, result);
}

// a - b: the sign of b is toggled unless b is zero, so 0 - 0 is the all-zero record.
void bcd_sub(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    if (rejects_malformed(result, a, b)) return;
    RegX = *a;
    RegY = *b;
    if (!rec_is_zero(&RegY)) RegY.bytes[0] ^= FLAG_NEG;
    reg_add();
    *result = RegZ;
}

int bcd_cmp(const BcdNumber* a, const BcdNumber* b) {
    BcdNumber error_a, error_b;
    RegX = *valid_or_error_zero(a, &error_a);
    RegY = *valid_or_error_zero(b, &error_b);
    return reg_cmp();
}

// The larger of a and b as passed (all 32 bytes); a on equality.
void bcd_max(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    if (rejects_malformed(result, a, b)) return;
    RegX = *a;
    RegY = *b;
    const BcdNumber* pick = reg_cmp() < 0 ? b : a;
    *result = *pick;
}

// The smaller of a and b as passed (all 32 bytes); b on equality.
void bcd_min(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    if (rejects_malformed(result, a, b)) return;
    RegX = *a;
    RegY = *b;
    const BcdNumber* pick = reg_cmp() < 0 ? a : b;
    *result = *pick;
}
