// The digit layer: primitives over packed digit strings. A packed digit string of n bytes
// holds 2n decimal digits, digit place 0 in the high nibble of byte 0. These are the only
// routines that loop over packed digits; everything above calls them.
#ifndef BCD58_BCD_DIGITS_H
#define BCD58_BCD_DIGITS_H

#include <cstdint>

namespace bcd58::detail {

inline int digit_at(const uint8_t* d, int place) {
    return (place & 1) ? (d[place >> 1] & 0x0F) : (d[place >> 1] >> 4);
}
inline void set_digit(uint8_t* d, int place, int value) {
    uint8_t& b = d[place >> 1];
    b = (place & 1) ? static_cast<uint8_t>((b & 0xF0) | value)
                    : static_cast<uint8_t>((b & 0x0F) | (value << 4));
}

// out = a + b over n bytes; returns the carry out of byte 0. out may alias a or b.
bool digits_add(uint8_t* out, const uint8_t* a, const uint8_t* b, int n);
// out = a - b over n bytes; returns the borrow out of byte 0 (out then holds the ten's
// complement). out may alias a or b.
bool digits_sub(uint8_t* out, const uint8_t* a, const uint8_t* b, int n);
// Adds value (0..9) at digit place `place` and carries towards the front; returns the carry
// out of byte 0.
bool digits_add_digit(uint8_t* d, int n, int place, int value);
// -1, 0, 1 as a is below, equal to or above b (n bytes, unsigned).
int digits_cmp(const uint8_t* a, const uint8_t* b, int n);
bool digits_is_zero(const uint8_t* d, int n);
int digits_leading_zeros(const uint8_t* d, int n);  // 2n when all zero
// One place towards the front (times ten): the first digit is lost, a zero enters last.
void shift_digits_left(uint8_t* d, int n);
// One place towards the end (divided by ten): a zero enters first, the last digit is lost.
void shift_digits_right(uint8_t* d, int n);
// The same by k places (k >= 0; k >= 2n clears the string).
void shift_digits_left_by(uint8_t* d, int n, int k);
void shift_digits_right_by(uint8_t* d, int n, int k);
// Copies `count` digits from src (starting at src_place) to dst (starting at dst_place).
// The two ranges must not overlap.
void digits_copy(uint8_t* dst, int dst_place, const uint8_t* src, int src_place, int count);
// Sets digit places from..to-1 to zero.
void digits_clear(uint8_t* d, int from, int to);
// Halves the string: bytes from first to last, each shifted right by one bit with the bit
// lost by the previous byte entering at the top, then corrected through bcd_half_table.
// The bit leaving the last byte is lost.
void digits_halve(uint8_t* d, int n);

}  // namespace bcd58::detail

#endif
