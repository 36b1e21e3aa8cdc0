// Sine and cosine, and their reciprocals the cosecant and the secant. The argument is reduced
// exactly by a multiple of pi/2 to an angle y in [-pi/4, pi/4] and a quarter-turn count; then
// the sine or cosine of y by a short series near 0 and by the tangent engine elsewhere.
#include <cassert>

#include "bcd/arith_internal.h"
#include "bcd/decimal_words.h"
#include "circular/circular_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// Term counts of the sine and cosine series by the exponent e of the argument (e <= -4). From
// e = -5 on the first omitted term is at most a few units of the 58th digit of the result; at
// e = -4 it reaches about 2E-46 of the result for the sine (r^13/13!) and 2E-45 for the
// cosine (w^12/12!), so there the series gives some 45 correct digits.
int sine_terms(int e) {
    if (e >= -6) return 6;
    if (e >= -9) return 5;
    if (e >= -15) return 4;
    if (e >= -19) return 3;
    return 2;
}

int cosine_terms(int e) {
    if (e >= -5) return 6;
    if (e >= -7) return 5;
    if (e >= -9) return 4;
    if (e >= -14) return 3;
    return 2;
}

// The steps after the engine on a chain of mantissas in pairs (bcd/limbs.h: four pairs, the
// 58 digits and six zeros, the first digit not zero), each with its exponent, so that no
// intermediate goes through a packed record. A mantissa in pairs stands for the 64-digit
// integer M = m 10^63.
using limbs::PAIR_BASE;
constexpr uint64_t kTenths = PAIR_BASE / 10;  // a pair's first digit: 10^15
// m = the mantissa of the 58 digits of the pairs p from digit `lead` (0 or 1) of their 64 on:
// for lead 1 (the first digit of p is then zero) ten times p, each pair giving its first digit
// h to the pair before it, and the digits after the 58th cleared. These are the digits that
// the record forms store (store_limbs).
void mantissa_from(const uint64_t* p, int lead, uint64_t* m) {
    for (int k = 0; k < 4; ++k) m[k] = p[k];
    if (lead) {
        uint64_t h[4];
        for (int k = 0; k < 4; ++k) h[k] = p[k] / kTenths;
        for (int k = 0; k < 4; ++k) m[k] = p[k] * 10 - h[k] * PAIR_BASE + (k < 3 ? h[k + 1] : 0);
    }
    m[3] -= m[3] % 1000000;
}

// r = floor((top 10^64 + p) / 10) for the pairs p and a digit top: one place down. r may be p.
void tenth_of_pairs(const uint64_t* p, uint64_t top, uint64_t* r) {
    uint64_t q[4], last[4];
    for (int k = 0; k < 4; ++k) {
        q[k] = p[k] / 10;
        last[k] = p[k] - q[k] * 10;
    }
    r[0] = q[0] + top * kTenths;
    for (int k = 1; k < 4; ++k) r[k] = q[k] + last[k - 1] * kTenths;
}

// r = floor(p / 10^d) for the pairs p and 1 <= d < 64: whole pairs, then the rest of d, each
// pair's quotient by one product (word_div: pairs lie below 10^16 < 2^61) and its remainder
// moved into the pair after it.
void pairs_moved_right(const uint64_t* p, int d, uint64_t* r) {
    const int whole = d / 16, part = d % 16;
    const Pow10Divisor& by = POW10_DIVISORS.by_places[part];
    const uint64_t up = POW10_DIVISORS.by_places[16 - part].pow;
    uint64_t quotient[4], rest[4];
    for (int k = 0; k < 4; ++k) {
        const uint64_t w = k >= whole ? p[k - whole] : 0;
        quotient[k] = word_div(w, by);
        rest[k] = w - quotient[k] * by.pow;
    }
    for (int k = 0; k < 4; ++k) r[k] = quotient[k] + (k > 0 ? rest[k - 1] * up : 0);
}

// s = 1 + u for the mantissa u with exponent eu, by the rule of add_records: the exact sum of
// the two positive operands cut to 58 digits. Returns the sum's exponent. With the operand of
// the larger exponent a, the other b moved d places down, add_records sums a and b cut at a's
// 58th digit and drops the last digit where the sum carries to 10^64. Here b is cut at the
// 64th digit instead and the sum cut to 58 digits (or 57 of the places after a carry) after:
// a's M is a multiple of 10^6, so both are floor(A + B / 10^d) cut to the same place. An
// operand 58 or more places down does not reach the sum: a alone, as add_records leaves it.
// Where u is the larger (eu >= 0), the one moved down is the single digit 10^(63 - d).
int sum_with_one(const uint64_t* u, int eu, uint64_t* s) {
    const int d = eu >= 0 ? eu : -eu;
    int e = eu >= 0 ? eu : 0;
    uint64_t moved[4] = {0, 0, 0, 0};
    if (eu >= 0) {
        for (int k = 0; k < 4; ++k) s[k] = u[k];
        if (d >= MANTISSA_DIGITS) return e;
        moved[d / 16] = POW10_DIVISORS.by_places[15 - d % 16].pow;
    } else {
        s[0] = kTenths;
        s[1] = s[2] = s[3] = 0;
        if (d >= MANTISSA_DIGITS) return e;
        pairs_moved_right(u, d, moved);
    }
    uint64_t carry = 0;
    for (int k = 3; k >= 0; --k) {
        s[k] += moved[k] + carry;
        carry = s[k] >= PAIR_BASE ? 1 : 0;
        s[k] -= carry * PAIR_BASE;
    }
    if (carry) {
        // The sum reached 10^64: one place down, the carry its first digit.
        tenth_of_pairs(s, 1, s);
        ++e;
    }
    s[3] -= s[3] % 1000000;
    return e;
}

}  // namespace

// *z = t / sqrt(1 + t*t) for t = a / b (see circular_internal.h): the quotient, the product,
// the sum with one, the root, then the quotient with t as the dividend, each step with the digits
// and the exponent of its record form (div_records, mul_records, add_records, sqrt_record), the
// intermediates kept in pairs. Why each step's record is the record form's: the quotient and
// the product are the record forms' own mantissa steps (quotient_of_pairs,
// round_product_of_pairs), whose records hold the 58 digits from the lead that they return
// (store_limbs), which mantissa_from takes; the sum is proved at sum_with_one; sqrt_record's
// radicand is the limbs of m for an odd exponent and of m / 10 for an even one, the pairs M
// and M / 10 here (exact: M ends in zeros), and its record the first 58 of root_pairs' 64
// digits; the last quotient is stored as div_records stores it. No exponent of the chain leaves
// the range: t lies within 10^+-1001, t*t within 10^+-2003.
void sine_of_ratio(const BcdNumber* a, const BcdNumber* b, BcdNumber* z) {
    assert(a->bytes[3] >= 0x10 && b->bytes[3] >= 0x10 && !rec_is_neg(a) && !rec_is_neg(b));
    uint64_t pa[4], pb[4], q[4], t[4], u[4], sum[4], c[4], root[4], r[4];
    limbs::record_to_pairs(a->bytes, pa);
    limbs::record_to_pairs(b->bytes, pb);
    const int ea = signed_exponent(*a), eb = signed_exponent(*b);
    assert(ea - eb <= 1000 && eb - ea <= 1000);
    // t = a / b.
    int lead = quotient_of_pairs(pa, pb, q);
    mantissa_from(q, lead, t);
    const int et = ea - eb - lead;
    // u = t * t.
    uint32_t limb[limbs::MANTISSA_LIMBS];
    const int carry = round_product_of_pairs(t, t, limb);
    limbs::limbs_to_pairs(limb, q);
    mantissa_from(q, 1 - carry, u);
    // s = 1 + u (es >= 0), then the root of s: its radicand c = m 10^63 for an odd exponent,
    // m 10^62 for an even one, as sqrt_record forms it; the root is cut to 58 digits, with
    // the exponent floor(es / 2).
    const int es = sum_with_one(u, 2 * et + carry, sum);
    if (es & 1)
        for (int k = 0; k < 4; ++k) c[k] = sum[k];
    else
        tenth_of_pairs(sum, 0, c);
    root_pairs(c, root);
    mantissa_from(root, 0, r);
    // z = t / r.
    lead = quotient_of_pairs(t, r, q);
    limbs::pairs_to_limbs(q, limb);
    store_limbs(z, limb, lead, et - es / 2 - lead, false);
}

namespace {

// RegZ = sin y for the reduced angle |y| <= pi/4 (signed; its sign is cleared on the way): y
// itself below 1E-99, the sine series (odd, so it carries the sign) below 1E-3, otherwise
// t = tan |y| from the tangent engine and sin |y| = t / sqrt(1 + t*t), signed like y.
void sine_of_reduced(BcdNumber* y) {
    if (rec_is_zero(y)) {
        RegZ = K_ZERO;
        return;
    }
    int e = rec_exp(y);
    if (e <= -100) {
        // The first omitted term y^3/6 lies 200 places below y.
        RegZ = *y;
        return;
    }
    if (e <= -4) {
        reg_series(y, sine_terms(e), sin_coef_table, SERIES_ODD);
        return;
    }
    uint8_t sign = y->bytes[0] & FLAG_NEG;
    rec_clear_neg(y);
    BcdNumber h, g;
    tan_engine(y, &h, &g);
    sine_of_ratio(&h, &g, &RegZ);
    rec_toggle_neg_if(&RegZ, sign);
}

// RegZ = cos y for the reduced angle |y| <= pi/4 (its sign is cleared on the way): one for a
// zero y, the cosine series below 1E-3, otherwise c = cot |y| = G / H from the tangent engine
// and cos y = c / sqrt(1 + c*c), the sine of the complement pi/2 - |y| without rounding the
// complement.
void cosine_of_reduced(BcdNumber* y) {
    if (rec_is_zero(y)) {
        RegZ = K_ONE;
        return;
    }
    rec_clear_neg(y);
    int e = rec_exp(y);
    if (e <= -4) {
        reg_series(y, cosine_terms(e), cos_coef_table, SERIES_EVEN);
        return;
    }
    BcdNumber h, g;
    tan_engine(y, &h, &g);
    sine_of_ratio(&g, &h, &RegZ);
}

// sin(n pi/2 + y) for n = quarter mod 4 and the reduced angle y: sin y, cos y, -sin y or -cos y.
void sine_of_quarter(BcdNumber* y, int quarter) {
    if (quarter & 1)
        cosine_of_reduced(y);
    else
        sine_of_reduced(y);
    rec_toggle_neg_if(&RegZ, (quarter & 2) != 0);
}
}  // namespace

// reg_sin: RegZ = sin(RegX).
// The magnitude of x is reduced exactly, |x| = n pi/2 + y with |y| <= pi/4 (see
// reduce_quarter_turns), and sin x is sin y, cos y, -sin y or -cos y as n mod 4 is 0 ... 3, the
// sign of x put on the result, so that Sin(-x) = -Sin(x) digit for digit. Then: y below 1E-99 is
// its own sine; y below 1E-3 takes the sine series (2 ... 6 terms by exponent band) and the
// cosine series of y for the cosine; otherwise t = tan |y| from the tangent engine and
// sin |y| = t / sqrt(1 + t*t), cos y = 1 / sqrt(1 + t*t). An argument below 1E+5 that lies
// within a unit of its 58th digit of a multiple of pi/2 counts as that multiple (y = 0): the
// sine of the 58-digit products n * pi is exactly zero and Sin(pi/2) is exactly one.
// Accuracy: a few units of the 58th digit for every argument, except where y (or the cosine's y)
// lies in 1E-4 ... 1E-3, where the series keeps some 45 digits, and up to a hundred units just
// above 1E-3, where the engine drops an angle below 1E-58.
// Overwrites RegX, RegY, the shared work areas and the tangent engine's registers.
void reg_sin() {
    if (rec_is_zero(&RegX)) {
        RegZ = K_ZERO;
        return;
    }
    const uint8_t sign = RegX.bytes[0] & FLAG_NEG;
    const BcdNumber x = RegX;
    BcdNumber y;
    int quarter = reduce_quarter_turns(&x, &y);
    if (at_exact_multiple(&x, &y)) y = K_ZERO;
    sine_of_quarter(&y, quarter);
    rec_toggle_neg_if(&RegZ, sign);
}

// reg_cos: RegZ = cos(RegX) = sin(x + pi/2), from the same exact reduction of |x|: cos y,
// -sin y, -cos y or sin y as n mod 4 is 0 ... 3. Cos is even, and at an odd multiple of pi/2
// below 1E+5 (within a unit of the argument's 58th digit) it is exactly zero: Cos(pi/2) =
// Cos(-pi/2) = 0. Overwrites as reg_sin.
void reg_cos() {
    const BcdNumber x = RegX;
    BcdNumber y;
    int quarter = reduce_quarter_turns(&x, &y);
    if (at_exact_multiple(&x, &y)) y = K_ZERO;
    sine_of_quarter(&y, (quarter + 1) & 3);
}

}  // namespace bcd58::detail

// bcd_sin: result = sin x.
void bcd_sin(const BcdNumber* x, BcdNumber* result) {
    call_unary(reg_sin, x, result);
}

// bcd_cos: result = cos x.
void bcd_cos(const BcdNumber* x, BcdNumber* result) {
    call_unary(reg_cos, x, result);
}

// bcd_csc: result = 1 / sin x. A zero x is a pole: +MAX (flag byte 0x20). A sine that comes
// out zero for a non-zero x (Csc(pi), huge x) reaches the division as a zero divisor: +MAX
// with FLAG_ERROR (flag byte 0x22).
void bcd_csc(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    if (rec_is_zero(x)) {
        *result = K_POS_MAX;
        return;
    }
    RegX = *x;
    reg_sin();
    div_records(&K_ONE, &RegZ, result, nullptr);
}

// bcd_sec: result = 1 / cos x. Where the cosine is exactly zero (Sec(-pi/2), huge x) the
// result is +MAX (flag byte 0x20).
void bcd_sec(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    RegX = *x;
    reg_cos();
    if (rec_is_zero(&RegZ)) {
        *result = K_POS_MAX;
        return;
    }
    div_records(&K_ONE, &RegZ, result, nullptr);
}
