// Division: reg_div and bcd_div.
#include <cassert>

#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"
#include "bcd/limbs.h"
#include "bcd/quotient_steps.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
using limbs::PAIR_BASE;

using quotient::divide_pairs;
using quotient::WORDS;

// w = hi * c + lo for hi, c and lo below 2^107 (c given as its words c1 2^64 + c0): four words.
void combine_words(u128 hi, uint64_t c1, uint64_t c0, u128 lo, uint64_t* w) {
    const u128 p00 = mul_wide(low(hi), c0), p01 = mul_wide(low(hi), c1);
    const u128 p10 = mul_wide(high(hi), c0), p11 = mul_wide(high(hi), c1);
    const u128 col0 = u128{low(p00)} + low(lo);
    const u128 col1 =
        u128{high(p00)} + low(p01) + u128{low(p10)} + u128{high(lo)} + u128{high(col0)};
    const u128 col2 = u128{high(p01)} + high(p10) + u128{low(p11)} + u128{high(col1)};
    w[0] = low(col0);
    w[1] = low(col1);
    w[2] = low(col2);
    w[3] = high(p11) + high(col2);
}

// 10^32 and 10^31 as their two words.
constexpr uint64_t TEN32_HIGH = 0x4ee2d6d415bull, TEN32_LOW = 0x85acef8100000000ull;
constexpr uint64_t TEN31_HIGH = 0x7e37be2022ull, TEN31_LOW = 0xc0914b2680000000ull;
constexpr uint64_t TEN15 = 1000000000000000ull;

// The binary integer of the 64 digits of pairs p0 ... p3 (a mantissa's 58 digits and six
// zeros): (p0 10^16 + p1) 10^32 + (p2 10^16 + p3).
inline void words_of_pairs(const uint64_t* p, uint64_t* w) {
    combine_words(mul_wide(p[0], PAIR_BASE) + p[1], TEN32_HIGH, TEN32_LOW,
                  mul_wide(p[2], PAIR_BASE) + p[3], w);
}

}  // namespace

void pairs_to_words(const uint64_t* p, uint64_t* w) {
    words_of_pairs(p, w);
}

namespace {

// The same for the mantissa moved one digit towards the end (a tenth of the 64 digits, exact:
// they end in zeros): (p0 10^16 + p1) 10^31 + p2 10^15 + p3 / 10.
void pairs_tenth_to_words(const uint64_t* p, uint64_t* w) {
    combine_words(mul_wide(p[0], PAIR_BASE) + p[1], TEN31_HIGH, TEN31_LOW,
                  mul_wide(p[2], TEN15) + p[3] / 10, w);
}

// True when the pairs a are below those of b.
bool pairs_below(const uint64_t* a, const uint64_t* b) {
    const u128 a_high = pair(a[0], a[1]), b_high = pair(b[0], b[1]);
    return a_high < b_high || (a_high == b_high && pair(a[2], a[3]) < pair(b[2], b[3]));
}

}  // namespace

namespace {
// pairs_inverse, inline into the quotient's record form (an exported function is not).
double inverse_of_pairs(const uint64_t* p) {
    return 1.0 / (static_cast<double>(static_cast<int64_t>(p[0])) * 1e16 +
                  static_cast<double>(static_cast<int64_t>(p[1])));
}
}  // namespace

double pairs_inverse(const uint64_t* p) {
    return inverse_of_pairs(p);
}

template <int N>
void quotient_pairs(const uint64_t* divisor_words, double inverse, const uint64_t* y, uint64_t h,
                    uint64_t* q) {
    divide_pairs<N>(divisor_words, inverse, y, h, q);
}
template void quotient_pairs<2>(const uint64_t*, double, const uint64_t*, uint64_t, uint64_t*);
template void quotient_pairs<4>(const uint64_t*, double, const uint64_t*, uint64_t, uint64_t*);

namespace {
// The 64 digits of the quotient of two mantissas of four pairs each (first digits not zero):
// q = the pairs of floor(m_Y * 10^63 / m_X) with half a unit of its 59th digit added where
// m_Y >= m_X; returns 1 where m_Y < m_X (the quotient's first digit is zero), else 0.
// The dividend m_Y * 10^5 is its mantissa moved one digit towards the end. The quotient lies
// in 10^62 ... 10^64: its first digit is zero when m_Y < m_X, and it is then truncated.
// Otherwise it is rounded half away from zero at its 59th digit; a quotient of two mantissas
// is at most 9.99...9 with a zero 59th digit, so the rounding never carries out of the 64
// digits.
__attribute__((always_inline)) inline int divide_mantissas(const uint64_t* dividend_pairs,
                                                           const uint64_t* divisor_pairs,
                                                           uint64_t* q) {
    uint64_t y[WORDS];
    pairs_tenth_to_words(dividend_pairs, y);
    const int shift = pairs_below(dividend_pairs, divisor_pairs) ? 1 : 0;
    constexpr uint64_t HALF = 500000;
    uint64_t x[WORDS];
    words_of_pairs(divisor_pairs, x);
    divide_pairs<4>(x, inverse_of_pairs(divisor_pairs), y, shift ? 0 : HALF, q);
    // Here q[0 ... 3] are the 64 digits of the quotient, rounded: 10^14 <= q[0] < 10^16, below
    // 10^15 (a zero first digit) when shifted. Digit 58, the 59th, is digit 10 of the last
    // pair; the rounding moved it by five.
    assert(q[0] < PAIR_BASE && (q[0] < PAIR_BASE / 10) == (shift == 1));
    return shift;
}
}  // namespace

int quotient_of_pairs(const uint64_t* dividend_pairs, const uint64_t* divisor_pairs, uint64_t* q) {
    return divide_mantissas(dividend_pairs, divisor_pairs, q);
}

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
    // A divisor whose first digit is zero divides by its value.
    BcdNumber moved;
    const int divisor_moved = move_first_digit_up(divisor, &moved);
    uint64_t divisor_pairs[4], dividend_pairs[4];
    limbs::record_to_pairs(divisor_moved ? moved.bytes : divisor->bytes, divisor_pairs);
    limbs::record_to_pairs(dividend->bytes, dividend_pairs);
    // e = eY - eX - the first digit's shift, exact.
    const int e = signed_exponent(*dividend) - signed_exponent(*divisor) + divisor_moved;
    const bool neg = rec_is_neg(dividend) != rec_is_neg(divisor);
    uint64_t pairs[4];
    const int shift = divide_mantissas(dividend_pairs, divisor_pairs, pairs);
    if (cells) {
        const int digit = static_cast<int>(pairs[3] / 100000 % 10);
        cells->exp_diff = e < 0 ? -e : e;
        cells->shift = shift;
        cells->quotient_digit = shift ? digit : (digit + 5) % 10;
    }
    uint32_t quotient[limbs::MANTISSA_LIMBS];
    limbs::pairs_to_limbs(pairs, quotient);
    store_limbs(z, quotient, shift, e - shift, neg);
}

// reg_div: RegZ = RegY / RegX (RegY the dividend, RegX the divisor).
// The mantissas as binary integers: with the dividend's mantissa m_Y shifted by one place
// and the divisor's m_X, four quotient pairs of sixteen digits give the 64-digit
// floor(m_Y * 10^63 / m_X), whose first 59 digits are the 59 quotient digits of the schoolbook
// division by multiples. Each pair comes from the leading bits of the binary remainder and a
// reciprocal of the divisor, exact or one too small, and the last remainder settles the last
// unit, so the quotient is exact.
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
