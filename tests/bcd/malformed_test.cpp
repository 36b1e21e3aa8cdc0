// Records that are not numbers: a nibble above 9 in the exponent or the mantissa makes every
// operation return the error zero, while records that are well formed but unusual keep their
// results. Reproducers of faults that such records caused: mul(1, 1.A) read past the table of
// multiples, and Gamma and lnGamma of exponent byte 0x5e or 0x0f recursed into each other or ran
// the downward recurrence about 3.5E+10 times.
#include <gtest/gtest.h>

#include <cstring>

#include "bcd/bcd_internal.h"
#include "common/test_util.h"

using namespace bcd58::detail;

namespace {

const BcdNumber kErrorZero = {{FLAG_ERROR}};

BcdNumber with_byte(BcdNumber x, int index, uint8_t value) {
    x.bytes[index] = value;
    return x;
}

using Binary = void (*)(const BcdNumber*, const BcdNumber*, BcdNumber*);

TEST(Malformed, ProductWithAMantissaNibbleAboveNineIsTheErrorZero) {
    BcdNumber one = num("1"), bad = with_byte(num("1"), 5, 0xA0), r;  // 1.000A...
    bcd_mul(&one, &bad, &r);
    EXPECT_BCD_SAME(r, kErrorZero);
    bcd_mul(&bad, &one, &r);
    EXPECT_BCD_SAME(r, kErrorZero);
}

TEST(Malformed, GammaAndLnGammaOfANonDecimalExponentByteAreTheErrorZero) {
    for (uint8_t byte1 : {uint8_t{0x5e}, uint8_t{0x0f}}) {
        for (const char* x : {"5", "-5.5", "0.25"}) {
            BcdNumber arg = with_byte(num(x), 1, byte1);
            EXPECT_BCD_SAME(apply(bcd_gamma, arg), kErrorZero) << x << " byte 1 " << int(byte1);
            EXPECT_BCD_SAME(apply(bcd_lngamma, arg), kErrorZero) << x << " byte 1 " << int(byte1);
            EXPECT_BCD_SAME(apply(bcd_fact, arg), kErrorZero) << x << " byte 1 " << int(byte1);
        }
    }
}

// Every nibble position of bytes 1 ... 31, high and low, is checked; the flag byte is not.
TEST(Malformed, EveryNibbleOfExponentAndMantissaIsChecked) {
    const BcdNumber good = num("-1.234567890123456789012345678901234567890123456789012345678E-12");
    EXPECT_TRUE(bcd_is_well_formed(&good));
    EXPECT_TRUE(bcd_is_well_formed(&K_POS_MAX));
    EXPECT_TRUE(bcd_is_well_formed(&K_ZERO));
    const BcdNumber any_flags = with_byte(good, 0, 0xFF);
    EXPECT_TRUE(bcd_is_well_formed(&any_flags));  // the flag byte is not looked at
    for (int i = 1; i < 32; ++i) {
        for (uint8_t nibble = 10; nibble < 16; ++nibble) {
            for (int high = 0; high < 2; ++high) {
                uint8_t b = high ? static_cast<uint8_t>((nibble << 4) | (good.bytes[i] & 0x0F))
                                 : static_cast<uint8_t>((good.bytes[i] & 0xF0) | nibble);
                BcdNumber bad = with_byte(good, i, b);
                ASSERT_FALSE(bcd_is_well_formed(&bad)) << "byte " << i << " " << int(b);
                BcdNumber r;
                bcd_add(&good, &bad, &r);
                ASSERT_TRUE(BcdSame(r, kErrorZero)) << "byte " << i << " " << int(b);
                bcd_add(&bad, &good, &r);
                ASSERT_TRUE(BcdSame(r, kErrorZero)) << "first, byte " << i << " " << int(b);
            }
        }
        // Every decimal byte in that place is accepted, whatever its neighbours hold.
        for (int v = 0; v < 100; ++v) {
            const BcdNumber fine =
                with_byte(any_flags, i, static_cast<uint8_t>((v / 10) << 4 | v % 10));
            ASSERT_TRUE(bcd_is_well_formed(&fine)) << "byte " << i << " " << v;
            BcdNumber r;
            bcd_add(&fine, &any_flags, &r);
            ASSERT_FALSE(BcdSame(r, kErrorZero)) << "byte " << i << " " << v;
        }
    }
}

// One malformed argument in any place gives the error zero, from every kind of operation; the
// readers of a record see it as the error zero.
TEST(Malformed, EveryKindOfOperationGivesTheErrorZero) {
    const BcdNumber bad = with_byte(num("2"), 20, 0x0C), two = num("2");
    const UnaryOp unary[] = {
        bcd_copy,  bcd_abs,      bcd_neg,   bcd_chs,     bcd_int,   bcd_frac,  bcd_sqrt,
        bcd_sin,   bcd_cos,      bcd_tan,   bcd_csc,     bcd_sec,   bcd_cot,   bcd_abs_sin,
        bcd_asin,  bcd_acos,     bcd_atan,  bcd_acot,    bcd_acsc,  bcd_asec,  bcd_ln,
        bcd_log10, bcd_exp,      bcd_exp10, bcd_sinh,    bcd_cosh,  bcd_tanh,  bcd_csch,
        bcd_sech,  bcd_coth,     bcd_asinh, bcd_acosh,   bcd_atanh, bcd_acsch, bcd_asech,
        bcd_acoth, bcd_exponent, bcd_gamma, bcd_lngamma, bcd_fact};
    for (UnaryOp f : unary) EXPECT_BCD_SAME(apply(f, bad), kErrorZero);
    for (Binary f : {bcd_add, bcd_sub, bcd_mul, bcd_div, bcd_mod, bcd_max, bcd_min, bcd_hypot,
                     bcd_atan2, bcd_pow}) {
        BcdNumber r;
        f(&bad, &two, &r);
        EXPECT_BCD_SAME(r, kErrorZero);
        f(&two, &bad, &r);
        EXPECT_BCD_SAME(r, kErrorZero);
    }
    BcdNumber r;
    bcd_round(&bad, &r, 5);
    EXPECT_BCD_SAME(r, kErrorZero);
    const BcdNumber table[3] = {two, bad, two};
    bcd_poly(table, &two, &r, 2);
    EXPECT_BCD_SAME(r, kErrorZero);
    bcd_poly(table, &two, &r, 0);  // only table[0] is read
    EXPECT_BCD(r, "2");
    EXPECT_EQ(bcd_cmp(&bad, &two), -1);
    EXPECT_EQ(bcd_cmp(&bad, &K_ZERO), 0);
    EXPECT_EQ(bcd_to_double(&bad), 0.0);
    char text[BCD_TEXT_SIZE];
    bcd_to_text(text, &bad);
    EXPECT_STREQ(text, "+0.000000000000000000000000000000000000000000000000000000000E+0000");
}

// Well formed but unusual: such records are numbers and keep the results the rules give them.
TEST(Malformed, UnusualButWellFormedRecordsKeepTheirResults) {
    const BcdNumber stray_zero = with_byte(K_ZERO, 17, 0x42);  // zero by byte 3, digits behind
    const BcdNumber flagged_five = flagged(num("5"), FLAG_OVERFLOW);
    const BcdNumber exp_neg_two = flagged(num("2"), FLAG_EXP_NEG);  // 2 with exponent -0
    const BcdNumber three = num("3");
    BcdNumber r;
    bcd_add(&stray_zero, &three, &r);
    EXPECT_BCD(r, "3");  // a zero operand yields the other unchanged
    bcd_mul(&three, &stray_zero, &r);
    EXPECT_BCD(r, "0");
    bcd_add(&flagged_five, &K_ONE, &r);
    EXPECT_BCD(r, "6", FLAG_OVERFLOW);  // the dominant operand's flag byte
    bcd_mul(&flagged_five, &three, &r);
    EXPECT_BCD(r, "15");  // flags rebuilt from the signs
    bcd_mul(&exp_neg_two, &three, &r);
    EXPECT_BCD(r, "6");
    EXPECT_TRUE(bcd_is_well_formed(&stray_zero));
    EXPECT_TRUE(bcd_is_well_formed(&exp_neg_two));
}

// A record whose first digit is zero stands for its value: every operation but the moves (which
// copy the bytes) gives the very record that the normalized value gives. 0.3E+1 is 3.
BcdNumber first_digit_zero(const BcdNumber& x) {
    BcdNumber u = x;
    shift_digits_right(rec_mant(&u), MANTISSA_BYTES);
    rec_set_exp(&u, rec_exp(&x) + 1);
    return u;
}

// The product sends zeros and records with a first digit of zero down one rare way: both
// operands zero-led, the result in place of such an operand, a zero beside one, and one at the
// exponent -9999 (0.5E-9999, a value below every normalized record, taken as it stands: its
// products have the right value, their record may keep a first digit of zero).
TEST(Malformed, ProductOfRecordsWithAFirstDigitOfZero) {
    BcdNumber tiny = first_digit_zero(num("5E-9999"));
    rec_set_exp(&tiny, -9999);
    const struct {
        BcdNumber x, y;
        const char* product;
    } cases[] = {
        {first_digit_zero(num("-2.5")), first_digit_zero(num("4")), "-10"},
        {first_digit_zero(num("7.3")), first_digit_zero(num("1E-9998")), "7.3E-9998"},
        {first_digit_zero(num("3")), K_ZERO, "0"},
        {K_ZERO, first_digit_zero(num("3")), "0"},
        {tiny, num("10"), "5E-9999"},
        {num("-10"), tiny, "-5E-9999"},
        {tiny, tiny, "0"},
    };
    for (const auto& c : cases) {
        BcdNumber r;
        bcd_mul(&c.x, &c.y, &r);
        const BcdNumber expected = num(c.product);
        EXPECT_EQ(bcd_cmp(&r, &expected), 0) << c.product << " got " << r;
        BcdNumber in_place = c.x;
        bcd_mul(&in_place, &c.y, &in_place);
        EXPECT_BCD_SAME(in_place, r) << c.product;
        in_place = c.y;
        bcd_mul(&c.x, &in_place, &in_place);
        EXPECT_BCD_SAME(in_place, r) << c.product;
    }
}

TEST(Malformed, AFirstDigitOfZeroStandsForTheValue) {
    const UnaryOp unary[] = {bcd_int,   bcd_frac,  bcd_sqrt,  bcd_sin,     bcd_cos,      bcd_tan,
                             bcd_csc,   bcd_sec,   bcd_cot,   bcd_abs_sin, bcd_asin,     bcd_acos,
                             bcd_atan,  bcd_acot,  bcd_acsc,  bcd_asec,    bcd_ln,       bcd_log10,
                             bcd_exp,   bcd_exp10, bcd_sinh,  bcd_cosh,    bcd_tanh,     bcd_csch,
                             bcd_sech,  bcd_coth,  bcd_asinh, bcd_acosh,   bcd_atanh,    bcd_acsch,
                             bcd_asech, bcd_acoth, bcd_gamma, bcd_lngamma, bcd_exponent, bcd_fact};
    const Binary binary[] = {bcd_add, bcd_sub, bcd_mul,   bcd_div,   bcd_mod,
                             bcd_max, bcd_min, bcd_hypot, bcd_atan2, bcd_pow};
    // Values whose last digit is zero, so that the moved-down digits lose nothing.
    const char* values[] = {"3", "0.5", "-2.75", "12.5", "7.3", "1E-9998", "-4E+9998"};
    for (const char* v : values) {
        const BcdNumber x = num(v), u = first_digit_zero(x);
        ASSERT_EQ(u.bytes[3] >> 4, 0) << v;
        for (UnaryOp f : unary) EXPECT_BCD_SAME(apply(f, u), apply(f, x)) << v;
        for (const char* w : values) {
            const BcdNumber y = num(w), uy = first_digit_zero(y);
            for (Binary f : binary) {
                BcdNumber expected, got;
                f(&x, &y, &expected);
                f(&u, &y, &got);
                EXPECT_BCD_SAME(got, expected) << v << ", " << w;
                f(&x, &uy, &got);
                EXPECT_BCD_SAME(got, expected) << v << ", " << w;
            }
            EXPECT_EQ(bcd_cmp(&u, &y), bcd_cmp(&x, &y)) << v << ", " << w;
        }
        EXPECT_EQ(bcd_to_double(&u), bcd_to_double(&x)) << v;
        BcdNumber r;
        bcd_round(&u, &r, 3);
        EXPECT_BCD_SAME(r, [&] {
            BcdNumber e;
            bcd_round(&x, &e, 3);
            return e;
        }()) << v;
        bcd_copy(&u, &r);  // the moves keep the bytes
        EXPECT_BCD_SAME(r, u) << v;
    }
    // 5 + 0.3E+1 x + 0.2E+1 x^2 at x = 0.5E+1: the coefficients and x by their values.
    const BcdNumber table[3] = {num("5"), first_digit_zero(num("3")), first_digit_zero(num("2"))};
    const BcdNumber five = first_digit_zero(num("5"));
    BcdNumber r;
    bcd_poly(table, &five, &r, 2);
    EXPECT_BCD(r, "70");
    bcd_poly(table + 1, &five, &r, 0);
    EXPECT_BCD(r, "3");
}

}  // namespace
