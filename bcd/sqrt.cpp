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
constexpr uint64_t P = limbs::PAIR_BASE;  // one pair: sixteen digits
// What reg_sqrt leaves in LoopCount: the byte past the last root digit of the digit-by-digit
// form, which ends there.
constexpr int ROOT_END_BYTE = 32;

// Values within 2^127 of zero in a u128, as two's complement.
bool is_negative(u128 v) {
    return (high(v) >> 63) != 0;
}

// A signed word as a u128, in two's complement.
u128 widen(int64_t v) {
    return pair(v < 0 ? ~uint64_t{0} : 0, static_cast<uint64_t>(v));
}

// A signed value held in a u128 (two's complement), in floating point to within
// 2^-52 of it: the high word as signed, the low word's top 53 bits.
double signed_to_double(u128 v) {
    return static_cast<double>(static_cast<int64_t>(high(v))) * 0x1p64 +
           static_cast<double>(static_cast<int64_t>(low(v) >> 11)) * 0x1p11;
}

// The first two pairs of the root: T1 = floor(sqrt(c)) for the 64-digit c of the pairs C
// (10^62 <= c < 10^64, so 10^31 <= T1 < 10^32), *remainder = c - T1^2 (0 ... 2 T1),
// *inverse, 1 / T1 in floating point, within 5u = 2^-50.6 of it (u = 2^-53), and pairs, T1's two.
// s, the floating-point root of top = C0 10^16 + C1 (top rounded three times, its root once),
// is within 2.5u of sqrt(top), so 1 / (s 10^16) is within 4.5u of 1 / T1 (the digits of c
// after top move the root by a part in 10^30); it is formed at once, beside the integer work.
// t0 = floor(sqrt(top)) is trunc(s) corrected. Then with U = c - (t0 10^16)^2 and A = 2 t0 10^16
// (at least 2 10^31), sqrt(c) - t0 10^16 = x - x^2 / A + ... for x = U / A (about 10^16 at
// most; the terms left out are below 10^-14), which floating point gives to within a few units
// from the reciprocal of A (x^2 / A is below 5, so its rounding hardly counts). T1 = t0 10^16 +
// that is then settled by the exact remainder, one unit at a time: (T + 1)^2 = T^2 + 2T + 1.
// Neither reciprocal waits for the other, and no division waits for x.
u128 leading_root(const uint64_t* C, u128* remainder, double* inverse, uint64_t* pairs) {
    const u128 top = mul_wide(C[0], P) + C[1];
    const double top_d = static_cast<double>(static_cast<int64_t>(C[0])) * 1e16 +
                         static_cast<double>(static_cast<int64_t>(C[1]));
    const double s = std::sqrt(top_d);
    *inverse = 1.0 / (s * 1e16);
    int64_t t0 = static_cast<int64_t>(s);
    while (mul_wide(t0, t0) > top) --t0;
    while (mul_wide(t0 + 1, t0 + 1) <= top) ++t0;
    const double a = static_cast<double>(t0) * 2e16, inverse_a = 1.0 / a;
    const uint64_t r0 = low(top - mul_wide(t0, t0));  // 0 ... 2 t0
    const double u = static_cast<double>(static_cast<int64_t>(r0)) * 1e32 +
                     (static_cast<double>(static_cast<int64_t>(C[2])) * 1e16 +
                      static_cast<double>(static_cast<int64_t>(C[3])));
    const double x = u * inverse_a;
    const double rest = x - x * (x * inverse_a);
    u128 t = mul_wide(t0, P) + static_cast<uint64_t>(static_cast<int64_t>(rest));
    // c - T^2 lies within 2^112 of zero: formed modulo 2^128, c as top 10^32 + C2 10^16 + C3.
    u128 r = top * mul_wide(P, P) + mul_wide(C[2], P) + C[3] - t * t;
    while (is_negative(r)) {
        t -= 1;
        r += 2 * t + 1;
    }
    while (r > 2 * t) {
        r -= 2 * t + 1;
        t += 1;
    }
    *remainder = r;
    // t0 10^16 <= T1 < (t0 + 1) 10^16, since top 10^32 <= c < (t0 + 1)^2 10^32: T1's pairs
    // are t0 and T1 - t0 10^16.
    pairs[0] = static_cast<uint64_t>(t0);
    pairs[1] = low(t) - static_cast<uint64_t>(t0) * P;
    assert(pairs[1] < P && t == mul_wide(pairs[0], P) + pairs[1]);
    return t;
}

// p = a b, four words, for a and b below 2^128.
void multiply_2x2(u128 a, u128 b, uint64_t* p) {
    const u128 ll = mul_wide(low(a), low(b)), lh = mul_wide(low(a), high(b));
    const u128 hl = mul_wide(high(a), low(b)), hh = mul_wide(high(a), high(b));
    const u128 middle = u128{high(ll)} + low(lh) + u128{low(hl)};
    const u128 upper = hh + high(lh) + u128{high(hl)} + u128{high(middle)};
    p[0] = low(ll);
    p[1] = low(middle);
    p[2] = low(upper);
    p[3] = high(upper);
}

// The units by which the root T' = T1 10^32 + u is too large, 0 ... 6, counted one at a time:
// with the remainder rem = N - T'^2 = rho 10^32 - u^2 (four words, two's complement), T' - 1
// while the remainder is negative.
uint64_t excess_units(u128 rho, u128 t1, u128 u) {
    uint64_t a[4], b[4], rem[4];
    multiply_2x2(rho, mul_wide(P, P), a);
    multiply_2x2(u, u, b);
    uint64_t borrow = 0;
    for (int k = 0; k < 4; ++k) rem[k] = binary::sub_borrow(a[k], b[k], &borrow);
    uint64_t root[4];
    multiply_2x2(t1, mul_wide(P, P), root);
    uint64_t carry = 0;
    root[0] = binary::add_carry(root[0], low(u), &carry);
    root[1] = binary::add_carry(root[1], high(u), &carry);
    root[2] = binary::add_carry(root[2], 0, &carry);
    root[3] = binary::add_carry(root[3], 0, &carry);
    uint64_t units = 0;
    while (rem[3] >> 63) {
        // rem + 2 T' - 1, then T' - 1.
        uint64_t c1 = 0, c2 = 0, b1 = 0;
        for (int k = 0; k < 4; ++k) rem[k] = binary::add_carry(rem[k], root[k], &c1);
        for (int k = 0; k < 4; ++k) rem[k] = binary::add_carry(rem[k], root[k], &c2);
        rem[0] = binary::sub_borrow(rem[0], 1, &b1);
        for (int k = 1; k < 4; ++k) rem[k] = binary::sub_borrow(rem[k], 0, &b1);
        b1 = 0;
        root[0] = binary::sub_borrow(root[0], 1, &b1);
        for (int k = 1; k < 4; ++k) root[k] = binary::sub_borrow(root[k], 0, &b1);
        ++units;
    }
    assert(units <= 6);
    return units;
}

// The pairs t of the root (the third may be 10^16) less `units` (at most 6), borrowing from
// the pairs above; the root stays at least T1 10^32, so no borrow reaches the pairs of T1.
void take_units(uint64_t* t, uint64_t units) {
    for (int k = 3; k > 0 && units != 0; --k) {
        if (t[k] >= units) {
            t[k] -= units;
            units = 0;
        } else {
            t[k] += P - units;
            units = 1;
        }
    }
}

// u = floor(R1 10^32 / 2 T1) for the root's first two pairs T1 (10^31 <= T1 < 10^32) and
// R1 = c - T1^2 (0 ... 2 T1), with *rho = R1 10^32 - 2 T1 u (0 ... 2 T1 - 1), from h, 1 / 2 T1
// in floating point within 6u = 2^-50.4: three floating-point quotients, each of an exact
// remainder formed modulo 2^128 (each lies within 2^118 of zero). qA, the quotient of R1 10^16
// (at most 10^16), is within 13 of it, so RA = R1 10^16 - 2 T1 qA lies within 14 (2 T1); qB,
// its quotient by 2 T1 times 10^16, is within 160 of it (rounding errors of 10u on at most
// 1.4 10^17), so for u' = qA 10^16 + qB, rho' = R1 10^32 - 2 T1 u' = RA 10^16 - 2 T1 qB lies
// within 161 (2 T1); and rho' / 2 T1 in floating point is within 2^-42 of it. Its floor is the
// last step, exact unless rho' / 2 T1 lies within 2^-42 of a whole number, and then one off at
// most, which the remainder's range settles (rarely needed: at R1 = 0, for one).
u128 root_rest(u128 t1, u128 r1, double h, u128* rho) {
    const u128 t2 = 2 * t1;
    const double h16 = h * 1e16;
    const int64_t qa = static_cast<int64_t>(signed_to_double(r1) * h16);
    const u128 ra = r1 * P - t2 * static_cast<uint64_t>(qa);
    const int64_t qb = static_cast<int64_t>(signed_to_double(ra) * h16);
    const u128 rb = ra * P - t2 * widen(qb);
    const double rest = signed_to_double(rb) * h;
    int64_t step = static_cast<int64_t>(rest);
    step -= static_cast<double>(step) > rest ? 1 : 0;  // floor
    u128 u = mul_wide(static_cast<uint64_t>(qa), P) + widen(qb) + widen(step);
    u128 r = rb - t2 * widen(step);
    while (is_negative(r)) {
        u -= 1;
        r += t2;
    }
    while (r >= t2) {
        u += 1;
        r -= t2;
    }
    *rho = r;
    return u;
}

}  // namespace

// The four pairs of T = floor(sqrt(N)), N = c 10^64, for the pairs C of the 64-digit c
// (10^62 <= c < 10^64). With T1 and R1 = c - T1^2 from leading_root, the rest of the root is
// about R1 10^32 / 2 T1: u = floor(R1 10^32 / 2 T1) (root_rest, at most 10^32).
// sqrt(N) <= T1 10^32 + R1 10^32 / 2 T1, so T' = T1 10^32 + u is at least T, and above it by at
// most R1^2 10^32 / 8 T1^3 + 1 <= 10^32 / 2 T1 + 1 <= 6: T = T' - ceil(x) for x = T' - sqrt(N),
// -1 < x <= 6. With rho = R1 10^32 - 2 T1 u (0 ... 2 T1), T'^2 - N = u^2 - rho 10^32, so
// x = (u^2 - rho 10^32) / (T' + sqrt(N)), and the denominator is 2 T1 10^32 to within a part
// in 10^30. x' = u^2 / 2 T1 10^32 - rho / 2 T1 in floating point (each term below 5, u and rho
// within 2^-52 and 2^11 of their values, the inverse of T1 within 2^-50.6) is x to within
// 2^-44: ceil(x') = ceil(x) unless x' lies within 2^-30 of a whole number, where the units are
// counted one at a time from the exact remainder (exact squares, for one). Neither the sign of
// the remainder nor the count is a branch, which would be mispredicted.
void root_pairs(const uint64_t* C, uint64_t* t) {
    u128 r1;
    double inverse;
    const u128 t1 = leading_root(C, &r1, &inverse, t);
    const double h = inverse * 0.5;  // 1 / 2 T1
    u128 rho;
    const u128 u = root_rest(t1, r1, h, &rho);
    t[3] = binary::split_by<P, 10>(u, &t[2]);
    const double u_d = signed_to_double(u);
    const double x = u_d * (u_d * (h * 1e-32)) - signed_to_double(rho) * h;
    // The whole number nearest x' (x' > -1 - 2^-44), and x''s distance from it.
    const int64_t nearest = static_cast<int64_t>(x + 1.5) - 1;
    const double off = x - static_cast<double>(nearest);
    uint64_t units = static_cast<uint64_t>(nearest + (off > 0 ? 1 : 0));
    if (off > -0x1p-30 && off < 0x1p-30) units = excess_units(rho, t1, u);
    take_units(t, units);
    // t[2] may be 10^16: the carry moves up.
    for (int k = 2; k > 0; --k) {
        if (t[k] >= P) {
            t[k] -= P;
            ++t[k - 1];
        }
    }
    assert(t[0] >= P / 10 && t[0] < P && t[1] < P && t[2] < P && t[3] < P);
}

namespace {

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
// has an integer part of one digit), the root is the exact integer floor(sqrt(n) * 10^63) in
// four pairs of sixteen digits (root_pairs), cut after its 58th digit: the digits that the
// digit-by-digit subtraction of halved odd numbers produces, whose 59th is dropped. Special cases:
// zero of either sign gives K_ZERO; a negative argument gives zero with FLAG_ERROR (flag byte
// 0x02). The flag byte of the root is the FLAG_EXP_NEG of RegX alone. Exact: the true root cut
// after its 58th digit. The exponent is floor(e / 2). Reads RegX (unchanged); overwrites LoopCount
// (left 32, the end of the digit loop).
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
    // A record whose first digit is zero has the root of its value.
    BcdNumber moved;
    int e = signed_exponent(*x);
    if (move_first_digit_up(x, &moved)) {
        --e;
        x = &moved;
    }
    // The radicand m * 10^(57 + 12) for an even exponent, 10 m * 10^(57 + 12) for an odd one, as
    // c * B^8 with c = the mantissa's eight limbs, moved one digit towards the end when the
    // exponent is even.
    uint32_t c[limbs::MANTISSA_LIMBS];
    if (e & 1)
        limbs::record_to_limbs(x->bytes, c);
    else
        limbs::record_to_limbs_tenth(x->bytes, c);
    uint64_t c_pairs[4], t[4];
    limbs::limbs_to_pairs(c, c_pairs);
    root_pairs(c_pairs, t);
    uint32_t root[limbs::MANTISSA_LIMBS];
    limbs::pairs_to_limbs(t, root);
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
