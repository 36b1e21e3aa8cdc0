// Binary fixed-point values for the engines' exact products: the limbs of bcd/binary_limbs.h
// with a binary point.
//
// Invariant: a Fixed holds x in [0, 4) as the integer X = x * 2^254 in four 64-bit limbs, the
// least significant first. Every product is cut (floor) once and leaves out the products of
// the two lowest limbs, so each operation below adds an error under two units, 2^-253 (about
// 7E-77), to what its inputs carry. The decimal words
// of bcd/decimal_words.h are read in and written out at the ends only.
#ifndef BCD58_BCD_BINARY_FIXED_H
#define BCD58_BCD_BINARY_FIXED_H

#include <cassert>
#include <cstdint>

#include "bcd/decimal_words.h"
#include "bcd/u128.h"

namespace bcd58::detail::fixed {

constexpr int LIMBS = 4;
constexpr int POINT = 254;

struct Fixed {
    uint64_t w[LIMBS];
};

inline Fixed one() {
    return Fixed{{0, 0, 0, uint64_t{1} << 62}};
}

// The low and high limbs of a * b.
inline uint64_t mul_wide(uint64_t a, uint64_t b, uint64_t* high) {
    const u128 p = detail::mul_wide(a, b);
    *high = detail::high(p);
    return detail::low(p);
}

// p[0 ... NA + NB - 1] = a * b, row by row.
template <int NA, int NB>
inline void mul_limbs(const uint64_t* a, const uint64_t* b, uint64_t* p) {
#pragma GCC unroll 8
    for (int i = 0; i < NA + NB; ++i) p[i] = 0;
#pragma GCC unroll 4
    for (int i = 0; i < NA; ++i) {
        uint64_t carry = 0;
#pragma GCC unroll 4
        for (int j = 0; j < NB; ++j) {
            // below 2^128: (2^64 - 1)^2 + 2 (2^64 - 1)
            const u128 t = detail::mul_wide(a[i], b[j]) + p[i + j] + carry;
            p[i + j] = detail::low(t);
            carry = detail::high(t);
        }
        p[i + NB] = carry;
    }
}

// The limbs FIRST ... 7 of a * b for four-limb a and b, without the products a_i b_j of the
// columns i + j below FIRST. For FIRST = 2 (a0 b0, a0 b1, a1 b0) those and their carries sum to
// less than 2^194, under one unit 2^254 of the fixed-point value that point_down reads from
// limb 3 on; for FIRST = 3 the column 2 adds less than 3 * 2^128 * 2^128, so the part left out
// stays under 13 units. p[0 ... FIRST - 1] are zero. Where the caller knows that only the low
// NA limbs of a and NB of b can be non-zero, the products of the others, which add nothing,
// are left out: the same limbs.
template <int FIRST = 2, int NA = LIMBS, int NB = LIMBS>
inline void mul_top(const uint64_t* a, const uint64_t* b, uint64_t* p) {
    static_assert(FIRST == 2 || FIRST == 3, "the bounds above cover these two");
    static_assert(NA >= 1 && NA <= LIMBS && NB >= 1 && NB <= LIMBS, "limbs of a Fixed");
    for (int i = NA; i < LIMBS; ++i) assert(a[i] == 0);
    for (int i = NB; i < LIMBS; ++i) assert(b[i] == 0);
    for (int i = 0; i < FIRST; ++i) p[i] = 0;
    uint64_t low = 0, high = 0, top = 0;  // the column sum in three limbs
#pragma GCC unroll 8
    for (int c = FIRST; c < 2 * LIMBS - 1; ++c) {
        for (int i = c < NB ? 0 : c - NB + 1; i < NA && i <= c; ++i) {
            const u128 t = detail::mul_wide(a[i], b[c - i]);
            const u128 sum = detail::pair(high, low) + t;
            top += sum < t;
            low = detail::low(sum);
            high = detail::high(sum);
        }
        p[c] = low;
        low = high;
        high = top;
        top = 0;
    }
    p[2 * LIMBS - 1] = low;
}

// The value of an eight-limb product of two values below 4: p * 2^-254, cut, into *r. Each
// limb is formed from two of p by one double-word shift and stored once where it is read next:
// a limb built in a temporary and copied on, or the shifts done two limbs at a time in vector
// registers, would have the next product load in one piece what was stored in two, which
// the store buffer cannot forward.
inline void point_down(const uint64_t* p, Fixed* r) {
    for (int i = 0; i < LIMBS; ++i) r->w[i] = detail::low(detail::pair(p[i + 4], p[i + 3]) >> 62);
}
inline Fixed point_down(const uint64_t* p) {
    Fixed r;
    point_down(p, &r);
    return r;
}

// *r = a * b for a product below 4, less at most two units (FIRST = 3: at most 14; see
// mul_top, also for NA and NB). r may be a or b.
template <int FIRST = 2, int NA = LIMBS, int NB = LIMBS>
inline void mul(const Fixed& a, const Fixed& b, Fixed* r) {
    uint64_t p[2 * LIMBS];
    mul_top<FIRST, NA, NB>(a.w, b.w, p);
    point_down(p, r);
}
template <int FIRST = 2, int NA = LIMBS, int NB = LIMBS>
inline Fixed mul(const Fixed& a, const Fixed& b) {
    Fixed r;
    mul<FIRST, NA, NB>(a, b, &r);
    return r;
}

// r = a + b, r = a - b, a += b and a -= b over N limbs, the carry or borrow out of the top limb
// dropped (the callers know that the result fits). r may be a or b.
template <int N>
inline void sum(const uint64_t* a, const uint64_t* b, uint64_t* r) {
    uint64_t carry = 0;
    for (int i = 0; i < N; ++i) {
        const uint64_t s = a[i] + b[i];
        const uint64_t c = s < b[i];
        r[i] = s + carry;
        carry = c | (r[i] < carry);
    }
}
template <int N>
inline void difference(const uint64_t* a, const uint64_t* b, uint64_t* r) {
    uint64_t borrow = 0;
    for (int i = 0; i < N; ++i) {
        const uint64_t d = a[i] - b[i];
        const uint64_t c = a[i] < b[i];
        r[i] = d - borrow;
        borrow = c | (d < borrow);
    }
}
template <int N>
inline void add_to(uint64_t* a, const uint64_t* b) {
    sum<N>(a, b, a);
}
template <int N>
inline void sub_from(uint64_t* a, const uint64_t* b) {
    difference<N>(a, b, a);
}

// a += c * b for the N-limb b and a small c (the sum stays within N limbs).
template <int N>
inline void add_multiple(uint64_t* a, const uint64_t* b, uint64_t c) {
    uint64_t p[N + 1];
    mul_limbs<N, 1>(b, &c, p);
    add_to<N>(a, p);
}

// floor(x / D) for a small constant D, in 32-bit pieces: no wider division than 64 bits. Where
// the caller knows that only the low N limbs of x can be non-zero, the division starts there.
template <uint32_t D, int N = LIMBS>
inline Fixed div_small(const Fixed& x) {
    static_assert(N >= 1 && N <= LIMBS, "limbs of a Fixed");
    Fixed r{};
    for (int i = N; i < LIMBS; ++i) assert(x.w[i] == 0);
    uint64_t rem = 0;
    for (int i = N - 1; i >= 0; --i) {
        const uint64_t hi = rem << 32 | x.w[i] >> 32;
        const uint64_t qh = hi / D;
        const uint64_t lo = (hi - qh * D) << 32 | (x.w[i] & 0xffffffffu);
        const uint64_t ql = lo / D;
        rem = lo - ql * D;
        r.w[i] = qh << 32 | ql;
    }
    return r;
}

// floor(2^e / 10^m) in n limbs (the caller knows that it fits), by long division in 32-bit
// pieces. For building tables.
inline void pow2_over_pow10(int e, int m, uint64_t* out, int n) {
    constexpr int kPieces = 16;  // 2^e for e < 512
    uint32_t v[kPieces] = {};    // least significant first
    assert(e < 32 * kPieces);
    v[e / 32] = uint32_t{1} << (e % 32);
    for (int t = 0; t < m; ++t) {
        uint64_t rem = 0;
        for (int i = kPieces - 1; i >= 0; --i) {
            const uint64_t cur = rem << 32 | v[i];
            v[i] = static_cast<uint32_t>(cur / 10);
            rem = cur % 10;
        }
    }
    for (int i = 0; i < n; ++i) out[i] = uint64_t{v[2 * i + 1]} << 32 | v[2 * i];
    for (int i = 2 * n; i < kPieces; ++i) assert(v[i] == 0);
}

// Four decimal words (bcd/decimal_words.h) of floor(y * 10^(first + 54)) for y = X * 2^-point
// (point 251 ... 254, y below 2^(256 - point)): the first word from y * 10^first, then three
// of 18 digits, each from the fraction left times 10^18. Returns the top 64 bits of the
// fraction that remains.
inline uint64_t to_words(const Fixed& x, int point, uint64_t first_scale, uint64_t* words) {
    assert(point >= 251 && point <= POINT);
    const int up = point - 192;  // the point within limb 3
    const uint64_t mask = (uint64_t{1} << up) - 1;
    uint64_t f[LIMBS];
    for (int i = 0; i < LIMBS; ++i) f[i] = x.w[i];
    for (int j = 0; j < 4; ++j) {
        const uint64_t c = j == 0 ? first_scale : WORD_BASE;
        uint64_t p[LIMBS + 1];
        mul_limbs<LIMBS, 1>(f, &c, p);
        words[j] = (p[3] >> up) | (p[4] << (64 - up));
        for (int i = 0; i < 3; ++i) f[i] = p[i];
        f[3] = p[3] & mask;
    }
    return (f[3] << (64 - up)) | (f[2] >> up);
}

// m / 10 for the four decimal words of M = m * 10^57 (1 <= m < 10, M below 10^58 < 2^193):
// M in binary limbs times floor(2^447 / 10^58) (`inverse_e58`), shifted down by 193 bits,
// which lies below m / 10 by less than two units.
inline Fixed tenth_of_mantissa(const uint64_t* m, const uint64_t* inverse_e58) {
    uint64_t n[LIMBS] = {};
    for (int i = 0; i < 4; ++i) {
        uint64_t p[LIMBS + 1];
        const uint64_t base = WORD_BASE;
        mul_limbs<LIMBS, 1>(n, &base, p);
        const uint64_t add[LIMBS] = {m[i], 0, 0, 0};
        for (int j = 0; j < LIMBS; ++j) n[j] = p[j];
        add_to<LIMBS>(n, add);
    }
    uint64_t p[2 * LIMBS];
    mul_limbs<LIMBS, LIMBS>(n, inverse_e58, p);
    Fixed x;
    for (int i = 0; i < LIMBS; ++i) x.w[i] = (p[i + 3] >> 1) | (p[i + 4] << 63);
    return x;
}

// One level of a greedy expansion in double precision, a guess for an engine's exact
// product: the count q <= 9 of the level's angle or logarithm `step` (with its reciprocal)
// that fits the remainder *r, which it takes from *r.
inline int guess_level(double* r, double step, double inverse) {
    int g = static_cast<int>(*r * inverse);
    g = g < 0 ? 0 : g > 9 ? 9 : g;
    *r -= g * step;
    if (*r < 0 && g > 0) {
        --g;
        *r += step;
    } else if (*r >= step && g < 9) {
        ++g;
        *r -= step;
    }
    return g;
}

// a < b for N-word decimal values.
template <int N>
inline bool words_less(const uint64_t* a, const uint64_t* b) {
    for (int i = 0; i < N; ++i) {
        if (a[i] != b[i]) return a[i] < b[i];
    }
    return false;
}

// The steps of one level of an engine's trials, as many as the trials take: the largest
// q <= 9 with q E <= A, by a binary search over the table of multiples q E (four words of
// 18 digits each), then A -= q E. The same count and remainder as the trials one by one. The
// caller knows that the first Z words of A and of every multiple are zero.
template <int Z>
inline uint8_t level_count(uint64_t* a, const uint64_t (*multiple)[4]) {
    assert(words_is_zero<Z>(a) && words_is_zero<Z>(multiple[9]));
    int q = 0;
    for (int step = 8; step > 0; step /= 2) {
        if (q + step <= 9 && !words_less<4 - Z>(a + Z, multiple[q + step] + Z)) q += step;
    }
    words_sub<4 - Z>(a + Z, multiple[q] + Z);
    return static_cast<uint8_t>(q);
}

// The same steps as level_count for an entry E close below a power of ten, 10^p (1 - u) <= E
// <= 10^p with u < 1/11, when A lies below 10^(p+1) (in the units of the words): from A's digit
// d at place p, d E <= A, and A < (d + 1) 10^p < (d + 2) E, so the count is d or d + 1, which
// one comparison tells (the count stays at most nine). The caller knows that the first Z words
// of A and of every multiple are zero.
template <int Z>
inline uint8_t digit_level_count(uint64_t* a, const uint64_t (*multiple)[4], int place) {
    assert(words_is_zero<Z>(a) && words_is_zero<Z>(multiple[9]));
    int q = static_cast<int>(
        word_div(a[3 - place / WORD_DIGITS], POW10_DIVISORS.by_places[place % WORD_DIGITS]));
    assert(q <= 9);
    if (q < 9 && !words_less<4 - Z>(a + Z, multiple[q + 1] + Z)) ++q;
    words_sub<4 - Z>(a + Z, multiple[q] + Z);
    return static_cast<uint8_t>(q);
}

// The table of multiples 0 ... 9 of the four-word e.
inline void make_multiples(const uint64_t* e, uint64_t (*multiple)[4]) {
    for (int i = 0; i < 4; ++i) multiple[0][i] = 0;
    for (int q = 1; q < 10; ++q) {
        for (int i = 0; i < 4; ++i) multiple[q][i] = multiple[q - 1][i];
        words_add<4>(multiple[q], e);
    }
}

// The power sums of an engine's digit counts over its levels from 11 on:
// S_m = sum_k q_k 10^-mk for m = 1 ... 6, each over the levels whose terms can pass 1E-74
// (S2 to level 38, S3 to 25, S4 to 18, S5 to 15, S6 to 12), and S1 over the levels 11 ... s1_last
// only (the caller adds the later ones, which are digits of its register). The terms left out
// sum to less than 1E-75 in each; the error of each sum stays below 200 units.
constexpr int SUM_FIRST = 11;
void power_sums(const uint8_t* q, int s1_last, Fixed* s);  // s[1 ... 6]; s[0] unused
// The same sums each divided by its m, s[m] = S_m / m (S1 itself), with no more error: the
// division is folded into the sums' scales.
void power_sums_over_m(const uint8_t* q, int s1_last, Fixed* s);

}  // namespace bcd58::detail::fixed

#endif
