// The digit-string primitives that every arithmetic routine is built on.
#include <gtest/gtest.h>

#include <cstring>

#include "bcd/bcd_internal.h"

using namespace bcd58::detail;

namespace {
TEST(Digits, AddCarriesAcrossBytesAndReportsOverflow) {
    uint8_t a[3] = {0x99, 0x99, 0x99}, b[3] = {0x00, 0x00, 0x01}, out[3];
    EXPECT_TRUE(digits_add(out, a, b, 3));
    const uint8_t zero[3] = {0, 0, 0};
    EXPECT_EQ(0, std::memcmp(out, zero, 3));
    uint8_t c[2] = {0x12, 0x58}, d[2] = {0x07, 0x46};
    // 1258 + 0746 = 2004 with the sum written over its first operand: 58 + 46 = 104 leaves 04 and
    // carries one into 12 + 07.
    EXPECT_FALSE(digits_add(c, c, d, 2));
    EXPECT_EQ(0x20, c[0]);
    EXPECT_EQ(0x04, c[1]);
}

TEST(Digits, SubtractionBorrowLeavesTensComplement) {
    uint8_t a[2] = {0x00, 0x01}, b[2] = {0x00, 0x02}, out[2];
    // On four digits 1 - 2 wraps to 10^4 - 1 = 9999, so the borrow returned is what tells this
    // result from a true 9999.
    EXPECT_TRUE(digits_sub(out, a, b, 2));
    EXPECT_EQ(0x99, out[0]);
    EXPECT_EQ(0x99, out[1]);
    uint8_t c[2] = {0x10, 0x00}, d[2] = {0x00, 0x01};
    EXPECT_FALSE(digits_sub(c, c, d, 2));
    EXPECT_EQ(0x09, c[0]);
    EXPECT_EQ(0x99, c[1]);
}

TEST(Digits, ShiftsByOneAndManyPlaces) {
    uint8_t d[3] = {0x12, 0x34, 0x56};
    shift_digits_left(d, 3);
    EXPECT_EQ(0x23, d[0]);
    EXPECT_EQ(0x60, d[2]);
    shift_digits_right(d, 3);
    EXPECT_EQ(0x02, d[0]);
    EXPECT_EQ(0x56, d[2]);
    uint8_t e[3] = {0x12, 0x34, 0x56};
    shift_digits_right_by(e, 3, 3);
    EXPECT_EQ(0x00, e[0]);
    EXPECT_EQ(0x01, e[1]);
    EXPECT_EQ(0x23, e[2]);
    // Nine places are more than the six digits held: a count past the end is accepted and leaves
    // zeros.
    shift_digits_left_by(e, 3, 9);
    EXPECT_TRUE(digits_is_zero(e, 3));
}

TEST(Digits, HalvingIsExactWithTheLostHalfDropped) {
    uint8_t d[2] = {0x13, 0x57};  // 1357 / 2 = 678.5 -> 0678, the 5 lost
    digits_halve(d, 2);
    EXPECT_EQ(0x06, d[0]);
    EXPECT_EQ(0x78, d[1]);
    uint8_t e[3] = {0x99, 0x99, 0x00};
    // The odd digit at the end of the second byte hands its half to the third as a 5, so the carry
    // has to cross the byte boundary.
    digits_halve(e, 3);  // 999900 / 2 = 499950
    EXPECT_EQ(0x49, e[0]);
    EXPECT_EQ(0x99, e[1]);
    EXPECT_EQ(0x50, e[2]);
}

TEST(Digits, CopyAndClearWorkOnAnyNibblePhase) {
    uint8_t src[3] = {0x12, 0x34, 0x56}, dst[4] = {0, 0, 0, 0};
    digits_copy(dst, 1, src, 0, 6);  // shifted by one place
    EXPECT_EQ(0x01, dst[0]);
    EXPECT_EQ(0x23, dst[1]);
    EXPECT_EQ(0x60, dst[3]);
    // The last argument is an end place, not a count: places 2, 3 and 4 are cleared and the 5 at
    // place 5 stays, so 01 23 45 becomes 01 00 05.
    digits_clear(dst, 2, 5);
    EXPECT_EQ(0x01, dst[0]);
    EXPECT_EQ(0x00, dst[1]);
    EXPECT_EQ(0x05, dst[2]);
    EXPECT_EQ(3, digits_leading_zeros(dst + 1, 3));
    EXPECT_TRUE(digits_add_digit(src, 3, 0, 9));  // 1 + 9 at the first place carries out
}
}  // namespace
