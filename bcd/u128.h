// Unsigned 128-bit integers for the word layers: the product of two 64-bit words, sums of such
// products, double-word shifts, and the few divisions of a double word by a word.
//
// Where the compiler has unsigned __int128 (GCC and clang on 64-bit targets, clang for wasm32)
// u128 is that type. Elsewhere (GCC on i386 and 32-bit ARM) it is Pair128, two words with the
// same operators: its product is formed from four 32 x 32 -> 64-bit products and its division
// by a word from two 64 / 32-bit steps. BCD58_PORTABLE_U128 selects Pair128 on every target;
// the tests compare the two forms where both exist.
#ifndef BCD58_BCD_U128_H
#define BCD58_BCD_U128_H

#include <cstdint>

namespace bcd58::detail {

// hi 2^64 + lo, with the wrap-around arithmetic of an unsigned 128-bit integer.
struct Pair128 {
    uint64_t hi = 0;
    uint64_t lo = 0;

    constexpr Pair128() = default;
    constexpr Pair128(uint64_t v) : lo(v) {}  // NOLINT: converts as a built-in integer does
    constexpr Pair128(uint64_t h, uint64_t l) : hi(h), lo(l) {}
    constexpr explicit operator uint64_t() const { return lo; }
};

// The full 128-bit product of two words, from the four products of their 32-bit halves.
constexpr Pair128 pair128_mul_words(uint64_t a, uint64_t b) {
    const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
    const uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // Each of the three terms is below 2^32, so the middle sum stays below 2^34.
    const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return Pair128(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
                   (middle << 32) | (p00 & 0xFFFFFFFFu));
}

// floor((u1 2^64 + u0) / v) for u1 < v (so that the quotient fits a word), with the remainder
// in *r: the quotient in two 32-bit digits, each estimated from the leading digits and
// corrected at most twice (Knuth's algorithm D on a normalized divisor).
constexpr uint64_t pair128_div_word(uint64_t u1, uint64_t u0, uint64_t v, uint64_t* r) {
    constexpr uint64_t kBase = uint64_t{1} << 32;
    const int s = __builtin_clzll(v);
    v <<= s;
    const uint64_t vn1 = v >> 32, vn0 = v & 0xFFFFFFFFu;
    const uint64_t un32 = (u1 << s) | (s ? u0 >> (64 - s) : 0);
    const uint64_t un10 = u0 << s;
    const uint64_t un1 = un10 >> 32, un0 = un10 & 0xFFFFFFFFu;
    uint64_t q1 = un32 / vn1, rhat = un32 - q1 * vn1;
    while (q1 >= kBase || q1 * vn0 > ((rhat << 32) | un1)) {
        --q1;
        rhat += vn1;
        if (rhat >= kBase) break;
    }
    const uint64_t un21 = (un32 << 32) + un1 - q1 * v;
    uint64_t q0 = un21 / vn1;
    rhat = un21 - q0 * vn1;
    while (q0 >= kBase || q0 * vn0 > ((rhat << 32) | un0)) {
        --q0;
        rhat += vn1;
        if (rhat >= kBase) break;
    }
    *r = ((un21 << 32) + un0 - q0 * v) >> s;
    return (q1 << 32) + q0;
}

constexpr bool operator==(Pair128 a, Pair128 b) {
    return a.hi == b.hi && a.lo == b.lo;
}
constexpr bool operator!=(Pair128 a, Pair128 b) {
    return !(a == b);
}
constexpr bool operator<(Pair128 a, Pair128 b) {
    return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo);
}
constexpr bool operator>(Pair128 a, Pair128 b) {
    return b < a;
}
constexpr bool operator<=(Pair128 a, Pair128 b) {
    return !(b < a);
}
constexpr bool operator>=(Pair128 a, Pair128 b) {
    return !(a < b);
}

constexpr Pair128 operator+(Pair128 a, Pair128 b) {
    const uint64_t lo = a.lo + b.lo;
    return Pair128(a.hi + b.hi + (lo < a.lo ? 1 : 0), lo);
}
constexpr Pair128 operator-(Pair128 a, Pair128 b) {
    return Pair128(a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo);
}
constexpr Pair128 operator*(Pair128 a, Pair128 b) {
    Pair128 p = pair128_mul_words(a.lo, b.lo);
    p.hi += a.hi * b.lo + a.lo * b.hi;
    return p;
}
constexpr Pair128 operator|(Pair128 a, Pair128 b) {
    return Pair128(a.hi | b.hi, a.lo | b.lo);
}
constexpr Pair128 operator&(Pair128 a, Pair128 b) {
    return Pair128(a.hi & b.hi, a.lo & b.lo);
}
// Shifts by 0 ... 127 bits.
constexpr Pair128 operator<<(Pair128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return Pair128(a.lo << (n - 64), 0);
    return Pair128((a.hi << n) | (a.lo >> (64 - n)), a.lo << n);
}
constexpr Pair128 operator>>(Pair128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return Pair128(0, a.hi >> (n - 64));
    return Pair128(a.hi >> n, (a.lo >> n) | (a.hi << (64 - n)));
}

// Division by a divisor below 2^64 (the only kind the library needs): the high word of the
// quotient by one word division, the low word by pair128_div_word.
constexpr Pair128 operator/(Pair128 a, Pair128 b) {
    const uint64_t d = b.lo;
    uint64_t r = 0;
    const uint64_t qhi = a.hi / d;
    const uint64_t qlo = pair128_div_word(a.hi - qhi * d, a.lo, d, &r);
    return Pair128(qhi, qlo);
}

constexpr Pair128& operator+=(Pair128& a, Pair128 b) {
    return a = a + b;
}
constexpr Pair128& operator-=(Pair128& a, Pair128 b) {
    return a = a - b;
}
constexpr Pair128& operator|=(Pair128& a, Pair128 b) {
    return a = a | b;
}
constexpr Pair128& operator<<=(Pair128& a, int n) {
    return a = a << n;
}
constexpr Pair128& operator>>=(Pair128& a, int n) {
    return a = a >> n;
}

#if defined(__SIZEOF_INT128__) && !defined(BCD58_PORTABLE_U128)
#define BCD58_NATIVE_U128 1
using u128 = unsigned __int128;
#else
using u128 = Pair128;
#endif

constexpr uint64_t high(u128 x) {
    return static_cast<uint64_t>(x >> 64);
}
constexpr uint64_t low(u128 x) {
    return static_cast<uint64_t>(x);
}
constexpr u128 pair(uint64_t hi, uint64_t lo) {
    return static_cast<u128>(hi) << 64 | lo;
}

// a * b in full.
constexpr u128 mul_wide(uint64_t a, uint64_t b) {
#if defined(BCD58_NATIVE_U128)
    return static_cast<u128>(a) * b;
#else
    return pair128_mul_words(a, b);
#endif
}

// The high word of a * b.
constexpr uint64_t mul_high(uint64_t a, uint64_t b) {
    return high(mul_wide(a, b));
}

}  // namespace bcd58::detail

#endif
