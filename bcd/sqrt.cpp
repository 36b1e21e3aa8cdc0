// Square root and hypotenuse.
#include <cassert>
#include <cmath>
#include <cstring>

#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"
#include "bcd/limbs.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
using limbs::BASE;
constexpr int64_t SBASE = BASE;
// What reg_sqrt leaves in LoopCount: the byte past the last root digit of the digit-by-digit
// form, which ends there.
constexpr int ROOT_END_BYTE = 32;
// B^k and B^-k as doubles.
constexpr double POW_B[18] = {1e0,  1e8,  1e16, 1e24, 1e32,  1e40,  1e48,  1e56,  1e64,
                              1e72, 1e80, 1e88, 1e96, 1e104, 1e112, 1e120, 1e128, 1e136};
constexpr double POW_B_INVERSE[9] = {1e0, 1e-8, 1e-16, 1e-24, 1e-32, 1e-40, 1e-48, 1e-56, 1e-64};
constexpr int ROOT_LIMBS = 9;        // the root of N B^2: eight limbs and a guard limb
constexpr int REMAINDER_LIMBS = 18;  // N B^2

// The remainder R = N B^2 - S^2 (r[k] of weight B^(17 - k)) brought exactly into 0 ... 2S by
// moving S (s[j] of weight B^(8 - j)) by one at a time: (S - 1)^2 = S^2 - (2S - 1) and
// (S + 1)^2 = S^2 + (2S + 1).
void settle_root(int64_t* r, int64_t* s) {
    for (;;) {
        limbs::normalize_limbs(r, REMAINDER_LIMBS);
        if (r[0] < 0) {
            for (int j = 0; j < ROOT_LIMBS; ++j) r[9 + j] += 2 * s[j];
            r[17] -= 1;
            s[8] -= 1;
            continue;
        }
        int64_t rest[REMAINDER_LIMBS];
        for (int k = 0; k < REMAINDER_LIMBS; ++k) rest[k] = r[k];
        for (int j = 0; j < ROOT_LIMBS; ++j) rest[9 + j] -= 2 * s[j];
        rest[17] -= 1;
        limbs::normalize_limbs(rest, REMAINDER_LIMBS);
        if (rest[0] < 0) return;
        for (int k = 0; k < REMAINDER_LIMBS; ++k) r[k] = rest[k];
        s[8] += 1;
    }
}

// The root by base-10^8 limbs. The radicand N = c[0] B^15 + ... + c[7] B^8 (sixteen limbs, the
// last eight zero) lies in 10^126 ... 10^128; root[0 ... 7] become the limbs of floor(sqrt(N)).
// The root S of N B^2 is formed limb by limb, with a guard limb after the eight: the first limb
// is the exact root of the first two limbs of N, and each later one is estimated from the
// leading limbs of the remainder N B^2 - S^2 in floating point. An estimate may miss by one
// either way: the root's limbs may then leave 0 ... B - 1 and the remainder turn negative, and
// the next limb makes up for it, so that S stays within about one unit of its last limb of the
// true root. Unless the guard limb lies within two units of a multiple of B, the first eight
// limbs are then floor(sqrt(N)); otherwise the remainder is settled exactly first.
void limb_root(const uint32_t* c, uint32_t* root) {
    int64_t r[REMAINDER_LIMBS] = {};
    for (int k = 0; k < limbs::MANTISSA_LIMBS; ++k) r[k] = c[k];
    int64_t s[ROOT_LIMBS + 1];
    // s[0] = isqrt(c[0] B + c[1]), a value below 10^16: the floating-point root, corrected.
    const uint64_t top = static_cast<uint64_t>(c[0]) * BASE + c[1];
    uint64_t s0 = static_cast<uint64_t>(std::sqrt(static_cast<double>(top)));
    while (s0 * s0 > top) --s0;
    while ((s0 + 1) * (s0 + 1) <= top) ++s0;
    s[0] = static_cast<int64_t>(s0);
    r[1] -= s[0] * s[0];
    limbs::spread_carries(r, 1, 1);
    double inverse = 0;  // 1 / 2S, S to about 16 digits
    for (int t = 1; t < ROOT_LIMBS; ++t) {
        // Here |R| < 2 B^(18 - t), the weight of r[t - 1]: the limb above it is folded in.
        if (t >= 2) {
            r[t - 1] += r[t - 2] * SBASE;
            r[t - 2] = 0;
        }
        double rem = 0;
        for (int k = t - 1; k <= t + 2; ++k) rem += static_cast<double>(r[k]) * POW_B[17 - k];
        if (t <= 3) {
            double root_so_far = 0;
            for (int j = 0; j < t; ++j) root_so_far += static_cast<double>(s[j]) * POW_B[8 - j];
            inverse = 1 / (2 * root_so_far);
        }
        // sqrt(S^2 + R) - S = R / (S + sqrt(S^2 + R)) = x (1 - x / 2S + ...) with x = R / 2S.
        const double x = rem * inverse;
        s[t] = static_cast<int64_t>(x * (1 - x * inverse) * POW_B_INVERSE[8 - t]);
        // S^2 gains 2 s[t] s[j] B^(16 - t - j) for j < t and s[t]^2 B^(16 - 2t).
        for (int j = 0; j < t; ++j) r[t + j + 1] -= 2 * s[t] * s[j];
        r[2 * t + 1] -= s[t] * s[t];
        // The next estimate reads limbs t ... t + 3: they are kept near 0 ... B - 1. The limbs
        // after them take at most nine products each before they move up into that window.
        limbs::spread_carries(r, t + 1, t + 3);
    }
    // The root's limbs brought into 0 ... B - 1 (s[0] takes no carry: S is within a unit of
    // the root, at least 10^71).
    int64_t limb[ROOT_LIMBS + 1] = {0};
    for (int j = 0; j < ROOT_LIMBS; ++j) limb[j + 1] = s[j];
    limbs::normalize_limbs(limb, ROOT_LIMBS + 1);
    if (limb[ROOT_LIMBS] < 2 || limb[ROOT_LIMBS] > SBASE - 3) {
        settle_root(r, s);
        for (int j = 0; j < ROOT_LIMBS; ++j) limb[j + 1] = s[j];
        limb[0] = 0;
        limbs::normalize_limbs(limb, ROOT_LIMBS + 1);
    }
    assert(limb[0] == 0 && limb[1] >= BASE / 10);
    for (int k = 0; k < limbs::MANTISSA_LIMBS; ++k) root[k] = static_cast<uint32_t>(limb[k + 1]);
}

// Moves the exponent of a non-zero record by k; returns false (record untouched) when the
// result would leave -9999 ... +9999.
bool scale_exponent(BcdNumber* x, int k) {
    const int e = rec_exp(x) + k;
    if (e > EXPONENT_LIMIT || e < -EXPONENT_LIMIT) return false;
    rec_set_exp(x, e);
    return true;
}

}  // namespace

// reg_sqrt: RegZ = square root of RegX, truncated to 58 digits.
// With n = m for an even exponent and n = 10 m for an odd one (1 <= n < 100, so that the root
// has an integer part of one digit), the root is the exact integer floor(sqrt(n) * 10^63) by
// base-10^8 limbs (limb_root), cut after its 58th digit: the digits that the digit-by-digit
// subtraction of halved odd numbers produces, whose 59th is dropped.
// Special cases: zero of either sign gives K_ZERO; a negative argument gives zero with
// FLAG_ERROR (flag byte 0x02). The flag byte of the root is the FLAG_EXP_NEG of RegX alone.
// Exact: the true root cut after its 58th digit. The exponent is floor(e / 2).
// Reads RegX (unchanged); overwrites LoopCount (left 32, the end of the digit loop).
void reg_sqrt() {
    sqrt_record(&RegX, &RegZ);
    LoopCount = ROOT_END_BYTE;
}

void sqrt_record(const BcdNumber* x, BcdNumber* z) {
    if (rec_is_zero(x)) {
        *z = K_ZERO;
        return;
    }
    if (rec_is_neg(x)) {
        set_domain_error(z);
        return;
    }
    const int e = signed_exponent(*x);
    // The radicand m * 10^(57 + 12) for an even exponent, 10 m * 10^(57 + 12) for an odd one, as
    // c * B^8 with c = the mantissa's eight limbs, moved one digit towards the end when the
    // exponent is even.
    uint32_t c[limbs::MANTISSA_LIMBS];
    if (e & 1)
        limbs::record_to_limbs(x->bytes, c);
    else
        limbs::record_to_limbs_tenth(x->bytes, c);
    uint32_t root[limbs::MANTISSA_LIMBS];
    limb_root(c, root);
    // Here root holds the 64 digits of floor(sqrt(n) * 10^63), n = m or 10 m, 1 <= n < 100;
    // its first 58 digits are the root truncated to 58 digits.
    // floor(e / 2); the root of a number with a negative exponent has a negative one too. The
    // flag byte holds that exponent sign alone.
    limbs::limbs_to_record(root, 0, record_head(0, e >= 0 ? e / 2 : -((-e + 1) / 2)), z->bytes);
}

}  // namespace bcd58::detail

void bcd_sqrt(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    sqrt_record(x, result);
}

namespace bcd58::detail {

// reg_hypot: RegZ = sqrt(RegX^2 + RegY^2).
// Each square is rounded (reg_mul), their sum truncated (reg_add) and the root truncated
// (reg_sqrt). When a square or the sum could leave the exponent range (the larger exponent
// above 4998, or an exponent below -4999), both operands are first scaled by 10^-M, M the
// larger exponent, and the root is scaled back by 10^M: an even shift of the squares, so the
// digits are those of the unscaled computation wherever that stays in range. An operand that
// the scaling would take below 1E-9999 counts as zero: its square lies over 58 places below
// the other one and cannot reach the sum. A root beyond +9999 gives K_POS_MAX.
// Reads RegX, RegY (unchanged).
void reg_hypot() {
    hypot_records(&RegX, &RegY, &RegZ);
}

// z = sqrt(a^2 + b^2) by the rules of reg_hypot, on records of its own: z may be a or b.
void hypot_records(const BcdNumber* a, const BcdNumber* b, BcdNumber* z) {
    BcdNumber x = *a, y = *b;
    // The exponent that decides the scaling: the larger of the non-zero operands'.
    int scale = 0;
    if (!rec_is_zero(&x) || !rec_is_zero(&y)) {
        const int ex = rec_is_zero(&x) ? -99999 : rec_exp(&x);
        const int ey = rec_is_zero(&y) ? -99999 : rec_exp(&y);
        const int larger = ex > ey ? ex : ey;
        const int smaller = rec_is_zero(&x) ? ey : (rec_is_zero(&y) ? ex : (ex < ey ? ex : ey));
        // A square underflows for an exponent below -4999; with the larger exponent above
        // 4998 the sum of the squares may reach 1E+10000.
        if (larger > 4998 || smaller < -4999) scale = larger;
    }
    if (scale != 0) {
        if (!rec_is_zero(&x) && !scale_exponent(&x, -scale)) x = K_ZERO;
        if (!rec_is_zero(&y) && !scale_exponent(&y, -scale)) y = K_ZERO;
    }
    BcdNumber square_a, square_b, sum;
    mul_records(&x, &x, &square_a, nullptr);
    mul_records(&y, &y, &square_b, nullptr);
    add_records(&square_a, &square_b, 0, &sum);
    sqrt_record(&sum, z);
    // Here, when scaled, the root lies between 1 and 15, so scaling back cannot underflow.
    if (scale != 0 && !rec_is_zero(z) && !scale_exponent(z, scale)) *z = K_POS_MAX;
}

}  // namespace bcd58::detail

void bcd_hypot(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    if (rejects_malformed(result, a, b)) return;
    hypot_records(a, b, result);
}
