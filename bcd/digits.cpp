// Digit-string primitives over packed BCD: two decimal digits a byte, digit place 0 in the
// high nibble of byte 0. Every loop over packed digits in the library lives here.
//
// Addition, subtraction and the one-place shifts work on 64-bit words of 16 digits. A word is
// read big-endian (byte 0 of the eight in the top bits), so that the digit order in memory and
// the numeric order in the word agree on any machine. Loads and stores go through memcpy, so
// the strings need no alignment. The bytes left over at one end of a string go one at a time,
// so that no word is stored over part of another (a later word load across two earlier stores
// would stall). The results are those of a byte-at-a-time pass, digit for digit, for operands
// whose nibbles are all decimal digits (checked by assert in debug builds).
#include <cassert>
#include <cstring>

#include "bcd/bcd_internal.h"
#include "bcd/packed_words.h"

namespace bcd58::detail {

namespace {

// The first m bytes (0 <= m < 8) as the low 8m bits of a word, byte 0 highest.
uint64_t load_head(const uint8_t* p, int m) {
    uint64_t w = 0;
    for (int i = 0; i < m; ++i) w = (w << 8) | p[i];
    return w;
}

void store_head(uint8_t* p, int m, uint64_t w) {
    for (int i = m - 1; i >= 0; --i) {
        p[i] = static_cast<uint8_t>(w);
        w >>= 8;
    }
}

}  // namespace

// Words from the last to the first, then the head of m = n % 8 bytes, read and written one
// byte at a time as the low 8m bits of a zero word, whose zero top digits turn the carry out
// of byte 0 into digit 2m of that word. Every word is loaded from a and b before it is
// stored, so out may be a or b.
bool digits_add(uint8_t* out, const uint8_t* a, const uint8_t* b, int n) {
    bool carry = false;
    int i = n;
    for (; i >= 8; i -= 8)
        store_word(out + i - 8, add_word(load_word(a + i - 8), load_word(b + i - 8), &carry));
    if (i > 0) {
        const uint64_t w = add_word(load_head(a, i), load_head(b, i), &carry);
        store_head(out, i, w);
        carry = ((w >> (8 * i)) & 1) != 0;
    }
    return carry;
}

// As digits_add; in the head the zero top digits carry a borrow on to the top of the word,
// so the word's borrow out is the string's.
bool digits_sub(uint8_t* out, const uint8_t* a, const uint8_t* b, int n) {
    bool borrow = false;
    int i = n;
    for (; i >= 8; i -= 8)
        store_word(out + i - 8, sub_word(load_word(a + i - 8), load_word(b + i - 8), &borrow));
    if (i > 0) store_head(out, i, sub_word(load_head(a, i), load_head(b, i), &borrow));
    return borrow;
}

bool digits_add_digit(uint8_t* d, int n, int place, int value) {
    assert(place >= 0 && place < 2 * n);
    (void)n;
    int carry = value;
    for (int p = place; p >= 0 && carry != 0; --p) {
        int v = digit_at(d, p) + carry;
        carry = v / 10;
        set_digit(d, p, v % 10);
    }
    return carry != 0;
}

int digits_cmp(const uint8_t* a, const uint8_t* b, int n) {
    int c = std::memcmp(a, b, static_cast<size_t>(n));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Eight bytes at a time, or-ed together, then the bytes left over.
bool digits_is_zero(const uint8_t* d, int n) {
    uint64_t any = 0;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, d + i, sizeof w);
        any |= w;
    }
    for (; i < n; ++i) any |= d[i];
    return any == 0;
}

int digits_leading_zeros(const uint8_t* d, int n) {
    for (int i = 0; i < n; ++i) {
        if (d[i] == 0) continue;
        return 2 * i + ((d[i] & 0xF0) ? 0 : 1);
    }
    return 2 * n;
}

// Whole words from the first byte on, each taking the top digit of the byte after it, then
// the tail of n % 8 bytes one byte at a time. A word reads the byte after it before that
// byte is rewritten.
void shift_digits_left(uint8_t* d, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint64_t next = i + 8 < n ? d[i + 8] : 0;
        store_word(d + i, (load_word(d + i) << 4) | (next >> 4));
    }
    for (; i < n - 1; ++i) d[i] = static_cast<uint8_t>((d[i] << 4) | (d[i + 1] >> 4));
    if (i < n) d[i] = static_cast<uint8_t>(d[i] << 4);
}

// Whole words from the last byte back, each taking the low digit of the byte before it, then
// the head of n % 8 bytes one byte at a time.
void shift_digits_right(uint8_t* d, int n) {
    int i = n;
    for (; i >= 8; i -= 8) {
        const uint64_t prev = i > 8 ? d[i - 9] : 0;
        store_word(d + i - 8, (load_word(d + i - 8) >> 4) | (prev << 60));
    }
    for (--i; i > 0; --i) d[i] = static_cast<uint8_t>((d[i] >> 4) | (d[i - 1] << 4));
    if (i == 0) d[0] = static_cast<uint8_t>(d[0] >> 4);
}

void shift_digits_left_by(uint8_t* d, int n, int k) {
    assert(k >= 0);
    if (k >= 2 * n) {
        std::memset(d, 0, static_cast<size_t>(n));
        return;
    }
    int bytes = k / 2;
    if (bytes > 0) {
        std::memmove(d, d + bytes, static_cast<size_t>(n - bytes));
        std::memset(d + n - bytes, 0, static_cast<size_t>(bytes));
    }
    if (k & 1) shift_digits_left(d, n);
}

void shift_digits_right_by(uint8_t* d, int n, int k) {
    assert(k >= 0);
    if (k >= 2 * n) {
        std::memset(d, 0, static_cast<size_t>(n));
        return;
    }
    int bytes = k / 2;
    if (bytes > 0) {
        std::memmove(d + bytes, d, static_cast<size_t>(n - bytes));
        std::memset(d, 0, static_cast<size_t>(bytes));
    }
    if (k & 1) shift_digits_right(d, n);
}

void digits_copy(uint8_t* dst, int dst_place, const uint8_t* src, int src_place, int count) {
    if (count <= 0) return;
    if (((dst_place ^ src_place) & 1) == 0) {
        // Same nibble phase: copy a leading odd nibble, whole bytes, then a trailing nibble.
        if (dst_place & 1) {
            set_digit(dst, dst_place++, digit_at(src, src_place++));
            --count;
        }
        int bytes = count / 2;
        std::memcpy(dst + dst_place / 2, src + src_place / 2, static_cast<size_t>(bytes));
        dst_place += 2 * bytes;
        src_place += 2 * bytes;
        if (count & 1) set_digit(dst, dst_place, digit_at(src, src_place));
        return;
    }
    for (int i = 0; i < count; ++i) set_digit(dst, dst_place + i, digit_at(src, src_place + i));
}

void digits_clear(uint8_t* d, int from, int to) {
    if (from >= to) return;
    if (from & 1) set_digit(d, from++, 0);
    if (from < to && (to & 1)) set_digit(d, --to, 0);
    if (from < to) std::memset(d + from / 2, 0, static_cast<size_t>((to - from) / 2));
}

void digits_halve(uint8_t* d, int n) {
    int carry_bit = 0;
    for (int i = 0; i < n; ++i) {
        int next = d[i] & 1;
        d[i] = bcd_half_table[static_cast<uint8_t>((d[i] >> 1) | (carry_bit << 7))];
        carry_bit = next;
    }
}

}  // namespace bcd58::detail
