// Square root and hypotenuse.
#include <cassert>
#include <cstring>

#include "bcd/bcd_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// The root digits fill WorkB from the high nibble of byte 2; the byte under work, j, runs from
// 2 up to 32, where the 59 digits are complete.
constexpr int ROOT_FIRST_BYTE = 2;
constexpr int ROOT_END_BYTE = 32;
// The remainder is bytes 0 ... 32 of WorkA.
constexpr int REMAINDER_BYTES = 33;

// Subtract phase at byte j: the trial subtrahend is the partial root, the digit under trial in
// the high nibble of byte j and a 5 after it; the digit counts up from 0 until the remainder
// goes negative. The overshoot is left for the next add phase.
void subtract_phase(int j) {
    WorkB[j] = 0x05;
    while (!digits_sub(WorkA + 1, WorkA + 1, WorkB + 1, j)) {
        // The subtraction succeeded, so the root digit exceeds the one under trial.
        assert(digit_at(WorkB, 2 * j) < 9);
        set_digit(WorkB, 2 * j, digit_at(WorkB, 2 * j) + 1);
    }
}

// Add phase at byte j: the remainder is negative; the trial digit in the low nibble of byte
// j - 1 counts down from 9, with a 5 in the high nibble of byte j, adding until the remainder
// is no longer negative.
void add_phase(int j) {
    const int place = 2 * j - 1;  // the low nibble of byte j - 1
    set_digit(WorkB, place, 9);
    WorkB[j] = 0x50;
    while (!digits_add(WorkA + 1, WorkA + 1, WorkB + 1, j)) {
        // Still negative, so the root digit lies below the one under trial.
        assert(digit_at(WorkB, place) > 0);
        set_digit(WorkB, place, digit_at(WorkB, place) - 1);
    }
}

// Moves the exponent of a non-zero record by k; returns false (record untouched) when the
// result would leave -9999 ... +9999.
bool scale_exponent(BcdNumber* x, int k) {
    const int e = rec_exp(x) + k;
    if (e > EXPONENT_LIMIT || e < -EXPONENT_LIMIT) return false;
    rec_set_exp(x, e);
    return true;
}

// Hypot's own storage across the register-level calls: b, and a squared.
alignas(32) thread_local BcdNumber HypotB;
alignas(32) thread_local BcdNumber HypotSquareA;
}  // namespace

// reg_sqrt: RegZ = square root of RegX, truncated to 58 digits.
// The radicand is halved once (n/2 with n = m or 10 m, so that the root has an integer part
// of one digit), and successive halved odd numbers - the partial root, the digit under trial
// and a 5 - are subtracted digit by digit. Subtract phases (digit counting up from 0) and add
// phases (digit counting down from 9) alternate, so an overshoot is never restored. 59 root
// digits are produced and the 59th is dropped.
// Special cases: zero of either sign gives K_ZERO; a negative argument gives zero with
// FLAG_ERROR (flag byte 0x02). The flag byte of the root is the FLAG_EXP_NEG of RegX alone.
// Exact: the true root cut after its 58th digit. The exponent is floor(e / 2).
// Reads RegX (unchanged); overwrites WorkA, WorkB, LoopCount.
void reg_sqrt() {
    if (rec_is_zero(&RegX)) {
        RegZ = K_ZERO;
        return;
    }
    if (rec_is_neg(&RegX)) {
        RegZ = K_ZERO;
        RegZ.bytes[0] = FLAG_ERROR;
        return;
    }
    std::memset(WorkA, 0, sizeof WorkA);
    std::memset(WorkB, 0, sizeof WorkB);
    std::memcpy(WorkA + 2, rec_mant(&RegX), MANTISSA_BYTES);
    digits_halve(WorkA + 2, 30);
    const int e = rec_exp(&RegX);
    if (e & 1) shift_digits_left(WorkA, REMAINDER_BYTES);
    // Here WorkA holds n/2 exactly, 1 <= n < 100, its units digit in the high nibble of byte 2.

    LoopCount = ROOT_FIRST_BYTE;
    for (;;) {
        subtract_phase(LoopCount);
        shift_digits_left(WorkA, REMAINDER_BYTES);
        if (++LoopCount == ROOT_END_BYTE) break;
        add_phase(LoopCount);
        shift_digits_left(WorkA, REMAINDER_BYTES);
    }

    RegZ.bytes[0] = 0;
    // floor(e / 2); the root of a number with a negative exponent has a negative one too.
    rec_set_exp(&RegZ, e >= 0 ? e / 2 : -((-e + 1) / 2));
    std::memcpy(rec_mant(&RegZ), WorkB + ROOT_FIRST_BYTE, MANTISSA_BYTES);
}

}  // namespace bcd58::detail

void bcd_sqrt(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    RegX = *x;
    reg_sqrt();
    *result = RegZ;
}

namespace bcd58::detail {

// reg_hypot: RegZ = sqrt(RegX^2 + RegY^2).
// Each square is rounded (reg_mul), their sum truncated (reg_add) and the root truncated
// (reg_sqrt). When a square or the sum could leave the exponent range (the larger exponent
// above 4998, or an exponent below -4999), both operands are first scaled by 10^-M, M the
// larger exponent, and the root is scaled back by 10^M: an even shift of the squares, so the
// digits are those of the unscaled computation wherever that stays in range. An operand that
// the scaling would take below 1E-9999 counts as zero: its square lies over 58 places below
// the other one and cannot reach the sum. A root beyond +9999 gives K_POS_MAX.
// Reads RegX, RegY; overwrites them and all that reg_mul, reg_add and reg_sqrt overwrite.
void reg_hypot() {
    // The exponent that decides the scaling: the larger of the non-zero operands'.
    int scale = 0;
    if (!rec_is_zero(&RegX) || !rec_is_zero(&RegY)) {
        const int ex = rec_is_zero(&RegX) ? -99999 : rec_exp(&RegX);
        const int ey = rec_is_zero(&RegY) ? -99999 : rec_exp(&RegY);
        const int larger = ex > ey ? ex : ey;
        const int smaller =
            rec_is_zero(&RegX) ? ey : (rec_is_zero(&RegY) ? ex : (ex < ey ? ex : ey));
        // A square underflows for an exponent below -4999; with the larger exponent above
        // 4998 the sum of the squares may reach 1E+10000.
        if (larger > 4998 || smaller < -4999) scale = larger;
    }
    if (scale != 0) {
        if (!rec_is_zero(&RegX) && !scale_exponent(&RegX, -scale)) RegX = K_ZERO;
        if (!rec_is_zero(&RegY) && !scale_exponent(&RegY, -scale)) RegY = K_ZERO;
    }

    HypotB = RegY;
    RegY = RegX;
    reg_mul();
    HypotSquareA = RegZ;
    RegX = HypotB;
    RegY = RegX;
    reg_mul();
    RegX = HypotSquareA;
    RegY = RegZ;
    reg_add();
    RegX = RegZ;
    reg_sqrt();

    // Here, when scaled, the root lies between 1 and 15, so scaling back cannot underflow.
    if (scale != 0 && !rec_is_zero(&RegZ) && !scale_exponent(&RegZ, scale)) RegZ = K_POS_MAX;
}

}  // namespace bcd58::detail

void bcd_hypot(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    if (rejects_malformed(result, a, b)) return;
    RegX = *a;
    RegY = *b;
    reg_hypot();
    *result = RegZ;
}
