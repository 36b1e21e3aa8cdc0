// The steps of the quotient in pairs of sixteen digits (binary integers below 10^16, the first
// most significant) from remainders in binary words (four 64-bit words, the least significant
// first, as in binary_limbs.h): inline in the quotient's record form, and behind
// quotient_pairs (arith_internal.h) for the tests.
#ifndef BCD58_BCD_QUOTIENT_STEPS_H
#define BCD58_BCD_QUOTIENT_STEPS_H

#include <cassert>
#include <cstdint>

#include "bcd/binary_limbs.h"
#include "bcd/limbs.h"
#include "bcd/u128.h"

namespace bcd58::detail::quotient {

using limbs::PAIR_BASE;

// A 64-digit mantissa (below 10^64 < 2^213) fits four words with room to spare.
constexpr int WORDS = 4;

// The divisor x (10^63 <= x < 10^64, below 2^213, four words) with V, within 4 units below
// V* = 2^218 10^16 / x (which lies between 2^58 and 2^62).
struct Divisor {
    uint64_t x[WORDS];
    uint64_t v;
};

// The divisor of the words of x, with its floating-point inverse, 10^32 / x to
// within 2^-50.5 (pairs_inverse). V comes from Z = floor(x / 2^87), below 2^126,
// and K = 2^131 10^16, so that V* <= K / Z, less than 2^-60 above V*. v0 = K / Z - 8192 within 2^12
// (its relative error is below 2^-50), so the exact e = K - Z v0 is positive and below 2^140, e / Z
// in floating point is the rest of K / Z to within 2^-36, and its truncation is one unit off at
// most either way. Two units less keep V below V* and within 4 of it.
inline Divisor make_divisor(const uint64_t* words, double inverse) {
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
inline uint64_t quotient_step(uint64_t* r, const Divisor& d) {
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

// True when the four words a are at least those of b: the high halves decide unless they are
// equal (two double-word comparisons, each a compare and a subtract with borrow).
inline bool words_at_least(const uint64_t* a, const uint64_t* b) {
    const u128 a_high = pair(a[3], a[2]), b_high = pair(b[3], b[2]);
    return (a_high > b_high) | ((a_high == b_high) & (pair(a[1], a[0]) >= pair(b[1], b[0])));
}

// The n pairs (n = 2 or 4) of floor(y 10^(16 n) / x) + h for the words of the dividend y and
// the pairs of the divisor x, 0 <= y <= 2x, 10^63 <= x < 10^64 and h below 10^6: n quotient
// pairs by quotient_step, each exact or one too small, from R = y. Here y 10^(16 n) = Q x + R
// with Q = q0 10^(16 (n - 1)) + ... + q_(n - 1) and 0 <= R < 2x, so the quotient is Q, or
// Q + 1 where R >= x: exact in every digit, with no test of the digits. The pairs q_k lie
// below 2 10^16 + 1; h and the last unit go into the last, and the carries are settled into
// the first, which takes the quotient's digits above its n pairs too.
// Inline into the record form of the quotient, whose steps they are; quotient_pairs
// (arith_internal.h) is the same as a function, for the tests.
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

}  // namespace bcd58::detail::quotient

#endif
