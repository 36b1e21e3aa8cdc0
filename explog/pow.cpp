// The power x^y = e^(y * ln x), with its rules for zero operands and negative bases.
#include "bcd/decimal_words.h"
#include "explog/explog_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
alignas(32) thread_local BcdNumber PowY;  // the exponent, kept across reg_ln and reg_exp
thread_local bool PowNegateResult;        // negative base with an odd integral exponent
// the mantissa of y with its integer digits cleared
alignas(32) thread_local uint8_t PowFraction[MANTISSA_BYTES];

alignas(32) thread_local BcdNumber PowBase;  // |x| for the binary powering

// Highest exponent at which y can still have a fraction digit: from 57 on, all 58 mantissa
// digits are integer digits.
constexpr int kLastFractionExponent = MANTISSA_DIGITS - 2;

// Integral exponents of at most this many digits go by binary powering.
constexpr int kPoweringDigits = 9;

// The powering carries 81 significant digits (nine limbs), so that the roundings of up to 60
// products stay far below the 58th digit: a number m * 10^exponent, 1 <= m < 10, with m held
// as the integer m * 10^80. Eight limbs (72 digits) would already keep every result of the
// tests; the ninth stays because the one rounding to 58 digits can only go wrong where the
// exact power's digits after the 58th begin 4999... or 5000... as far as the carried error
// reaches: with 81 digits that takes some 20 such digits, with 72 some 11.
// The integer m * 10^80 is held in 18-digit words (bcd/decimal_words.h), five of them.
constexpr int kWideDigits = 81;
constexpr int kWideWords = 5;
static_assert(kWideWords * WORD_DIGITS >= kWideDigits, "the words hold the 81 digits");
struct Wide {
    uint64_t word[kWideWords];
    int64_t exponent;
};

// w[0 ... count-1] = the integer whose decimal digits are d[0 ... n-1], one digit a byte
// (n <= 18 count).
void words_from_digit_bytes(uint64_t* w, int count, const uint8_t* d, int n) {
    for (int i = 0; i < count; ++i) w[i] = 0;
    for (int k = 0; k < n; ++k) {
        const int from_end = n - 1 - k;
        w[count - 1 - from_end / WORD_DIGITS] +=
            d[k] * POW10_DIVISORS.by_places[from_end % WORD_DIGITS].pow;
    }
}

// d[0 ... 18 count - 1] = the decimal digits of w[0 ... count-1], one a byte, leading zeros
// kept.
void digit_bytes_from_words(uint8_t* d, const uint64_t* w, int count) {
    for (int j = 0; j < count; ++j) {
        uint64_t v = w[j];
        for (int k = 0; k < WORD_DIGITS; ++k) {
            d[WORD_DIGITS * (j + 1) - 1 - k] = static_cast<uint8_t>(v % 10);
            v /= 10;
        }
    }
}

void wide_from_record(const BcdNumber* x, Wide* w) {
    uint8_t d[kWideDigits] = {};
    for (int p = 0; p < MANTISSA_DIGITS; ++p) d[p] = static_cast<uint8_t>(digit_at(rec_mant(x), p));
    words_from_digit_bytes(w->word, kWideWords, d, kWideDigits);
    w->exponent = rec_exp(x);
}

// Rounds the digit string d[0 ... count-1] (d[0] non-zero) to its first n digits, half away
// from zero; returns true when the rounding carried into a new leading digit (the n digits are
// then 1 followed by zeros).
bool round_digits(uint8_t* d, int count, int n) {
    int carry = count > n && d[n] >= 5 ? 1 : 0;
    for (int k = n - 1; k >= 0 && carry; --k) {
        int v = d[k] + carry;
        d[k] = static_cast<uint8_t>(v % 10);
        carry = v / 10;
    }
    if (!carry) return false;
    d[0] = 1;
    for (int k = 1; k < n; ++k) d[k] = 0;
    return true;
}

// out = a * b rounded to 81 digits (out may be a or b).
void wide_multiply(const Wide* a, const Wide* b, Wide* out) {
    uint64_t p[2 * kWideWords];
    words_multiply_low<kWideWords, kWideWords, 2 * kWideWords>(p, a->word, b->word);
    // The product lies below 10^162: its digits are the last 162 of the words' 180.
    uint8_t all[2 * kWideWords * WORD_DIGITS];
    digit_bytes_from_words(all, p, 2 * kWideWords);
    uint8_t* d = all + (2 * kWideWords * WORD_DIGITS - 2 * kWideDigits);
    int top = d[0] == 0 ? 1 : 0;  // the product of two numbers in [1, 10) lies in [1, 100)
    int64_t exponent = a->exponent + b->exponent + (top == 0 ? 1 : 0);
    if (round_digits(d + top, 2 * kWideDigits - top, kWideDigits)) ++exponent;
    words_from_digit_bytes(out->word, kWideWords, d + top, kWideDigits);
    out->exponent = exponent;
}

// RegZ = PowBase ^ n (or its reciprocal) for n >= 1 by binary powering with the products
// rounded to 81 digits, then rounded once to 58 digits: exact whenever the exact power has at
// most 58 digits (every partial power has fewer), and within half a unit of the 58th digit
// otherwise. For a negative exponent the 58-digit mantissa of the power takes one reciprocal
// (reg_div) and the exponent is negated apart, so that a power just outside the range still
// gives its reciprocal inside it. A result beyond the exponent range is +MAX (FLAG_OVERFLOW) or
// zero.
void power_by_squaring(uint32_t n, bool reciprocal) {
    Wide base, acc;
    wide_from_record(&PowBase, &base);
    acc = base;
    int bit = 31;
    while (!((n >> bit) & 1)) --bit;
    for (--bit; bit >= 0; --bit) {
        wide_multiply(&acc, &acc, &acc);
        if ((n >> bit) & 1) wide_multiply(&acc, &base, &acc);
    }
    uint8_t all[kWideWords * WORD_DIGITS];
    digit_bytes_from_words(all, acc.word, kWideWords);
    uint8_t* d = all + (kWideWords * WORD_DIGITS - kWideDigits);  // m * 10^80 has 81 digits
    int64_t exponent = acc.exponent;
    if (round_digits(d, kWideDigits, MANTISSA_DIGITS)) ++exponent;
    BcdNumber m = K_ZERO;
    for (int p = 0; p < MANTISSA_DIGITS; ++p) set_digit(rec_mant(&m), p, d[p]);
    if (reciprocal) {
        RegX = m;  // 1 <= m < 10
        RegY = K_ONE;
        reg_div();
        exponent = rec_exp(&RegZ) - exponent;
        m = RegZ;
    }
    if (exponent > EXPONENT_LIMIT) {
        RegZ = K_POS_MAX;
    } else if (exponent < -EXPONENT_LIMIT) {
        RegZ = K_ZERO;
    } else {
        m.bytes[0] = 0;
        rec_set_exp(&m, static_cast<int>(exponent));
        RegZ = m;
    }
}
}  // namespace

bool small_integral_value(const BcdNumber* y, int max_digits, int32_t* value) {
    if (rec_is_zero(y)) {
        *value = 0;
        return true;
    }
    int e = rec_exp(y);
    if (e < 0 || e >= max_digits) return false;
    for (int place = e + 1; place < MANTISSA_DIGITS; ++place)
        if (digit_at(rec_mant(y), place) != 0) return false;
    int32_t v = 0;
    for (int place = 0; place <= e; ++place) v = v * 10 + digit_at(rec_mant(y), place);
    *value = rec_is_neg(y) ? -v : v;
    return true;
}

bool exact_power_of_ten(const BcdNumber* x, BcdNumber* result) {
    int32_t n;
    if ((x->bytes[0] & FLAG_OVERFLOW) || !small_integral_value(x, 4, &n)) return false;
    *result = K_ONE;
    rec_set_exp(result, n);
    return true;
}

bool exact_decimal_exponent(const BcdNumber* x, BcdNumber* result) {
    if (rec_is_zero(x) || (x->bytes[0] & (FLAG_NEG | FLAG_OVERFLOW | FLAG_ERROR))) return false;
    if (digit_at(rec_mant(x), 0) != 1) return false;
    for (int place = 1; place < MANTISSA_DIGITS; ++place)
        if (digit_at(rec_mant(x), place) != 0) return false;
    RegX = *x;
    reg_exponent();
    *result = RegZ;
    return true;
}

// reg_pow: RegZ = RegX ^ RegY (base x in RegX, exponent y in RegY).
// 0^0 = 1, 0^y = +MAX for y < 0 and 0 for y > 0; x^0 = 1 for every x. A negative base needs an
// integral y: a fraction digit anywhere (|y| < 1, or a non-zero digit after the units digit
// for a decimal exponent up to 56) gives zero with FLAG_ERROR; otherwise the result is
// |x|^y, negated for an odd y: -MAX when |x|^y saturates, but the all-zero record when it
// underflows ((-2)^-99999 is zero, never a zero carrying FLAG_NEG).
// An integral y of at most nine digits goes by binary powering (power_by_squaring), a negative
// one taking one reciprocal at the end: 2^10 = 1024, 1.5^7 and 10^53 are exact, (-2)^3 = -8,
// and every other such power is within half a unit of the 58th digit, or some five units with
// the reciprocal (the rounded power's error and the quotient's cut, both relative to a
// mantissa that may be near 1 while the result's is near 10); beyond the exponent range it
// is +MAX or zero. Every other y gives e^(y ln |x|). Overwrites RegX, RegY
// and all shared working storage.
void reg_pow() {
    if (rec_is_zero(&RegX)) {
        if (rec_is_zero(&RegY))
            RegZ = K_ONE;
        else
            RegZ = rec_is_neg(&RegY) ? K_POS_MAX : K_ZERO;
        return;
    }
    if (rec_is_zero(&RegY)) {
        RegZ = K_ONE;
        return;
    }
    PowY = RegY;
    PowNegateResult = false;
    if (rec_is_neg(&RegX)) {
        int e = rec_exp(&PowY);
        if (e < 0) {
            set_domain_error(&RegZ);
            return;
        }
        if (e <= kLastFractionExponent) {
            digits_copy(PowFraction, 0, rec_mant(&PowY), 0, MANTISSA_DIGITS);
            digits_clear(PowFraction, 0, e + 1);
            if (!digits_is_zero(PowFraction, sizeof PowFraction)) {
                set_domain_error(&RegZ);
                return;
            }
        }
        // the units digit is mantissa place e; from exponent 58 on it lies outside, a zero
        int units = e < MANTISSA_DIGITS ? digit_at(rec_mant(&PowY), e) : 0;
        PowNegateResult = (units & 1) != 0;
        rec_clear_neg(&RegX);
    }
    int32_t n;
    if (small_integral_value(&PowY, kPoweringDigits, &n)) {
        PowBase = RegX;
        rec_clear_neg(&PowBase);
        power_by_squaring(static_cast<uint32_t>(n < 0 ? -n : n), n < 0);
        rec_set_neg_if(&RegZ, PowNegateResult);
        return;
    }
    reg_ln();
    RegX = RegZ;
    RegY = PowY;
    reg_mul();
    RegX = RegZ;
    reg_exp();
    rec_set_neg_if(&RegZ, PowNegateResult);
}

}  // namespace bcd58::detail

void bcd_pow(const BcdNumber* x, const BcdNumber* y, BcdNumber* result) {
    call_binary(reg_pow, x, y, result);
}
