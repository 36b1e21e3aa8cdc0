// Division: reg_div and bcd_div.
#include <cassert>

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

// The quotient Q = q[0] B^7 + ... + q[7] in limbs 0 ... B - 1 (q[0] is at least 10^6 and takes
// no carry).
void quotient_limbs(const int64_t* q, uint32_t* quotient) {
    int64_t limb[limbs::MANTISSA_LIMBS + 1] = {0};
    for (int k = 0; k < limbs::MANTISSA_LIMBS; ++k) limb[k + 1] = q[k];
    limbs::normalize_limbs(limb, limbs::MANTISSA_LIMBS + 1);
    for (int k = 0; k < limbs::MANTISSA_LIMBS; ++k)
        quotient[k] = static_cast<uint32_t>(limb[k + 1]);
}

// The exact quotient from the estimates q and the remainder they leave: the remainder brought
// into 0 ... m_X - 1 by whole divisors, each counted in q[7].
void exact_quotient(Remainder rem, int64_t* q, const uint32_t* d, uint32_t* quotient) {
    for (int place = place_remainder(&rem, d); place != 0; place = place_remainder(&rem, d)) {
        add_divisor(&rem, d, place < 0 ? 1 : -1);
        q[7] += place < 0 ? -1 : 1;
    }
    quotient_limbs(q, quotient);
}

// Digits 59 ... 63 of the 64 (the last five of the last limb): a quotient whose estimate ends in
// these within TAIL_MARGIN of a multiple of 10^5 is made exact before its first 59 digits are
// read.
constexpr uint32_t TAIL = 100000;
constexpr uint32_t TAIL_MARGIN = 16;

// The 64 digits of floor(m_Y * 10^63 / m_X) for the limbs d of the divisor's mantissa m_X and
// y of the dividend's mantissa moved one digit towards the end (m_Y * 10^5), exact in their
// first 59 digits (all that a division keeps; the 59th decides its rounding) and within a few
// units in the last five: eight quotient limbs by long division, each estimated from the
// leading limbs of the remainder in floating point. An estimate may miss by one either way,
// which the next limb absorbs (the remainder stays between -m_X and m_X and the limbs may be
// negative), so the estimated quotient lies within a few units of the exact one. Where its
// last five digits lie TAIL_MARGIN or more from a multiple of 10^5, no such error reaches the
// first 59 digits; otherwise the last remainder is brought into 0 ... m_X - 1 exactly, and the
// quotient is exact. A debug build makes every quotient exact and compares.
void divide_limbs(const uint32_t* d, const uint32_t* y, uint32_t* quotient) {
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
    // between about -m_X and m_X.
    quotient_limbs(q, quotient);
    const uint32_t tail = quotient[limbs::MANTISSA_LIMBS - 1] % TAIL;
    if (tail >= TAIL_MARGIN && tail < TAIL - TAIL_MARGIN) {
#ifndef NDEBUG
        uint32_t exact[limbs::MANTISSA_LIMBS];
        exact_quotient(rem, q, d, exact);
        for (int k = 0; k + 1 < limbs::MANTISSA_LIMBS; ++k) assert(exact[k] == quotient[k]);
        assert(exact[limbs::MANTISSA_LIMBS - 1] / TAIL ==
               quotient[limbs::MANTISSA_LIMBS - 1] / TAIL);
#endif
        return;
    }
    exact_quotient(rem, q, d, quotient);
}
}  // namespace

// z = dividend / divisor by the rules of reg_div.
void div_records(const BcdNumber* dividend, const BcdNumber* divisor, BcdNumber* z,
                 ProductCells* cells) {
    if (rec_is_zero(divisor)) {
        *z = K_POS_MAX;
        z->bytes[0] |= FLAG_ERROR;
        return;
    }
    if (rec_is_zero(dividend)) {
        *z = K_ZERO;
        return;
    }
    uint32_t d[limbs::MANTISSA_LIMBS], y[limbs::MANTISSA_LIMBS];
    limbs::record_to_limbs(divisor->bytes, d);
    // The dividend m_Y * 10^5: its mantissa moved one digit towards the end.
    limbs::record_to_limbs_tenth(dividend->bytes, y);
    // e = eY - eX - the first digit's shift, exact.
    const int e = signed_exponent(*dividend) - signed_exponent(*divisor);
    const bool neg = rec_is_neg(dividend) != rec_is_neg(divisor);
    uint32_t quotient[limbs::MANTISSA_LIMBS];
    divide_limbs(d, y, quotient);
    // Here quotient[0 ... 7] are the 64 digits of floor(m_Y * 10^63 / m_X), 10^62 <= it <
    // 10^64: the first digit is quotient digit 0, zero when m_Y < m_X; digit 58 is the 59th.
    const int shift = quotient[0] < FIRST_DIGIT_LIMB ? 1 : 0;
    if (cells) {
        cells->exp_diff = e < 0 ? -e : e;
        cells->shift = shift;
        cells->quotient_digit = static_cast<int>(quotient[ROUND_LIMB] / 100000 % 10);
    }
    // Half away from zero at the 59th digit; a quotient of two mantissas is at most 9.99...9
    // with a zero 59th digit, so the rounding never carries out of the 58 places.
    if (shift == 0) round_limbs(quotient, 500000);
    store_limbs(z, quotient, shift, e - shift, neg);
}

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
// Reads RegX, RegY (unchanged); overwrites ExpDiff (|eY - eX|), ShiftCount, LoopCount (left 0)
// and QuotientDigit (left the 59th quotient digit).
void reg_div() {
    ProductCells cells{ExpDiff, ShiftCount, QuotientDigit};
    div_records(&RegY, &RegX, &RegZ, &cells);
    ExpDiff = cells.exp_diff;
    ShiftCount = cells.shift;
    QuotientDigit = cells.quotient_digit;
    LoopCount = 0;
}

}  // namespace bcd58::detail

void bcd_div(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    if (rejects_malformed(result, a, b)) return;
    div_records(a, b, result, nullptr);
}
