// Packed-BCD digits and base-10^8 limbs: the exact binary integer arithmetic under
// multiplication, division and the square root.
//
// A limb is a binary integer 0 ... 10^8 - 1 standing for eight decimal digits. A mantissa (29
// bytes, 58 digits) followed by six zero digits is eight limbs, the first one the most
// significant; 64 packed digits (32 bytes) are eight limbs. The conversions both ways are
// exact: each step regroups digit pairs in place (SWAR), with no division by a variable.
// Where the target has SSE2 the conversions and the limb products run on 128-bit vectors;
// the scalar forms give the same limbs and bytes and serve other targets, or every target when
// BCD58_NO_SIMD is defined (they are compared with the vector forms in the tests).
#ifndef BCD58_BCD_LIMBS_H
#define BCD58_BCD_LIMBS_H

#include <cassert>
#include <cstdint>
#include <cstring>

#include "bcd/binary_limbs.h"
#include "bcd/packed_words.h"
#include "bcd/record.h"

#if defined(__SSE2__) && !defined(BCD58_NO_SIMD)
#include <emmintrin.h>
#define BCD58_LIMBS_SSE2 1
#endif

namespace bcd58::detail::limbs {

constexpr uint32_t BASE = 100000000;  // one limb: eight decimal digits
constexpr int MANTISSA_LIMBS = 8;     // 58 digits and six zeros
constexpr int PRODUCT_LIMBS = 16;     // 128 digits

// The invariant of a limb, checked in debug builds where limbs enter a routine.
inline bool limbs_in_range(const uint32_t* limb, int n) {
    for (int k = 0; k < n; ++k)
        if (limb[k] >= BASE) return false;
    return true;
}

// ---------------------------------------------------------------------------------------
// Scalar forms.

// 16 packed digits -> their value, as the two limbs hi (digits 0 ... 7) and lo (8 ... 15).
// Each step takes the upper half of every lane out of the binary weight it has and gives it
// the decimal one: a byte 16h + l loses 6h, a 16-bit lane 256a + b loses 156a, a 32-bit lane
// 65536a + b loses 55536a. No lane ever borrows from its neighbour.
inline void word_to_limbs(uint64_t w, uint32_t* hi, uint32_t* lo) {
    assert(word_is_bcd(w));
    w -= ((w >> 4) & 0x0F0F0F0F0F0F0F0FULL) * 6;
    w -= ((w >> 8) & 0x00FF00FF00FF00FFULL) * 156;
    w -= ((w >> 16) & 0x0000FFFF0000FFFFULL) * 55536;
    *hi = static_cast<uint32_t>(w >> 32);
    *lo = static_cast<uint32_t>(w);
}

// A limb -> its eight packed digits, the first in the top nibble. The limb is split into two
// halves of four digits; in two 32-bit lanes each half is split into hundreds and the rest
// (x * 10486 >> 20 is x / 100 for x < 10^4), in four 16-bit lanes each pair of digits into
// tens and units (x * 103 >> 10 is x / 10 for x < 100) and given its packed byte
// x + 6 * (x / 10); the four bytes are then gathered.
inline uint32_t limb_to_packed(uint32_t limb) {
    assert(limb < BASE);
    const uint32_t high = limb / 10000;
    uint64_t x = (static_cast<uint64_t>(high) << 32) | (limb - high * 10000);
    const uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007FULL;
    x = (hundreds << 16) | (x - hundreds * 100);
    const uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000FULL;
    x += tens * 6;
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFULL;
    return static_cast<uint32_t>(x | (x >> 16));
}

// The 29 mantissa bytes at m -> eight limbs (the last one ends in six zero digits).
// record_to_limbs does the same for the mantissa of a 32-byte record.
inline void mantissa_to_limbs_scalar(const uint8_t* m, uint32_t* limb) {
    word_to_limbs(load_word(m), &limb[0], &limb[1]);
    word_to_limbs(load_word(m + 8), &limb[2], &limb[3]);
    word_to_limbs(load_word(m + 16), &limb[4], &limb[5]);
    // Bytes 24 ... 28 in the top of the last word, zeros after them.
    word_to_limbs(load_word(m + 21) << 24, &limb[6], &limb[7]);
}

// The same for the mantissa moved one digit towards the end (a zero digit first): the limbs
// of m / 10, from the limbs of m, whose last digit is zero.
inline void record_to_limbs_tenth_scalar(const uint8_t* record, uint32_t* limb) {
    mantissa_to_limbs_scalar(record + 3, limb);
    uint32_t spill = 0;
    for (int k = 0; k < MANTISSA_LIMBS; ++k) {
        const uint32_t v = limb[k];
        limb[k] = spill * (BASE / 10) + v / 10;
        spill = v % 10;
    }
}

// Eight limbs -> 32 bytes of packed digits.
inline void limbs_to_packed_scalar(const uint32_t* limb, uint8_t* packed) {
    for (int i = 0; i < MANTISSA_LIMBS; ++i) {
        const uint32_t p = limb_to_packed(limb[i]);
        packed[4 * i] = static_cast<uint8_t>(p >> 24);
        packed[4 * i + 1] = static_cast<uint8_t>(p >> 16);
        packed[4 * i + 2] = static_cast<uint8_t>(p >> 8);
        packed[4 * i + 3] = static_cast<uint8_t>(p);
    }
}

// column[k] = the sum of x[i] * y[j] over i + j + 1 = k (k = 0 ... 15; column 0 is zero), so
// that the product of the two eight-limb numbers is the sum of column[k] * 10^(8 (15 - k)).
// Eight limb products stay below 8 * 10^16.
inline void product_columns_scalar(const uint32_t* x, const uint32_t* y, uint64_t* column) {
    assert(limbs_in_range(x, MANTISSA_LIMBS) && limbs_in_range(y, MANTISSA_LIMBS));
    for (int k = 0; k < PRODUCT_LIMBS; ++k) column[k] = 0;
    for (int i = 0; i < MANTISSA_LIMBS; ++i)
        for (int j = 0; j < MANTISSA_LIMBS; ++j)
            column[i + j + 1] += static_cast<uint64_t>(x[i]) * y[j];
}

// ---------------------------------------------------------------------------------------
// SSE2 forms: the same results, sixteen bytes or four limbs at a time.
#if defined(BCD58_LIMBS_SSE2)

// A vector constant the compiler takes as unknown, so that a product by it stays one pmullw: a
// product by a constant of few bits would otherwise become shifts and additions, and the vector
// shifts share the two pipes of the shuffles, which these conversions keep busy.
inline __m128i opaque(__m128i k) {
#if defined(__GNUC__)
    __asm__("" : "+x"(k));
#endif
    return k;
}

// Sixteen packed bytes in memory order -> four limbs in 32-bit lanes, the first limb in lane
// 0. Every byte 16h + l loses 6h (6h stays within its byte), leaving its value b; a 16-bit lane
// b0 + 256 b1 (b0 first in memory) becomes 100 b0 + b1 = 100 (b0 + 256 b1) - 25599 b1, formed
// modulo 2^16 (it is below 10^4); pmaddwd then joins those lanes into 10^4 * first + second.
// Products, not shifts, wherever the choice is free.
inline __m128i packed16_to_limbs(__m128i v) {
    const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F));
    v = _mm_sub_epi16(v, _mm_mullo_epi16(high, opaque(_mm_set1_epi16(6))));
    v = _mm_sub_epi16(_mm_mullo_epi16(v, opaque(_mm_set1_epi16(100))),
                      _mm_mullo_epi16(_mm_srli_epi16(v, 8), opaque(_mm_set1_epi16(25599))));
    return _mm_madd_epi16(v, _mm_set1_epi32(0x0001 << 16 | 10000));
}

inline void record_to_limbs(const uint8_t* record, uint32_t* limb) {
    // The two aligned halves of the record, as it was most likely stored; the mantissa is
    // bytes 3 ... 31.
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record + 16));
    const __m128i first = _mm_or_si128(_mm_srli_si128(low, 3), _mm_slli_si128(high, 13));
    const __m128i last = _mm_srli_si128(high, 3);  // bytes 19 ... 31 and three zero bytes
    _mm_storeu_si128(reinterpret_cast<__m128i*>(limb), packed16_to_limbs(first));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(limb + 4), packed16_to_limbs(last));
}

// Sixteen packed bytes moved one digit towards the end: every byte takes the low digit of the
// byte before it (of `before` for byte 0) and its own high digit.
inline __m128i shift_digit_right16(__m128i v, __m128i before) {
    const __m128i previous = _mm_or_si128(_mm_slli_si128(v, 1), _mm_srli_si128(before, 15));
    return _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F)),
                        _mm_and_si128(_mm_slli_epi16(previous, 4), _mm_set1_epi8(-16)));
}

inline void record_to_limbs_tenth(const uint8_t* record, uint32_t* limb) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record + 16));
    const __m128i first = _mm_or_si128(_mm_srli_si128(low, 3), _mm_slli_si128(high, 13));
    const __m128i last = _mm_srli_si128(high, 3);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(limb),
                     packed16_to_limbs(shift_digit_right16(first, _mm_setzero_si128())));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(limb + 4),
                     packed16_to_limbs(shift_digit_right16(last, first)));
}

// Eight four-digit groups u (below 10^4) in 16-bit lanes -> their sixteen packed bytes in
// memory order, as the last steps of limbs_to_packed16 but with no shift: t = u / 10,
// a = t / 10 and s = a / 10, each the high half of the product by 6554 (exact for a dividend
// below 10^4: the product is 6.1 * 10^-6 of it too large, which never reaches the next whole
// number), and the lane 256 u + 1536 t - 40959 a + 6 s.
inline __m128i groups_to_packed16(__m128i u) {
    const __m128i tenth = _mm_set1_epi16(6554);
    const __m128i t = _mm_mulhi_epu16(u, tenth);
    const __m128i a = _mm_mulhi_epu16(t, tenth);
    const __m128i s = _mm_mulhi_epu16(a, tenth);
    const __m128i high = _mm_add_epi16(_mm_mullo_epi16(u, opaque(_mm_set1_epi16(256))),
                                       _mm_mullo_epi16(t, opaque(_mm_set1_epi16(1536))));
    // 24577 is -40959 modulo 2^16.
    const __m128i low = _mm_add_epi16(_mm_mullo_epi16(s, opaque(_mm_set1_epi16(6))),
                                      _mm_mullo_epi16(a, opaque(_mm_set1_epi16(24577))));
    return _mm_add_epi16(high, low);
}

// Four limbs in 32-bit lanes -> their sixteen packed bytes in memory order. Each limb is split
// into q = limb / 10^4 (the product by 3518437209 >> 45, exact below 10^8) and r = limb - 10^4 q
// (formed in 16 bits: it is below 2^16), placed as the 16-bit lanes q, r, which
// groups_to_packed16 turns into bytes. The high half of each 32-bit lane of v - 10^4 q is
// dropped by the shift that places r; q of the odd lanes is moved into place by the shift of its
// product, 13 bits, with the 32 bits below it masked off.
inline __m128i limbs_to_packed16(__m128i v) {
    const __m128i magic = _mm_set1_epi32(static_cast<int>(3518437209u));
    const __m128i q02 = _mm_srli_epi64(_mm_mul_epu32(v, magic), 45);
    const __m128i q13 =
        _mm_and_si128(_mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(v, 32), magic), 13),
                      _mm_set_epi32(-1, 0, -1, 0));
    const __m128i q = _mm_or_si128(q02, q13);
    const __m128i r = _mm_sub_epi16(v, _mm_mullo_epi16(q, opaque(_mm_set1_epi32(10000))));
    return groups_to_packed16(_mm_or_si128(q, _mm_slli_epi32(r, 16)));
}

inline void limbs_to_packed(const uint32_t* limb, uint8_t* packed) {
    assert(limbs_in_range(limb, MANTISSA_LIMBS));
    // Gathered from the limbs one by one: they were most likely just stored one by one.
    const __m128i first = _mm_set_epi32(static_cast<int>(limb[3]), static_cast<int>(limb[2]),
                                        static_cast<int>(limb[1]), static_cast<int>(limb[0]));
    const __m128i last = _mm_set_epi32(static_cast<int>(limb[7]), static_cast<int>(limb[6]),
                                       static_cast<int>(limb[5]), static_cast<int>(limb[4]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(packed), limbs_to_packed16(first));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(packed + 16), limbs_to_packed16(last));
}

// Adds the products of one x limb (in lanes 0 and 2 of xi) with the pairs of y limbs into the
// column pairs acc[r], acc[r + 1], ...: the pairs (y0, y1), (y2, y3), ... when the row starts
// at an even column, the pairs (0, y0), (y1, y2), ..., (y7, 0) when it starts at an odd one.
inline void product_row_aligned(__m128i* acc, int r, __m128i xi, const __m128i* aligned) {
    for (int p = 0; p < 4; ++p)
        acc[r + p] = _mm_add_epi64(acc[r + p], _mm_mul_epu32(xi, aligned[p]));
}
inline void product_row_shifted(__m128i* acc, int r, __m128i xi, const __m128i* shifted) {
    for (int p = 0; p < 5; ++p)
        acc[r + p] = _mm_add_epi64(acc[r + p], _mm_mul_epu32(xi, shifted[p]));
}

// As product_columns_scalar, two columns to a vector: row i adds x[i] * y[j] into column
// i + j + 1, which starts at an even column for an odd i.
inline void product_columns(const uint32_t* x, const uint32_t* y, uint64_t* column) {
    assert(limbs_in_range(x, MANTISSA_LIMBS) && limbs_in_range(y, MANTISSA_LIMBS));
    const __m128i y03 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
    const __m128i y47 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + 4));
    // pmuludq reads 32-bit lanes 0 and 2.
    const __m128i aligned[4] = {
        _mm_shuffle_epi32(y03, _MM_SHUFFLE(3, 1, 2, 0)),  // y0, y1
        _mm_shuffle_epi32(y03, _MM_SHUFFLE(1, 3, 0, 2)),  // y2, y3
        _mm_shuffle_epi32(y47, _MM_SHUFFLE(3, 1, 2, 0)),  // y4, y5
        _mm_shuffle_epi32(y47, _MM_SHUFFLE(1, 3, 0, 2)),  // y6, y7
    };
    const __m128i y_shift = _mm_slli_si128(y03, 4);  // 0, y0, y1, y2
    const __m128i y34_56 =
        _mm_or_si128(_mm_srli_si128(y03, 12), _mm_slli_si128(y47, 4));  // y3 ... y6
    const __m128i shifted[5] = {
        _mm_shuffle_epi32(y_shift, _MM_SHUFFLE(3, 1, 2, 0)),                  // 0, y0
        _mm_shuffle_epi32(y_shift, _MM_SHUFFLE(1, 3, 0, 2)),                  // y1, y2
        _mm_shuffle_epi32(y34_56, _MM_SHUFFLE(3, 1, 2, 0)),                   // y3, y4
        _mm_shuffle_epi32(y34_56, _MM_SHUFFLE(1, 3, 0, 2)),                   // y5, y6
        _mm_shuffle_epi32(_mm_srli_si128(y47, 12), _MM_SHUFFLE(3, 1, 2, 0)),  // y7, 0
    };
    const __m128i x03 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x));
    const __m128i x47 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + 4));
    __m128i acc[8];
    for (int p = 0; p < 8; ++p) acc[p] = _mm_setzero_si128();
    // Rows 0 ... 7 (row i starts at the pair of column i + 1), written out so that every
    // accumulator index is a constant and the accumulators stay in registers.
    product_row_shifted(acc, 0, _mm_shuffle_epi32(x03, _MM_SHUFFLE(0, 0, 0, 0)), shifted);
    product_row_aligned(acc, 1, _mm_shuffle_epi32(x03, _MM_SHUFFLE(1, 1, 1, 1)), aligned);
    product_row_shifted(acc, 1, _mm_shuffle_epi32(x03, _MM_SHUFFLE(2, 2, 2, 2)), shifted);
    product_row_aligned(acc, 2, _mm_shuffle_epi32(x03, _MM_SHUFFLE(3, 3, 3, 3)), aligned);
    product_row_shifted(acc, 2, _mm_shuffle_epi32(x47, _MM_SHUFFLE(0, 0, 0, 0)), shifted);
    product_row_aligned(acc, 3, _mm_shuffle_epi32(x47, _MM_SHUFFLE(1, 1, 1, 1)), aligned);
    product_row_shifted(acc, 3, _mm_shuffle_epi32(x47, _MM_SHUFFLE(2, 2, 2, 2)), shifted);
    product_row_aligned(acc, 4, _mm_shuffle_epi32(x47, _MM_SHUFFLE(3, 3, 3, 3)), aligned);
    for (int p = 0; p < 8; ++p)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(column + 2 * p), acc[p]);
}

#else

inline void record_to_limbs(const uint8_t* record, uint32_t* limb) {
    mantissa_to_limbs_scalar(record + 3, limb);
}
inline void record_to_limbs_tenth(const uint8_t* record, uint32_t* limb) {
    record_to_limbs_tenth_scalar(record, limb);
}
inline void limbs_to_packed(const uint32_t* limb, uint8_t* packed) {
    limbs_to_packed_scalar(limb, packed);
}
inline void product_columns(const uint32_t* x, const uint32_t* y, uint64_t* column) {
    product_columns_scalar(x, y, column);
}

#endif

// ---------------------------------------------------------------------------------------

// Eight limbs -> the four words of their 64 packed digits.
inline void limbs_to_words(const uint32_t* limb, uint64_t* w) {
    uint8_t packed[32];
    limbs_to_packed(limb, packed);
    for (int i = 0; i < 4; ++i) w[i] = load_word(packed + 8 * i);
}

#if defined(BCD58_LIMBS_SSE2)
// Writes a whole record from 64 packed digits in two vectors (memory order): the three bytes
// `head` (flag byte, then the two exponent bytes) and the 58 digits from digit `lead` (0 or 1)
// on. The digits are moved by one there when lead is 1, and the record is written as two
// 16-byte halves.
inline void packed_to_record(__m128i first, __m128i last, int lead, uint32_t head,
                             uint8_t* record) {
    if (lead) {
        // Every byte takes its own low digit and the high digit of the byte after it.
        const __m128i high = _mm_set1_epi8(-16), low = _mm_set1_epi8(0x0F);
        const __m128i first_next = _mm_or_si128(_mm_srli_si128(first, 1), _mm_slli_si128(last, 15));
        const __m128i last_next = _mm_srli_si128(last, 1);
        first = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(first, 4), high),
                             _mm_and_si128(_mm_srli_epi16(first_next, 4), low));
        last = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(last, 4), high),
                            _mm_and_si128(_mm_srli_epi16(last_next, 4), low));
    }
    // The head's bytes in memory order in the low lanes: the flag byte first.
    const uint32_t head_bytes = (head >> 16) | (head & 0xFF00) | ((head & 0xFF) << 16);
    const __m128i low_half =
        _mm_or_si128(_mm_cvtsi32_si128(static_cast<int>(head_bytes)), _mm_slli_si128(first, 3));
    const __m128i high_half = _mm_or_si128(_mm_srli_si128(first, 13), _mm_slli_si128(last, 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(record), low_half);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(record + 16), high_half);
}
#endif

// Writes a whole record: the three bytes `head` (flag byte, then the two exponent bytes) and
// the 58 digits of the eight limbs from digit `lead` (0 or 1) of their 64 on. With SSE2 the
// packed digits stay in two vectors (packed_to_record); otherwise they go through the words of
// packed_words.h.
inline void limbs_to_record(const uint32_t* limb, int lead, uint32_t head, uint8_t* record) {
    assert(limbs_in_range(limb, MANTISSA_LIMBS) && (lead == 0 || lead == 1));
#if defined(BCD58_LIMBS_SSE2)
    // Gathered from the limbs one by one: they were most likely just stored one by one.
    const __m128i first =
        limbs_to_packed16(_mm_set_epi32(static_cast<int>(limb[3]), static_cast<int>(limb[2]),
                                        static_cast<int>(limb[1]), static_cast<int>(limb[0])));
    const __m128i last =
        limbs_to_packed16(_mm_set_epi32(static_cast<int>(limb[7]), static_cast<int>(limb[6]),
                                        static_cast<int>(limb[5]), static_cast<int>(limb[4])));
    packed_to_record(first, last, lead, head, record);
#else
    uint64_t words[4];
    limbs_to_words(limb, words);
    if (lead) shift_words_left(words, 1);
    store_record_words(record, head, words);
#endif
}

// Columns c[0 ... n-1], each below 4 * 10^17, whose sum c[0] B^(n-1) + ... + c[n-1] (B = 10^8)
// lies below B^n -> the same sum in n columns t below 10^8 + 4 * 10^9: every column split into a
// carry and a rest side by side, the carry added to the column before (the carry of c[0] is
// zero). Splitting the columns side by side keeps the chain of dependent divisions short.
inline void spread_columns(const uint64_t* c, int n, uint32_t* t) {
    uint64_t up = 0;  // the carry of column k + 1
    for (int k = n - 1; k >= 0; --k) {
        assert(c[k] < 400000000000000000ull);
        const uint64_t h = c[k] / BASE;
        t[k] = static_cast<uint32_t>(c[k] - h * BASE + up);
        up = h;
    }
}

// Columns t[0 ... n-1] as spread_columns leaves them -> the n limbs of their sum: one more
// split side by side leaves each limb below B + 40 and the carries still owed among them 0 or
// 1, which ripple in a last pass that is rarely needed.
inline void settle_columns(const uint32_t* t, int n, uint32_t* limb) {
    bool ripple = false;
    uint32_t small_up = 0;
    for (int k = n - 1; k >= 0; --k) {
        const uint32_t h = t[k] / BASE;  // at most 42
        assert(h <= 42);
        const uint32_t v = t[k] - h * BASE + small_up;
        limb[k] = v;
        ripple |= v >= BASE;
        small_up = h;
    }
    if (ripple) {
        for (int k = n - 1; k > 0; --k) {
            if (limb[k] >= BASE) {
                limb[k] -= BASE;
                ++limb[k - 1];
            }
        }
    }
}

// Columns c[0 ... n-1] -> the n limbs of their sum (conditions as spread_columns).
inline void carry_columns(const uint64_t* c, int n, uint32_t* limb) {
    uint32_t t[PRODUCT_LIMBS + 2];
    spread_columns(c, n, t);
    settle_columns(t, n, limb);
}

// The sixteen columns of a product of two eight-limb numbers -> its first eight limbs (the
// last eight only carry into them). The last eight columns stand for a value L below
// 8.1 * 10^8 B^8 (each column is below 8 * 10^16), and they carry floor(L / B^8) into column 7:
// h = floor(c[8] / B) and the whole part of F = (c[8] - h B + c[9] / B + c[10] / B^2 + ...) / B,
// which is below 9.1 and taken from columns 8 ... 11 in floating point. The columns left out
// add less than 10^-23 to F, and each of the few rounding steps less than 10^-15, so the
// estimate is within 10^-14 of F; an estimate within 10^-12 of a whole number (a wide margin)
// has all sixteen columns carried exactly instead.
inline void carry_product_top(const uint64_t* c, uint32_t* limb) {
    const uint64_t h = c[8] / BASE;
    const double low = (static_cast<double>(c[8] - h * BASE) + static_cast<double>(c[9]) * 1e-8 +
                        static_cast<double>(c[10]) * 1e-16 + static_cast<double>(c[11]) * 1e-24) *
                       1e-8;
    const double whole = static_cast<double>(static_cast<int>(low));
    if (low - whole > 1e-12 && low - whole < 1 - 1e-12) {
        uint64_t top[MANTISSA_LIMBS];
        for (int k = 0; k < MANTISSA_LIMBS; ++k) top[k] = c[k];
        top[MANTISSA_LIMBS - 1] += h + static_cast<uint64_t>(whole);
        carry_columns(top, MANTISSA_LIMBS, limb);
        return;
    }
    uint32_t all[PRODUCT_LIMBS];
    carry_columns(c, PRODUCT_LIMBS, all);
    for (int k = 0; k < MANTISSA_LIMBS; ++k) limb[k] = all[k];
}

// Pairs of limbs: two limbs side by side in one 64-bit word, first * B + second, a binary
// integer 0 ... 10^16 - 1 for sixteen digits. A product of two pairs is below 10^32 and a sum of
// four such products fits the portable 128-bit integer.
constexpr uint64_t PAIR_BASE = 10000000000000000ull;  // B^2

// The four pairs of eight limbs.
inline void limbs_to_pairs(const uint32_t* limb, uint64_t* pair) {
    for (int i = 0; i < MANTISSA_LIMBS / 2; ++i)
        pair[i] = static_cast<uint64_t>(limb[2 * i]) * BASE + limb[2 * i + 1];
}

// The four pairs of the mantissa of a 32-byte record. With SSE2 each pair is formed from the
// two limbs in its 64-bit lane (the first times B by pmuludq, the second moved down), so that the
// limbs never leave the vectors.
inline void record_to_pairs(const uint8_t* record, uint64_t* pair) {
#if defined(BCD58_LIMBS_SSE2)
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record + 16));
    const __m128i first =
        packed16_to_limbs(_mm_or_si128(_mm_srli_si128(low, 3), _mm_slli_si128(high, 13)));
    const __m128i last = packed16_to_limbs(_mm_srli_si128(high, 3));
    const __m128i base = _mm_set1_epi64x(BASE);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pair),
                     _mm_add_epi64(_mm_mul_epu32(first, base), _mm_srli_epi64(first, 32)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pair + 2),
                     _mm_add_epi64(_mm_mul_epu32(last, base), _mm_srli_epi64(last, 32)));
#else
    uint32_t limb[MANTISSA_LIMBS];
    record_to_limbs(record, limb);
    limbs_to_pairs(limb, pair);
#endif
}

// The eight limbs of four pairs.
inline void pairs_to_limbs(const uint64_t* pair, uint32_t* limb) {
    for (int i = 0; i < MANTISSA_LIMBS / 2; ++i) {
        const uint64_t first = pair[i] / BASE;
        limb[2 * i] = static_cast<uint32_t>(first);
        limb[2 * i + 1] = static_cast<uint32_t>(pair[i] - first * BASE);
    }
}

// c = q 10^16 + r for c < 2^112 with no division: q = the high word of s M, s = floor(c / 2^53)
// (below 2^59) and M = floor(2^117 / 10^16) (below 2^64), and r = c - q 10^16, formed in the low
// word. Since s 2^53 <= c and M 2^-64 <= 2^53 / 10^16, q <= c / 10^16; the bits of c below bit
// 53 (less than 0.91 * 10^16) and the cut of M (less than s 2^-64 < 1/32) leave q above
// c / 10^16 - 2. So q is floor(c / 10^16) or one less, and 0 <= r < 2 * 10^16. Returns q.
inline uint64_t split_pair_roughly(u128 c, uint64_t* rest) {
    constexpr uint64_t kReciprocal = 0xE69594BEC44DE15Bull;  // floor(2^117 / 10^16)
    const uint64_t q = mul_high(low(c >> 53), kReciprocal);
    *rest = low(c) - q * PAIR_BASE;
    assert(*rest < 2 * PAIR_BASE);
    return q;
}

// The first 64 of the 128 digits of the product P of two numbers of four pairs,
// T = floor(P / 10^64), to within three units: V = s[0] 10^48 + s[1] 10^32 + s[2] 10^16 + s[3]
// with T - 3 <= V <= T, each s[k] below 6 * 10^16 (not yet carried into pairs). The columns
// c[k], the sums of the products of pairs i and j with i + j = k, each below 4 * 10^32, stand for
// P = c[0] 10^96 + c[1] 10^80 + ... + c[6]. Columns 0 ... 3 are split roughly
// (split_pair_roughly), side by side so that no chain of dependent products forms, each rest
// added to the quotient of the column after it, the rest of column 3 only where it reaches
// 10^16. What is left out, the rest of column 3 below 10^16 and the columns after it,
// (c[3] mod 10^16) / 10^16 + c[4] / 10^32 + c[5] / 10^48 + c[6] / 10^64, is below 4
// (c[4] < 3 * 10^32): T - V is 0 ... 3.
inline void product_sums(const uint64_t* a, const uint64_t* b, uint64_t* s) {
    const u128 c[4] = {
        mul_wide(a[0], b[0]),
        mul_wide(a[0], b[1]) + mul_wide(a[1], b[0]),
        mul_wide(a[0], b[2]) + mul_wide(a[1], b[1]) + mul_wide(a[2], b[0]),
        mul_wide(a[0], b[3]) + mul_wide(a[1], b[2]) + mul_wide(a[2], b[1]) + mul_wide(a[3], b[0]),
    };
    // Written out in scalars: as arrays, the compiler would form the small products in vectors.
    uint64_t r0, r1, r2, r3;
    const uint64_t s0 = split_pair_roughly(c[0], &r0);
    const uint64_t s1 = split_pair_roughly(c[1], &r1) + r0;
    const uint64_t s2 = split_pair_roughly(c[2], &r2) + r1;
    const uint64_t s3 = split_pair_roughly(c[3], &r3) + r2 + (r3 >= PAIR_BASE ? 1 : 0);
    s[0] = s0;
    s[1] = s1;
    s[2] = s2;
    s[3] = s3;
}

// The first eight limbs of the product of two numbers of four pairs, V of product_sums: each
// sum s[k] is split, side by side, by 10^16 and by B at once, into the few units it carries to
// the last limb of the sum before and its two limbs; a limb that the carry takes to B is
// rippled, rarely. T - 3 <= V <= T for the first eight limbs T of the exact product.
inline void product_top_by_pairs(const uint64_t* a, const uint64_t* b, uint32_t* limb) {
    uint64_t s[4];
    product_sums(a, b, s);
    const uint64_t s0 = s[0], s1 = s[1], s2 = s[2], s3 = s[3];
    const uint64_t up1 = s1 / PAIR_BASE, up2 = s2 / PAIR_BASE, up3 = s3 / PAIR_BASE;
    const uint64_t h0 = s0 / BASE, h1 = s1 / BASE, h2 = s2 / BASE, h3 = s3 / BASE;
    assert(h0 < BASE);
    limb[0] = static_cast<uint32_t>(h0);
    limb[1] = static_cast<uint32_t>(s0 - h0 * BASE + up1);
    limb[2] = static_cast<uint32_t>(h1 - up1 * BASE);
    limb[3] = static_cast<uint32_t>(s1 - h1 * BASE + up2);
    limb[4] = static_cast<uint32_t>(h2 - up2 * BASE);
    limb[5] = static_cast<uint32_t>(s2 - h2 * BASE + up3);
    limb[6] = static_cast<uint32_t>(h3 - up3 * BASE);
    limb[7] = static_cast<uint32_t>(s3 - h3 * BASE);
    if ((limb[1] >= BASE) | (limb[3] >= BASE) | (limb[5] >= BASE)) {
        for (int k = MANTISSA_LIMBS - 1; k > 0; --k) {
            if (limb[k] >= BASE) {
                limb[k] -= BASE;
                ++limb[k - 1];
            }
        }
    }
    assert(limbs_in_range(limb, MANTISSA_LIMBS));
}

// Writes a whole record: the three bytes `head` (flag byte, then the two exponent bytes) and the
// first 58 of the 64 digits of eight limbs held two to a word, limb 2i in the low half of
// word[i] and limb 2i + 1 in the high half (as the limbs lie in memory on a little-endian
// target). With SSE2 the words go from the scalar registers straight into the two vectors of
// limbs_to_packed16.
inline void limb_words_to_record(const uint64_t* word, uint32_t head, uint8_t* record) {
#if defined(BCD58_LIMBS_SSE2)
    const __m128i first =
        _mm_set_epi64x(static_cast<int64_t>(word[1]), static_cast<int64_t>(word[0]));
    const __m128i last =
        _mm_set_epi64x(static_cast<int64_t>(word[3]), static_cast<int64_t>(word[2]));
    packed_to_record(limbs_to_packed16(first), limbs_to_packed16(last), 0, head, record);
#else
    uint32_t limb[MANTISSA_LIMBS];
    for (int i = 0; i < MANTISSA_LIMBS / 2; ++i) {
        limb[2 * i] = static_cast<uint32_t>(word[i]);
        limb[2 * i + 1] = static_cast<uint32_t>(word[i] >> 32);
    }
    limbs_to_record(limb, 0, head, record);
#endif
}

// Signed limbs: intermediate values whose limbs may leave 0 ... B - 1 (and be negative) while
// the value they stand for stays exact.

// floor(v / B) for |v| < 9 * 10^17, through an unsigned division of v + 10^18.
inline int64_t floor_div_base(int64_t v) {
    constexpr int64_t BIAS = 1000000000000000000;  // 10^18, a multiple of B
    assert(v > -900000000000000000 && v < 900000000000000000);
    return static_cast<int64_t>(static_cast<uint64_t>(v + BIAS) / BASE) - BIAS / BASE;
}

// Brings limbs 1 ... n - 1 of r[0 ... n-1] (r[0] the most significant) into 0 ... B - 1 by
// carrying from the last limb up; r[0] takes the last carry and keeps the sign of the value.
inline void normalize_limbs(int64_t* r, int n) {
    int64_t carry = 0;
    for (int k = n - 1; k >= 1; --k) {
        const int64_t v = r[k] + carry;
        carry = floor_div_base(v);
        r[k] = v - carry * static_cast<int64_t>(BASE);
    }
    r[0] += carry;
}

// Splits each of the limbs r[first ... last] (first >= 1) into a multiple of B and a rest
// 0 ... B - 1, and adds the multiple to the limb above, all side by side: one level of
// carries, which leaves the limbs within a few B of 0 ... B - 1 however large they were.
inline void spread_carries(int64_t* r, int first, int last) {
    int64_t carry[PRODUCT_LIMBS + 2];
    for (int k = first; k <= last; ++k) {
        carry[k] = floor_div_base(r[k]);
        r[k] -= carry[k] * static_cast<int64_t>(BASE);
    }
    for (int k = first; k <= last; ++k) r[k - 1] += carry[k];
}

}  // namespace bcd58::detail::limbs

#endif
