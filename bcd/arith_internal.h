// Pieces shared by the arithmetic routines: the record forms of the core operations, which the
// public wrappers call on the caller's records and the register forms on the registers, the
// head of a result record and the storing of a product or quotient with its exponent.
#ifndef BCD58_BCD_ARITH_INTERNAL_H
#define BCD58_BCD_ARITH_INTERNAL_H

#include <cstdint>

#include "bcd/bcd_internal.h"
#include "bcd/limbs.h"

namespace bcd58::detail {

// 100 times the value of each packed byte 0x00 ... 0x99 (zero for the other bytes, as
// bcd_to_bin_table): the hundreds of an exponent from its byte 1 with no multiply.
struct PackedHundreds {
    uint16_t hundreds[256];
};
constexpr PackedHundreds packed_hundreds() {
    PackedHundreds t{};
    for (int byte = 0; byte < 256; ++byte)
        if ((byte >> 4) <= 9 && (byte & 15) <= 9)
            t.hundreds[byte] = static_cast<uint16_t>(((byte >> 4) * 10 + (byte & 15)) * 100);
    return t;
}
inline constexpr PackedHundreds kPackedHundreds = packed_hundreds();

// The exponent magnitude 0 ... 9999 of a record (rec_exp_magnitude, inline).
inline int exponent_magnitude(const BcdNumber& x) {
    return kPackedHundreds.hundreds[x.bytes[1]] + bcd_to_bin_table[x.bytes[2]];
}

// The signed exponent -9999 ... 9999 of a record (rec_exp, inline).
inline int signed_exponent(const BcdNumber& x) {
    const int magnitude = exponent_magnitude(x);
    return (x.bytes[0] & FLAG_EXP_NEG) ? -magnitude : magnitude;
}

// A non-zero record whose first digit is zero (no operation makes one, but any 32 bytes are an
// argument) stands for its value. Byte 3 is not zero, so the second digit is not: *moved gets
// the record with its digits one place up, and the result is 1, the amount by which its
// exponent goes down; a record whose first digit is not zero gives 0 and leaves *moved alone.
// The quotient and the root, whose steps need a first digit that is not zero, take *moved.
inline int move_first_digit_up(const BcdNumber* x, BcdNumber* moved) {
    if (x->bytes[3] >= 0x10) return 0;
    *moved = *x;
    shift_digits_left(rec_mant(moved), MANTISSA_BYTES);
    return 1;
}

// Bytes 1 and 2 of a record (byte 1 the high byte) for each exponent magnitude 0 ... 9999: one
// lookup in place of a division by 100 and two lookups for every stored result (20 KB). The
// WebAssembly module, whose size its users download, keeps the division and the two lookups.
#if defined(__EMSCRIPTEN__)
inline uint32_t packed_magnitude(int magnitude) {
    return static_cast<uint32_t>(bin_to_bcd_table[magnitude / 100]) << 8 |
           bin_to_bcd_table[magnitude % 100];
}
#else
struct PackedMagnitudes {
    uint16_t packed[EXPONENT_LIMIT + 1];
};
constexpr PackedMagnitudes packed_magnitudes() {
    PackedMagnitudes t{};
    for (int m = 0; m <= EXPONENT_LIMIT; ++m)
        t.packed[m] = static_cast<uint16_t>((m / 1000) << 12 | (m / 100 % 10) << 8 |
                                            (m / 10 % 10) << 4 | m % 10);
    return t;
}
inline constexpr PackedMagnitudes kPackedMagnitude = packed_magnitudes();
inline uint32_t packed_magnitude(int magnitude) {
    return kPackedMagnitude.packed[magnitude];
}
#endif

// The first three bytes of a record with the flag byte `flags` and the exponent e
// (|e| <= 9999): FLAG_EXP_NEG set exactly when e < 0, then the packed magnitude.
inline uint32_t record_head(uint8_t flags, int e) {
    const int magnitude = e < 0 ? -e : e;
    flags = e < 0 ? static_cast<uint8_t>(flags | FLAG_EXP_NEG)
                  : static_cast<uint8_t>(flags & ~FLAG_EXP_NEG);
    return static_cast<uint32_t>(flags) << 16 | packed_magnitude(magnitude);
}

// The results outside the exponent range: for e above +9999, *z = +MAX or -MAX by the sign neg,
// for e below -9999, *z = zero, and true is returned; false (z untouched) for e in range.
inline bool store_out_of_range(BcdNumber* z, int e, bool neg) {
    if (e > EXPONENT_LIMIT) {
        *z = neg ? K_NEG_MAX : K_POS_MAX;
        return true;
    }
    if (e < -EXPONENT_LIMIT) {
        *z = K_ZERO;
        return true;
    }
    return false;
}

// *z = the first 58 digits of the words m[0 ... 3] with exponent e and sign neg, the flag
// byte rebuilt from those two alone. An exponent above +9999 gives +MAX or -MAX by the sign,
// one below -9999 gives zero.
void store_result(BcdNumber* z, const uint64_t* m, int e, bool neg);

// *z = the 58 digits of the eight base-10^8 limbs (64 digits) from digit `lead` (0 or 1) on,
// with exponent e and sign neg, as store_result. Inline, as round_limbs: the product and the
// quotient keep their limbs in registers through the rounding into the record.
inline void store_limbs(BcdNumber* z, const uint32_t* limb, int lead, int e, bool neg) {
    if (store_out_of_range(z, e, neg)) return;
    limbs::limbs_to_record(limb, lead, record_head(neg ? FLAG_NEG : 0, e), z->bytes);
}
// *z = the first 58 of the 64 digits of eight limbs held two to a word (as
// limbs::limb_words_to_record takes them), with exponent e and sign neg, as store_result.
inline void store_limb_words(BcdNumber* z, const uint64_t* word, int e, bool neg) {
    if (store_out_of_range(z, e, neg)) return;
    limbs::limb_words_to_record(word, record_head(neg ? FLAG_NEG : 0, e), z->bytes);
}
// Rounding half away from zero on eight limbs: half (500000 for digit 58 of the 64, 50000 for
// digit 59) added to the last limb and carried towards the first (rarely past it).
inline void round_limbs(uint32_t* limb, uint32_t half) {
    constexpr int kLast = limbs::MANTISSA_LIMBS - 1;
    limb[kLast] += half;
    for (int k = kLast; k > 0 && limb[k] >= limbs::BASE; --k) {
        limb[k] -= limbs::BASE;
        ++limb[k - 1];
    }
}

namespace {
// The first eight limbs of the product of the pairs a and b, for the products whose pairs leave
// the rounded digits in doubt: the 64 limb products summed by column and carried exactly. Kept
// out of line, the common way stays short; local to each file that uses it, its callers know
// which registers it keeps.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
inline void
product_top_exactly(const uint64_t* a, const uint64_t* b, uint32_t* top) {
    uint32_t u[limbs::MANTISSA_LIMBS], v[limbs::MANTISSA_LIMBS];
    limbs::pairs_to_limbs(a, u);
    limbs::pairs_to_limbs(b, v);
    uint64_t column[limbs::PRODUCT_LIMBS];
    limbs::product_columns(u, v, column);
    limbs::carry_product_top(column, top);
}
}  // namespace

// product[0 ... 7] = the product of a and b, four pairs each (64 digits, 1 <= a, b < 10 with
// the units digit first), rounded half away from zero to 58 digits, as store_limbs takes it
// with the lead 1 - carry; returns the carry, 1 when the product is 10 or more. Shared by the
// product of records and the reduced angle of the circular functions.
inline int round_product_of_pairs(const uint64_t* a, const uint64_t* b, uint32_t* product) {
    constexpr uint32_t kTensDigitLimb = 10000000;  // a first limb with a non-zero tens digit
    constexpr int kLastLimb = limbs::MANTISSA_LIMBS - 1;
    limbs::product_top_by_pairs(a, b, product);
    // Here product[0 ... 7] are the first 64 of the 128 digits of the exact product, or up to 3
    // less, 1 <= product < 100, its tens digit the first digit of product[0]: 10^6 <= product[0]
    // < 10^8. The 59th significant digit is digit 58 or 59 of the 64, and 5 added there and the
    // digits after it dropped give the same digits for up to 3 more unless the last digits are
    // 499997 ... 499999 (or 49997 ... 49999); then the product is carried exactly.
    const uint32_t last_six = product[kLastLimb] % 1000000;
    if (product[0] >= kTensDigitLimb ? last_six - 499997 < 3 : last_six % 100000 - 49997 < 3)
        product_top_exactly(a, b, product);
    int carry = product[0] >= kTensDigitLimb ? 1 : 0;
    round_limbs(product, carry ? 500000 : 50000);
    // All 58 digits were nines and rounded up to a power of ten.
    if (carry == 0 && product[0] >= kTensDigitLimb) carry = 1;
    return carry;
}

// The record forms: z = x + y (y's flag byte taken as y->bytes[0] ^ y_toggle), z = x * y,
// z = dividend / divisor, z = sqrt(x), z = sqrt(a^2 + b^2), by the rules of reg_add, reg_mul,
// reg_div, reg_sqrt and reg_hypot.
// Each reads all of its operands before it writes z, so z may be an operand. `cells`, where not
// null, receives the state cells that the register form leaves.
// SumOutcome, ProductCells, add_records and mul_records are in bcd/registers.h, beside the
// register forms that use them.
// The quotient in pairs of sixteen digits (binary integers below 10^16, the first most
// significant) with the remainders in binary words (four 64-bit words, the least significant
// first), the quotient's (exported for the tests):
// pairs_to_words: the words of the 64-digit integer of four pairs;
// pairs_inverse: 10^32 / x in floating point, from the first two pairs of x (within 2^-51;
// the steps need 2^-50.5);
// quotient_pairs<n>: q = the n pairs (n = 2 or 4) of floor(y 10^(16 n) / x) + h for the words
// of x with that inverse and the words y, 0 <= y <= 2x, 10^63 <= x < 10^64 and h < 10^6, exact
// in every digit; the first pair takes the digits above the n pairs as well.
void pairs_to_words(const uint64_t* p, uint64_t* w);
double pairs_inverse(const uint64_t* p);
template <int N>
void quotient_pairs(const uint64_t* divisor_words, double inverse, const uint64_t* y, uint64_t h,
                    uint64_t* q);
// root_pairs: t = the four pairs of floor(sqrt(c 10^64)) for the four pairs of c,
// 10^62 <= c < 10^64; exact in every digit.
void root_pairs(const uint64_t* c_pairs, uint64_t* t);

// The mantissa step of the quotient, for a routine that keeps a chain of steps in pairs (four
// pairs each, a mantissa's 58 digits and six zeros, first digit not zero), as
// round_product_of_pairs is the product's: q = the 64 digits of the quotient of the mantissas
// as div_records rounds them; returns the places (1 or 0) by which the 58 digits start after
// the first of them (the record's exponent is eY - eX less that).
int quotient_of_pairs(const uint64_t* dividend_pairs, const uint64_t* divisor_pairs, uint64_t* q);

// mul_records by the product's first eight limbs, rounded on them: the way a product takes
// when its shorter way leaves it in doubt, kept callable to check that way against.
void mul_records_by_limbs(const BcdNumber* x, const BcdNumber* y, BcdNumber* z,
                          ProductCells* cells);
void div_records(const BcdNumber* dividend, const BcdNumber* divisor, BcdNumber* z,
                 ProductCells* cells);
void sqrt_record(const BcdNumber* x, BcdNumber* z);
void hypot_records(const BcdNumber* a, const BcdNumber* b, BcdNumber* z);

}  // namespace bcd58::detail

#endif
