// Division: reg_div and bcd_div.
#include <cstring>

#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"
#include "bcd/limbs.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
using limbs::BASE;
// A first quotient limb below 10^7 has a zero first digit.
constexpr uint32_t FIRST_DIGIT_LIMB = 10000000;
// Quotient digit 58, the 59th, is digit 2 of limb 7.
constexpr int ROUND_LIMB = 7;

// The remainder of the limb division: r[0] B^8 + r[1] B^7 + ... + r[8], B = 10^8, in signed
// limbs: its value is exact, its leading limbs are kept near 0 ... B - 1 so that they tell
// its size, and the others may hold a few products of limbs until they move up.
struct Remainder {
    int64_t r[9];
};

// -1, 0, 1 as the remainder (exactly normalized on return) lies below 0, within 0 ... d - 1,
// or at or above d, where d = d[0] B^7 + ... + d[7] is the divisor.
int place_remainder(Remainder* rem, const uint32_t* d) {
    limbs::normalize_limbs(rem->r, 9);
    if (rem->r[0] != 0) return rem->r[0] < 0 ? -1 : 1;
    for (int k = 1; k <= 8; ++k) {
        if (rem->r[k] != d[k - 1]) return rem->r[k] > d[k - 1] ? 1 : 0;
    }
    return 1;
}

// rem += sign * d, d aligned with limbs 1 ... 8.
void add_divisor(Remainder* rem, const uint32_t* d, int sign) {
    for (int k = 1; k <= 8; ++k) rem->r[k] += sign * static_cast<int64_t>(d[k - 1]);
}
}  // namespace

// reg_div: RegZ = RegY / RegX (RegY the dividend, RegX the divisor).
// Long division of the mantissas in binary: with the dividend's mantissa m_Y as 58 digits
// shifted by one place and the divisor's m_X as eight base-10^8 limbs, eight quotient limbs
// give the 64-digit floor(m_Y * 10^63 / m_X), whose first 59 digits are the 59 quotient digits
// of the schoolbook division by multiples. Each limb is estimated from the leading limbs of
// the remainder in floating point; the estimate may miss by one either way, which the next
// limb absorbs (the remainder stays between -m_X and m_X and the limbs may be negative), and
// the last remainder is brought into 0 ... m_X - 1 exactly, so the quotient is exact.
// When the dividend's mantissa is at least the divisor's, the quotient is rounded half away
// from zero at its 59th digit; when it is smaller, the first quotient digit is zero, the 58
// significant digits are digits 1 ... 58 and the quotient is truncated (2/3 = 6.66...6E-1,
// 8/3 = 2.66...67).
// Special cases: a zero divisor gives K_POS_MAX with FLAG_ERROR (flag byte 0x22) whatever the
// dividend; a zero dividend gives K_ZERO. Divisors at the exponent edge take the ordinary path:
// an exponent above +9999 gives K_POS_MAX or K_NEG_MAX by the quotient's sign, one below -9999
// gives K_ZERO. The flag byte is rebuilt from the signs.
// Reads RegX, RegY (unchanged); overwrites ExpDiff, ShiftCount, LoopCount (left 0) and
// QuotientDigit (left the 59th quotient digit).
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
    uint32_t d[limbs::MANTISSA_LIMBS], y[limbs::MANTISSA_LIMBS];
    limbs::record_to_limbs(RegX.bytes, d);
    // The dividend m_Y * 10^5: its mantissa moved one digit towards the end.
    limbs::record_to_limbs_tenth(RegY.bytes, y);
    Remainder rem;
    rem.r[0] = 0;
    for (int k = 0; k < limbs::MANTISSA_LIMBS; ++k) rem.r[k + 1] = y[k];
    // The divisor's leading limbs, for the estimates: m_X / 10^56 to about 16 digits.
    const double inverse = 1.0 / (d[0] + d[1] * 1e-8 + d[2] * 1e-16);

    // Here the remainder is below the divisor: m_Y / 10 < m_X.
    int64_t q[limbs::MANTISSA_LIMBS];
    for (int i = 0; i < limbs::MANTISSA_LIMBS; ++i) {
        // The remainder times B: every limb one place up; the top limb, small after the last
        // step, is folded into the one below.
        rem.r[1] += rem.r[0] * static_cast<int64_t>(BASE);
        for (int k = 0; k < 8; ++k) rem.r[k] = rem.r[k + 1];
        rem.r[8] = 0;
        // The quotient limb, from the remainder / B^7 to about 16 digits; off by at most one.
        const double lead = static_cast<double>(rem.r[0]) * 1e8 + static_cast<double>(rem.r[1]) +
                            static_cast<double>(rem.r[2]) * 1e-8;
        q[i] = static_cast<int64_t>(lead * inverse);
        for (int k = 1; k <= 8; ++k) rem.r[k] -= q[i] * d[k - 1];
        // The next estimate reads limbs 1 ... 3 (limbs 0 ... 2 after the move): they are kept
        // near 0 ... B - 1. A limb takes at most eight products before it moves up to them.
        limbs::spread_carries(rem.r, 1, 3);
    }
    // Here m_Y * 10^5 * B^8 = Q * m_X + remainder with Q = q[0] B^7 + ... + q[7], the remainder
    // between about -m_X and m_X; it is brought into 0 ... m_X - 1.
    for (int place = place_remainder(&rem, d); place != 0; place = place_remainder(&rem, d)) {
        add_divisor(&rem, d, place < 0 ? 1 : -1);
        q[7] += place < 0 ? -1 : 1;
    }
    // The quotient limbs, brought into 0 ... B - 1 (q[0] is at least 10^6 and takes no carry).
    int64_t limb[limbs::MANTISSA_LIMBS + 1] = {0};
    for (int k = 0; k < limbs::MANTISSA_LIMBS; ++k) limb[k + 1] = q[k];
    limbs::normalize_limbs(limb, limbs::MANTISSA_LIMBS + 1);
    uint32_t quotient[limbs::MANTISSA_LIMBS];
    for (int k = 0; k < limbs::MANTISSA_LIMBS; ++k)
        quotient[k] = static_cast<uint32_t>(limb[k + 1]);
    // Here quotient[0 ... 7] are the 64 digits of floor(m_Y * 10^63 / m_X), 10^62 <= it <
    // 10^64: the first digit is quotient digit 0, zero when m_Y < m_X; digit 58 is the 59th.
    QuotientDigit = static_cast<int>(quotient[ROUND_LIMB] / 100000 % 10);
    LoopCount = 0;
    ShiftCount = quotient[0] < FIRST_DIGIT_LIMB ? 1 : 0;
    if (ShiftCount == 0) {
        // Half away from zero at the 59th digit; a quotient of two mantissas is at most
        // 9.99...9 with a zero 59th digit, so the rounding never carries out of the 58 places.
        quotient[ROUND_LIMB] += 500000;
        for (int k = ROUND_LIMB; k > 0 && quotient[k] >= BASE; --k) {
            quotient[k] -= BASE;
            ++quotient[k - 1];
        }
    }
    uint64_t words[4];
    limbs::limbs_to_words(quotient, words);
    if (ShiftCount == 1) shift_words_left(words, 1);

    // e = eY - eX - ShiftCount, exact.
    const bool x_exp_neg = (RegX.bytes[0] & FLAG_EXP_NEG) != 0;
    const bool y_exp_neg = (RegY.bytes[0] & FLAG_EXP_NEG) != 0;
    // With equal signs the magnitudes' difference (ExpDiff as exp_sub leaves it), with the
    // common sign when the dividend's is the larger and the opposite one otherwise; with
    // different signs their sum (as exp_add) with the sign of the dividend's exponent.
    const int x_magnitude = exponent_magnitude(RegX), y_magnitude = exponent_magnitude(RegY);
    int e;
    if (x_exp_neg == y_exp_neg) {
        const bool y_larger = y_magnitude > x_magnitude;
        ExpDiff = y_larger ? y_magnitude - x_magnitude : x_magnitude - y_magnitude;
        const bool negative = y_larger ? x_exp_neg : !x_exp_neg;
        e = negative ? -ExpDiff : ExpDiff;
    } else {
        ExpDiff = x_magnitude + y_magnitude;
        e = y_exp_neg ? -ExpDiff : ExpDiff;
    }
    e -= ShiftCount;

    const bool neg = rec_is_neg(&RegX) != rec_is_neg(&RegY);
    store_result(words, e, neg);
}

}  // namespace bcd58::detail

// a / b: the divisor b goes into RegX and the dividend a into RegY.
void bcd_div(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    if (rejects_malformed(result, a, b)) return;
    RegX = *b;
    RegY = *a;
    reg_div();
    *result = RegZ;
}
