// Addition, subtraction and comparison: reg_add, reg_cmp and their public wrappers.
//
// The two mantissas meet in a 62-digit field (58 digits and four guard digits), held in four
// words of 16 packed digits (the last two digits of the 64 stay zero). The field of the
// operand with the larger exponent holds its mantissa, the other field the other mantissa
// moved towards the end by the exponent difference d; the result is their sum or difference
// cut to its first 58 digits.

#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"
#include "bcd/packed_words.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// The field: the 58 digits of the larger operand and four guard digits.
constexpr int FIELD_DIGITS = 62;
// An operand at least this many places smaller does not reach the 58 kept digits.
constexpr int IGNORED_DIFFERENCE = MANTISSA_DIGITS;

// Set by reg_add when a difference is not zero but lies below 1E-9999 and was replaced by
// zero; reg_cmp then decides the order from the operands.
thread_local bool DifferenceUnderflowed = false;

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
// Reads RegX, RegY (they may come back exchanged); overwrites ExpDiff, ShiftCount.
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

    // The two fields: x the mantissa of RegX and six zero digits, y that of RegY.
    uint64_t x[4], y[4], z[4];
    mantissa_words(RegX.bytes, x);
    mantissa_words(RegY.bytes, y);
    // Order by exponent: afterwards RegX has the larger signed exponent, d = ExpDiff >= 0. With
    // equal signs of the exponents d is the difference of the magnitudes, and the operands are
    // exchanged when RegY's exponent is the larger, or equal and negative; with different
    // signs d is their sum and the operand with the negative exponent goes second.
    const bool x_exp_neg = (RegX.bytes[0] & FLAG_EXP_NEG) != 0;
    const bool y_exp_neg = (RegY.bytes[0] & FLAG_EXP_NEG) != 0;
    const int x_magnitude = exponent_magnitude(RegX), y_magnitude = exponent_magnitude(RegY);
    bool exchange;
    if (x_exp_neg == y_exp_neg) {
        ExpDiff = x_magnitude > y_magnitude ? x_magnitude - y_magnitude : y_magnitude - x_magnitude;
        exchange = x_exp_neg ? x_magnitude >= y_magnitude : y_magnitude > x_magnitude;
    } else {
        ExpDiff = x_magnitude + y_magnitude;
        exchange = x_exp_neg;
    }
    int e = x_exp_neg ? -x_magnitude : x_magnitude;
    if (exchange) {
        swap_xy();
        e = y_exp_neg ? -y_magnitude : y_magnitude;
        for (int i = 0; i < 4; ++i) {
            const uint64_t t = x[i];
            x[i] = y[i];
            y[i] = t;
        }
    }
    if (ExpDiff >= IGNORED_DIFFERENCE) {
        RegZ = RegX;
        return;
    }
    // y moved d places towards the end, without its digits beyond place 61 (the last two of
    // the 64).
    shift_words_right(y, ExpDiff);
    y[3] &= ~static_cast<uint64_t>(0xFF);
    if (rec_is_neg(&RegX) == rec_is_neg(&RegY)) {
        // Equal signs: the sum; a carry out of place 0 becomes the first digit.
        bool carry = false;
        for (int i = 3; i >= 0; --i) z[i] = add_word(x[i], y[i], &carry);
        ShiftCount = 0;
        if (carry) {
            shift_words_right(z, 1);
            z[0] |= static_cast<uint64_t>(1) << 60;
            ShiftCount = 1;
            if (++e > EXPONENT_LIMIT) {
                RegZ = rec_is_neg(&RegX) ? K_NEG_MAX : K_POS_MAX;
                return;
            }
        }
    } else {
        // Different signs: the difference of the fields. A borrow means RegY was the larger in
        // magnitude, which happens only with d = 0; the operands are exchanged and the
        // difference taken the other way.
        bool borrow = false;
        for (int i = 3; i >= 0; --i) z[i] = sub_word(x[i], y[i], &borrow);
        if (borrow) {
            swap_xy();  // the exponents are equal
            borrow = false;
            for (int i = 3; i >= 0; --i) z[i] = sub_word(y[i], x[i], &borrow);
        }
        // Here RegX is the operand of larger magnitude and z holds |RegX| - |RegY|.
        const int n = leading_zero_digits(z);
        if (n >= FIELD_DIGITS) {
            RegZ = K_ZERO;
            return;
        }
        ShiftCount = n;
        if (n == 1)
            shift_words_left(z, 1);  // the common case, with constant shifts
        else if (n > 1)
            shift_words_left(z, n);
        e -= n;
        if (e < -EXPONENT_LIMIT) {
            RegZ = K_ZERO;
            DifferenceUnderflowed = true;
            return;
        }
    }
    // The flag byte of RegX with the sign of e, the exponent |e| and the first 58 digits.
    // A result whose byte 3 would be zero is the all-zero record.
    if ((z[0] >> 56) == 0) {
        RegZ = K_ZERO;
        return;
    }
    store_record_words(RegZ.bytes, record_head(RegX.bytes[0], e), z);
}

// reg_cmp: returns -1, 0 or 1 as RegX is below, equal to or above RegY; RegZ = RegX - RegY.
// Toggles FLAG_NEG of RegY (even for a zero) and adds. The order is exact: where the difference
// is not zero but underflows to K_ZERO, the sign of the operand of larger magnitude (left in
// RegX by reg_add) decides.
// Reads RegX, RegY (left as reg_add leaves them, the second operand with its sign toggled);
// overwrites ExpDiff, ShiftCount.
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
    rec_toggle_neg(&RegY);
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
