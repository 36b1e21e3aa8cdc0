// Fixed-point decimal registers as unsigned integers in words of 18 decimal digits.
//
// The digit-by-digit engines of the function families keep their registers in this form: a
// register of N words holds an integer below 10^(18 N), the most significant word first, each
// word below 10^18. A fixed-point value with f fraction digits is the integer value * 10^f, so
// every addition, subtraction and comparison is exact, and cutting a value after a digit place
// (a shift right that drops digits) is a truncating division by a power of ten. Packed digits
// are read at an engine's entry and written at its exit only.
#ifndef BCD58_BCD_DECIMAL_WORDS_H
#define BCD58_BCD_DECIMAL_WORDS_H

#include <cassert>
#include <cstdint>

#include "bcd/bcd_internal.h"
#include "bcd/binary_limbs.h"

namespace bcd58::detail {

constexpr int WORD_DIGITS = 18;
constexpr uint64_t WORD_BASE = 1000000000000000000ull;  // 10^18

// Division of a word value below 2^61 by 10^s (1 <= s <= 18) through the high half of one
// 64 x 64 -> 128-bit product: q = ((x * magic) >> 64) >> shift with magic = ceil(2^(64 + shift)
// / 10^s) and 64 + shift = 61 + ceil(log2 10^s). The rounding error of magic, below 10^s <=
// 2^(shift + 3), stays below one unit of q for every x < 2^61, so q is the exact quotient.
// For s = 0 the quotient is x itself.
struct Pow10Divisor {
    uint64_t pow;    // 10^s
    uint64_t scale;  // 10^(18 - s): the remainder's weight in the next word down
    uint64_t magic;  // zero for s = 0
    unsigned shift;
};

struct Pow10DivisorTable {
    Pow10Divisor by_places[WORD_DIGITS + 1];  // s = 0 ... 18
};

constexpr Pow10DivisorTable make_pow10_divisors() {
    Pow10DivisorTable t{};
    t.by_places[0] = Pow10Divisor{1, WORD_BASE, 0, 0};
    uint64_t pow = 1;
    for (int s = 1; s <= WORD_DIGITS; ++s) {
        pow *= 10;
        unsigned bits = 0;
        while ((uint64_t{1} << bits) < pow) ++bits;
        unsigned total = 61 + bits;  // at least 65
        const u128 magic = ((u128{1} << total) + pow - 1) / pow;
        t.by_places[s] =
            Pow10Divisor{pow, WORD_BASE / pow, static_cast<uint64_t>(magic), total - 64};
    }
    return t;
}

inline constexpr Pow10DivisorTable POW10_DIVISORS = make_pow10_divisors();

// The quotient by 10^s for 1 <= s <= 18: one product, no test.
constexpr uint64_t word_div_by_places(uint64_t x, const Pow10Divisor& d) {
    return mul_high(x, d.magic) >> d.shift;
}

// The quotient by 10^s for 0 <= s <= 18.
constexpr uint64_t word_div(uint64_t x, const Pow10Divisor& d) {
    return d.pow == 1 ? x : word_div_by_places(x, d);
}

static_assert(word_div(WORD_BASE - 1, POW10_DIVISORS.by_places[17]) == 9, "quotient by 10^17");
static_assert(word_div(2 * WORD_BASE - 1, POW10_DIVISORS.by_places[1]) == 2 * WORD_BASE / 10 - 1,
              "quotient by ten");
static_assert(word_div(2 * WORD_BASE, POW10_DIVISORS.by_places[9]) == 2000000000, "by 10^9");
static_assert(word_div(2 * WORD_BASE + 5, POW10_DIVISORS.by_places[18]) == 2, "by 10^18");
static_assert(word_div(12345, POW10_DIVISORS.by_places[0]) == 12345, "quotient by one");

// A shift by a fixed number of digit places: whole words, then places within a word.
struct DigitShift {
    int words;
    Pow10Divisor d;
};

constexpr DigitShift digit_shift(int places) {
    return DigitShift{places / WORD_DIGITS, POW10_DIVISORS.by_places[places % WORD_DIGITS]};
}

// The same shift as W whole words and s places with 1 <= s <= 18: a shift by whole words is
// one word fewer and 18 places, and none at all is W = -1 and 18 places. So the quotient of
// every word is one product.
struct FixedShift {
    int words;
    int places;
};

constexpr FixedShift fixed_shift(int places) {
    return places % WORD_DIGITS == 0 ? FixedShift{places / WORD_DIGITS - 1, WORD_DIGITS}
                                     : FixedShift{places / WORD_DIGITS, places % WORD_DIGITS};
}

// out[0 ... M-1] = the last M words of floor(in / 10^(18 W + s)) for an N-word in, with
// 1 <= s <= 18 the places of d and W >= -1 (see fixed_shift), when the caller knows that the
// first N - M words of the quotient are zero. out may be in when M = N. Each word x splits into
// its quotient q by 10^s and its remainder, which moves into the next word down as
// x * 10^(18 - s) - q * 10^18 (exact in wrapping 64-bit arithmetic, and computed beside q
// rather than after it).
template <int N, int W, int M>
inline void words_shift_right_low(uint64_t* out, const uint64_t* in, const Pow10Divisor& d) {
    uint64_t v[M];
    for (int o = 0; o < M; ++o) {
        int j = N - M + o - W;
        v[o] = 0;
        if (j >= 0 && j < N) v[o] = word_div_by_places(in[j], d);
        if (j >= 1 && j <= N)
            v[o] += in[j - 1] * d.scale - word_div_by_places(in[j - 1], d) * WORD_BASE;
    }
    for (int o = 0; o < M; ++o) out[o] = v[o];
}

// out = floor(in / 10^(18 W + s)) over N words (as words_shift_right_low). out may be in.
template <int N, int W>
inline void words_shift_right_by(uint64_t* out, const uint64_t* in, const Pow10Divisor& d) {
    words_shift_right_low<N, W, N>(out, in, d);
}

// Words of a value of `digits` decimal digits (at least zero).
constexpr int words_for_digits(int digits) {
    return digits <= 0 ? 0 : (digits + WORD_DIGITS - 1) / WORD_DIGITS;
}

// out = floor(in / 10^places) over N words, for any shift. out may be in.
template <int N>
inline void words_shift_right(uint64_t* out, const uint64_t* in, const DigitShift& sh) {
    uint64_t q[N], moved[N];
    for (int i = 0; i < N; ++i) {
        q[i] = word_div(in[i], sh.d);
        moved[i] = in[i] * sh.d.scale - q[i] * WORD_BASE;
    }
    int words = sh.words < N ? sh.words : N;
    for (int i = 0; i < words; ++i) out[i] = 0;
    for (int j = 0; j + words < N; ++j) out[j + words] = q[j] + (j > 0 ? moved[j - 1] : 0);
}

// out = in * 10^places over N words; the digits that leave the top word are lost. out may be
// in.
template <int N>
inline void words_shift_left(uint64_t* out, const uint64_t* in, int places) {
    DigitShift sh = digit_shift(WORD_DIGITS - places % WORD_DIGITS);
    int words = places / WORD_DIGITS;
    if (places % WORD_DIGITS == 0) {
        for (int i = 0; i < N; ++i) out[i] = i + words < N ? in[i + words] : 0;
        return;
    }
    // each word splits into the places that move up a word (the quotient by 10^(18 - s)) and
    // those that stay (the remainder, times 10^s)
    uint64_t q[N], r[N];
    for (int i = 0; i < N; ++i) {
        q[i] = word_div(in[i], sh.d);
        r[i] = in[i] - q[i] * sh.d.pow;
    }
    for (int i = 0; i < N; ++i) {
        int j = i + words;
        uint64_t v = 0;
        if (j < N) v = r[j] * sh.d.scale;
        if (j + 1 < N) v += q[j + 1];
        out[i] = v;
    }
}

// a += b over N words; returns the carry out of the top word. A word's sum lies below
// 2 * 10^18 < 2^63, so the sign of sum - 10^18 tells whether it carries.
template <int N>
inline bool words_add(uint64_t* a, const uint64_t* b) {
    uint64_t carry = 0;
    for (int i = N - 1; i >= 0; --i) {
        uint64_t sum = a[i] + b[i] + carry;
        uint64_t over = sum - WORD_BASE;
        carry = static_cast<int64_t>(over) >= 0;
        a[i] = carry ? over : sum;
    }
    return carry != 0;
}

// a -= b over N words; returns the borrow out of the top word (a then holds the 10^(18 N)
// complement). A word's difference lies above -2^63, so its sign tells whether it borrows.
template <int N>
inline bool words_sub(uint64_t* a, const uint64_t* b) {
    uint64_t borrow = 0;
    for (int i = N - 1; i >= 0; --i) {
        uint64_t diff = a[i] - b[i] - borrow;
        borrow = static_cast<int64_t>(diff) < 0;
        a[i] = borrow ? diff + WORD_BASE : diff;
    }
    return borrow != 0;
}

// The trial subtraction: a -= b when b <= a, and true; otherwise a is kept and false.
template <int N>
inline bool words_sub_if_ge(uint64_t* a, const uint64_t* b) {
    uint64_t d[N];
    for (int i = 0; i < N; ++i) d[i] = a[i];
    if (words_sub<N>(d, b)) return false;
    for (int i = 0; i < N; ++i) a[i] = d[i];
    return true;
}

// a += c * b over N words for a small count c (at most 17, so that each word's product and
// carry stay below 2^64); returns the carry out of the top word. One pass in place of c
// additions.
template <int N>
inline uint64_t words_add_multiple(uint64_t* a, const uint64_t* b, uint64_t c) {
    uint64_t carry = 0;
    for (int i = N - 1; i >= 0; --i) {
        uint64_t product = b[i] * c + carry;
        uint64_t high = product / WORD_BASE;
        uint64_t sum = a[i] + (product - high * WORD_BASE);
        uint64_t over = sum - WORD_BASE;
        bool carries = static_cast<int64_t>(over) >= 0;
        a[i] = carries ? over : sum;
        carry = high + carries;
    }
    return carry;
}

// a += b for an N-word a and an M-word b (M <= N) that lines up with a's last M words; the
// carry runs on into a's first N - M words, where it is rare in the engines' use. Returns the
// carry out of the top word.
template <int N, int M>
inline bool words_add_low(uint64_t* a, const uint64_t* b) {
    bool carry = words_add<M>(a + (N - M), b);
    for (int i = N - M - 1; carry && i >= 0; --i) {
        carry = ++a[i] == WORD_BASE;
        if (carry) a[i] = 0;
    }
    return carry;
}

// a -= b for an N-word a and an M-word b lined up with a's last M words; the borrow runs on
// into a's first N - M words. Returns the borrow out of the top word.
template <int N, int M>
inline bool words_sub_low(uint64_t* a, const uint64_t* b) {
    bool borrow = words_sub<M>(a + (N - M), b);
    for (int i = N - M - 1; borrow && i >= 0; --i) {
        borrow = a[i] == 0;
        a[i] = borrow ? WORD_BASE - 1 : a[i] - 1;
    }
    return borrow;
}

// s = q * 10^18 + r with 0 <= r < 10^18, for s < 10^18 * 2^64: *high = q, and r is returned
// (s is taken 16 times: s < 2^124).
inline uint64_t word_split(u128 s, uint64_t* high) {
    return binary::split_by<WORD_BASE, 4>(s, high);
}

// out[0 ... M-1] = the last M words of the exact product of the NA-word a and the NB-word b
// (M <= NA + NB gives all of it; the words above the M are not formed). Each column sums at
// most min(NA, NB) products of two words, below 10^36 each, in 128 bits, takes the carry of
// the column below and is split into its word and the carry to the next: one split a word.
template <int NA, int NB, int M>
inline void words_multiply_low(uint64_t* out, const uint64_t* a, const uint64_t* b) {
    static_assert((NA < NB ? NA : NB) <= 16, "a column and its carry stay below 10^18 * 2^64");
    static_assert(M <= NA + NB, "the product has NA + NB words");
    uint64_t carry = 0;
#pragma GCC unroll 32
    for (int c = 0; c < M; ++c) {  // column c counts words from the end: weight 10^(18 c)
        u128 sum = carry;
        const int first = c < NB ? 0 : c - NB + 1;
        const int end = c < NA ? c + 1 : NA;
#pragma GCC unroll 16
        for (int i = first; i < end; ++i) sum += mul_wide(a[NA - 1 - i], b[NB - 1 - (c - i)]);
        out[M - 1 - c] = word_split(sum, &carry);
    }
}

// out[0 ... NA+NB-S-1] = the words of the product of a and b above its last S, formed without
// the S lowest columns: column c's sum (at most n_c products, n_c <= min(NA, NB)) is below n_c
// 10^36, so the value left out is below (n_(S-1) + 1) 10^(18 (S + 1)) and out lies at most
// n_(S-1) + 1 units of its last word but one below floor(a b / 10^(18 S)) (never above it).
template <int NA, int NB, int S>
inline void words_multiply_high(uint64_t* out, const uint64_t* a, const uint64_t* b) {
    static_assert((NA < NB ? NA : NB) <= 16, "a column and its carry stay below 10^18 * 2^64");
    static_assert(S >= 1 && S <= (NA < NB ? NA : NB), "the columns left out grow towards the last");
    constexpr int M = NA + NB - S;
    uint64_t carry = 0;
#pragma GCC unroll 32
    for (int c = S; c < NA + NB; ++c) {
        u128 sum = carry;
        const int first = c < NB ? 0 : c - NB + 1;
        const int end = c < NA ? c + 1 : NA;
#pragma GCC unroll 16
        for (int i = first; i < end; ++i) sum += mul_wide(a[NA - 1 - i], b[NB - 1 - (c - i)]);
        out[M - 1 - (c - S)] = word_split(sum, &carry);
    }
}

template <int N>
inline bool words_is_zero(const uint64_t* a) {
    for (int i = 0; i < N; ++i)
        if (a[i] != 0) return false;
    return true;
}

// (w mod 10^p) / 10^p for the N-word integer w and 1 <= p <= 18 N, as a double from the two
// words that hold its first 19 to 36 digits: below the value by less than 10^-18 (the words
// further down), and within 4 * 2^-53 of what those two words give.
template <int N>
inline double words_fraction_below(const uint64_t* w, int places) {
    static constexpr double kTenths[WORD_DIGITS + 1] = {
        1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8, 1e-9,
        1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18};
    assert(places >= 1 && places <= WORD_DIGITS * N);
    const int whole = (places - 1) / WORD_DIGITS;
    const int in_word = places - WORD_DIGITS * whole;  // 1 ... 18
    const int j = N - 1 - whole;
    const Pow10Divisor& d = POW10_DIVISORS.by_places[in_word];
    const uint64_t top = w[j] - word_div_by_places(w[j], d) * d.pow;
    double f = static_cast<double>(top);
    if (j + 1 < N) f += static_cast<double>(w[j + 1]) * 1e-18;
    return f * kTenths[in_word];
}

// Number of decimal digits of a word 0 < x < 10^18: from its bit length b, t = floor(b log10 2)
// (b * 1233 / 4096 is that for every b <= 64) is the digit count or one less, as x is below
// 10^t or not.
inline int word_digit_count(uint64_t x) {
    const int bits = 64 - __builtin_clzll(x);
    const int t = (bits * 1233) >> 12;
    return t + (x >= POW10_DIVISORS.by_places[t].pow ? 1 : 0);
}

// Number of decimal digits of the N-word integer a (0 for zero).
template <int N>
inline int words_digit_count(const uint64_t* a) {
    for (int i = 0; i < N; ++i)
        if (a[i] != 0) return (N - 1 - i) * WORD_DIGITS + word_digit_count(a[i]);
    return 0;
}

// The value of the eight digits in the packed bytes d[0 ... 3] (the first digit in the high
// nibble of d[0]), in the lanes of one 32-bit value: each byte 16 h + l less 6 h is the pair
// 10 h + l, then pairs join into 16-bit lanes (100 p + p') and those into the whole.
inline uint64_t packed_to_eight_digits(const uint8_t* d) {
    uint32_t x = uint32_t{d[0]} << 24 | uint32_t{d[1]} << 16 | uint32_t{d[2]} << 8 | d[3];
    x -= 6 * ((x >> 4) & 0x0f0f0f0fu);
    x = ((x >> 8) & 0x00ff00ffu) * 100 + (x & 0x00ff00ffu);
    return uint64_t{x >> 16} * 10000 + (x & 0xffffu);
}

// The integer whose decimal digits are the `places` digits of the packed string d from digit
// place `from` on, into N words (the caller makes sure it fits). A string that starts and ends
// on byte boundaries is read nine bytes of a word at a time (its first pair and two groups of
// eight), and a short first word a byte (two digits) at a time.
template <int N>
inline void words_from_digits(uint64_t* out, const uint8_t* d, int from, int places) {
    for (int i = 0; i < N; ++i) out[i] = 0;
    int word = N - 1;
    if (from % 2 == 0 && places % 2 == 0) {
        constexpr int kWordBytes = WORD_DIGITS / 2;
        int first = from / 2;
        for (int end = first + places / 2; end > first; end -= kWordBytes) {
            if (end - kWordBytes >= first) {
                const uint8_t* w = d + end - kWordBytes;
                out[word--] = bcd_to_bin_table[w[0]] * 10000000000000000ull +
                              packed_to_eight_digits(w + 1) * 100000000 +
                              packed_to_eight_digits(w + 5);
                continue;
            }
            uint64_t v = 0;
            for (int b = first; b < end; ++b) v = v * 100 + bcd_to_bin_table[d[b]];
            out[word--] = v;
        }
        return;
    }
    uint64_t scale = 1;
    int in_word = 0;
    for (int p = from + places - 1; p >= from; --p) {
        out[word] += static_cast<uint64_t>(digit_at(d, p)) * scale;
        scale *= 10;
        if (++in_word == WORD_DIGITS) {
            --word;
            scale = 1;
            in_word = 0;
        }
    }
}

// The eight digits of x < 10^8 as four pairs in the 16-bit lanes of one 64-bit value, the
// first pair in the lowest lane: x = 10^4 a + b gives a and b in 32-bit lanes, and each lane
// n < 10^4 splits into n / 100 and n % 100 (n / 100 is (n * 5243) >> 19 for n < 43699). No
// lane's product reaches the next lane, and the mask drops the bits that the shift brings down
// from it.
inline uint64_t eight_digits_to_pairs(uint64_t x) {
    const uint64_t a = x / 10000;
    const uint64_t v = a | (x - a * 10000) << 32;
    const uint64_t hundreds = (v * 5243 >> 19) & 0x0000007f0000007full;
    return hundreds | (v - hundreds * 100) << 16;
}

// The tens of the pairs in the lanes of v, each in the low nibble of its lane: p / 10 is
// (p * 103) >> 10 for p < 179.
inline uint64_t tens_of_pairs(uint64_t v) {
    return (v * 103 >> 10) & 0x000f000f000f000full;
}

// The eight digits of x < 10^8 as four packed bytes d[0 ... 3], the first digit in the high
// nibble of d[0]: each pair p becomes p + 6 (p / 10).
inline void eight_digits_to_packed(uint8_t* d, uint64_t x) {
    uint64_t v = eight_digits_to_pairs(x);
    v += tens_of_pairs(v) * 6;
    for (int i = 0; i < 4; ++i) d[i] = static_cast<uint8_t>(v >> (16 * i));
}

// The eight digits of x < 10^8 one a byte, d[0] the first.
inline void eight_digits_to_bytes(uint8_t* d, uint64_t x) {
    uint64_t v = eight_digits_to_pairs(x);
    const uint64_t tens = tens_of_pairs(v);
    v = tens | (v - tens * 10) << 8;
    for (int i = 0; i < 8; ++i) d[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Writes the low `places` decimal digits of the N-word integer a into the packed string d from
// digit place `from` on; nine bytes of a word at a time (its first two digits and two groups of
// eight) when the places start and end on byte boundaries.
template <int N>
inline void words_to_digits(uint8_t* d, int from, int places, const uint64_t* a) {
    int word = N - 1;
    if (from % 2 == 0 && places % 2 == 0) {
        constexpr int kWordBytes = WORD_DIGITS / 2;
        int first = from / 2;
        for (int end = first + places / 2; end > first; end -= kWordBytes) {
            uint64_t v = word >= 0 ? a[word] : 0;
            --word;
            if (end - kWordBytes >= first) {
                const uint64_t top = v / 10000000000000000ull;  // 10^16
                const uint64_t rest = v - top * 10000000000000000ull;
                const uint64_t middle = rest / 100000000;
                d[end - 9] = bin_to_bcd_table[top];
                eight_digits_to_packed(d + end - 8, middle);
                eight_digits_to_packed(d + end - 4, rest - middle * 100000000);
                continue;
            }
            for (int b = end - 1; b >= first; --b) {
                d[b] = bin_to_bcd_table[v % 100];
                v /= 100;
            }
        }
        return;
    }
    uint64_t w = a[word];
    int in_word = 0;
    for (int p = from + places - 1; p >= from; --p) {
        set_digit(d, p, static_cast<int>(w % 10));
        w /= 10;
        if (++in_word == WORD_DIGITS) {
            w = --word >= 0 ? a[word] : 0;
            in_word = 0;
        }
    }
}

// *out = the positive record of the fixed-point value a * 10^-fraction_digits, cut (not rounded)
// to 58 significant digits. Zero gives the zero record.
template <int N>
inline void words_to_record(const uint64_t* a, int fraction_digits, BcdNumber* out) {
    *out = K_ZERO;
    int digits = words_digit_count<N>(a);
    if (digits == 0) return;
    uint64_t m[N];
    if (digits > MANTISSA_DIGITS) {
        words_shift_right<N>(m, a, digit_shift(digits - MANTISSA_DIGITS));
    } else {
        words_shift_left<N>(m, a, MANTISSA_DIGITS - digits);
    }
    words_to_digits<N>(rec_mant(out), 0, MANTISSA_DIGITS, m);
    rec_set_exp(out, digits - 1 - fraction_digits);
}

}  // namespace bcd58::detail

#endif
