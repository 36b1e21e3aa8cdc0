// Exponential and ten to a power.
//
// e^a for a >= 0 splits a by ln 10 into an integer N, the decimal exponent of the result, and a
// remainder 0 <= r < ln 10. e^r comes from a pseudo-multiplication: r is worn down by the
// logarithms ln(1 + 10^-k) of ln_step_table while a fixed-point product is multiplied by the
// matching factors 1 + 10^-k, which takes only shifts and additions. e^-a is 1 / e^a.
#include <cassert>
#include <cstddef>
#include <utility>

#include "bcd/decimal_words.h"
#include "explog/explog_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// The pseudo-multiplication holds its registers as integers in words of 18 digits
// (bcd/decimal_words.h): R = r * 10^64 (one integer digit and 64 fraction digits) and
// P = P * 10^65 (one integer digit and 65 fraction digits); entry k of ln_step_table is
// L_k * 10^64.
constexpr int kWords = LN_STEP_WORDS;
constexpr int kRemFraction = 64;
constexpr int kProdFraction = 65;
constexpr int kProdDropped = 6;  // Q takes P's units digit and fraction digits 1 ... 59 only
constexpr int kSaturatedQuotientExponent = 4;  // q = a / ln 10 >= 10^4: N >= 10000
constexpr int kExpSteps = LN_STEP_LEVELS;

thread_local bool ExpNegative;                // the argument was negative
alignas(32) thread_local BcdNumber Exp10Arg;  // the argument of bcd_exp10

// The constant's 58-digit integer L (ln 10 = L * 10^-57) and floor(10^123 / L), 66 digits,
// by long division on first use.
struct Ln10Words {
    uint64_t l[kWords];
    uint64_t inverse[kWords];
};

Ln10Words make_ln10_words() {
    Ln10Words t{};
    words_from_digits<kWords>(t.l, rec_mant(&K_LN10), 0, MANTISSA_DIGITS);
    uint64_t r[kWords] = {0, 0, 0, 1};
    for (int i = 0; i < 123; ++i) {
        words_shift_left<kWords>(r, r, 1);
        uint64_t digit[kWords] = {0, 0, 0, 0};
        while (words_sub_if_ge<kWords>(r, t.l)) ++digit[kWords - 1];
        words_shift_left<kWords>(t.inverse, t.inverse, 1);
        words_add<kWords>(t.inverse, digit);
    }
    return t;
}

const Ln10Words& ln10_words() {
    static const Ln10Words words = make_ln10_words();
    return words;
}

}  // namespace

// ln10_quotient: see explog_internal.h. With A and L the 58-digit integers of a and of ln 10,
// the division of the records forms Q = floor(A * 10^63 / L), 10^62 <= Q < 10^64. Here Q' =
// floor(A floor(10^123 / L) / 10^60) lies below A 10^63 / L by less than A / 10^60 < 0.01, so
// Q is Q' or Q' + 1, as (Q' + 1) L <= A 10^63 tells. Then as the division: with a first digit
// (Q >= 10^63) rounded half up at the 59th digit (which never carries) and exponent e_a,
// otherwise its digits 1 ... 58 cut, exponent e_a - 1.
bool ln10_quotient(const BcdNumber* a, uint64_t* q, int* e) {
    constexpr int kProduct = 2 * kWords - 1;  // below 10^124
    const Ln10Words& t = ln10_words();
    uint64_t m[kWords], p[kProduct], estimate[kProduct], check[kProduct], scaled[kProduct] = {};
    words_from_digits<kWords>(m, rec_mant(a), 0, MANTISSA_DIGITS);
    words_multiply_low<kWords, kWords, kProduct>(p, m, t.inverse);
    words_shift_right<kProduct>(estimate, p, digit_shift(60));  // Q', in the last four words
    const uint64_t* low = estimate + kProduct - kWords;
    words_multiply_low<kWords, kWords, kProduct>(check, low, t.l);
    uint64_t l[kProduct] = {};
    for (int i = 0; i < kWords; ++i) l[kProduct - kWords + i] = t.l[i];
    words_add<kProduct>(check, l);  // (Q' + 1) L
    for (int i = 0; i < kWords; ++i) scaled[kProduct - kWords + i] = m[i];
    words_shift_left<kProduct>(scaled, scaled, 63);  // A 10^63
    uint64_t full[kWords];
    for (int i = 0; i < kWords; ++i) full[i] = low[i];
    if (!words_sub<kProduct>(scaled, check)) {
        const uint64_t one[kWords] = {0, 0, 0, 1};
        words_add<kWords>(full, one);
    }
    int exponent = rec_exp(a);
    const bool first = full[0] >= 1000000000;  // Q >= 10^63: 10^(63 - 54) in the top word
    if (first) {
        const uint64_t half[kWords] = {0, 0, 0, 500000};
        words_add<kWords>(full, half);
    } else {
        --exponent;
    }
    words_shift_right<kWords>(q, full, digit_shift(first ? 6 : 5));
    *e = exponent;
    return exponent >= -EXPONENT_LIMIT;
}

namespace {

// R = r * 10^64, the digits of r past the 64th fraction digit dropped, for the remainder
// r = f * ln 10 rounded half up to 58 digits (the product that reg_mul forms of the record f and
// K_LN10), with f = F * 10^-places given by the integer F of at most 58 digits in words
// (F < 10^places).
// The exact product F * L of F and the constant's 58-digit integer L is rounded at its 58th
// digit here in words, so that no record is formed.
void remainder_from_fraction(const uint64_t* f, int places, uint64_t* rem) {
    struct Words {
        uint64_t w[kWords];
    };
    static const Words l = [] {
        Words t;
        words_from_digits<kWords>(t.w, rec_mant(&K_LN10), 0, MANTISSA_DIGITS);
        return t;
    }();
    constexpr int kProduct = 2 * kWords - 1;  // F * L < 10^116
    uint64_t p[kProduct], q[kProduct];
    for (int i = 0; i < kWords; ++i) rem[i] = 0;
    if (words_is_zero<kWords>(f)) return;
    words_multiply_low<kWords, kWords, kProduct>(p, f, l.w);
    const int cut = words_digit_count<kProduct>(p) - MANTISSA_DIGITS;  // the digits rounded off
    if (cut > 0) {  // half a unit of the 58th digit: 5 * 10^(cut - 1)
        const int place = cut - 1;
        uint64_t half[kProduct] = {};
        half[kProduct - 1 - place / WORD_DIGITS] =
            5 * POW10_DIVISORS.by_places[place % WORD_DIGITS].pow;
        words_add<kProduct>(p, half);
    }
    // r = Q * 10^(cut - places - 57) with Q = floor(p / 10^cut), below 10^59 (its last four
    // words): R = Q * 10^(cut + 7 - places), at most 10^7 Q
    const int up = cut + kRemFraction - 57 - places;
    if (up < -kRemFraction) return;  // r below 10^-64: R = 0
    if (up >= 0) {
        words_shift_right<kProduct>(q, p, digit_shift(cut));
        words_shift_left<kWords>(rem, q + kProduct - kWords, up);
    } else {
        words_shift_right<kProduct>(q, p, digit_shift(cut - up));
        for (int i = 0; i < kWords; ++i) rem[i] = q[kProduct - kWords + i];
    }
}

// The steps of level k with k = 18 W + (the places of d, 1 ... 18): while R >= L_k, R -= L_k and
// P += Q with Q = P cut after its 59th fraction digit and shifted right by k places, its digits
// past the 65th fraction digit dropped. The trials on R decide the steps alone, so they run
// first and P then takes that many. Q < 10^(66 - k) fills the last M words. Below level 6 (CUT)
// the cut after the 59th fraction digit also removes Q's last 6 - k digits: `cut` divides by
// 10^(6 - k).
// The registers stay in the caller's arrays, worked on in place.
template <int W, int M, bool CUT>
void pseudo_multiply_level(uint64_t* __restrict rem, uint64_t* __restrict p,
                           const uint64_t* __restrict step, const Pow10Divisor& divisor,
                           const Pow10Divisor& cut_divisor) {
    const Pow10Divisor d = divisor, cut = cut_divisor;  // copies the stores cannot alias
    // R < L_(k-1) < 10^-(k-1) from level 1 on, and L_k < 10^-k: both fill the last M words
    assert(words_is_zero<kWords - M>(rem) && words_is_zero<kWords - M>(step));
    int steps = 0;
    while (words_sub_if_ge<M>(rem + (kWords - M), step + (kWords - M))) ++steps;
    for (; steps > 0; --steps) {
        uint64_t q[M];
        words_shift_right_low<kWords, W, M>(q, p, d);
        if (CUT) q[M - 1] -= q[M - 1] - word_div_by_places(q[M - 1], cut) * cut.pow;
        words_add_low<kWords, M>(p, q);  // P * (1 + 10^-k), P < e^r <= 10
    }
}

using ExpLevel = void (*)(uint64_t*, uint64_t*, const uint64_t*, const Pow10Divisor&,
                          const Pow10Divisor&);

// The level routine of each k, made for the whole words of the shift k, the words of Q's
// bound and whether Q is cut, and the divisors by the rest of the shift and by the cut.
struct ExpLevels {
    struct {
        ExpLevel run;
        const Pow10Divisor* divisor;
        const Pow10Divisor* cut;
    } by_level[kExpSteps];
};

template <std::size_t... K>
constexpr ExpLevels make_exp_levels(std::index_sequence<K...>) {
    return ExpLevels{{{&pseudo_multiply_level<fixed_shift(K).words, words_for_digits(66 - K),
                                              (K < kProdDropped)>,
                       &POW10_DIVISORS.by_places[fixed_shift(K).places],
                       &POW10_DIVISORS.by_places[K < kProdDropped ? kProdDropped - K : 1]}...}};
}

constexpr ExpLevels kExpLevels = make_exp_levels(std::make_index_sequence<kExpSteps>());

}  // namespace

// exp_steps: P = e^R * 10^65 by pseudo-multiplication; the remainder left after k = 58 is
// below 10^-58.
void exp_steps(uint64_t* rem, uint64_t* prod) {
    const LnStepWords& steps = ln_step_words();
    for (int i = 0; i < kWords; ++i) prod[i] = 0;
    prod[0] = 100000000000;  // 1 * 10^65: 10^(65 - 54) in the top word
    for (int k = 0; k < kExpSteps; ++k) {
        const auto& level = kExpLevels.by_level[k];
        level.run(rem, prod, steps.w[k], *level.divisor, *level.cut);
    }
}

namespace {

// RegZ = e^a for a = |RegX| (RegX nonzero): q = a / ln 10, N = Int(q), r = Frac(q) * ln 10,
// e^r by pseudo-multiplication rounded half up at its 59th digit, exponent N. Returns the
// exponent N, or -1 when e^a saturates (N >= 10000, or a product that rounds up to 10 at
// N = 9999); RegZ is then undefined. A remainder below 10^-64 leaves e^r = 1 exactly (so
// Exp(ln 10) = 10). A product that rounds up to 10 becomes 1 with exponent N + 1.
// Overwrites RegX (its sign is cleared), RegY and all shared working storage.
int exp_of_magnitude() {
    rec_clear_neg(&RegX);
    // q = a / ln 10 as the division of the records gives it, in words: q = Q * 10^(e - 57)
    uint64_t m[kWords];
    int e = 0;
    const bool nonzero = ln10_quotient(&RegX, m, &e);  // false: q is zero (below 1E-9999)
    // N = Int(q) and f = Frac(q), digit for digit what reg_int and reg_frac give: from q >= 10^4
    // on N >= 10000 and e^a saturates; q below one (or zero) is its own fraction part, N = 0;
    // otherwise f is q's fraction digits.
    if (nonzero && e >= kSaturatedQuotientExponent) return -1;
    int n = 0;
    uint64_t rem[kWords], prod[kWords];
    if (!nonzero) {
        for (int i = 0; i < kWords; ++i) rem[i] = 0;
    } else {
        int places = MANTISSA_DIGITS - 1 - e;  // the fraction digits of q
        if (e >= 0) {
            uint64_t whole[kWords], back[kWords];
            words_shift_right<kWords>(whole, m, digit_shift(places));
            words_shift_left<kWords>(back, whole, places);
            words_sub<kWords>(m, back);
            n = static_cast<int>(whole[kWords - 1]);
        }
        remainder_from_fraction(m, places, rem);  // r = f * ln 10, 0 <= r < ln 10
    }
    if (!exp_product(rem, prod)) exp_steps(rem, prod);

    // round at the 59th significant digit (fraction digit 58 of P is 10^7 in P * 10^65); a
    // carry out of the units digit means P reached 10
    const uint64_t half[kWords] = {0, 0, 0, 50000000};
    words_add<kWords>(prod, half);
    RegZ = K_ZERO;
    if (prod[0] >= 1000000000000) {  // P * 10^65 >= 10^66
        set_digit(rec_mant(&RegZ), 0, 1);
        if (++n > EXPONENT_LIMIT) return -1;
    } else {
        uint64_t mant[kWords];
        words_shift_right<kWords>(mant, prod, digit_shift(kProdFraction - 57));
        words_to_digits<kWords>(rec_mant(&RegZ), 0, MANTISSA_DIGITS, mant);
    }
    rec_set_exp(&RegZ, n);
    return n;
}

// RegZ = e^-a from e^a = RegZ with exponent n (-1: saturated): zero when e^a saturated or
// n = 9999, where 1 / e^a lies below the exponent range; otherwise 1 / e^a.
void exp_reciprocal(int n) {
    if (n < 0 || n == EXPONENT_LIMIT) {
        RegZ = K_ZERO;
        return;
    }
    reg_reciprocal(&RegZ);
}
}  // namespace

// reg_exp: RegZ = e^RegX.
// Zero of either sign gives one. Otherwise e^a for a = |x| (see exp_of_magnitude): +MAX when it
// saturates; for a negative argument 1 / e^a, or zero when e^a saturates or has the exponent
// 9999. The argument's FLAG_OVERFLOW and FLAG_ERROR play no part.
// Overwrites RegX (its sign is cleared), RegY and all shared working storage.
void reg_exp() {
    if (rec_is_zero(&RegX)) {
        RegZ = K_ONE;
        return;
    }
    ExpNegative = rec_is_neg(&RegX);
    int n = exp_of_magnitude();
    if (ExpNegative) {
        exp_reciprocal(n);
    } else if (n < 0) {
        RegZ = K_POS_MAX;
    }
}

// exp_pair: *plus = e^x and *minus = e^-x, each digit for digit what reg_exp gives for x and
// for x with FLAG_NEG toggled. Both share e^|x|, so the digit loops run once and the other
// value is its reciprocal (or zero), as reg_exp forms it for a negative argument.
// Overwrites RegX, RegY and all shared working storage.
void exp_pair(const BcdNumber* x, BcdNumber* plus, BcdNumber* minus) {
    if (rec_is_zero(x)) {
        *plus = K_ONE;
        *minus = K_ONE;
        return;
    }
    bool negative = rec_is_neg(x);
    RegX = *x;
    int n = exp_of_magnitude();
    BcdNumber* larger = negative ? minus : plus;
    BcdNumber* smaller = negative ? plus : minus;
    *larger = n < 0 ? K_POS_MAX : RegZ;
    exp_reciprocal(n);
    *smaller = RegZ;
}

}  // namespace bcd58::detail

void bcd_exp(const BcdNumber* x, BcdNumber* result) {
    call_unary(reg_exp, x, result);
}

// bcd_exp10: 10^x = e^(x * ln 10). A saturated argument gives +MAX when positive and zero when
// negative; an argument at or above 10000 * ln 10 gives +MAX at once (from 10000 up to that
// bound the exponential saturates by itself). 10^n for an integer n up to 9999 in magnitude is
// exactly 1E+n.
void bcd_exp10(const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    if (exact_power_of_ten(x, result)) return;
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
