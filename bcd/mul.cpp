// Multiplication: reg_mul and bcd_mul, and the storing of a result shared with division.
#include <cstring>

#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"
#include "bcd/limbs.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// A first limb of the product at or above 10^7 has a non-zero tens digit.
constexpr uint32_t TENS_DIGIT_LIMB = 10000000;
constexpr int ROUND_LIMB = 7;
}  // namespace

// reg_mul: RegZ = RegX * RegY, rounded half away from zero to 58 digits.
// The exact product of the two mantissas is formed in binary: each mantissa, with six zero
// digits after it, is eight base-10^8 limbs; the 64 limb products are summed by column and the
// columns carried into the 128 digits of the exact product. A zero tens digit is dropped, 5 is
// added at the 59th digit (so the 59th digit alone decides the rounding), and a carry to a
// power of ten raises the exponent.
// Special cases: a zero operand gives K_ZERO; an exponent above +9999 gives K_POS_MAX or
// K_NEG_MAX by the product's sign, one below -9999 gives K_ZERO. The flag byte is rebuilt from
// the signs, so FLAG_OVERFLOW and FLAG_ERROR of the operands are dropped.
// Error at most half a unit of the 58th digit; independent of the order of the operands.
// Reads RegX, RegY (unchanged); overwrites ExpDiff, ShiftCount.
void reg_mul() {
    if (rec_is_zero(&RegX) || rec_is_zero(&RegY)) {
        RegZ = K_ZERO;
        return;
    }
    uint32_t x[limbs::MANTISSA_LIMBS], y[limbs::MANTISSA_LIMBS];
    limbs::record_to_limbs(RegX.bytes, x);
    limbs::record_to_limbs(RegY.bytes, y);
    uint64_t column[limbs::PRODUCT_LIMBS];
    limbs::product_columns(x, y, column);
    uint32_t product[limbs::MANTISSA_LIMBS];
    limbs::carry_product_top(column, product);
    // Here product[0 ... 7] are the first 64 of the 128 digits of the exact product,
    // 1 <= product < 100, its tens digit the first digit of product[0]: 10^6 <= product[0]
    // < 10^8.
    ShiftCount = product[0] >= TENS_DIGIT_LIMB ? 1 : 0;
    // The 59th significant digit is digit 58 or 59 of the 128, both in limb 7.
    product[ROUND_LIMB] += ShiftCount ? 500000 : 50000;
    for (int k = ROUND_LIMB; k > 0 && product[k] >= limbs::BASE; --k) {
        product[k] -= limbs::BASE;
        ++product[k - 1];
    }
    // All 58 digits were nines and rounded up to a power of ten.
    if (ShiftCount == 0 && product[0] >= TENS_DIGIT_LIMB) ShiftCount = 1;

    uint64_t words[4];
    limbs::limbs_to_words(product, words);
    if (ShiftCount == 0) shift_words_left(words, 1);

    // e = eX + eY + ShiftCount, exact.
    const bool x_exp_neg = (RegX.bytes[0] & FLAG_EXP_NEG) != 0;
    const bool y_exp_neg = (RegY.bytes[0] & FLAG_EXP_NEG) != 0;
    // The magnitudes' difference, with the sign of the larger one (of RegX when they are equal),
    // when the signs differ; their sum with the common sign otherwise (ExpDiff as exp_sub and
    // exp_add leave it).
    const int x_magnitude = exponent_magnitude(RegX), y_magnitude = exponent_magnitude(RegY);
    int e;
    if (x_exp_neg != y_exp_neg) {
        const bool y_larger = y_magnitude > x_magnitude;
        ExpDiff = y_larger ? y_magnitude - x_magnitude : x_magnitude - y_magnitude;
        e = (y_larger ? y_exp_neg : x_exp_neg) ? -ExpDiff : ExpDiff;
    } else {
        ExpDiff = x_magnitude + y_magnitude;
        e = x_exp_neg ? -ExpDiff : ExpDiff;
    }
    e += ShiftCount;

    const bool neg = rec_is_neg(&RegX) != rec_is_neg(&RegY);
    store_result(words, e, neg);
}

void store_result(const uint64_t* m, int e, bool neg) {
    if (e > EXPONENT_LIMIT) {
        RegZ = neg ? K_NEG_MAX : K_POS_MAX;
        return;
    }
    if (e < -EXPONENT_LIMIT) {
        RegZ = K_ZERO;
        return;
    }
    store_record_words(RegZ.bytes, record_head(neg ? FLAG_NEG : 0, e), m);
}

}  // namespace bcd58::detail

void bcd_mul(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    call_binary(reg_mul, a, b, result);
}
