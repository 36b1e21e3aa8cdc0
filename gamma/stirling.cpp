// ln Gamma(x) above the Stirling threshold: the one routine that both Gamma and lnGamma call
// there. It calls neither of them, so the two cannot call each other in a circle.
#include "gamma/gamma_internal.h"

namespace bcd58::detail {

namespace {
constexpr int STIRLING_DEGREE = 27;  // c0 ... c27

alignas(32) thread_local BcdNumber LgX;  // the argument
alignas(32) thread_local BcdNumber LgA;  // (x - 1/2) ln x - x + ln sqrt(2 pi)
}  // namespace

// lngamma_stirling: result = ln Gamma(x) for x above the threshold by the Stirling series
//   (x - 1/2) ln x - x + ln sqrt(2 pi) + (c0 + c1 w + ... + c27 w^27) / x,  w = 1 / x^2,
// all 28 terms always used (no convergence test), the sum in w by reg_poly; every step one
// rounded register operation. Within a few units of the 58th digit (6 measured), the error
// being mostly that of ln x times x - 1/2, and wider where ln x itself is (mantissas
// 1.05 ... 1.1, about 46 digits); +MAX where (x - 1/2) ln x saturates.
// Overwrites RegX, RegY, RegZ and everything bcd_ln, reg_mul, reg_add, reg_div and reg_poly
// overwrite.
void lngamma_stirling(const BcdNumber* x, BcdNumber* result) {
    LgX = *x;
    RegX = LgX;
    RegY = K_HALF;
    rec_set_neg(&RegY);
    reg_add();
    LgA = RegZ;  // x - 1/2

    BcdNumber ln_x;
    bcd_ln(&LgX, &ln_x);  // the logarithm family through the public header
    RegX = ln_x;
    RegY = LgA;
    reg_mul();
    LgA = RegZ;  // (x - 1/2) ln x
    if (LgA.bytes[0] & FLAG_OVERFLOW) {
        // beyond about 4E+9995 the product saturates; subtracting x from +MAX would cancel
        // the saturated value away (x = +MAX gave ln sqrt(2 pi)), so the result stays +MAX
        *result = K_POS_MAX;
        return;
    }

    RegX = LgA;
    RegY = LgX;
    rec_set_neg(&RegY);
    reg_add();
    RegX = RegZ;
    RegY = K_LN_SQRT_TWO_PI;
    reg_add();
    LgA = RegZ;  // (x - 1/2) ln x - x + ln sqrt(2 pi)

    RegX = LgX;
    RegY = LgX;
    reg_mul();
    reg_reciprocal(&RegZ);  // w = 1 / (x * x)
    RegX = RegZ;
    reg_poly(stirling_coeffs, STIRLING_DEGREE);  // S = c0 + c1 w + ... + c27 w^27
    reg_quotient(&RegZ, &LgX);                   // T = S / x

    RegX = LgA;
    RegY = RegZ;
    reg_add();
    *result = RegZ;
}

}  // namespace bcd58::detail
