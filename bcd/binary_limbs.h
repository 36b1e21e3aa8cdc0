// Binary integers in 64-bit limbs for the exact remainder: residues modulo a mantissa, held as
// four limbs with the least significant first, and division by an invariant divisor through a
// precomputed reciprocal (no division instruction in the loops).
//
// A modulus m below 2^256 is kept normalized, as D = m * 2^shift with the top bit of D set;
// a residue x < m is kept as x * 2^shift < D. The product of such a residue with a plain
// multiplier y is x y 2^shift, and its remainder by D is (x y mod m) 2^shift: the residue of
// the product in the same form. Each quotient limb comes from the leading three limbs of the
// partial remainder and the leading two of D (a 3/2 division by the reciprocal of those two,
// after Moller and Granlund), which is exact or one too large; one addition of D mends it.
#ifndef BCD58_BCD_BINARY_LIMBS_H
#define BCD58_BCD_BINARY_LIMBS_H

#include <cassert>
#include <cstdint>

#include "bcd/u128.h"

namespace bcd58::detail::binary {

using detail::high;
using detail::low;
using detail::mul_wide;
using detail::pair;
using detail::u128;

constexpr int LIMBS = 4;  // a modulus and a residue

// floor((2^128 - 1) / d) - 2^64 for d >= 2^63: the reciprocal of one limb.
constexpr uint64_t reciprocal_word(uint64_t d) {
    return low(pair(~d, ~uint64_t{0}) / d);
}

// floor((2^192 - 1) / (d1 2^64 + d0)) - 2^64 for d1 >= 2^63: the reciprocal of two limbs, from
// that of d1 corrected for d0.
inline uint64_t reciprocal_2limbs(uint64_t d1, uint64_t d0) {
    uint64_t v = reciprocal_word(d1);
    uint64_t p = d1 * v + d0;
    if (p < d0) {
        --v;
        if (p >= d1) {
            --v;
            p -= d1;
        }
        p -= d1;
    }
    const u128 t = mul_wide(v, d0);
    p += high(t);
    if (p < high(t)) {
        --v;
        if (pair(p, low(t)) >= pair(d1, d0)) --v;
    }
    return v;
}

// q = floor((u1 2^64 + u0) / d) and *r = the remainder, for d >= 2^63, u1 < d and
// v = reciprocal_word(d).
inline uint64_t divide_2by1(uint64_t u1, uint64_t u0, uint64_t d, uint64_t v, uint64_t* r) {
    assert(d >> 63 == 1 && u1 < d);
    const u128 q = mul_wide(v, u1) + pair(u1, u0);
    uint64_t q1 = high(q) + 1;
    uint64_t rem = u0 - q1 * d;
    if (rem > low(q)) {
        --q1;
        rem += d;
    }
    if (rem >= d) {  // rare
        ++q1;
        rem -= d;
    }
    *r = rem;
    return q1;
}

// s = q * D + r with 0 <= r < D, for s < D * 2^64: *quotient = q, and r is returned. One 2/1
// division by the reciprocal of D * 2^Shift, the shift that gives the divisor its top bit, with
// s taken 2^Shift times (which must fit in 128 bits).
template <uint64_t D, int Shift>
inline uint64_t split_by(u128 s, uint64_t* quotient) {
    constexpr uint64_t kDivisor = D << Shift;
    constexpr uint64_t kReciprocal = reciprocal_word(kDivisor);
    static_assert(kDivisor >> 63 == 1 && (D << Shift) >> Shift == D, "the divisor is normalized");
    const u128 u = s << Shift;
    uint64_t rem;
    *quotient = divide_2by1(high(u), low(u), kDivisor, kReciprocal, &rem);
    return rem >> Shift;
}

// q = floor((u2 2^128 + u1 2^64 + u0) / d) and *r = the remainder, for d = d1 2^64 + d0 with
// d1 >= 2^63, (u2, u1) < d and v = reciprocal_2limbs(d1, d0).
inline uint64_t divide_3by2(uint64_t u2, uint64_t u1, uint64_t u0, uint64_t d1, uint64_t d0,
                            uint64_t v, u128* r) {
    assert(d1 >> 63 == 1 && pair(u2, u1) < pair(d1, d0));
    const u128 q = mul_wide(v, u2) + pair(u2, u1);
    uint64_t q1 = high(q);
    const uint64_t r1 = u1 - q1 * d1;
    const u128 d = pair(d1, d0);
    u128 rem = pair(r1, u0) - mul_wide(d0, q1) - d;
    ++q1;
    if (high(rem) >= low(q)) {
        --q1;
        rem += d;
    }
    if (rem >= d) {  // rare
        ++q1;
        rem -= d;
    }
    *r = rem;
    return q1;
}

// a - b - *borrow with the borrow out in *borrow (0 or 1).
inline uint64_t sub_borrow(uint64_t a, uint64_t b, uint64_t* borrow) {
    const u128 t = static_cast<u128>(a) - b - *borrow;
    *borrow = high(t) & 1;
    return low(t);
}
// a + b + *carry with the carry out in *carry (0 or 1).
inline uint64_t add_carry(uint64_t a, uint64_t b, uint64_t* carry) {
    const u128 t = static_cast<u128>(a) + b + *carry;
    *carry = high(t);
    return low(t);
}

struct Modulus {
    uint64_t d[LIMBS];  // D = m 2^shift, top bit set
    uint64_t v;         // reciprocal_2limbs(d[3], d[2])
    int shift;          // 0 ... 63
};

// The normalized form of m (m[3] != 0).
inline Modulus make_modulus(const uint64_t* m) {
    assert(m[3] != 0);
    Modulus mod;
    mod.shift = __builtin_clzll(m[3]);
    const int s = mod.shift;
    mod.d[3] = s ? (m[3] << s) | (m[2] >> (64 - s)) : m[3];
    mod.d[2] = s ? (m[2] << s) | (m[1] >> (64 - s)) : m[2];
    mod.d[1] = s ? (m[1] << s) | (m[0] >> (64 - s)) : m[1];
    mod.d[0] = m[0] << s;
    mod.v = reciprocal_2limbs(mod.d[3], mod.d[2]);
    return mod;
}

// w[0 ... 3] = w[0 ... 4] mod D, for w[1 ... 4] < D (one quotient limb; w[4] is left as it
// was and is no longer part of the value).
#ifndef NDEBUG
// True when the four limbs x (least significant first) lie below those of d.
inline bool limbs_below(const uint64_t* x, const uint64_t* d) {
    for (int i = LIMBS - 1; i >= 0; --i)
        if (x[i] != d[i]) return x[i] < d[i];
    return false;
}
#endif

inline void reduce_window(uint64_t* w, const Modulus& mod) {
    const uint64_t* d = mod.d;
    assert(limbs_below(w + 1, d));
    if (w[4] == d[3] && w[3] == d[2]) {
        // The quotient is 2^64 - 1 exactly: w - 2^64 D lies in (-2^192, 0) and D > 2^192, so
        // w - 2^64 D + D is the remainder.
        uint64_t borrow = 0, carry = 0;
        const uint64_t t1 = sub_borrow(w[1], d[0], &borrow);
        const uint64_t t2 = sub_borrow(w[2], d[1], &borrow);
        // Limb 3 of w - 2^64 D is 0 less the borrow (which is 1: the value is negative), limb
        // 4 likewise; adding D carries out of limb 3 into limb 4 and leaves a value below D.
        const uint64_t t3 = 0 - borrow;
        w[0] = add_carry(w[0], d[0], &carry);
        w[1] = add_carry(t1, d[1], &carry);
        w[2] = add_carry(t2, d[2], &carry);
        w[3] = add_carry(t3, d[3], &carry);
        return;
    }
    u128 top;
    uint64_t q = divide_3by2(w[4], w[3], w[2], d[3], d[2], mod.v, &top);
    // w - q D = top 2^128 + (w[1], w[0]) - q (d[1], d[0]).
    const u128 p0 = mul_wide(q, d[0]);
    const u128 p1 = mul_wide(q, d[1]) + high(p0);
    uint64_t borrow = 0;
    w[0] = sub_borrow(w[0], low(p0), &borrow);
    w[1] = sub_borrow(w[1], low(p1), &borrow);
    w[2] = sub_borrow(low(top), high(p1), &borrow);
    w[3] = sub_borrow(high(top), 0, &borrow);
    if (borrow) {  // q was one too large
        uint64_t carry = 0;
        for (int i = 0; i < LIMBS; ++i) w[i] = add_carry(w[i], d[i], &carry);
    }
}

// r = u mod D for the n-limb u (n >= 5) whose top four limbs are below D. u is overwritten.
inline void reduce(uint64_t* u, int n, const Modulus& mod, uint64_t* r) {
    for (int j = n - 5; j >= 0; --j) reduce_window(u + j, mod);
    for (int i = 0; i < LIMBS; ++i) r[i] = u[i];
}

// p[0 ... 7] = x * y for four-limb x and y.
inline void multiply(const uint64_t* x, const uint64_t* y, uint64_t* p) {
    for (int i = 0; i < 2 * LIMBS; ++i) p[i] = 0;
    for (int i = 0; i < LIMBS; ++i) {
        uint64_t carry = 0;
        for (int j = 0; j < LIMBS; ++j) {
            const u128 t = mul_wide(x[i], y[j]) + p[i + j] + carry;
            p[i + j] = low(t);
            carry = high(t);
        }
        p[i + LIMBS] = carry;
    }
}

// The residue x (in the normalized form) times the plain four-limb y, reduced.
inline void mul_mod(uint64_t* x, const uint64_t* y, const Modulus& mod) {
    uint64_t p[2 * LIMBS];
    multiply(x, y, p);
    reduce(p, 2 * LIMBS, mod, x);
}

// The residue x times the one-limb c, reduced.
inline void mul_mod_word(uint64_t* x, uint64_t c, const Modulus& mod) {
    uint64_t p[LIMBS + 1];
    uint64_t carry = 0;
    for (int i = 0; i < LIMBS; ++i) {
        const u128 t = mul_wide(x[i], c) + carry;
        p[i] = low(t);
        carry = high(t);
    }
    p[LIMBS] = carry;
    reduce(p, LIMBS + 1, mod, x);
}

// The plain value of the residue x: x / 2^shift.
inline void plain(const uint64_t* x, int shift, uint64_t* y) {
    for (int i = 0; i < LIMBS; ++i) {
        const uint64_t next = i + 1 < LIMBS ? x[i + 1] : 0;
        y[i] = shift ? (x[i] >> shift) | (next << (64 - shift)) : x[i];
    }
}

// The residue of the plain a < 2^256 with a / 2^64 < m: (a mod m) 2^shift.
inline void to_residue(const uint64_t* a, const Modulus& mod, uint64_t* x) {
    const int s = mod.shift;
    uint64_t u[LIMBS + 1];
    u[0] = a[0] << s;
    for (int i = 1; i < LIMBS; ++i) u[i] = s ? (a[i] << s) | (a[i - 1] >> (64 - s)) : a[i];
    u[LIMBS] = s ? a[LIMBS - 1] >> (64 - s) : 0;
    reduce(u, LIMBS + 1, mod, x);
}

}  // namespace bcd58::detail::binary

#endif
