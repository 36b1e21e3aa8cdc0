// Exact argument reduction by multiples of pi/2 for the circular functions, in the manner of
// Payne and Hanek: for x = M * 10^s (M the 58-digit mantissa as an integer, s = e - 57) only
// the digits of 2/pi from place s - 1 to place s + 189 after the point matter for
// x * 2/pi mod 4 to 189 fraction digits, since the earlier digits give multiples of 100 and the
// later ones less than 10^58 * 10^-189 in all. Their product with M is formed exactly in words
// of 18 digits (bcd/decimal_words.h); the integer part mod 4 is the quarter-turn count and the
// fraction, taken to the nearest integer, times pi/2 is the reduced angle. Below 1E+5 a short
// window of 2/pi gives the same count and angle unless a digit is in doubt (short_window_turns).
#include <cassert>

#include "bcd/arith_internal.h"
#include "bcd/decimal_words.h"
#include "bcd/limbs.h"
#include "circular/circular_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
constexpr int kFractionDigits = 189;  // of x * 2/pi
constexpr int kTableDigits = EXPONENT_LIMIT - (MANTISSA_DIGITS - 1) + kFractionDigits;  // 10131
constexpr int kTableWords = static_cast<int>(sizeof two_over_pi_words / sizeof(uint64_t));
static_assert(kTableDigits <= kTableWords * WORD_DIGITS, "the table covers the largest exponent");
constexpr int kWindowWords = 12;    // digits s - 1 ... s + 189 lie within 12 words of the table
constexpr int kMantissaWords = 5;   // M * 10^u for u <= 17: at most 75 digits
constexpr int kProductWords = 13;   // the fraction (11 or 12 words) and the integer word above
constexpr int kFractionWords = 12;  // the fraction, aligned to the end of 12 words
constexpr int kLeadWords = 5;       // the fraction's words from its first non-zero one on
constexpr int kAngleDigits = 63;
constexpr int kShortWindowExponent = 4;  // |x| < 1E+5
constexpr int kShortWindowWords = 6;
constexpr int kShortFractionWords = 8;
constexpr int kShortSkippedColumns = 2;
constexpr uint64_t kHalfWord = WORD_BASE / 2;

// The window ends at least one digit into its last word; the 11 words before hold the rest.
static_assert((kWindowWords - 1) * WORD_DIGITS + 1 >= kFractionDigits + 2,
              "the window's 191 digits lie within its words wherever they end");

// The fraction of |x| * 2/pi, taken to the nearest integer: the fraction G (F, or 1 - F when
// the fraction F is at least 1/2) over 18 * fraction_words digits aligned to the end of the 12
// words of f (the words before it zero), the quarter-turn count n mod 4 of that nearest integer
// and whether the angle is negative (G = 1 - F).
struct TurnsFraction {
    int quarter;
    int fraction_words;
    bool negative;
};

// Replaces the fraction in the N words a by 1 - fraction when it is at least 1/2; true then.
template <int N>
bool fold_to_nearest(uint64_t* a) {
    if (a[0] < kHalfWord) return false;
    uint64_t fraction[N];
    for (int i = 0; i < N; ++i) {
        fraction[i] = a[i];
        a[i] = 0;
    }
    words_sub<N>(a, fraction);  // the borrow out of the top word is 1 - fraction's whole unit
    return true;
}

// The turns of the fraction in the last N words of the 12 of f, the integer part given.
template <int N>
TurnsFraction nearest_turns(uint64_t* f, int integer_part) {
    TurnsFraction out{integer_part & 3, N, false};
    if (fold_to_nearest<N>(f + kFractionWords - N)) {
        out.negative = true;
        out.quarter = (out.quarter + 1) & 3;
    }
    return out;
}

// Powers of ten that split words of 18 digits where limbs of 8 or pairs of 16 begin.
constexpr uint64_t kPow2 = 100, kPow4 = 10000, kPow6 = 1000000, kPow8 = limbs::BASE;
constexpr uint64_t kPow10 = kPow2 * kPow8, kPow12 = kPow4 * kPow8, kPow14 = kPow6 * kPow8;
constexpr uint64_t kPow16 = limbs::PAIR_BASE;

// The 58-digit mantissa as four words (M = w0 10^54 + w1 10^36 + w2 10^18 + w3, w0 below 10^4)
// from the eight limbs of M 10^6 (record_to_limbs): a word's 18 digits are the end or the
// start of the limbs that straddle its boundaries (digits 4, 22 and 40).

void mantissa_words(const BcdNumber* x, uint64_t* w) {
    uint32_t l[limbs::MANTISSA_LIMBS];
    limbs::record_to_limbs(x->bytes, l);
    w[0] = l[0] / kPow4;
    w[1] = (l[0] % kPow4) * kPow14 + l[1] * kPow6 + l[2] / kPow2;
    w[2] = (l[2] % kPow2) * kPow16 + l[3] * kPow8 + l[4];
    w[3] = l[5] * kPow10 + l[6] * kPow2 + l[7] / kPow6;
}

// The whole window: the product of the mantissa with the window of 2/pi's digits, its
// fraction F * 10^(tail + u) over 18 * fraction_words digits (11 or 12) in f.
TurnsFraction window_turns(const BcdNumber* ax, int e, uint64_t* f) {
    // The window: the table words up to the one that holds digit last = s + 189 of 2/pi, its
    // `tail` digits after that one cut off, read as an integer W' = W * 10^tail + H * 10^(191 +
    // tail): W the digits s - 1 ... last, H earlier digits (zero words before digit 1), which
    // add only multiples of 100 to x * 2/pi. So x * 2/pi = M * W' * 10^-(189 + tail) plus
    // multiples of 4 and less than 10^-131.
    const int s = e - 57;
    const int last = s + kFractionDigits;  // 131 ... 10131
    const int last_word = (last - 1) / WORD_DIGITS;
    const int tail = WORD_DIGITS * (last_word + 1) - last;  // 0 ... 17
    uint64_t w[kWindowWords];
    for (int i = 0; i < kWindowWords; ++i) {
        const int j = last_word - (kWindowWords - 1) + i;
        w[i] = j >= 0 ? two_over_pi_words[j] : 0;
    }
    // The digits after `last` add less than 10^-131 to the fraction, far below the 63 digits
    // that the angle takes from it, so no result depends on this cut. It stays so that the
    // product holds exactly the digits s - 1 ... last of 2/pi wherever the word boundaries fall:
    // the fraction's digits are a function of x alone, whatever the word width.
    const Pow10Divisor& cut = POW10_DIVISORS.by_places[tail];
    w[kWindowWords - 1] = word_div(w[kWindowWords - 1], cut) * cut.pow;

    // M * 10^u with 189 + tail + u a multiple of 18, so that the fraction of the product is its
    // last 11 words (tail <= 9, u = 9 - tail) or 12 (u = 27 - tail), and the word above it holds
    // the integer part mod 10^18, a multiple of 4.
    const int u = tail <= 9 ? 9 - tail : 27 - tail;
    const int fraction_words = tail <= 9 ? 11 : 12;
    uint64_t m[kMantissaWords] = {};
    words_from_digits<kMantissaWords - 1>(m + 1, rec_mant(ax), 0, MANTISSA_DIGITS);
    words_shift_left<kMantissaWords>(m, m, u);

    // Below 1E+13 (last_word <= 7) the window's first four words lie before digit 1 and are
    // zero, and the product of the other eight is the same 13 words.
    uint64_t product[kProductWords];
    constexpr int kShortWindow = kWindowWords - 4;
    if (last_word < kShortWindow)
        words_multiply_low<kMantissaWords, kShortWindow, kProductWords>(product, m, w + 4);
    else
        words_multiply_low<kMantissaWords, kWindowWords, kProductWords>(product, m, w);
    const int integer_word = kProductWords - 1 - fraction_words;  // 1 or 0
    for (int i = 0; i < kFractionWords; ++i) f[i] = product[kProductWords - kFractionWords + i];
    for (int i = kFractionWords; i < kFractionWords + kLeadWords - 1; ++i) f[i] = 0;
    if (fraction_words == 11) f[0] = 0;
    const int integer_part = static_cast<int>(product[integer_word] & 3);
    return fraction_words == 11 ? nearest_turns<11>(f, integer_part)
                                : nearest_turns<12>(f, integer_part);
}

// The short window, for |x| below 10^(kShortWindowExponent + 1), in place of the whole one:
// the integer C = floor(2/pi * 10^(87 + e)) of the first 87 + e digits of 2/pi, which makes
// x C 10^-(87 + e) = M C 10^-144, so that the fraction is the last eight words of M C. For
// these exponents the whole window starts at digit 1 (s - 1 <= 0) and ends at digit s + 189 >=
// 131, so the whole method forms the fraction F of x T with T = 2/pi cut after digit s + 189,
// and 0 <= x T - x C 10^-(87 + e) < x 10^-(87 + e) < 10^-86. The product leaves out its two
// lowest columns, which keeps it less than 3 units of its seventh fraction word (3 10^-90)
// below M C. So the fraction F' that it gives lies d < 10^-85 below F. When G' has a digit
// other than zero among its first ten (G' >= 10^-10) and the check below passes, F' gives the
// same n and the same digits that the angle takes from G (L zeros after the point, then 63
// digits; L <= 9), so the whole window is needed only where it fails:
// - F' < 1/2 (G' = F', G = F' + d): some digit of F' at places 73 ... 85, which lie within
//   L + 64 ... 85, is not 9, so the rest R of F' after place L + 63 is below 1 - 10^-(22 - L)
//   and R + d 10^(L + 63) < 1: adding d changes no digit up to place L + 63 and F stays below
//   1/2 (its first digit is that of F').
// - F' >= 1/2 (G' = 1 - F', G = G' - d; F' + d < 1 as G' > d, so no turn is gained): some digit
//   of G' at places 73 ... 85 is not 0, so the rest of G' after place L + 63 is at least
//   10^-(22 - L) > d 10^(L + 63), and taking d away changes no digit up to place L + 63.
// Otherwise (G' below 10^-10, near a multiple of pi/2, or thirteen nines or zeros) it returns
// false and f is to be formed again.
bool short_window_turns(const BcdNumber* ax, int e, uint64_t* f, TurnsFraction* out) {
    // M (four words) times C (five words, six for e = 4): its words above the last two fill
    // f[3 ... 9] (f[2 ... 9] for e = 4, f[2] zero), and the integer part, below 10^5, is f[3].
    // The angle reads no word after f[8] (the fraction's first word is not zero).
    constexpr int kFractionStart = kFractionWords - kShortFractionWords;  // 4
    uint64_t m[kMantissaWords - 1];
    mantissa_words(ax, m);
    const uint64_t* c = two_over_pi_short_windows[e + 1];
    if (e < kShortWindowExponent) {
        assert(c[0] == 0);
        words_multiply_high<kMantissaWords - 1, kShortWindowWords - 1, kShortSkippedColumns>(
            f + 3, m, c + 1);
    } else {
        words_multiply_high<kMantissaWords - 1, kShortWindowWords, kShortSkippedColumns>(f + 2, m,
                                                                                         c);
    }
    const int integer_part = static_cast<int>(f[kFractionStart - 1] & 3);
    for (int i = 0; i < kFractionStart; ++i) f[i] = 0;
    f[kFractionWords - 2] = f[kFractionWords - 1] = 0;  // the two words left out
    *out = nearest_turns<kShortFractionWords>(f, integer_part);

    // places 1 ... 18 and 73 ... 90 of G'
    constexpr uint64_t kTenthPlace = 100000000;  // a digit at places 1 ... 10: G' >= 10^-10
    const uint64_t checked = word_div_by_places(f[kFractionStart + 4], POW10_DIVISORS.by_places[5]);
    constexpr uint64_t kThirteenNines = 9999999999999;
    return f[kFractionStart] >= kTenthPlace && checked != (out->negative ? 0 : kThirteenNines);
}

// *y = the fraction's 63 leading digits (from its first non-zero word, lead_word) times pi/2,
// rounded to 58 digits and signed.
void angle_of_fraction(const uint64_t* f, int fraction_words, int lead_word, bool negative,
                       BcdNumber* y) {
    // g = the fraction's 63 leading digits (zeros after its last one): the five words from the
    // first non-zero one hold 73 ... 90 digits. They are cut to 64 and the last one set to
    // zero, which leaves g 10 in the last four words (the first of them ten digits).
    const int lead_digits = words_digit_count<1>(f + lead_word);
    const int digits = (kFractionWords - 1 - lead_word) * WORD_DIGITS + lead_digits;
    const int lead = WORD_DIGITS * fraction_words - digits;  // zeros after the point
    uint64_t g[kLeadWords];
    words_shift_right<kLeadWords>(
        g, f + lead_word,
        digit_shift((kLeadWords - 1) * WORD_DIGITS + lead_digits - (kAngleDigits + 1)));
    g[kLeadWords - 1] -= g[kLeadWords - 1] % 10;

    // y = g * (pi/2 to 63 digits), with g and pi/2 in [1, 10), rounded half up to 58 digits:
    // the product of two mantissas of 64 digits, each as four pairs of 16.
    const uint64_t* w = g + 1;
    const uint64_t w1_high = w[1] / kPow12, w2_high = w[2] / kPow14, w3_high = w[3] / kPow16;
    const uint64_t pairs[4] = {
        w[0] * kPow6 + w1_high,
        (w[1] - w1_high * kPow12) * kPow4 + w2_high,
        (w[2] - w2_high * kPow14) * kPow2 + w3_high,
        w[3] - w3_high * kPow16,
    };
    uint32_t product[limbs::MANTISSA_LIMBS];
    const int carry = round_product_of_pairs(pairs, half_pi_pairs, product);
    store_limbs(y, product, 1 - carry, carry - (lead + 1), negative);
}

int reduce(const BcdNumber* x, BcdNumber* y, bool whole_window) {
    BcdNumber ax = *x;
    ax.bytes[0] &= static_cast<uint8_t>(~(FLAG_NEG | FLAG_OVERFLOW | FLAG_ERROR));
    if (rec_is_zero(&ax)) {
        *y = K_ZERO;
        return 0;
    }
    const int e = signed_exponent(ax);
    // K_QUARTER_PI is pi/4 cut (the next digit is 3), so up to it x is in the first octant
    if (e < -1 ||
        (e == -1 && digits_cmp(rec_mant(&ax), rec_mant(&K_QUARTER_PI), MANTISSA_BYTES) <= 0)) {
        *y = ax;
        return 0;
    }

    // the fraction and, after it, the zeros that the angle may read (set by either form)
    uint64_t f[kFractionWords + kLeadWords - 1];
    TurnsFraction turns;
    if (whole_window || e > kShortWindowExponent || !short_window_turns(&ax, e, f, &turns))
        turns = window_turns(&ax, e, f);

    int lead_word = 0;  // the first non-zero word of the fraction
    while (lead_word < kFractionWords && f[lead_word] == 0) ++lead_word;
    if (lead_word == kFractionWords) {
        *y = K_ZERO;
        return turns.quarter;
    }
    angle_of_fraction(f, turns.fraction_words, lead_word, turns.negative, y);
    return turns.quarter;
}

}  // namespace

int reduce_quarter_turns(const BcdNumber* x, BcdNumber* y) {
    return reduce(x, y, false);
}

int reduce_quarter_turns_by_window(const BcdNumber* x, BcdNumber* y) {
    return reduce(x, y, true);
}

bool short_window_decides(const BcdNumber* x) {
    const int e = signed_exponent(*x);
    if (rec_is_zero(x) || e < -1 || e > kShortWindowExponent) return false;
    uint64_t f[kFractionWords + kLeadWords - 1] = {};
    TurnsFraction turns;
    return short_window_turns(x, e, f, &turns);
}

bool at_exact_multiple(const BcdNumber* x, const BcdNumber* y) {
    if (rec_is_zero(y)) return true;
    const int e = signed_exponent(*x);
    return e <= kExactMultipleExponent && signed_exponent(*y) <= e - MANTISSA_DIGITS;
}

}  // namespace bcd58::detail
