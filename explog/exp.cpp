// Exponential and ten to a power.
//
// e^a for a >= 0 splits a by ln 10 into an integer N, the decimal exponent of the result, and a
// remainder 0 <= r < ln 10. e^r comes from a pseudo-multiplication: r is worn down by the
// logarithms ln(1 + 10^-k) of ln_step_table while a fixed-point product is multiplied by the
// matching factors 1 + 10^-k, which takes only shifts and additions. e^-a is 1 / e^a.
#include <cstring>

#include "explog/explog_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// R holds one integer digit and 64 fraction digits: digit place 0 is a zero pad, place 1 the
// units, places 2 ... 65 fraction digits 1 ... 64. P and Q hold one integer digit and 65
// fraction digits: place 0 the units, places 1 ... 65 fraction digits 1 ... 65.
constexpr int kRemBytes = 33;
constexpr int kRemUnits = 1;
constexpr int kRemLast = 65;
constexpr int kProdBytes = 33;
constexpr int kProdKept = 60;   // Q takes P's units digit and fraction digits 1 ... 59
constexpr int kProdRound = 58;  // place of fraction digit 58, the 59th significant digit
constexpr int kExpSteps = 59;   // entries 0 ... 58 of ln_step_table

alignas(32) thread_local uint8_t ExpR[kRemBytes];  // remainder r minus the logarithms taken so far
alignas(32) thread_local uint8_t ExpStep[kRemBytes];  // entry k of ln_step_table aligned to R
alignas(
    32) thread_local uint8_t ExpP[kProdBytes];  // product of the factors taken so far, 1 <= P < 10
alignas(32) thread_local uint8_t ExpQ[kProdBytes];  // P shifted right by k

thread_local bool ExpNegative;                // the argument was negative
alignas(32) thread_local BcdNumber ExpN;      // integer part of |x| / ln 10
alignas(32) thread_local BcdNumber ExpQuot;   // |x| / ln 10
alignas(32) thread_local BcdNumber Exp10Arg;  // the argument of bcd_exp10

// Value of a non-negative integer record below 10000.
int small_integer(const BcdNumber* n) {
    if (rec_is_zero(n)) return 0;
    int e = rec_exp(n);
    int value = 0;
    for (int place = 0; place <= e; ++place) value = value * 10 + digit_at(rec_mant(n), place);
    return value;
}

// R = r (in RegZ) placed by its exponent; digits past the 64th fraction digit are dropped.
void load_remainder(const BcdNumber* r) {
    std::memset(ExpR, 0, sizeof ExpR);
    if (rec_is_zero(r)) return;
    int place = kRemUnits - rec_exp(r);                 // r < ln 10: the exponent is 0 or negative
    if (place < kRemUnits || place > kRemLast) return;  // below 10^-64: R stays zero
    int count = kRemLast + 1 - place;
    if (count > 58) count = 58;
    digits_copy(ExpR, place, rec_mant(r), 0, count);
}

// P = e^R by pseudo-multiplication; the remainder left after k = 58 is below 10^-58.
void pseudo_multiply() {
    std::memset(ExpP, 0, sizeof ExpP);
    set_digit(ExpP, 0, 1);
    std::memset(ExpQ, 0, sizeof ExpQ);
    for (int k = 0; k < kExpSteps; ++k) {
        std::memset(ExpStep, 0, sizeof ExpStep);
        digits_copy(ExpStep, kRemUnits + 1, ln_step_table[k], 0, 64);
        while (digits_cmp(ExpR, ExpStep, kRemBytes) >= 0) {
            digits_sub(ExpR, ExpR, ExpStep, kRemBytes);
            std::memcpy(ExpQ, ExpP, sizeof ExpQ);
            digits_clear(ExpQ, kProdKept, 2 * kProdBytes);
            shift_digits_right_by(ExpQ, kProdBytes, k);
            digits_add(ExpP, ExpP, ExpQ, kProdBytes);  // P * (1 + 10^-k), P < e^r <= 10
        }
    }
}
}  // namespace

// reg_exp: RegZ = e^RegX.
// Zero of either sign gives one. Otherwise a = |x|: q = a / ln 10, N = Int(q), r = Frac(q) *
// ln 10, e^r by pseudo-multiplication rounded half up at its 59th digit, exponent N. N >= 10000
// gives +MAX for a positive argument and zero for a negative one; a negative argument gives
// zero for N = 9999 and 1 / e^a otherwise. A remainder below 10^-64 leaves e^r = 1 exactly (so
// Exp(ln 10) = 10). The argument's FLAG_OVERFLOW and FLAG_ERROR play no part. A product that
// rounds up to 10 becomes 1 with exponent N + 1.
// Overwrites RegX (its sign is cleared), RegY and all shared working storage.
void reg_exp() {
    if (rec_is_zero(&RegX)) {
        RegZ = K_ONE;
        return;
    }
    ExpNegative = rec_is_neg(&RegX);
    RegX.bytes[0] &= static_cast<uint8_t>(~FLAG_NEG);

    RegY = RegX;
    RegX = K_LN10;
    reg_div();
    ExpQuot = RegZ;
    RegX = ExpQuot;
    reg_int();
    ExpN = RegZ;
    RegX = ExpQuot;
    reg_frac();
    RegX = RegZ;
    RegY = K_LN10;
    reg_mul();  // r = f * ln 10, 0 <= r < ln 10

    bool huge = !rec_is_zero(&ExpN) && rec_exp(&ExpN) >= 4;  // N >= 10000
    if (huge) {
        RegZ = ExpNegative ? K_ZERO : K_POS_MAX;
        return;
    }
    int n = small_integer(&ExpN);
    load_remainder(&RegZ);
    pseudo_multiply();

    // round at the 59th significant digit; a carry out of the units digit means P reached 10
    bool carry = digits_add_digit(ExpP, kProdBytes, kProdRound, 5);
    RegZ = K_ZERO;
    if (carry) {
        set_digit(rec_mant(&RegZ), 0, 1);
        ++n;
        if (n > 9999) {
            RegZ = ExpNegative ? K_ZERO : K_POS_MAX;
            return;
        }
    } else {
        digits_copy(rec_mant(&RegZ), 0, ExpP, 0, 58);
    }
    rec_set_exp(&RegZ, n);

    if (!ExpNegative) return;
    if (n == 9999) {
        RegZ = K_ZERO;  // 1 / (P * 10^9999) lies below the exponent range
        return;
    }
    RegX = RegZ;
    RegY = K_ONE;
    reg_div();
}

}  // namespace bcd58::detail

void bcd_exp(const BcdNumber* x, BcdNumber* result) {
    RegX = *x;
    reg_exp();
    *result = RegZ;
}

// bcd_exp10: 10^x = e^(x * ln 10). A saturated argument gives +MAX when positive and zero when
// negative; an argument at or above 10000 * ln 10 gives +MAX at once (from 10000 up to that
// bound the exponential saturates by itself). 10^n for an integer n is exact wherever n * ln 10
// is.
void bcd_exp10(const BcdNumber* x, BcdNumber* result) {
    Exp10Arg = *x;
    RegX = Exp10Arg;
    if (Exp10Arg.bytes[0] & FLAG_OVERFLOW) {
        RegZ = rec_is_neg(&Exp10Arg) ? K_ZERO : K_POS_MAX;
    } else {
        RegY = K_LN10_E4;
        if (reg_cmp() >= 0) {
            RegZ = K_POS_MAX;
        } else {
            RegX = Exp10Arg;
            RegY = K_LN10;
            reg_mul();
            RegX = RegZ;
            reg_exp();
        }
    }
    *result = RegZ;
}
