// Exact remainder: reg_mod, bcd_mod (the operator "%").
#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"
#include "bcd/binary_limbs.h"
#include "bcd/limbs.h"
#include "bcd/packed_words.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
constexpr uint64_t TEN_8 = 100000000;
constexpr uint64_t TEN_16 = 10000000000000000;
// 10^19, the largest power of ten in one limb: the exponent difference is worked off 19
// places at a time.
constexpr int WORD_PLACES = 19;
constexpr uint64_t TEN_19 = 10000000000000000000u;

constexpr uint64_t ten_to(int n) {
    uint64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// 10^16 with its top bit set, and its reciprocal, for the division of binary limbs by 10^16.
constexpr int TEN_16_SHIFT = 10;
constexpr uint64_t TEN_16_NORMALIZED = TEN_16 << TEN_16_SHIFT;
static_assert(TEN_16_NORMALIZED >> 63 == 1, "10^16 normalized");
constexpr uint64_t TEN_16_RECIPROCAL = binary::reciprocal_word(TEN_16_NORMALIZED);

// The 64 digits of a record's mantissa and six zeros after it, as a binary integer m 10^6
// (below 10^64 < 2^213) in four limbs: the base-10^8 limbs of the digits, joined in pairs into
// four values below 10^16, by Horner's rule.
void mantissa_value(const BcdNumber* x, uint64_t* v) {
    uint32_t limb[limbs::MANTISSA_LIMBS];
    limbs::record_to_limbs(x->bytes, limb);
    v[0] = limb[0] * TEN_8 + limb[1];
    v[1] = v[2] = v[3] = 0;
    for (int n = 1; n < 4; ++n) {
        uint64_t carry = limb[2 * n] * TEN_8 + limb[2 * n + 1];
        for (int i = 0; i <= n; ++i) {
            const binary::u128 t = binary::mul_wide(v[i], TEN_16) + carry;
            v[i] = binary::low(t);
            carry = binary::high(t);
        }
    }
}

// v = 10 v, for v < 10^63.
void times_ten(uint64_t* v) {
    uint64_t carry = 0;
    for (int i = 0; i < binary::LIMBS; ++i) {
        const binary::u128 t = binary::mul_wide(v[i], 10) + carry;
        v[i] = binary::low(t);
        carry = binary::high(t);
    }
}

// v[0 ... n-1] = floor(v / 10^16) for v < 2^246, returning the remainder.
uint64_t divide_by_ten_16(uint64_t* v, int n) {
    uint64_t u[4];
    for (int i = 0; i < n; ++i)
        u[i] = (v[i] << TEN_16_SHIFT) | (i > 0 ? v[i - 1] >> (64 - TEN_16_SHIFT) : 0);
    uint64_t rem = 0;
    for (int i = n - 1; i >= 0; --i)
        v[i] = binary::divide_2by1(rem, u[i], TEN_16_NORMALIZED, TEN_16_RECIPROCAL, &rem);
    return rem >> TEN_16_SHIFT;
}

// The 64 packed digits of v < 10^64 as four words: four values below 10^16 split off by
// division, each split into two base-10^8 limbs.
void value_words(const uint64_t* value, uint64_t* words) {
    uint64_t v[4] = {value[0], value[1], value[2], value[3]};
    uint64_t part[4];
    part[3] = divide_by_ten_16(v, 4);  // v < 10^48 < 2^160 is left
    part[2] = divide_by_ten_16(v, 3);  // v < 10^32 < 2^107
    part[1] = divide_by_ten_16(v, 2);
    part[0] = v[0];
    uint32_t limb[limbs::MANTISSA_LIMBS];
    for (int i = 0; i < 4; ++i) {
        limb[2 * i] = static_cast<uint32_t>(part[i] / TEN_8);
        limb[2 * i + 1] = static_cast<uint32_t>(part[i] % TEN_8);
    }
    limbs::limbs_to_words(limb, words);
}
}  // namespace

// reg_mod: RegZ = RegX - n * RegY, n = RegX / RegY truncated toward zero, exact, with the sign
// of RegX.
// With mantissas a, b as 58-digit integers and exponents ea >= eb, the remainder is
// (a * 10^(ea - eb)) mod b in units of the last place of b: it always fits in 58 digits. It is
// computed in binary, modulo b 10^6 (the mantissa's 64-digit string) on the residue a 10^6:
// 10^(ea - eb) is worked off as (10^19)^s * 10^t with 10^19^s by binary powering (a squaring
// per bit of s, products by 10^19 of one limb), then one product with a mod b and one by 10^t.
// When ea < eb, |RegX| < |RegY| and the remainder is RegX itself.
// Special cases: a zero RegY gives zero with FLAG_ERROR (flag byte 0x02); a zero RegX or an
// exact zero remainder gives K_ZERO; a remainder below 1E-9999 (possible only when RegY lies
// within 57 places of the bottom of the range) underflows to K_ZERO. The flag byte is rebuilt
// from the sign, so FLAG_OVERFLOW and FLAG_ERROR of the operands are dropped.
// Reads RegX, RegY (unchanged); overwrites ExpDiff (left ea - eb) and ShiftCount (left the
// normalizing shift).
void reg_mod() {
    if (rec_is_zero(&RegY)) {
        set_domain_error(&RegZ);
        return;
    }
    if (rec_is_zero(&RegX)) {
        RegZ = K_ZERO;
        return;
    }
    const int ex = rec_exp(&RegX);
    // A divisor record whose first digit is zero stands for 0.d1 d2 ... x 10^e: it is taken as
    // the mantissa with one place more and the exponent one less, so that the remainder is
    // exact for it too.
    const bool y_unnormalized = RegY.bytes[3] < 0x10;
    const int ey = rec_exp(&RegY) - (y_unnormalized ? 1 : 0);
    const uint8_t sign = RegX.bytes[0] & FLAG_NEG;
    if (ex < ey) {
        RegZ = RegX;
        RegZ.bytes[0] = sign;
        rec_set_exp(&RegZ, ex);
        return;
    }
    ExpDiff = ex - ey;

    uint64_t a[binary::LIMBS], b[binary::LIMBS], x[binary::LIMBS];
    mantissa_value(&RegX, a);
    mantissa_value(&RegY, b);
    if (y_unnormalized) times_ten(b);
    const binary::Modulus mod = binary::make_modulus(b);
    binary::to_residue(a, mod, x);
    const int steps = ExpDiff / WORD_PLACES;
    if (steps > 0) {
        const uint64_t ten_19[binary::LIMBS] = {TEN_19, 0, 0, 0};
        uint64_t g[binary::LIMBS], plain[binary::LIMBS];
        binary::to_residue(ten_19, mod, g);
        for (int bit = 30 - __builtin_clz(static_cast<unsigned>(steps)); bit >= 0; --bit) {
            binary::plain(g, mod.shift, plain);
            binary::mul_mod(g, plain, mod);
            if ((steps >> bit) & 1) binary::mul_mod_word(g, TEN_19, mod);
        }
        binary::plain(g, mod.shift, plain);
        binary::mul_mod(x, plain, mod);
    }
    if (ExpDiff % WORD_PLACES) binary::mul_mod_word(x, ten_to(ExpDiff % WORD_PLACES), mod);

    uint64_t r[binary::LIMBS];
    binary::plain(x, mod.shift, r);
    if ((r[0] | r[1] | r[2] | r[3]) == 0) {
        RegZ = K_ZERO;
        return;
    }
    // r = the remainder times 10^6: its 64 digits are the 58 of the remainder and six zeros.
    uint64_t words[4];
    value_words(r, words);
    ShiftCount = leading_zero_digits(words);
    shift_words_left(words, ShiftCount);
    store_result(&RegZ, words, ey - ShiftCount, sign != 0);
}

}  // namespace bcd58::detail

void bcd_mod(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    call_binary(reg_mod, a, b, result);
}
