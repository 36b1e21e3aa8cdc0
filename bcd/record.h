// The record format in numbers, and the helpers that read and write the parts of a record:
// flag byte, exponent and mantissa.
#ifndef BCD58_BCD_RECORD_H
#define BCD58_BCD_RECORD_H

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(BCD58_NO_SIMD)
#include <emmintrin.h>
#endif

#include "bcd/bcd.h"

namespace bcd58::detail {

constexpr int MANTISSA_DIGITS = 58;   // significant digits d0 ... d57
constexpr int MANTISSA_BYTES = 29;    // bytes 3 ... 31, two digits a byte
constexpr int EXPONENT_LIMIT = 9999;  // the exponent lies in -9999 ... +9999
static_assert(2 * MANTISSA_BYTES == MANTISSA_DIGITS, "two digits a byte");
static_assert(3 + MANTISSA_BYTES == sizeof(BcdNumber), "flag byte, two exponent bytes, mantissa");

inline bool rec_is_zero(const BcdNumber* x) {
    return x->bytes[3] == 0;
}
inline bool rec_is_neg(const BcdNumber* x) {
    return (x->bytes[0] & FLAG_NEG) != 0;
}
inline uint8_t* rec_mant(BcdNumber* x) {
    return x->bytes + 3;
}
inline const uint8_t* rec_mant(const BcdNumber* x) {
    return x->bytes + 3;
}
// Sets FLAG_NEG of x unless x is zero (a zero keeps its flag byte): the sign of a result.
inline void rec_set_neg(BcdNumber* x) {
    if (!rec_is_zero(x)) x->bytes[0] |= FLAG_NEG;
}
// The same when `negative` holds; otherwise x stays as it is.
inline void rec_set_neg_if(BcdNumber* x, bool negative) {
    if (negative) rec_set_neg(x);
}
// Toggles FLAG_NEG of x unless x is zero: the negation of a value.
inline void rec_toggle_neg(BcdNumber* x) {
    if (!rec_is_zero(x)) x->bytes[0] ^= FLAG_NEG;
}
// The same when `negative` holds; otherwise x stays as it is.
inline void rec_toggle_neg_if(BcdNumber* x, bool negative) {
    if (negative) rec_toggle_neg(x);
}
// Clears FLAG_NEG, also of a zero: the magnitude.
inline void rec_clear_neg(BcdNumber* x) {
    x->bytes[0] &= static_cast<uint8_t>(~FLAG_NEG);
}
// x = the error zero (zero with FLAG_ERROR): the result of an argument outside the domain, or
// of one that is not a well-formed record or text.
inline void set_domain_error(BcdNumber* x) {
    *x = K_ZERO;
    x->bytes[0] = FLAG_ERROR;
}

// A record from a small integer, |n| <= 9999, for the hand-made constants of the families.
constexpr BcdNumber integer_record(int n) {
    BcdNumber r{};
    int m = n < 0 ? -n : n;
    if (m == 0) return r;
    int digits[4] = {m / 1000, m / 100 % 10, m / 10 % 10, m % 10};
    int first = 0;
    while (digits[first] == 0) ++first;
    for (int k = first; k < 4; ++k) {
        int place = k - first;
        r.bytes[3 + place / 2] |= static_cast<uint8_t>(place % 2 ? digits[k] : digits[k] << 4);
    }
    r.bytes[2] = static_cast<uint8_t>(3 - first);  // the exponent, 0 ... 3
    r.bytes[0] = static_cast<uint8_t>(n < 0 ? FLAG_NEG : 0);
    return r;
}

// Exponent magnitude 0 ... 9999 from bytes 1 and 2.
int rec_exp_magnitude(const BcdNumber* x);
// Signed exponent -9999 ... 9999.
int rec_exp(const BcdNumber* x);
// Sets bytes 1, 2 and FLAG_EXP_NEG from e, |e| <= 9999 (FLAG_EXP_NEG cleared for e = 0).
void rec_set_exp(BcdNumber* x, int e);

// dst = the value of the literal chars[0, length), the record that bcd_text_pack makes of its
// bcd_text_normalize form. Returns true when the exponent of its first significant digit lay
// outside -9999 ... +9999 and was clamped to that bound, the digits kept (1e10000 reads as
// 1E+9999); false for every literal in range and for a zero.
bool text_literal(const char* chars, std::size_t length, BcdNumber* dst);

// True when every nibble of bytes 1 ... 31 (exponent and mantissa) is a decimal digit 0 ... 9;
// the flag byte is not looked at.
#if defined(__SSE2__) && !defined(BCD58_NO_SIMD)
// A byte's high nibble exceeds 9 exactly when the byte exceeds 0x9F. Shifting each 16-bit lane
// left by four bits puts every byte's low nibble into its high nibble (the low nibble then holds
// bits of the byte below, which the comparison ignores), so one unsigned maximum over the bytes
// and their shifted copies decides both nibbles.
inline __m128i both_nibbles(const BcdNumber* x, int offset) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x->bytes + offset));
    return _mm_max_epu8(v, _mm_slli_epi16(v, 4));
}
// True when no byte of the maxima exceeds 0x9F (unsigned, compared as signed after moving the
// range by 0x80), the flag byte (and its shifted copy, which stays in byte 0) left out.
inline bool maxima_decimal(__m128i first_half, __m128i last_half) {
    const __m128i not_flag = _mm_set_epi32(-1, -1, -1, static_cast<int>(0xFFFFFF00u));
    const __m128i largest = _mm_max_epu8(_mm_and_si128(first_half, not_flag), last_half);
    const __m128i over =
        _mm_cmpgt_epi8(_mm_xor_si128(largest, _mm_set1_epi8(-128)), _mm_set1_epi8(0x9F - 128));
    return _mm_movemask_epi8(over) == 0;
}
inline bool rec_digits_valid(const BcdNumber* x) {
    return maxima_decimal(both_nibbles(x, 0), both_nibbles(x, 16));
}
inline bool rec_digits_valid(const BcdNumber* a, const BcdNumber* b) {
    return maxima_decimal(_mm_max_epu8(both_nibbles(a, 0), both_nibbles(b, 0)),
                          _mm_max_epu8(both_nibbles(a, 16), both_nibbles(b, 16)));
}
#else
// Word-wise: a nibble v exceeds 9 exactly when v + 6 carries into bit 4 of its byte, and no sum
// of a nibble and 6 carries beyond its byte, so the carries of the flag byte can be masked off
// afterwards.
inline uint64_t nibble_carries(const uint8_t* bytes) {
    constexpr uint64_t kLow = 0x0F0F0F0F0F0F0F0Full, kSix = 0x0606060606060606ull;
    uint64_t v;
    std::memcpy(&v, bytes, sizeof v);
    return (((v & kLow) + kSix) | (((v >> 4) & kLow) + kSix)) & ~kLow;
}
inline bool rec_digits_valid(const BcdNumber* x) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    constexpr uint64_t kNotFlagByte = 0x00FFFFFFFFFFFFFFull;
#else
    constexpr uint64_t kNotFlagByte = ~0xFFull;
#endif
    return ((nibble_carries(x->bytes) & kNotFlagByte) | nibble_carries(x->bytes + 8) |
            nibble_carries(x->bytes + 16) | nibble_carries(x->bytes + 24)) == 0;
}
inline bool rec_digits_valid(const BcdNumber* a, const BcdNumber* b) {
    return rec_digits_valid(a) && rec_digits_valid(b);
}
#endif

// A non-zero record whose first digit is zero (no operation makes one, but any 32 bytes are an
// argument) stands for its value: byte 3 is 0x01 ... 0x09, since a zero byte 3 makes the record a
// zero. normalize_record gives that value as a normalized record, its digits one place up and
// its exponent one lower; with the exponent -9999, whose value no normalized record holds, it
// copies the record unchanged (the sum, the quotient, the root and the remainder take such a
// record by its value).
inline bool rec_is_unnormalized(const BcdNumber* x) {
    return static_cast<uint8_t>(x->bytes[3] - 1) < 0x09;
}
void normalize_record(const BcdNumber* x, BcdNumber* out);
// True when neither record is a zero nor zero-led: byte 3 of each is at least 0x10 (a zero has
// 0x00 there, a zero-led record 0x01 ... 0x09). One comparison, on the smaller byte.
inline bool rec_both_lead_nonzero(const BcdNumber* a, const BcdNumber* b) {
    const uint8_t lead = a->bytes[3] < b->bytes[3] ? a->bytes[3] : b->bytes[3];
    return lead >= 0x10;
}

// True when the record is well formed and not zero-led: the arguments that the operations take
// as they stand.
inline bool rec_plain(const BcdNumber* x) {
    return rec_digits_valid(x) && !rec_is_unnormalized(x);
}
// Both byte 3 less one (0x01 ... 0x09 become 0 ... 8, zero becomes 0xFF): the smaller one below 9
// marks a zero-led argument, so one comparison serves both.
inline bool rec_plain(const BcdNumber* a, const BcdNumber* b) {
    const uint8_t a_lead = static_cast<uint8_t>(a->bytes[3] - 1);
    const uint8_t b_lead = static_cast<uint8_t>(b->bytes[3] - 1);
    return rec_digits_valid(a, b) && (a_lead < b_lead ? a_lead : b_lead) >= 0x09;
}

// The arguments of an operation after the check, out of line where an argument is not plain:
// null where an argument is malformed (and the result then the error zero); otherwise each
// argument, or its normalized value in the calling thread's argument slot 0 (the first) or 1
// (the second), which holds it until the next such call.
struct CheckedArguments {
    const BcdNumber* a;
    const BcdNumber* b;
};
const BcdNumber* checked_argument(BcdNumber* result, const BcdNumber* x);
CheckedArguments checked_arguments(BcdNumber* result, const BcdNumber* a, const BcdNumber* b);

// The check of every public operation: when an argument's exponent or mantissa holds a nibble
// above 9, the result is the error zero (zero with FLAG_ERROR) and the call returns true, the
// operation then doing nothing more. An argument whose first digit is zero is replaced by its
// normalized value, so that every operation sees the value it stands for. Every argument is
// read before the result is written.
inline bool rejects_malformed(BcdNumber* result, const BcdNumber*& x) {
    if (rec_plain(x)) return false;
    x = checked_argument(result, x);
    return x == nullptr;
}
inline bool rejects_malformed(BcdNumber* result, const BcdNumber*& a, const BcdNumber*& b) {
    if (rec_plain(a, b)) return false;
    const CheckedArguments checked = checked_arguments(result, a, b);
    a = checked.a;
    b = checked.b;
    return a == nullptr;
}
// For the operations that only read a record (comparison, conversions, formatting): the
// argument itself, its normalized value (in *scratch) where its first digit is zero, or the
// error zero (in *scratch) in place of a malformed one.
inline const BcdNumber* valid_or_error_zero(const BcdNumber* x, BcdNumber* scratch) {
    if (rec_plain(x)) return x;
    if (!rec_digits_valid(x))
        set_domain_error(scratch);
    else
        normalize_record(x, scratch);
    return scratch;
}

}  // namespace bcd58::detail

#endif
