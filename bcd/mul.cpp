// Multiplication: reg_mul and bcd_mul, and the storing of a result shared with division.
#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"
#include "bcd/limbs.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
void mul_zero_led(const BcdNumber* x, const BcdNumber* y, BcdNumber* z);

// The pairs of the two mantissas, or false (z = zero) where either operand is zero. With
// kZeroLed, where an operand may have a first digit of zero (an argument of bcd_mul), one test of
// byte 3 (below 0x10 on either operand) sends the zeros and those records alike to
// mul_zero_led, which gives the product of their values (false here, z written).
template <bool kZeroLed>
inline bool product_operands(const BcdNumber* x, const BcdNumber* y, BcdNumber* z, uint64_t* a,
                             uint64_t* b) {
    if (kZeroLed) {
        if (!rec_both_lead_nonzero(x, y)) {
            mul_zero_led(x, y, z);
            return false;
        }
    } else if (rec_is_zero(x) || rec_is_zero(y)) {
        *z = K_ZERO;
        return false;
    }
    limbs::record_to_pairs(x->bytes, a);
    limbs::record_to_pairs(y->bytes, b);
    return true;
}

// The product of the pairs a and b (exponent e = eX + eY, sign neg) rounded on its first eight
// limbs (round_product_of_pairs): the way of every product whose shorter way (mul_records)
// leaves it in doubt. Kept out of line, as the exact product it may call.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void round_product_by_limbs(const uint64_t* a, const uint64_t* b, int e, bool neg, BcdNumber* z,
                            ProductCells* cells) {
    uint32_t product[limbs::MANTISSA_LIMBS];
    const int carry = round_product_of_pairs(a, b, product);
    if (cells) {
        cells->exp_diff = e < 0 ? -e : e;
        cells->shift = carry;
    }
    store_limbs(z, product, 1 - carry, e + carry, neg);
}
}  // namespace

void mul_records_by_limbs(const BcdNumber* x, const BcdNumber* y, BcdNumber* z,
                          ProductCells* cells) {
    uint64_t a[limbs::MANTISSA_LIMBS / 2], b[limbs::MANTISSA_LIMBS / 2];
    if (!product_operands<false>(x, y, z, a, b)) return;
    round_product_by_limbs(a, b, signed_exponent(*x) + signed_exponent(*y),
                           rec_is_neg(x) != rec_is_neg(y), z, cells);
}

// z = x * y by the rules of reg_mul, the same record as mul_records_by_limbs gives (mul_records;
// with kZeroLed, bcd_mul's way, which also takes arguments with a first digit of zero). With V =
// s[0] 10^48 + ... + s[3] the product's first 64 digits to within 3 units (product_sums), the 58
// digits are taken from W = m V + 500000, m = 1 where V >= 10^63 (a tens digit) and m = 10 where
// not: digits 0 ... 57 of W are those of V rounded at its 59th significant digit (digit 58 or 59),
// with no shift of the digits by one. The tens digit is judged from s[0] alone, never more than V /
// 10^48: m = 1 is always right, and m = 10 where V >= 10^63 makes W >= 10^64. The rounded digits of
// V are those of the exact product unless W mod 10^6 is 999997 ... 999999 (m = 1) or 999970,
// 999980, 999990 (m = 10). Those (all of W mod 10^6 >= 999970), a W of 65 digits (the tens digit
// judged wrong, or 58 nines rounded up) and a carry left over in the limbs (a limb within 60 of
// 10^8) go the way of round_product_by_limbs, which settles each of them.
namespace {
template <bool kZeroLed>
inline void product_of_records(const BcdNumber* x, const BcdNumber* y, BcdNumber* z,
                               ProductCells* cells) {
    uint64_t a[limbs::MANTISSA_LIMBS / 2], b[limbs::MANTISSA_LIMBS / 2];
    if (!product_operands<kZeroLed>(x, y, z, a, b)) return;
    // e = eX + eY + the carry, exact.
    const int e = signed_exponent(*x) + signed_exponent(*y);
    const bool neg = rec_is_neg(x) != rec_is_neg(y);
    constexpr uint64_t B = limbs::BASE, P = limbs::PAIR_BASE;
    uint64_t s[4];
    limbs::product_sums(a, b, s);
    const bool tens = s[0] >= P / 10;
    // W = t0 10^48 + ... + t3, each t[k] = m s[k] (chosen, not multiplied: the scalar multiplier
    // is the busiest unit here) below 6 * 10^17; each is split, side by side, by B and by 10^16
    // at once into its two limbs and the carry (below 60) it owes the last limb of the one before.
    const auto scaled = [tens](uint64_t v) { return tens ? v : 10 * v; };
    const uint64_t t0 = scaled(s[0]), t1 = scaled(s[1]), t2 = scaled(s[2]);
    const uint64_t t3 = scaled(s[3]) + 500000;
    const uint64_t h0 = t0 / B, h1 = t1 / B, h2 = t2 / B, h3 = t3 / B;
    const uint64_t up1 = t1 / P, up2 = t2 / P, up3 = t3 / P;
    const uint64_t low0 = t0 - h0 * B + up1, low1 = t1 - h1 * B + up2, low2 = t2 - h2 * B + up3;
    // W mod 10^6, from W's last limb: a product of 32 bits, not 64.
    const uint32_t low3 = static_cast<uint32_t>(t3 - h3 * B);
    if ((low3 % 1000000 >= 999970) | (h0 >= B) | (low0 >= B) | (low1 >= B) | (low2 >= B)) {
        round_product_by_limbs(a, b, e, neg, z, cells);
        return;
    }
    const uint64_t word[4] = {h0 | low0 << 32, (h1 - up1 * B) | low1 << 32,
                              (h2 - up2 * B) | low2 << 32,
                              (h3 - up3 * B) | static_cast<uint64_t>(low3) << 32};
    const int carry = tens ? 1 : 0;
    if (cells) {
        cells->exp_diff = e < 0 ? -e : e;
        cells->shift = carry;
    }
    store_limb_words(z, word, e + carry, neg);
}

// The product of x and y where one of them is zero or has a first digit of zero: zero, or the
// product of their normalized values (normalize_record; one with the exponent -9999 stays as it
// is, and the product takes it as it stands). Out of line, the common way stays short.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void mul_zero_led(const BcdNumber* x, const BcdNumber* y, BcdNumber* z) {
    if (rec_is_zero(x) || rec_is_zero(y)) {
        *z = K_ZERO;
        return;
    }
    BcdNumber nx = *x, ny = *y;
    if (rec_is_unnormalized(x)) normalize_record(x, &nx);
    if (rec_is_unnormalized(y)) normalize_record(y, &ny);
    product_of_records<false>(&nx, &ny, z, nullptr);
}
}  // namespace

void mul_records(const BcdNumber* x, const BcdNumber* y, BcdNumber* z, ProductCells* cells) {
    product_of_records<false>(x, y, z, cells);
}

// reg_mul: RegZ = RegX * RegY, rounded half away from zero to 58 digits.
// The exact product of the two mantissas is formed in binary: each mantissa, with six zero
// digits after it, is four pairs of base-10^8 limbs (base 10^16); the ten pair products of the
// first four columns, summed and carried, give the first 64 of the 128 digits of the exact product
// to within 3 units of the last (where that leaves the rounded digits in doubt, the 64 limb
// products are carried exactly instead). A zero tens digit is dropped, 5 is added at the 59th digit
// (so the 59th digit alone decides the rounding), and a carry to a power of ten raises the
// exponent. Special cases: a zero operand gives K_ZERO; an exponent above +9999 gives K_POS_MAX or
// K_NEG_MAX by the product's sign, one below -9999 gives K_ZERO. The flag byte is rebuilt from
// the signs, so FLAG_OVERFLOW and FLAG_ERROR of the operands are dropped.
// Error at most half a unit of the 58th digit; independent of the order of the operands.
// Reads RegX, RegY (unchanged); overwrites ExpDiff (|eX + eY|), ShiftCount (the carry). Defined
// inline in bcd/registers.h.

void store_result(BcdNumber* z, const uint64_t* m, int e, bool neg) {
    if (store_out_of_range(z, e, neg)) return;
    store_record_words(z->bytes, record_head(neg ? FLAG_NEG : 0, e), m);
}

}  // namespace bcd58::detail

void bcd_mul(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    // The digit check alone: the zeros and the records with a first digit of zero share the
    // product's one test of byte 3.
    if (!rec_digits_valid(a, b)) {
        set_domain_error(result);
        return;
    }
    product_of_records<true>(a, b, result, nullptr);
}
