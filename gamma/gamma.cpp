// Gamma and the factorial: exact table for the integers 1 ... 54, the rational approximation
// P/Q on [2, 3] reached by recurrences, the Stirling series above 30, and the reflection formula
// for negative arguments. Nothing here calls lnGamma (see gamma/gamma_internal.h).
#include "gamma/gamma_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// Degree of the two polynomials of the rational approximation.
constexpr int RATIONAL_DEGREE = 18;

// r = P(t) / Q(t), Gamma(t) to about 56 digits for 2 <= t <= 3.
void gamma_rational(const BcdNumber* t, BcdNumber* r) {
    BcdNumber p, q;
    bcd_poly(gamma_p_coeffs, t, &p, RATIONAL_DEGREE);
    bcd_poly(gamma_q_coeffs, t, &q, RATIONAL_DEGREE);
    bcd_div(&p, &q, r);
}

// g = Gamma(z) for a positive z that is not tiny (exponent above -58): above K_STIRLING_SWITCH
// (by the record) exp of the Stirling series, below it the method chosen by the double xd of z.
// Returns false, leaving g alone, when z lies above GAMMA_OVERFLOW_BOUND, where Gamma(z) exceeds
// +MAX. A reflected argument never reads the integer table.
// The double nearest to 1 + a for a double a > 0, as gamma_positive sees it, in every rounding
// mode of the caller's: in round-to-nearest it is that double itself; in the other modes the
// sum is kept within the band that the nearest double lies in, so it lies on the same side of
// 1, 2 and 3. The sum rounded to nearest lies above 1, 2 or 3 exactly when a lies above 2^-53,
// 1 + 2^-52 or 2 (the ties 1 + 2^-53, 2 + 2^-52 and 3 + 2^-52 go to the even 1, 2 and 3).
double one_plus(double a) {
    const double sum = 1 + a;
    if (!(a > 0x1p-53)) return 1;
    if (!(a > 1 + 0x1p-52)) return sum < 1 + 0x1p-52 ? 1 + 0x1p-52 : sum > 2 ? 2 : sum;
    if (!(a > 2)) return sum < 2 + 0x1p-51 ? 2 + 0x1p-51 : sum > 3 ? 3 : sum;
    return sum;  // at least 3 + 2^-51 in every mode
}

bool gamma_positive(const BcdNumber* z, double xd, bool reflected, BcdNumber* g) {
    BcdNumber f;
    bcd_frac(z, &f);
    if (rec_is_zero(&f) && xd > 0 && !reflected && xd < 55) {
        // here z is an integer 1 ... 54, exact in xd; entry z - 1 holds (z - 1)!
        int index = static_cast<int>(xd);
        if (index >= 1 && index <= 54) {
            *g = factorial_table[index - 1];
            return true;
        }
    }

    if (bcd_cmp(z, &K_STIRLING_SWITCH) > 0) {
        if (bcd_cmp(z, &GAMMA_OVERFLOW_BOUND) > 0) return false;
        BcdNumber lg;
        lngamma_stirling(z, &lg);
        bcd_exp(&lg, g);
        return true;
    }
    if (xd > 3) {
        // Downward recurrence Gamma(z) = (z - 1)(z - 2)...(f) * Gamma(f), ending with 2 < f <= 3;
        // z is at most K_STIRLING_SWITCH here, so it takes at most 27 steps.
        BcdNumber three, prod, p;
        const double three_d = 3.0;
        bcd_from_double(&three_d, &three);
        bcd_sub(z, &K_ONE, &f);
        prod = f;
        while (bcd_cmp(&f, &three) > 0) {
            bcd_sub(&f, &K_ONE, &f);
            bcd_mul(&f, &prod, &prod);
        }
        gamma_rational(&f, &p);
        bcd_mul(&p, &prod, g);
        return true;
    }
    if (xd > 2) {
        gamma_rational(z, g);
        return true;
    }
    BcdNumber t, p;
    if (xd > 1) {
        // Gamma(z) = Gamma(z + 1) / z
        bcd_add(z, &K_ONE, &t);
        gamma_rational(&t, &p);
        bcd_div(&p, z, g);
        return true;
    }
    // 0 < z <= 1: Gamma(z) = Gamma(z + 2) / (z (z + 1)); the formula holds for every positive z,
    // so it also serves an argument whose double approximation places it nowhere.
    BcdNumber d;
    bcd_add(z, &K_ONE, &t);
    bcd_mul(&t, z, &d);
    bcd_add(&t, &K_ONE, &t);
    gamma_rational(&t, &p);
    bcd_div(&p, &d, g);
    return true;
}
}  // namespace

}  // namespace bcd58::detail

// bcd_gamma: result = Gamma(x).
// Special values: Gamma(0) is zero with FLAG_ERROR; every negative integer is a pole, +MAX with
// FLAG_OVERFLOW | FLAG_ERROR. A non-zero x with exponent -58 or below gives 1/x, which is
// Gamma(x) = 1/x - gamma + O(x) to 58 digits.
// Positive x: 1 ... 54 exact from factorial_table; 0 < x <= 3 by P/Q on [2, 3] with one or two
// upward steps (about 56 digits); 3 < x <= 30 by the downward recurrence to (2, 3], each step
// one rounded product; above 30 by exp(lnGamma(x)), whose error grows with the size of
// lnGamma; above GAMMA_OVERFLOW_BOUND +MAX with FLAG_OVERFLOW.
// Negative non-integer x: Gamma(x) = pi / (sin(pi(1 - x)) Gamma(1 - x)); for -1 < x < 0 the
// sine is formed from x itself, not from the rounded 1 - x (see reflection_sine). When 1 - x lies
// above GAMMA_OVERFLOW_BOUND the formula is evaluated in logarithms, sign(s) exp(ln pi - ln |s| -
// lnGamma(1 - x)), and comes out tiny or zero. The switch to Stirling is a test of the record
// (K_STIRLING_SWITCH); the ranges below it are chosen by the double approximation of x, so an
// argument within a double rounding step of 1, 2 or 3 may take the neighbouring method. Gamma
// never calls bcd_lngamma for a positive argument, so the two cannot recurse into each other.
// Overwrites RegX, RegY, RegZ and all shared working storage.
void bcd_gamma(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    BcdNumber z = *x;
    if (rec_is_zero(&z)) {
        set_domain_error(result);
        return;
    }
    // |x| < 1E-57: the terms after 1/x lie beyond its 58th digit
    if (rec_exp(&z) <= -MANTISSA_DIGITS) {
        bcd_div(&K_ONE, &z, result);
        return;
    }

    double xd = bcd_to_double(&z);
    if (xd >= 0) {
        if (!gamma_positive(&z, xd, false, result)) *result = K_POS_MAX;
        return;
    }

    BcdNumber f;
    bcd_frac(&z, &f);
    if (rec_is_zero(&f)) {  // a negative integer
        set_gamma_pole(result);
        return;
    }
    const BcdNumber neg_x = z;
    bcd_sub(&K_ONE, &neg_x, &z);
    xd = one_plus(-xd);
    // here z = 1 - x > 1 and xd approximates it

    BcdNumber g, s;
    if (gamma_positive(&z, xd, true, &g)) {
        reflection_sine(&neg_x, &s);
        BcdNumber d;
        bcd_mul(&s, &g, &d);
        bcd_div(&K_PI, &d, result);  // a zero sine gives the zero-divisor value, the pole
        return;
    }

    // Gamma(1 - x) exceeds +MAX: work in logarithms.
    reflection_sine(&neg_x, &s);
    if (rec_is_zero(&s)) {
        set_gamma_pole(result);
        return;
    }
    BcdNumber ln_gamma_z, lg;
    lngamma_stirling(&z, &ln_gamma_z);  // z lies above GAMMA_OVERFLOW_BOUND
    reflection_log(&s, &ln_gamma_z, &lg);
    bcd_exp(&lg, result);
    if (rec_is_neg(&s)) bcd_chs(result, result);
}

// bcd_fact: result = Gamma(Int(x + 1)), so a fraction is dropped after 1 is added
// (Fact(2.5) = Gamma(3) = 2). The argument record is left as it was.
void bcd_fact(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    BcdNumber n;
    bcd_add(&K_ONE, x, &n);
    bcd_int(&n, &n);
    bcd_gamma(&n, result);
}
