// The tangent engine: tan r for 1E-3 <= r < 10 by decimal pseudo-division of the angle over
// the table of atan(10^-k) and pseudo-multiplication of a fixed-point vector. No
// multiplication or division inside the loop but the digit shift of the temporary: each step
// is one trial subtraction, one shifted copy, one addition and one subtraction.
#include <cassert>
#include <cstddef>
#include <utility>

#include "bcd/decimal_words.h"
#include "circular/circular_internal.h"

namespace bcd58::detail {

namespace {
// The registers are integers in words of 18 digits (bcd/decimal_words.h):
// - A, the angle still to be removed, one integer digit and 65 fraction digits, as A * 10^63:
//   its last two fraction digits stay zero, since r ends by its 60th fraction digit and every
//   E_k by its 63rd;
// - G, the cosine side, two integer digits and 62 fraction digits, as G * 10^62, and the
//   temporary T of the same form;
// - the sine side H, exact, as H * 10^(62 + k) during level k: G is then always added at the
//   same place, T = H * 10^-k cut to 62 fraction digits is the register shifted right by 2k
//   places, and the register is multiplied by ten at the end of each level. It holds at most
//   2 * 10^121, seven words.
constexpr int kWords = ATAN_STEP_WORDS;
constexpr int kSineWords = 7;
constexpr int kSineWordsAfterCut = 4;
constexpr int kAngleFraction = 63;
constexpr int kVectorFraction = 62;
constexpr uint64_t kOneTopWord = 100000000;  // 1 * 10^62: 10^(62 - 54) in the top word
// After the last level the register holds H * 10^121; H is read down to its 61st fraction
// digit, which is what the result is cut from.
constexpr int kSineReadDropped = 60;
constexpr int kSineReadFraction = 61;

// The trials of level k: while A >= E_k, A -= E_k; their count is the level's step count. A <
// E_(k-1) < 10^-(k-1) and E_k fill the last MA words (from level 1 on A * 10^63 < 10^(64 - k)).
template <int MA>
int level_trials(uint64_t* __restrict angle, const uint64_t* __restrict step) {
    assert(words_is_zero<kWords - MA>(angle) && words_is_zero<kWords - MA>(step));
    int steps = 0;
    while (words_sub_if_ge<MA>(angle + (kWords - MA), step + (kWords - MA))) ++steps;
    return steps;
}

// The steps of level k, 2k = 18 W + (the places of d, 1 ... 18), as many as its trials took:
// T = H * 10^-k cut to 62 fraction digits (H before the step); H += G * 10^-k exactly; G -= T.
// Then the sine register is multiplied by ten. T < 2 * 10^(62 - k) fills the last M words.
// H * 10^(62 + k) < 2 * 10^(62 + k), ten times that after the level, fills the last HW words of
// the sine register.
// The registers stay in the caller's arrays, worked on in place: more words are live in a step
// than the machine has registers, and the copies in and out of each level are spared.
// With kLosses, the sum of what the level's cuts of T drop is returned, in units of 1E-62: the
// digits of the register below its 2k-th place at each step (within 1E-15 each).
template <int W, int M, int HW, bool kLosses = false>
double level_steps(uint64_t* __restrict cosine, uint64_t* __restrict sine, int steps,
                   const Pow10Divisor& divisor, int places) {
    const Pow10Divisor d = divisor;  // a copy the stores below cannot alias
    assert(words_is_zero<kSineWords - HW>(sine));
    uint64_t* h = sine + (kSineWords - HW);  // the words that H * 10^(62 + k) can fill
    double losses = 0;
    for (; steps > 0; --steps) {
        uint64_t t[M];
        words_shift_right_low<HW, W, M>(t, h, d);
        if constexpr (kLosses) losses += words_fraction_below<kSineWords>(sine, places);
        words_add_low<HW, kWords>(h, cosine);
        bool borrow = words_sub_low<kWords, M>(cosine, t);
        assert(!borrow);  // G stays positive: the angle turned is below pi/2
        (void)borrow;
    }
    words_shift_left<HW>(h, h, 1);  // H < 2: no digit leaves the HW words
    return losses;
}

template <int W, int M, int HW>
void level_turn(uint64_t* __restrict cosine, uint64_t* __restrict sine, int steps,
                const Pow10Divisor& divisor) {
    level_steps<W, M, HW>(cosine, sine, steps, divisor, 0);
}

using LevelTrials = int (*)(uint64_t*, const uint64_t*);
using LevelTurn = void (*)(uint64_t*, uint64_t*, int, const Pow10Divisor&);
using LevelLosses = double (*)(uint64_t*, uint64_t*, int, const Pow10Divisor&, int);

// The routines of each level k, made for the words of the bounds of A, the whole words of the
// shift 2k and the words of the bounds of T and H, and the divisor by the rest of the shift.
struct TanLevels {
    struct {
        LevelTrials trials;
        LevelTurn turn;
        const Pow10Divisor* divisor;
    } by_level[ATAN_STEP_LEVELS];
};

template <std::size_t... K>
constexpr TanLevels make_tan_levels(std::index_sequence<K...>) {
    return TanLevels{
        {{&level_trials<words_for_digits(65 - K)>,
          &level_turn<fixed_shift(2 * K).words, words_for_digits(63 - K), words_for_digits(64 + K)>,
          &POW10_DIVISORS.by_places[fixed_shift(2 * K).places]}...}};
}

constexpr TanLevels kTanLevels = make_tan_levels(std::make_index_sequence<ATAN_STEP_LEVELS>());

// The same steps with their losses, for the levels 1 ... LOSS_LEVELS - 1 (level 0 cuts nothing).
struct LossLevels {
    LevelLosses by_level[LOSS_LEVELS];
};

template <std::size_t... K>
constexpr LossLevels make_loss_levels(std::index_sequence<K...>) {
    return LossLevels{{&level_steps<fixed_shift(2 * K).words, words_for_digits(63 - K),
                                    words_for_digits(64 + K), true>...}};
}

constexpr LossLevels kLossLevels = make_loss_levels(std::make_index_sequence<LOSS_LEVELS>());

AtanStepWords make_atan_step_words() {
    AtanStepWords t{};
    for (int k = 0; k < ATAN_STEP_LEVELS; ++k)
        words_from_digits<ATAN_STEP_WORDS>(t.w[k], atan_step_table[k], 0, 64);
    return t;
}
}  // namespace

// atan_step_words: entries 0 ... 58 of atan_step_table read once into word form.
const AtanStepWords& atan_step_words() {
    static const AtanStepWords words = make_atan_step_words();
    return words;
}

// tan_engine: the vector from its exact product where that fixes the digits, otherwise from
// the steps (see circular_internal.h), with the product's digit counts where it formed them.
void tan_engine(const BcdNumber* r, BcdNumber* h, BcdNumber* g) {
    uint8_t counts[ATAN_STEP_LEVELS];
    if (tan_engine_product(r, h, g, counts)) return;
    if (counts[0] == kNoCounts)
        tan_engine_steps(r, h, g);
    else
        tan_engine_turn(counts, h, g);
}

// tan_engine_low_losses: the steps of the levels 0 ... LOSS_LEVELS - 1 and the sum of their
// losses (see circular_internal.h).
double tan_engine_low_losses(const uint8_t* counts) {
    uint64_t cosine[kWords] = {kOneTopWord, 0, 0, 0};
    uint64_t sine[kSineWords] = {0, 0, 0, 0, 0, 0, 0};
    kTanLevels.by_level[0].turn(cosine, sine, counts[0], *kTanLevels.by_level[0].divisor);
    double losses = 0;
    for (int k = 1; k < LOSS_LEVELS; ++k) {
        losses += kLossLevels.by_level[k](cosine, sine, counts[k], *kTanLevels.by_level[k].divisor,
                                          2 * k);
    }
    return losses;
}

// tan_engine_steps: H and G of the vector (1, 0) turned through r, step by step.
// Method: for k = 0 ... 58, while A >= E_k = atan(10^-k): A -= E_k; T = H * 10^-k cut to 62
// fraction digits (H before the step); H += G * 10^-k exactly; G -= T. Each step turns
// (G, H) by atan(10^-k) and lengthens it by sqrt(1 + 10^-2k); the lengths cancel in H / G.
// The angle left after level 58 (below atan(10^-58)) is dropped. H, read down to its 61st
// fraction digit, and G are then cut (not rounded) to 58 significant digits; where r is so
// near pi/2 that G has fewer than 58 digits within its 62 fraction digits, the digits beyond
// read as zeros. The trials on A decide the counts alone, so they all run first and the vector
// then takes that many steps at each level (tan_engine_turn). Reads r only; its registers are
// locals.
void tan_engine_steps(const BcdNumber* r, BcdNumber* h, BcdNumber* g) {
    int e = rec_exp(r);
    assert(!rec_is_zero(r) && e <= 0 && e >= -3);
    const AtanStepWords& steps = atan_step_words();

    // A = r exactly: r * 10^63 is the 58-digit mantissa times 10^(6 + e)
    uint64_t angle[kWords];
    words_from_digits<kWords>(angle, rec_mant(r), 0, MANTISSA_DIGITS);
    words_shift_left<kWords>(angle, angle, kAngleFraction - 57 + e);
    uint8_t counts[ATAN_STEP_LEVELS];
    for (int k = 0; k < ATAN_STEP_LEVELS; ++k)
        counts[k] = static_cast<uint8_t>(kTanLevels.by_level[k].trials(angle, steps.w[k]));
    tan_engine_turn(counts, h, g);
}

// tan_engine_turn: the steps of the vector (1, 0) by their counts, and its H and G as records.
void tan_engine_turn(const uint8_t* counts, BcdNumber* h, BcdNumber* g) {
    uint64_t cosine[kWords] = {kOneTopWord, 0, 0, 0};
    uint64_t sine[kSineWords] = {0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < ATAN_STEP_LEVELS; ++k) {
        kTanLevels.by_level[k].turn(cosine, sine, counts[k], *kTanLevels.by_level[k].divisor);
    }

    uint64_t cut[kSineWords];
    words_shift_right<kSineWords>(cut, sine, digit_shift(kSineReadDropped));
    words_to_record<kSineWordsAfterCut>(cut + (kSineWords - kSineWordsAfterCut), kSineReadFraction,
                                        h);
    words_to_record<kWords>(cosine, kVectorFraction, g);
}

}  // namespace bcd58::detail
