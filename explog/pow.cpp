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

// m * 10^80 is the 58 mantissa digits followed by 23 zeros.
void wide_from_record(const BcdNumber* x, Wide* w) {
    words_from_digits<kWideWords>(w->word, rec_mant(x), 0, MANTISSA_DIGITS);
    words_shift_left<kWideWords>(w->word, w->word, kWideDigits - MANTISSA_DIGITS);
    w->exponent = rec_exp(x);
}

// out = the N-word in without its last 18 W + s + 1 digits (1 <= s <= 18), rounded half away
// from zero: the quotient that keeps one digit more is taken first, and its last digit, the
// first one dropped, decides. The rounded quotient must fit the M words. Returns true when the
// rounding carried into a new leading digit: out is then 10^digits for a quotient of `digits`
// digits, and the caller makes it 10^(digits - 1) and raises its exponent.
template <int N, int W, int M>
bool words_round_off(uint64_t* out, const uint64_t* in, int s, int digits) {
    uint64_t kept[M];
    words_shift_right_low<N, W, M>(kept, in, POW10_DIVISORS.by_places[s]);
    const bool up = kept[M - 1] % 10 >= 5;
    words_shift_right_by<M, 0>(out, kept, POW10_DIVISORS.by_places[1]);
    for (int i = M - 1; up && i >= 0; --i) {
        if (++out[i] < WORD_BASE) break;
        out[i] = 0;
    }
    const Pow10Divisor& top = POW10_DIVISORS.by_places[digits - WORD_DIGITS * (M - 1)];
    if (out[0] != top.pow) return false;
    out[0] = top.pow / 10;  // the words below are zero after the carry
    return true;
}

// out = a * b rounded to 81 digits (out may be a or b), for an a whose words after its first NA
// are zero and a b whose words after its first NB are: only those words are multiplied. The
// base of a powering has 58 digits, so its last word is zero. The product of two numbers in
// [1, 10) lies in [1, 100): its integer lies in [10^160, 10^162), with 161 or 162 digits, and
// the second of its ten words, of weight 10^144, tells which.
template <int NA, int NB>
void wide_multiply(const Wide* a, const Wide* b, Wide* out) {
    uint64_t p[2 * kWideWords];
    words_multiply_low<NA, NB, NA + NB>(p, a->word, b->word);
    for (int i = NA + NB; i < 2 * kWideWords; ++i) p[i] = 0;
    const bool two_digit = p[1] >= POW10_DIVISORS.by_places[17].pow;
    int64_t exponent = a->exponent + b->exponent + (two_digit ? 1 : 0);
    // 81 or 80 digits dropped: four words and 9 or 8 places
    if (words_round_off<2 * kWideWords, 4, kWideWords>(out->word, p, two_digit ? 8 : 7,
                                                       kWideDigits))
        ++exponent;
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
    constexpr int kBaseWords = kWideWords - 1;  // 58 digits and 23 zeros: the last word is zero
    // from the bit below the leading one of n (n >= 1); the first square is the base's
    for (int bit = 30 - __builtin_clz(n); bit >= 0; --bit) {
        if (bit == 30 - __builtin_clz(n))
            wide_multiply<kBaseWords, kBaseWords>(&base, &base, &acc);
        else
            wide_multiply<kWideWords, kWideWords>(&acc, &acc, &acc);
        if ((n >> bit) & 1) wide_multiply<kWideWords, kBaseWords>(&acc, &base, &acc);
    }
    // 23 digits dropped: one word and 5 places
    uint64_t q[kWideWords - 1];
    int64_t exponent = acc.exponent;
    if (words_round_off<kWideWords, 1, kWideWords - 1>(q, acc.word, 4, MANTISSA_DIGITS)) ++exponent;
    BcdNumber m = K_ZERO;
    words_to_digits<kWideWords - 1>(rec_mant(&m), 0, MANTISSA_DIGITS, q);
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
    // the places after the units digit are zero: a lone low nibble, then whole bytes
    const int after = e + 1;
    if ((after & 1) && digit_at(rec_mant(y), after) != 0) return false;
    const int first_byte = (after + 1) / 2;
    if (!digits_is_zero(rec_mant(y) + first_byte, MANTISSA_BYTES - first_byte)) return false;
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
