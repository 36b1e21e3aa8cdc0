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
#if defined(__x86_64__) && !defined(BCD58_NO_SIMD)
#include <x86intrin.h>
#endif

namespace bcd58::detail {

constexpr uint64_t SIXES = 0x6666666666666666ULL;
constexpr uint64_t NIBBLE_BOUNDARIES = 0x1111111111111110ULL;  // bits 4, 8, ..., 60
constexpr uint64_t TOP_SIX = 0x6000000000000000ULL;

// The eight bytes of w in the opposite order. WebAssembly has no byte swap, and its compiler
// expands one into a shift, a mask and an or for each byte; three steps that swap the bytes,
// then the 16-bit and 32-bit halves take a third of the operations. The empty asm statement
// keeps the compiler from taking the steps back for a swap, which it would expand again.
inline uint64_t reverse_bytes(uint64_t w) {
#if defined(__wasm__)
    w = ((w & 0x00FF00FF00FF00FFULL) << 8) | ((w >> 8) & 0x00FF00FF00FF00FFULL);
    __asm__("" : "+r"(w));
    w = ((w & 0x0000FFFF0000FFFFULL) << 16) | ((w >> 16) & 0x0000FFFF0000FFFFULL);
    return (w << 32) | (w >> 32);
#else
    return __builtin_bswap64(w);
#endif
}

// 64 bits of packed digits read big-endian (byte 0 of the eight in the top bits), so that the
// digit order in memory and the numeric order in the word agree.
inline uint64_t load_word(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    w = reverse_bytes(w);
#elif !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_BIG_ENDIAN__
#error "unknown byte order"
#endif
    return w;
}

inline void store_word(uint8_t* p, uint64_t w) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    w = reverse_bytes(w);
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

// Four words of 16 packed digits each, w0 first: a 64-digit field.
struct Field {
    uint64_t w0, w1, w2, w3;
};

// The field moved n places towards the end (0 <= n < 64): zeros enter first. A move of fewer
// than 16 places is one double-word shift a word; a longer one takes the words as two 128-bit
// halves, so that no move needs a table in memory.
inline Field shift_right(const Field& f, int n) {
    assert(n >= 0 && n < 64);
    const int bits = 4 * n;
    if (bits < 64) {
        if (bits == 0) return f;
        return Field{f.w0 >> bits, (f.w1 >> bits) | (f.w0 << (64 - bits)),
                     (f.w2 >> bits) | (f.w1 << (64 - bits)),
                     (f.w3 >> bits) | (f.w2 << (64 - bits))};
    }
    u128 high = static_cast<u128>(f.w0) << 64 | f.w1;
    u128 low = static_cast<u128>(f.w2) << 64 | f.w3;
    if (bits >= 128) {
        low = high >> (bits - 128);
        high = 0;
    } else {
        low = (low >> bits) | (high << (128 - bits));
        high >>= bits;
    }
    return Field{static_cast<uint64_t>(high >> 64), static_cast<uint64_t>(high),
                 static_cast<uint64_t>(low >> 64), static_cast<uint64_t>(low)};
}

// The field moved n places towards the front (0 <= n < 64): zeros enter last.
inline Field shift_left(const Field& f, int n) {
    assert(n >= 0 && n < 64);
    const int bits = 4 * n;
    if (bits < 64) {
        if (bits == 0) return f;
        return Field{(f.w0 << bits) | (f.w1 >> (64 - bits)), (f.w1 << bits) | (f.w2 >> (64 - bits)),
                     (f.w2 << bits) | (f.w3 >> (64 - bits)), f.w3 << bits};
    }
    u128 high = static_cast<u128>(f.w0) << 64 | f.w1;
    u128 low = static_cast<u128>(f.w2) << 64 | f.w3;
    if (bits >= 128) {
        high = low << (bits - 128);
        low = 0;
    } else {
        high = (high << bits) | (low >> (128 - bits));
        low <<= bits;
    }
    return Field{static_cast<uint64_t>(high >> 64), static_cast<uint64_t>(high),
                 static_cast<uint64_t>(low >> 64), static_cast<uint64_t>(low)};
}

// The same on the digits of w[0 ... 3].
inline void shift_words_right(uint64_t* w, int n) {
    const Field f = shift_right(Field{w[0], w[1], w[2], w[3]}, n);
    w[0] = f.w0;
    w[1] = f.w1;
    w[2] = f.w2;
    w[3] = f.w3;
}
inline void shift_words_left(uint64_t* w, int n) {
    const Field f = shift_left(Field{w[0], w[1], w[2], w[3]}, n);
    w[0] = f.w0;
    w[1] = f.w1;
    w[2] = f.w2;
    w[3] = f.w3;
}

// a + b + *carry on words, *carry becoming the carry out; with x86-64's add-with-carry where
// the compiler offers it, so that a chain of them is one instruction a word.
inline uint64_t add_carry(uint64_t a, uint64_t b, unsigned char* carry) {
#if defined(__x86_64__) && !defined(BCD58_NO_SIMD)
    unsigned long long r;
    *carry = _addcarry_u64(*carry, a, b, &r);
    return r;
#else
    const uint64_t s = a + b;
    const uint64_t r = s + *carry;
    *carry = static_cast<unsigned char>((s < a) | (r < s));
    return r;
#endif
}
// a - b - *borrow on words, *borrow becoming the borrow out.
inline uint64_t sub_borrow(uint64_t a, uint64_t b, unsigned char* borrow) {
#if defined(__x86_64__) && !defined(BCD58_NO_SIMD)
    unsigned long long r;
    *borrow = _subborrow_u64(*borrow, a, b, &r);
    return r;
#else
    const uint64_t d = a - b;
    const uint64_t r = d - *borrow;
    *borrow = static_cast<unsigned char>((a < b) | (d < r));
    return r;
#endif
}

// The digits that carried (or borrowed) in a 64-digit sum or difference formed in binary, as
// bit 1 of each (twice the digit's flag, so that three times it is the digit's correction of 6
// and takes one address computation): `x` holds the carries (or borrows) into each bit of the
// binary result (r ^ a ^ b of the binary operands) and `out` the one out of w0. A digit carried
// when there is a carry into the digit above it: bit 4 above its own bit 0 or, for the top digit
// of a word, bit 0 of the word above (out for w0); three places down, either is the digit's
// bit 1.
inline Field carried_digits_twice(const Field& x, uint64_t out) {
    constexpr uint64_t kBit1 = 0x2222222222222222ULL;  // bit 1 of every digit
    return Field{((x.w0 >> 3) | (out << 61)) & kBit1, ((x.w1 >> 3) | (x.w0 << 61)) & kBit1,
                 ((x.w2 >> 3) | (x.w1 << 61)) & kBit1, ((x.w3 >> 3) | (x.w2 << 61)) & kBit1};
}

// a + b over 64 packed digits; *carry becomes the carry out of the top digit. Every digit of a
// is raised by 6 first (no word overflows, since no digit exceeds 9), so that a digit sum of
// ten or more carries in binary exactly where it carries in decimal; after the binary sum of
// the words the digits that did not carry get their 6 taken back, which never borrows (such a
// digit holds at least 6).
inline Field add_fields(const Field& a, const Field& b, bool* carry) {
    assert(word_is_bcd(a.w0) && word_is_bcd(a.w1) && word_is_bcd(a.w2) && word_is_bcd(a.w3));
    assert(word_is_bcd(b.w0) && word_is_bcd(b.w1) && word_is_bcd(b.w2) && word_is_bcd(b.w3));
    const Field t{a.w0 + SIXES, a.w1 + SIXES, a.w2 + SIXES, a.w3 + SIXES};
    unsigned char c = 0;
    Field r;
    r.w3 = add_carry(t.w3, b.w3, &c);
    r.w2 = add_carry(t.w2, b.w2, &c);
    r.w1 = add_carry(t.w1, b.w1, &c);
    r.w0 = add_carry(t.w0, b.w0, &c);
    *carry = c != 0;
    const Field x{r.w0 ^ t.w0 ^ b.w0, r.w1 ^ t.w1 ^ b.w1, r.w2 ^ t.w2 ^ b.w2, r.w3 ^ t.w3 ^ b.w3};
    // r - 6 (ones - carried) as r - 6 ones + 6 carried: the same word, one step fewer.
    const Field k = carried_digits_twice(x, c);
    return Field{r.w0 - SIXES + 3 * k.w0, r.w1 - SIXES + 3 * k.w1, r.w2 - SIXES + 3 * k.w2,
                 r.w3 - SIXES + 3 * k.w3};
}

// a - b over 64 packed digits; *borrow becomes the borrow out of the top digit. A decimal digit
// borrows exactly where its binary nibble does (both when a_k < b_k + borrow in); such a nibble
// is left 16 above its difference instead of 10, so 6 is taken from it, which never borrows (it
// holds at least 16 - 9 - 1 = 6).
inline Field sub_fields(const Field& a, const Field& b, bool* borrow) {
    assert(word_is_bcd(a.w0) && word_is_bcd(a.w1) && word_is_bcd(a.w2) && word_is_bcd(a.w3));
    assert(word_is_bcd(b.w0) && word_is_bcd(b.w1) && word_is_bcd(b.w2) && word_is_bcd(b.w3));
    unsigned char c = 0;
    Field r;
    r.w3 = sub_borrow(a.w3, b.w3, &c);
    r.w2 = sub_borrow(a.w2, b.w2, &c);
    r.w1 = sub_borrow(a.w1, b.w1, &c);
    r.w0 = sub_borrow(a.w0, b.w0, &c);
    *borrow = c != 0;
    const Field x{r.w0 ^ a.w0 ^ b.w0, r.w1 ^ a.w1 ^ b.w1, r.w2 ^ a.w2 ^ b.w2, r.w3 ^ a.w3 ^ b.w3};
    const Field k = carried_digits_twice(x, c);
    return Field{r.w0 - 3 * k.w0, r.w1 - 3 * k.w1, r.w2 - 3 * k.w2, r.w3 - 3 * k.w3};
}

// The number of leading zero digits of the field; 64 when all are zero.
inline int leading_zero_digits(const Field& f) {
    if (f.w0 != 0) return __builtin_clzll(f.w0) >> 2;
    if (f.w1 != 0) return 16 + (__builtin_clzll(f.w1) >> 2);
    if (f.w2 != 0) return 32 + (__builtin_clzll(f.w2) >> 2);
    if (f.w3 != 0) return 48 + (__builtin_clzll(f.w3) >> 2);
    return 64;
}
inline int leading_zero_digits(const uint64_t* w) {
    return leading_zero_digits(Field{w[0], w[1], w[2], w[3]});
}

// The 58 mantissa digits of a 32-byte record as the last 58 places of a field: the record's
// four words as they lie, the head's six places cleared.
inline Field record_field(const uint8_t* record) {
    return Field{load_word(record) & 0xFFFFFFFFFFULL, load_word(record + 8), load_word(record + 16),
                 load_word(record + 24)};
}

// Writes the 32 bytes of the words o0 ... o3 (o0 first). With SSE2 they are written as two
// 16-byte halves, so that a copy of the record that follows reads what was just written in one
// piece.
inline void store_four_words(uint8_t* record, uint64_t o0, uint64_t o1, uint64_t o2, uint64_t o3) {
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

// Writes a whole record: the three bytes `head` (flag byte, then the two exponent bytes) and
// the last 58 places of f, whose first six places are zero.
inline void store_record_field(uint8_t* record, uint32_t head, const Field& f) {
    assert((f.w0 >> 40) == 0);
    store_four_words(record, static_cast<uint64_t>(head) << 40 | f.w0, f.w1, f.w2, f.w3);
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
// the first 58 digits of m[0 ... 3].
inline void store_record_words(uint8_t* record, uint32_t head, const uint64_t* m) {
    store_four_words(record, (static_cast<uint64_t>(head) << 40) | (m[0] >> 24),
                     (m[0] << 40) | (m[1] >> 24), (m[1] << 40) | (m[2] >> 24),
                     (m[2] << 40) | (m[3] >> 24));
}

}  // namespace bcd58::detail

#endif
