// Division: reg_div and bcd_div.
#include <cassert>

#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"
#include "bcd/limbs.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
using limbs::PAIR_BASE;

// The binary integers of the quotient: four 64-bit words, the least significant first, as in
// binary_limbs.h. A 64-digit mantissa (below 10^64 < 2^213) fits them with room to spare.
constexpr int WORDS = 4;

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

// The divisor x (10^63 <= x < 10^64, below 2^213, four words) with V, within 4 units below
// V* = 2^218 10^16 / x (which lies between 2^58 and 2^62).
struct Divisor {
    uint64_t x[WORDS];
    uint64_t v;
};

// The divisor of the words of x, with its floating-point inverse, 10^32 / x to
// within 2^-50.5 (pairs_inverse, or the root's own). V comes from Z = floor(x / 2^87), below 2^126,
// and K = 2^131 10^16, so that V* <= K / Z, less than 2^-60 above V*. v0 = K / Z - 8192 within 2^12
// (its relative error is below 2^-50), so the exact e = K - Z v0 is positive and below 2^140, e / Z
// in floating point is the rest of K / Z to within 2^-36, and its truncation is one unit off at
// most either way. Two units less keep V below V* and within 4 of it.
Divisor make_divisor(const uint64_t* words, double inverse) {
    Divisor d;
    for (int k = 0; k < WORDS; ++k) d.x[k] = words[k];
    const uint64_t* x = d.x;
    const u128 z = (pair(x[3], x[2]) << 41) | u128{x[1] >> 23};
    constexpr uint64_t K_HIGH = 152587890625ull << 19;  // K / 2^128 (K = 5^16 2^147)
    // K / Z = 2^218 10^16 / x = 2^218 10^-16 / (x / 10^32).
    const int64_t v0 = static_cast<int64_t>(inverse * (1e-16 * 0x1p218)) - 8192;
    // e / 2^64 less one unit at most: K / 2^64 - floor(Z v0 / 2^64), below 2^76.
    const u128 e = pair(K_HIGH, 0) - (mul_wide(high(z), v0) + high(mul_wide(low(z), v0)));
    // e / Z = (e / 2^77) 2^164 / x.
    const double rest =
        static_cast<double>(static_cast<int64_t>(low(e >> 13))) * (inverse * (1e-32 * 0x1p164));
    d.v = static_cast<uint64_t>(v0 + static_cast<int64_t>(rest) - 2);
    return d;
}

// One quotient pair: q = floor(R 10^16 / x) or one less, and R becomes R 10^16 - q x.
// With R_hi = floor(R / 2^151) and q = floor(R_hi V / 2^67):
//   q <= R V* / 2^218 = R 10^16 / x, and
//   q > R 10^16 / x - V* / 2^67 - 4 R / 2^218 - 1 > R 10^16 / x - 0.03 - 0.2 - 1
// for R < 2x < 2^214 (so that R_hi < 2^63 and the product fits 128 bits). The new R is then
// R 10^16 - floor(R 10^16 / x) x (in 0 ... x - 1) plus x at most, so 0 <= R < 2x holds
// again. R 10^16 and q x exceed four words, their difference does not: both are formed
// modulo 2^256, in columns of two words whose signed carries move up.
uint64_t quotient_step(uint64_t* r, const Divisor& d) {
    const uint64_t top = r[3] << 41 | r[2] >> 23;
    const uint64_t q = mul_high(top, d.v) >> 3;
    const u128 c0 = mul_wide(r[0], PAIR_BASE) - mul_wide(q, d.x[0]);
    const u128 c1 = mul_wide(r[1], PAIR_BASE) - mul_wide(q, d.x[1]);
    const u128 c2 = mul_wide(r[2], PAIR_BASE) - mul_wide(q, d.x[2]);
    const uint64_t c3 = r[3] * PAIR_BASE - q * d.x[3];
    // Each column lies within 2^118 of zero; its high word, taken as signed, is its carry.
    const auto carry = [](u128 c) {
        const uint64_t h = high(c);
        return pair(static_cast<uint64_t>(static_cast<int64_t>(h) >> 63), h);
    };
    const u128 s1 = c1 + carry(c0);
    const u128 s2 = c2 + carry(s1);
    r[0] = low(c0);
    r[1] = low(s1);
    r[2] = low(s2);
    r[3] = c3 + high(s2);
    return q;
}

// True when the four words a are at least those of b.
bool words_at_least(const uint64_t* a, const uint64_t* b) {
    uint64_t borrow = 0;
    for (int k = 0; k < WORDS; ++k) binary::sub_borrow(a[k], b[k], &borrow);
    return borrow == 0;
}

}  // namespace

// The n pairs (n = 2 or 4) of floor(y 10^(16 n) / x) + h for the words of the dividend y and
// the pairs of the divisor x, 0 <= y <= 2x, 10^63 <= x < 10^64 and h below 10^6: n quotient
// pairs by quotient_step, each exact or one too small, from R = y. Here y 10^(16 n) = Q x + R
// with Q = q0 10^(16 (n - 1)) + ... + q_(n - 1) and 0 <= R < 2x, so the quotient is Q, or
// Q + 1 where R >= x: exact in every digit, with no test of the digits. The pairs q_k lie
// below 2 10^16 + 1; h and the last unit go into the last, and the carries are settled into
// the first, which takes the quotient's digits above its n pairs too.
namespace {
// Inline into the quotient's record form, whose steps it is; the exported form below serves
// the square root and the tests.
template <int N>
__attribute__((always_inline)) inline void divide_pairs(const uint64_t* divisor_words,
                                                        double inverse, const uint64_t* y,
                                                        uint64_t h, uint64_t* q) {
    static_assert(N == 2 || N == 4, "two or four pairs");
    constexpr int n = N;
    const Divisor d = make_divisor(divisor_words, inverse);
    const uint64_t* x = d.x;
    uint64_t r[WORDS] = {y[0], y[1], y[2], y[3]};
    for (int k = 0; k < n; ++k) q[k] = quotient_step(r, d);
    const bool over = words_at_least(r, x);
#ifndef NDEBUG
    // Here R < 2x: R - x, where R >= x, lies below x.
    if (over) {
        uint64_t borrow = 0, less[WORDS];
        for (int k = 0; k < WORDS; ++k) less[k] = binary::sub_borrow(r[k], x[k], &borrow);
        assert(!words_at_least(less, x));
    }
#endif
    q[n - 1] += (over ? 1 : 0) + h;
    for (int k = n - 1; k > 0; --k) {
        const uint64_t up = (q[k] >= PAIR_BASE ? 1 : 0) + (q[k] >= 2 * PAIR_BASE ? 1 : 0);
        q[k] -= up * PAIR_BASE;
        q[k - 1] += up;
    }
}
}  // namespace

double pairs_inverse(const uint64_t* p) {
    return 1.0 / (static_cast<double>(static_cast<int64_t>(p[0])) * 1e16 +
                  static_cast<double>(static_cast<int64_t>(p[1])));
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
    divide_pairs<4>(x, pairs_inverse(divisor_pairs), y, shift ? 0 : HALF, q);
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
