// Packed digits as 64-bit words: 16 digits a word, read big-endian, with decimal addition and
// subtraction of whole words (SWAR) and the moving of a 64-digit string held in four words.
#ifndef BCD58_BCD_PACKED_WORDS_H
#define BCD58_BCD_PACKED_WORDS_H

#include <cassert>
#include <cstdint>
#include <cstring>

#include "bcd/u128.h"

#if defined(__SSE2__) && !defined(BCD58_NO_SIMD)
#include <emmintrin.h>
#endif

namespace bcd58::detail {

constexpr uint64_t SIXES = 0x6666666666666666ULL;
constexpr uint64_t NIBBLE_BOUNDARIES = 0x1111111111111110ULL;  // bits 4, 8, ..., 60
constexpr uint64_t TOP_SIX = 0x6000000000000000ULL;

// 64 bits of packed digits read big-endian (byte 0 of the eight in the top bits), so that the
// digit order in memory and the numeric order in the word agree.
inline uint64_t load_word(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    w = __builtin_bswap64(w);
#elif !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_BIG_ENDIAN__
#error "unknown byte order"
#endif
    return w;
}

inline void store_word(uint8_t* p, uint64_t w) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    std::memcpy(p, &w, sizeof w);
}

#ifndef NDEBUG
// True when every nibble of the word is a decimal digit 0 ... 9: a nibble is 10 ... 15 when
// its bit 3 is set together with bit 2 or bit 1.
inline bool word_is_bcd(uint64_t w) {
    return ((w >> 3) & ((w >> 2) | (w >> 1)) & 0x1111111111111111ULL) == 0;
}
#endif

// a + b + carry over 16 packed digits; *carry becomes the carry out of the top digit.
// Each digit of a is raised by 6 first, so that a digit sum of ten or more carries in binary
// exactly where it carries in decimal; the binary carries into bits 4, 8, ..., 60 (the bits
// where the sum differs from a ^ b) and the carry out of bit 63 mark the digits that carried,
// and the other digits, which still hold their 6, get it taken back. That subtraction never
// borrows: a digit that did not carry holds at least 6.
inline uint64_t add_word(uint64_t a, uint64_t b, bool* carry) {
    assert(word_is_bcd(a) && word_is_bcd(b));
    const uint64_t t1 = a + SIXES;  // no overflow: every digit of a is at most 9
    const uint64_t t2 = t1 + b;
    const uint64_t sum = t2 + (*carry ? 1 : 0);
    const bool out = sum < t1;  // t1 + b + 1 <= 2^65 - 1: at most one wrap
    const uint64_t no_carry = ~(sum ^ t1 ^ b) & NIBBLE_BOUNDARIES;
    uint64_t correction = (no_carry >> 2) | (no_carry >> 3);
    if (!out) correction |= TOP_SIX;
    *carry = out;
    return sum - correction;
}

// a - b - borrow over 16 packed digits; *borrow becomes the borrow out of the top digit.
// A decimal digit borrows exactly when its binary nibble does (both when a_k < b_k + borrow
// in); such a nibble is left 16 above its difference instead of 10, so 6 is taken from it.
// The borrows into bits 4, 8, ..., 60 are where the difference differs from a ^ b. That
// subtraction never borrows: a nibble that borrowed holds at least 16 - 9 - 1 = 6.
inline uint64_t sub_word(uint64_t a, uint64_t b, bool* borrow) {
    assert(word_is_bcd(a) && word_is_bcd(b));
    const uint64_t in = *borrow ? 1 : 0;
    const uint64_t diff = a - b - in;
    const bool out = a < b || (a - b) < in;
    const uint64_t borrowed = (diff ^ a ^ b) & NIBBLE_BOUNDARIES;
    uint64_t correction = (borrowed >> 2) | (borrowed >> 3);
    if (out) correction |= TOP_SIX;
    *borrow = out;
    return diff - correction;
}

// The 64 digits w[0 ... 3] moved n places towards the end (0 <= n < 64): zeros enter first.
// The words are taken as two 128-bit halves, so that the moves are a few double-word shifts
// with no table in memory.
inline void shift_words_right(uint64_t* w, int n) {
    u128 high = static_cast<u128>(w[0]) << 64 | w[1];
    u128 low = static_cast<u128>(w[2]) << 64 | w[3];
    const int bits = 4 * n;
    if (bits >= 128) {
        low = high >> (bits - 128);
        high = 0;
    } else if (bits > 0) {
        low = (low >> bits) | (high << (128 - bits));
        high >>= bits;
    }
    w[0] = static_cast<uint64_t>(high >> 64);
    w[1] = static_cast<uint64_t>(high);
    w[2] = static_cast<uint64_t>(low >> 64);
    w[3] = static_cast<uint64_t>(low);
}

// The 64 digits w[0 ... 3] moved n places towards the front (0 <= n < 64): zeros enter last.
inline void shift_words_left(uint64_t* w, int n) {
    u128 high = static_cast<u128>(w[0]) << 64 | w[1];
    u128 low = static_cast<u128>(w[2]) << 64 | w[3];
    const int bits = 4 * n;
    if (bits >= 128) {
        high = low << (bits - 128);
        low = 0;
    } else if (bits > 0) {
        high = (high << bits) | (low >> (128 - bits));
        low <<= bits;
    }
    w[0] = static_cast<uint64_t>(high >> 64);
    w[1] = static_cast<uint64_t>(high);
    w[2] = static_cast<uint64_t>(low >> 64);
    w[3] = static_cast<uint64_t>(low);
}

// The number of leading zero digits of w[0 ... 3]; 64 when all are zero.
inline int leading_zero_digits(const uint64_t* w) {
    for (int i = 0; i < 4; ++i)
        if (w[i] != 0) return 16 * i + (__builtin_clzll(w[i]) >> 2);
    return 64;
}

// The 58 mantissa digits of a 32-byte record (bytes 3 ... 31) as four words, six zero digits
// after them. No word read crosses the record's middle, so that each lies within one store of a
// record written in halves (as store_record_words writes it).
inline void mantissa_words(const uint8_t* record, uint64_t* m) {
    m[0] = load_word(record + 3);
    m[1] = (load_word(record + 8) << 24) | (load_word(record + 16) >> 40);
    m[2] = load_word(record + 19);
    m[3] = load_word(record + 24) << 24;
}

// Writes a whole record: the three bytes `head` (flag byte, then the two exponent bytes) and
// the first 58 digits of m[0 ... 3]. With SSE2 the record is written as two 16-byte halves, so
// that a copy of the record that follows reads what was just written in one piece.
inline void store_record_words(uint8_t* record, uint32_t head, const uint64_t* m) {
    const uint64_t o0 = (static_cast<uint64_t>(head) << 40) | (m[0] >> 24);
    const uint64_t o1 = (m[0] << 40) | (m[1] >> 24);
    const uint64_t o2 = (m[1] << 40) | (m[2] >> 24);
    const uint64_t o3 = (m[2] << 40) | (m[3] >> 24);
#if defined(__SSE2__) && !defined(BCD58_NO_SIMD) && defined(__BYTE_ORDER__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    _mm_storeu_si128(reinterpret_cast<__m128i*>(record),
                     _mm_set_epi64x(static_cast<long long>(__builtin_bswap64(o1)),
                                    static_cast<long long>(__builtin_bswap64(o0))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(record + 16),
                     _mm_set_epi64x(static_cast<long long>(__builtin_bswap64(o3)),
                                    static_cast<long long>(__builtin_bswap64(o2))));
#else
    store_word(record, o0);
    store_word(record + 8, o1);
    store_word(record + 16, o2);
    store_word(record + 24, o3);
#endif
}

}  // namespace bcd58::detail

#endif
