// Multiplication: reg_mul and bcd_mul, and the storing of a result shared with division.
#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"
#include "bcd/limbs.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// A first limb of the product at or above 10^7 has a non-zero tens digit.
constexpr uint32_t TENS_DIGIT_LIMB = 10000000;
constexpr int LAST_LIMB = limbs::MANTISSA_LIMBS - 1;

// The first eight limbs of the product of the pairs a and b, for the products whose pairs leave
// the rounded digits in doubt: the 64 limb products summed by column and carried exactly. Kept
// out of line: the common way stays short.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void product_top_exactly(const uint64_t* a, const uint64_t* b, uint32_t* top) {
    uint32_t u[limbs::MANTISSA_LIMBS], v[limbs::MANTISSA_LIMBS];
    limbs::pairs_to_limbs(a, u);
    limbs::pairs_to_limbs(b, v);
    uint64_t column[limbs::PRODUCT_LIMBS];
    limbs::product_columns(u, v, column);
    limbs::carry_product_top(column, top);
}
}  // namespace

// z = x * y by the rules of reg_mul.
void mul_records(const BcdNumber* x, const BcdNumber* y, BcdNumber* z, ProductCells* cells) {
    if (rec_is_zero(x) || rec_is_zero(y)) {
        *z = K_ZERO;
        return;
    }
    uint64_t a[limbs::MANTISSA_LIMBS / 2], b[limbs::MANTISSA_LIMBS / 2];
    limbs::record_to_pairs(x->bytes, a);
    limbs::record_to_pairs(y->bytes, b);
    // e = eX + eY + the carry, exact.
    const int e = signed_exponent(*x) + signed_exponent(*y);
    const bool neg = rec_is_neg(x) != rec_is_neg(y);
    uint32_t product[limbs::MANTISSA_LIMBS];
    limbs::product_top_by_pairs(a, b, product);
    // Here product[0 ... 7] are the first 64 of the 128 digits of the exact product, or up to 3
    // less, 1 <= product < 100, its tens digit the first digit of product[0]: 10^6 <= product[0]
    // < 10^8. The 59th significant digit is digit 58 or 59 of the 64, and 5 added there and the
    // digits after it dropped give the same digits for up to 3 more unless the last digits are
    // 499997 ... 499999 (or 49997 ... 49999); then the product is carried exactly.
    const uint32_t last_six = product[LAST_LIMB] % 1000000;
    if (product[0] >= TENS_DIGIT_LIMB ? last_six - 499997 < 3 : last_six % 100000 - 49997 < 3)
        product_top_exactly(a, b, product);
    int carry = product[0] >= TENS_DIGIT_LIMB ? 1 : 0;
    round_limbs(product, carry ? 500000 : 50000);
    // All 58 digits were nines and rounded up to a power of ten.
    if (carry == 0 && product[0] >= TENS_DIGIT_LIMB) carry = 1;
    if (cells) {
        cells->exp_diff = e < 0 ? -e : e;
        cells->shift = carry;
    }
    store_limbs(z, product, 1 - carry, e + carry, neg);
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
    if (rejects_malformed(result, a, b)) return;
    mul_records(a, b, result, nullptr);
}
