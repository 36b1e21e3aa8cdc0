// Multiplication: reg_mul and bcd_mul, and the storing of a result shared with division.
#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"
#include "bcd/limbs.h"

using namespace bcd58::detail;

namespace bcd58::detail {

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
    const int carry = round_product_of_pairs(a, b, product);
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
