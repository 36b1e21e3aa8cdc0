// Exact argument reduction by multiples of pi/2 for the circular functions, in the manner of
// Payne and Hanek: for x = M * 10^s (M the 58-digit mantissa as an integer, s = e - 57) only
// the digits of 2/pi from place s - 1 to place s + 189 after the point matter for
// x * 2/pi mod 4 to 189 fraction digits, since the earlier digits give multiples of 100 and the
// later ones less than 10^58 * 10^-189 in all. Their product with M is formed exactly in words
// of 18 digits (bcd/decimal_words.h); the integer part mod 4 is the quarter-turn count and the
// fraction, taken to the nearest integer, times pi/2 is the reduced angle.
#include "bcd/decimal_words.h"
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
constexpr int kAngleWords = 4;      // 63 digits of the fraction and of pi/2
constexpr int kAngleProductWords = 7;
constexpr int kAngleDigits = 63;
constexpr uint64_t kHalfWord = WORD_BASE / 2;

// The window ends at least one digit into its last word; the 11 words before hold the rest.
static_assert((kWindowWords - 1) * WORD_DIGITS + 1 >= kFractionDigits + 2,
              "the window's 191 digits lie within its words wherever they end");

// The fraction of |x| * 2/pi: the product of the mantissa with the window of 2/pi's digits,
// its fraction F * 10^(tail + u) over 18 * fraction_words digits aligned to the end of the 12
// words of f (the word above it zero), and the integer part mod 4.
struct TurnsFraction {
    int quarter;
    int top;  // the fraction's first word in f: 0 or 1
};

TurnsFraction turns_fraction(const BcdNumber* ax, int e, uint64_t* f) {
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
    TurnsFraction out{static_cast<int>(product[integer_word] & 3), kFractionWords - fraction_words};
    for (int i = 0; i < kFractionWords; ++i) f[i] = product[kProductWords - kFractionWords + i];
    if (out.top == 1) f[0] = 0;
    return out;
}

// *y = the fraction's 63 leading digits (from its first non-zero word, lead_word) times pi/2,
// rounded to 58 digits and signed.
void angle_of_fraction(const uint64_t* f, int fraction_words, int lead_word, bool negative,
                       BcdNumber* y) {
    // g = the fraction's 63 leading digits (zeros after its last one): the five words from the
    // first non-zero one hold 73 ... 90 digits, cut to 63.
    const int lead_digits = words_digit_count<1>(f + lead_word);
    const int digits = (kFractionWords - 1 - lead_word) * WORD_DIGITS + lead_digits;
    const int lead = WORD_DIGITS * fraction_words - digits;  // zeros after the point
    uint64_t g[kLeadWords];
    words_shift_right<kLeadWords>(
        g, f + lead_word, digit_shift((kLeadWords - 1) * WORD_DIGITS + lead_digits - kAngleDigits));

    // y = g * (pi/2 to 63 digits) with g, pi/2 in [1, 10): 125 or 126 digits, rounded half up
    // to 58.
    uint64_t gh[kAngleProductWords];
    words_multiply_low<kAngleWords, kAngleWords, kAngleProductWords>(gh, g + 1, half_pi_words);
    const bool wide = gh[0] >= WORD_BASE / 10;  // 126 digits
    int exponent = -(lead + 1) + (wide ? 1 : 0);
    const int dropped = (wide ? 126 : 125) - MANTISSA_DIGITS;
    // half a unit of the last kept digit, at place dropped - 1: in the fourth word from the end
    const uint64_t half = 5 * POW10_DIVISORS.by_places[dropped - 1 - 3 * WORD_DIGITS].pow;
    words_add_low<kAngleProductWords - 3, 1>(gh, &half);  // no carry out: gh + half < 10^126
    uint64_t mant[kAngleProductWords];
    words_shift_right<kAngleProductWords>(mant, gh, digit_shift(dropped));
    uint64_t* rounded = mant + (kAngleProductWords - 4);
    if (rounded[0] == POW10_DIVISORS.by_places[MANTISSA_DIGITS - 3 * WORD_DIGITS].pow) {
        // 9.99...9 rounded up to 10
        rounded[0] /= 10;
        ++exponent;
    }
    *y = K_ZERO;
    words_to_digits<4>(rec_mant(y), 0, MANTISSA_DIGITS, rounded);
    rec_set_exp(y, exponent);
    rec_set_neg_if(y, negative);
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

    uint64_t f[kFractionWords + kLeadWords - 1] = {};
    const TurnsFraction turns = turns_fraction(&ax, e, f);
    int quarter = turns.quarter;
    bool negative = false;
    if (f[turns.top] >= kHalfWord) {
        // fraction >= 1/2: take 1 - fraction towards the next multiple
        negative = true;
        quarter = (quarter + 1) & 3;
        uint64_t complement[kFractionWords] = {};
        words_sub<kFractionWords>(complement, f);
        for (int i = turns.top; i < kFractionWords; ++i) f[i] = complement[i];
    }

    int lead_word = 0;  // the first non-zero word of the fraction
    while (lead_word < kFractionWords && f[lead_word] == 0) ++lead_word;
    if (lead_word == kFractionWords) {
        *y = K_ZERO;
        return quarter;
    }
    angle_of_fraction(f, kFractionWords - turns.top, lead_word, negative, y);
    return quarter;
}

bool at_exact_multiple(const BcdNumber* x, const BcdNumber* y) {
    if (rec_is_zero(y)) return true;
    int e = rec_exp(x);
    return e <= kExactMultipleExponent && rec_exp(y) <= e - MANTISSA_DIGITS;
}

}  // namespace bcd58::detail
