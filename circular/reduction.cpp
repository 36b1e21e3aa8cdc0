// Exact argument reduction by multiples of pi/2 for the circular functions, in the manner of
// Payne and Hanek: for x = M * 10^s (M the 58-digit mantissa as an integer, s = e - 57) only
// the digits of 2/pi from place s - 1 to place s + 189 after the point matter for
// x * 2/pi mod 4 to 189 fraction digits, since the earlier digits give multiples of 100 and the
// later ones less than 10^58 * 10^-189 in all. Their product with M is formed exactly in
// base-10^9 limbs; the integer part mod 4 is the quarter-turn count and the fraction, taken to
// the nearest integer, times pi/2 is the reduced angle.
#include <cstring>

#include "bcd/decimal_limbs.h"
#include "circular/circular_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
constexpr uint32_t kLimbBase = kDecimalLimbBase;
constexpr int kLimbDigits = kDecimalLimbDigits;
constexpr int kFractionLimbs = 21;  // 189 fraction digits of x * 2/pi
constexpr int kFractionDigits = kFractionLimbs * kLimbDigits;
constexpr int kMantissaLimbs = 7;                      // 58 digits in 63
constexpr int kWindowDigits = kFractionDigits + 2;     // places s - 1 ... s + 189
constexpr int kWindowLimbs = (kWindowDigits + 8) / 9;  // 22
constexpr int kProductLimbs = kMantissaLimbs + kWindowLimbs;
constexpr int kTableDigits = EXPONENT_LIMIT - (MANTISSA_DIGITS - 1) + kFractionDigits;  // 10131
constexpr int kAngleDigits = 63;                         // of the fraction and of pi/2
constexpr int kAngleLimbs = kAngleDigits / kLimbDigits;  // 7

// Digit i (i >= 1) of 2/pi after the point.
int two_over_pi_digit(int i) {
    return digit_at(two_over_pi_digits, i - 1);
}

}  // namespace

int reduce_quarter_turns(const BcdNumber* x, BcdNumber* y) {
    BcdNumber ax = *x;
    ax.bytes[0] &= static_cast<uint8_t>(~(FLAG_NEG | FLAG_OVERFLOW | FLAG_ERROR));
    if (rec_is_zero(&ax)) {
        *y = K_ZERO;
        return 0;
    }
    int e = rec_exp(&ax);
    // K_QUARTER_PI is pi/4 cut (the next digit is 3), so up to it x is in the first octant
    if (e < -1 ||
        (e == -1 && digits_cmp(rec_mant(&ax), rec_mant(&K_QUARTER_PI), MANTISSA_BYTES) <= 0)) {
        *y = ax;
        return 0;
    }

    // The window: digits first ... last of 2/pi, last = s + 189, read as an integer W, so that
    // x * 2/pi = M * W * 10^-189 plus multiples of 4 and less than 10^-131.
    int s = e - 57;
    int last = s + kFractionDigits;
    int first = s - 1 < 1 ? 1 : s - 1;
    int count = last - first + 1;  // at most kWindowDigits; last <= kTableDigits
    uint8_t window[kWindowDigits];
    for (int i = 0; i < count; ++i) window[i] = static_cast<uint8_t>(two_over_pi_digit(first + i));
    uint32_t w[kWindowLimbs];
    decimal_limbs_from_digits(w, kWindowLimbs, window, count);

    uint8_t mantissa[MANTISSA_DIGITS];
    for (int p = 0; p < MANTISSA_DIGITS; ++p)
        mantissa[p] = static_cast<uint8_t>(digit_at(rec_mant(&ax), p));
    uint32_t m[kMantissaLimbs];
    decimal_limbs_from_digits(m, kMantissaLimbs, mantissa, MANTISSA_DIGITS);

    uint32_t product[kProductLimbs];
    decimal_limbs_multiply(product, m, kMantissaLimbs, w, kWindowLimbs);

    // Integer part mod 4: 10^9 is a multiple of 4, so the lowest integer limb decides it.
    int quarter = static_cast<int>(product[kFractionLimbs] % 4);
    bool negative = false;
    if (product[kFractionLimbs - 1] >= kLimbBase / 2) {
        // fraction >= 1/2: take 1 - fraction towards the next multiple
        negative = true;
        quarter = (quarter + 1) & 3;
        uint32_t borrow = 0;
        for (int j = 0; j < kFractionLimbs; ++j) {
            int64_t v = -static_cast<int64_t>(product[j]) - borrow;
            borrow = 0;
            if (v < 0) {
                v += kLimbBase;
                borrow = 1;
            }
            product[j] = static_cast<uint32_t>(v);
        }
    }
    static_assert(kTableDigits <= 2 * static_cast<int>(sizeof two_over_pi_digits),
                  "the table covers the largest exponent");

    uint8_t fraction[kFractionDigits];
    decimal_digits_from_limbs(fraction, product, kFractionLimbs);
    int lead = 0;  // fraction = 0.fff..., first non-zero digit at place lead
    while (lead < kFractionDigits && fraction[lead] == 0) ++lead;
    if (lead == kFractionDigits) {
        *y = K_ZERO;
        return quarter;
    }

    // y = (fraction's 63 leading digits) * (pi/2 to 63 digits), rounded to 58 digits.
    uint8_t g_digits[kAngleDigits] = {};
    for (int k = 0; k < kAngleDigits && lead + k < kFractionDigits; ++k)
        g_digits[k] = fraction[lead + k];
    uint8_t h_digits[kAngleDigits];
    for (int k = 0; k < kAngleDigits; ++k)
        h_digits[k] = static_cast<uint8_t>(digit_at(half_pi_digits, k));
    uint32_t g[kAngleLimbs], h[kAngleLimbs], gh[2 * kAngleLimbs];
    decimal_limbs_from_digits(g, kAngleLimbs, g_digits, kAngleDigits);
    decimal_limbs_from_digits(h, kAngleLimbs, h_digits, kAngleDigits);
    decimal_limbs_multiply(gh, g, kAngleLimbs, h, kAngleLimbs);
    uint8_t p[2 * kAngleDigits];  // g * h * 10^124 with g, h in [1, 10): 125 or 126 digits
    decimal_digits_from_limbs(p, gh, 2 * kAngleLimbs);
    int top = 0;
    while (p[top] == 0) ++top;  // top is 0 or 1
    int exponent = -(lead + 1) + (top == 0 ? 1 : 0);
    // round half up at the 59th significant digit
    int carry = p[top + MANTISSA_DIGITS] >= 5 ? 1 : 0;
    for (int k = top + MANTISSA_DIGITS - 1; k >= top && carry; --k) {
        int v = p[k] + carry;
        p[k] = static_cast<uint8_t>(v % 10);
        carry = v / 10;
    }
    *y = K_ZERO;
    if (carry) {  // 9.99...9 rounded up to 10
        set_digit(rec_mant(y), 0, 1);
        ++exponent;
    } else {
        for (int k = 0; k < MANTISSA_DIGITS; ++k) set_digit(rec_mant(y), k, p[top + k]);
    }
    rec_set_exp(y, exponent);
    rec_set_neg_if(y, negative);
    return quarter;
}

bool at_exact_multiple(const BcdNumber* x, const BcdNumber* y) {
    if (rec_is_zero(y)) return true;
    int e = rec_exp(x);
    return e <= kExactMultipleExponent && rec_exp(y) <= e - MANTISSA_DIGITS;
}

}  // namespace bcd58::detail
