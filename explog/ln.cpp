// Natural and base-10 logarithm, and a number's decimal exponent as a number.
//
// ln x for x = m * 10^e is N * ln 10 + ln(m * 10^(e - N)) with N = e or e + 1. A mantissa
// within a tenth of 1 or of 10 goes to a short odd series; every other one to a digit-by-digit
// pseudo-division against ln_step_table, which needs only decimal additions, the subtraction of
// 10 and one-digit shifts.
#include <cstddef>
#include <cstring>
#include <utility>

#include "bcd/decimal_words.h"
#include "explog/explog_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// The pseudo-division holds its registers as integers in words of 18 digits
// (bcd/decimal_words.h): A, B and T with two integer digits and 59 fraction digits (the value
// times 10^59), S with two integer digits and 64 fraction digits (times 10^64); entry k of
// ln_step_table is ln(1 + 10^-k) * 10^64.
constexpr int kWords = LN_STEP_WORDS;
constexpr int kLnSteps = LN_STEP_LEVELS;
constexpr uint64_t kTenTopWord = 1000000;  // 10 * 10^59 = 10^60: 10^(60 - 54) in the top word

alignas(32) thread_local BcdNumber LnArg;      // the saved argument
alignas(32) thread_local BcdNumber LnK;        // N * ln 10
alignas(32) thread_local BcdNumber LnSeriesU;  // 1 + X'
alignas(32) thread_local BcdNumber LnSeriesZ;  // z = (1 - X') / (1 + X')

// RegZ = exponent of `x` plus `increment` (0 or 1) as an exact signed integer record.
void exponent_record(const BcdNumber* x, int increment) {
    RegX = *x;
    reg_exponent();
    if (increment == 0) return;
    RegX = RegZ;
    RegY = K_ONE;
    reg_add();  // |N| <= 10000: exact
}

// LnK = N * ln 10 for the integer record N in RegZ.
void keep_exponent_part() {
    if (rec_is_zero(&RegZ)) {
        LnK = K_ZERO;
        return;
    }
    RegX = RegZ;
    RegY = K_LN10;
    reg_mul();
    LnK = RegZ;
}

// N * ln 10 for the exponents N near zero, each the rounded product that keep_exponent_part
// forms, built by the same multiplication on first use.
constexpr int kTabledExponent = 32;
struct Ln10Multiples {
    BcdNumber by_exponent[2 * kTabledExponent + 1];  // N = -32 ... 32
};

Ln10Multiples make_ln10_multiples() {
    Ln10Multiples t{};
    for (int n = -kTabledExponent; n <= kTabledExponent; ++n) {
        BcdNumber* out = &t.by_exponent[n + kTabledExponent];
        if (n == 0) {
            *out = K_ZERO;
            continue;
        }
        const uint64_t magnitude[kWords] = {0, 0, 0, static_cast<uint64_t>(n < 0 ? -n : n)};
        BcdNumber integer;
        words_to_record<kWords>(magnitude, 0, &integer);
        rec_set_neg_if(&integer, n < 0);
        mul_records(&integer, &K_LN10, out, nullptr);
    }
    return t;
}

// LnK = N * ln 10 for N = the exponent of x plus `increment` (0 or 1): from the table near
// zero, otherwise formed as a record and multiplied.
void exponent_part(const BcdNumber* x, int increment) {
    static const Ln10Multiples multiples = make_ln10_multiples();
    const int n = rec_exp(x) + increment;
    if (n >= -kTabledExponent && n <= kTabledExponent) {
        LnK = multiples.by_exponent[n + kTabledExponent];
        return;
    }
    exponent_record(x, increment);
    keep_exponent_part();
}

LnStepWords make_ln_step_words() {
    LnStepWords t{};
    for (int k = 0; k < kLnSteps; ++k) words_from_digits<kWords>(t.w[k], ln_step_table[k], 0, 64);
    return t;
}

// The trials of level k = 18 W + (the places of d, 1 ... 18): T = A shifted right by k places
// (digits past the 59th fraction digit dropped), B = A + T; while B >= 10, A = B - 10 and S += L_k;
// the first B below 10 ends the level with A shifted left by one place. T < 10^(61 - k) fills
// the last M words.
// The registers stay in the caller's arrays, worked on in place.
template <int W, int M>
void pseudo_divide_level(uint64_t* __restrict a, uint64_t* __restrict sum,
                         const uint64_t* __restrict step, const Pow10Divisor& divisor) {
    const Pow10Divisor d = divisor;  // a copy the stores below cannot alias
    // A normalized mantissa takes at most nine steps a level. The bound (that of the multiple
    // added below) ends the trials of any other argument in bounded time: a mantissa that is
    // not normalized can take hundreds of steps at level 0, or never leave it.
    constexpr int kMaxSteps = 17;
    int steps = 0;
    while (steps < kMaxSteps) {
        // here A < 100 and A = 10^k * (10 - m * product), which is not negative; B = A + T is
        // formed in A's place, and taken back when it stays below 10
        uint64_t t[M];
        words_shift_right_low<kWords, W, M>(t, a, d);
        words_add_low<kWords, M>(a, t);
        if (a[0] < kTenTopWord) {  // the factor 1 + 10^-k would take the product above 10
            words_sub_low<kWords, M>(a, t);
            break;
        }
        a[0] -= kTenTopWord;
        ++steps;
    }
    words_shift_left<kWords>(a, a, 1);  // A < 10 here: the tens digit is a zero
    words_add_multiple<kWords>(sum, step, static_cast<uint64_t>(steps));  // at most nine
}

using LnLevel = void (*)(uint64_t*, uint64_t*, const uint64_t*, const Pow10Divisor&);

// The level routine of each k, made for the whole words of the shift k and the words of T's
// bound, and the divisor by the rest of the shift.
struct LnLevels {
    struct {
        LnLevel run;
        const Pow10Divisor* divisor;
    } by_level[kLnSteps];
};

template <std::size_t... K>
constexpr LnLevels make_ln_levels(std::index_sequence<K...>) {
    return LnLevels{{{&pseudo_divide_level<fixed_shift(K).words, words_for_digits(61 - K)>,
                      &POW10_DIVISORS.by_places[fixed_shift(K).places]}...}};
}

constexpr LnLevels kLnLevels = make_ln_levels(std::make_index_sequence<kLnSteps>());

// S = ln(10/m) for 1.1 <= m < 9.9 (m = the mantissa of x), by pseudo-division; leaves -S cut
// to 58 digits in RegZ.
void ln_pseudo_division(const BcdNumber* x) {
    uint64_t m[kWords], sum[kWords];
    words_from_digits<kWords>(m, rec_mant(x), 0, MANTISSA_DIGITS);
    if (!ln_product(m, sum)) ln_steps(m, sum);
    // here 0.01 < S < 2.21: cut to 58 significant digits, negated
    words_to_record<kWords>(sum, 64, &RegZ);
    rec_set_neg(&RegZ);
}
}  // namespace

// ln_steps: the pseudo-division's trials, level by level (see explog_internal.h).
void ln_steps(const uint64_t* m, uint64_t* sum) {
    const LnStepWords& steps = ln_step_words();
    // A = (10 - m) * 10^59 = (10^58 - M) * 100, M the mantissa as a 58-digit integer: exact
    uint64_t rem[kWords] = {10000, 0, 0, 0};  // 10^58: 10^(58 - 54) in the top word
    for (int i = 0; i < kWords; ++i) sum[i] = 0;
    words_sub<kWords>(rem, m);
    words_shift_left<kWords>(rem, rem, 2);
    for (int k = 0; k < kLnSteps; ++k)
        kLnLevels.by_level[k].run(rem, sum, steps.w[k], *kLnLevels.by_level[k].divisor);
}

// ln_step_words: entries 0 ... 58 of ln_step_table read once into word form.
const LnStepWords& ln_step_words() {
    static const LnStepWords words = make_ln_step_words();
    return words;
}

// ln_series: see explog_internal.h.
void ln_series() {
    BcdNumber x = RegX;
    RegY = K_ONE;
    reg_add();
    LnSeriesU = RegZ;  // u = X' + 1
    RegX = x;
    rec_toggle_neg(&RegX);
    RegY = K_ONE;
    reg_add();  // v = 1 - X'
    if (rec_is_zero(&RegZ)) {
        RegZ = K_ZERO;
        return;
    }
    reg_quotient(&RegZ, &LnSeriesU);
    LnSeriesZ = RegZ;                                              // z = v / u
    reg_series(&LnSeriesZ, 17, odd_reciprocal_table, SERIES_ODD);  // z * (1 + P)
    RegX = RegZ;
    RegY = RegZ;
    reg_add();
    rec_toggle_neg(&RegZ);  // -2z(1 + P); z is not zero here
}

// reg_ln: RegZ = ln RegX.
// A negative argument (also a zero carrying FLAG_NEG) gives zero with FLAG_ERROR; zero gives
// -MAX without FLAG_ERROR; the record one gives zero. FLAG_OVERFLOW and FLAG_ERROR of a
// positive argument play no part: its digits and exponent are used as they stand.
// First mantissa digits 10 and 99 take ln_series (N = e, X' = m; N = e + 1, X' = m/10); 11 to
// 98 take the pseudo-division (N = e + 1). The result is N * ln 10 (rounded) plus the part from
// the mantissa (series rounding, or -ln(10/m) cut after its 58th digit), added with truncation.
// Overwrites RegX, RegY and all shared working storage.
void reg_ln() {
    if (rec_is_neg(&RegX)) {
        set_domain_error(&RegZ);
        return;
    }
    if (rec_is_zero(&RegX)) {
        RegZ = K_NEG_MAX;
        return;
    }
    if (std::memcmp(RegX.bytes, K_ONE.bytes, sizeof RegX.bytes) == 0) {
        RegZ = K_ZERO;
        return;
    }
    LnArg = RegX;
    uint8_t lead = rec_mant(&LnArg)[0];
    bool series = lead == 0x10 || lead == 0x99;
    exponent_part(&LnArg, lead == 0x10 ? 0 : 1);

    if (series) {
        RegX = LnArg;
        RegX.bytes[0] = 0;
        rec_set_exp(&RegX, lead == 0x99 ? -1 : 0);
        ln_series();
        RegX = RegZ;
        RegY = LnK;
    } else {
        ln_pseudo_division(&LnArg);
        RegY = RegZ;
        RegX = LnK;
    }
    reg_add();
}

// reg_exponent: RegZ = the signed decimal exponent of RegX as an integer record (zero for an
// exponent of zero). Reads RegX only.
void reg_exponent() {
    RegZ = K_ZERO;
    int e = rec_exp(&RegX);
    if (e == 0) return;
    uint8_t* m = rec_mant(&RegZ);
    m[0] = RegX.bytes[1];  // the four exponent digits, thousands first
    m[1] = RegX.bytes[2];
    int lead = digits_leading_zeros(m, 2);  // 0 ... 3
    shift_digits_left_by(m, 2, lead);
    rec_set_exp(&RegZ, 3 - lead);
    rec_set_neg_if(&RegZ, e < 0);
}

}  // namespace bcd58::detail

void bcd_exponent(const BcdNumber* x, BcdNumber* result) {
    call_unary(reg_exponent, x, result);
}

void bcd_ln(const BcdNumber* x, BcdNumber* result) {
    call_unary(reg_ln, x, result);
}

// bcd_log10: ln x / ln 10. A logarithm carrying FLAG_OVERFLOW or FLAG_ERROR (x zero or
// negative) is the result unchanged. An exact power of ten 1E+n gives exactly n.
void bcd_log10(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    if (exact_decimal_exponent(x, result)) return;
    RegX = *x;
    reg_ln();
    if ((RegZ.bytes[0] & (FLAG_OVERFLOW | FLAG_ERROR)) == 0) {
        reg_quotient(&RegZ, &K_LN10);
    }
    *result = RegZ;
}
