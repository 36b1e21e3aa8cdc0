// Digit-string primitives over packed BCD: two decimal digits a byte, digit place 0 in the
// high nibble of byte 0. Every loop over packed digits in the library lives here, so that a
// word-at-a-time form can replace these bodies without touching the algorithms above.
#include <cassert>
#include <cstring>

#include "bcd/bcd_internal.h"

bool digits_add(uint8_t* out, const uint8_t* a, const uint8_t* b, int n) {
    int carry = 0;
    for (int i = n - 1; i >= 0; --i) {
        int lo = (a[i] & 0x0F) + (b[i] & 0x0F) + carry;
        int hi = (a[i] >> 4) + (b[i] >> 4);
        if (lo > 9) {
            lo -= 10;
            ++hi;
        }
        carry = 0;
        if (hi > 9) {
            hi -= 10;
            carry = 1;
        }
        out[i] = static_cast<uint8_t>((hi << 4) | lo);
    }
    return carry != 0;
}

bool digits_sub(uint8_t* out, const uint8_t* a, const uint8_t* b, int n) {
    int borrow = 0;
    for (int i = n - 1; i >= 0; --i) {
        int lo = (a[i] & 0x0F) - (b[i] & 0x0F) - borrow;
        int hi = (a[i] >> 4) - (b[i] >> 4);
        if (lo < 0) {
            lo += 10;
            --hi;
        }
        borrow = 0;
        if (hi < 0) {
            hi += 10;
            borrow = 1;
        }
        out[i] = static_cast<uint8_t>((hi << 4) | lo);
    }
    return borrow != 0;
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

bool digits_is_zero(const uint8_t* d, int n) {
    for (int i = 0; i < n; ++i)
        if (d[i] != 0) return false;
    return true;
}

int digits_leading_zeros(const uint8_t* d, int n) {
    for (int i = 0; i < n; ++i) {
        if (d[i] == 0) continue;
        return 2 * i + ((d[i] & 0xF0) ? 0 : 1);
    }
    return 2 * n;
}

void shift_digits_left(uint8_t* d, int n) {
    for (int i = 0; i < n - 1; ++i) d[i] = static_cast<uint8_t>((d[i] << 4) | (d[i + 1] >> 4));
    if (n > 0) d[n - 1] = static_cast<uint8_t>(d[n - 1] << 4);
}

void shift_digits_right(uint8_t* d, int n) {
    for (int i = n - 1; i > 0; --i) d[i] = static_cast<uint8_t>((d[i] >> 4) | (d[i - 1] << 4));
    if (n > 0) d[0] = static_cast<uint8_t>(d[0] >> 4);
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
