// The arctangent engine: atan u for 0.01 <= u < 10 by decimal pseudo-division, turning the
// vector (1, u) towards the axis by the angles atan(10^-k) and adding up the angles used. No
// multiplication or division but the digit shifts: each step is one trial comparison, one
// subtraction, one shifted copy and two additions.
#include <cassert>
#include <cstddef>
#include <utility>

#include "bcd/decimal_words.h"
#include "circular/circular_internal.h"

namespace bcd58::detail {

namespace {
// The registers are integers in words of 18 digits (bcd/decimal_words.h):
// - the angle sum Theta, one integer digit and 63 fraction digits, as Theta * 10^63 (the form
//   of E_k);
// - the abscissa G, two integer digits and 65 fraction digits, as G * 10^65, and the temporary
//   T of the same form; G' = G cut to 63 fraction digits is G' * 10^63 = floor(G * 10^63);
// - the ordinate H, exact, as H * 10^(63 + k) during level k: G' then always meets it at the
//   same place, and the register is multiplied by ten at the end of each level. It stays below
//   10^66, since H * 10^k < G' < 100 when a level ends.
constexpr int kWords = ATAN_STEP_WORDS;
constexpr int kAngleFraction = 63;
constexpr uint64_t kOneTopWord = 100000000000;  // 1 * 10^65: 10^(65 - 54) in the top word
constexpr int kCutPlaces = 2;                   // G' drops G's fraction digits 64 and 65
// From this level on the shifted copy T is H * 10^-k cut to 65 fraction digits: the register
// shifted right by 2k - 2 places. Before it, T keeps 61 + 2k fraction digits of H * 10^-k.
constexpr int kFullCopyLevel = 2;

// T for levels 0 and 1: the register cut after its 61st fraction digit of H * 10^k (two places
// dropped), then moved to T's scale, 4 - 2k places up.
void short_copy(uint64_t* t, const uint64_t* h, int k) {
    words_shift_right<kWords>(t, h, digit_shift(kCutPlaces));
    words_shift_left<kWords>(t, t, 4 - 2 * k);
}

// The steps of level k. While H * 10^k >= G': T from H before the step; H -= G' * 10^-k
// exactly; G += T; Theta += E_k. Then the ordinate register is multiplied by ten. From level 2
// on T is the register shifted right by 2k - 2 = 18 W + (the places of d, 1 ... 18), below
// 10^(68 - 2k), in the last M words (none from level 34 on); W = -2 marks levels 0 and 1.
// The registers stay in the caller's arrays, worked on in place.
template <int W, int M>
void atan_level(uint64_t* __restrict theta, uint64_t* __restrict g, uint64_t* __restrict h,
                const uint64_t* __restrict step, const Pow10Divisor& divisor, int k) {
    const Pow10Divisor d = divisor;  // a copy the stores below cannot alias
    uint64_t cut[kWords];
    int steps = 0;
    words_shift_right_by<kWords, 0>(cut, g, POW10_DIVISORS.by_places[kCutPlaces]);
    for (;;) {
        // T from H before the step; made in vain by the trial that ends the level
        uint64_t t[M > 0 ? M : 1];
        if constexpr (W < -1) {
            short_copy(t, h, k);
        } else if constexpr (M > 0) {
            words_shift_right_low<kWords, W, M>(t, h, d);
        }
        if (!words_sub_if_ge<kWords>(h, cut)) break;
        if constexpr (M > 0) {
            bool carry = words_add_low<kWords, M>(g, t);
            assert(!carry);  // G < 100
            (void)carry;
        }
        ++steps;
        words_shift_right_by<kWords, 0>(cut, g, POW10_DIVISORS.by_places[kCutPlaces]);
    }
    words_shift_left<kWords>(h, h, 1);  // H * 10^k < G' < 100: no digit is lost
    words_add_multiple<kWords>(theta, step, static_cast<uint64_t>(steps));  // at most nine
}

using AtanLevel = void (*)(uint64_t*, uint64_t*, uint64_t*, const uint64_t*, const Pow10Divisor&,
                           int);

// The level routine of each k, made for the whole words of the copy's shift and the words of
// its bound, and the divisor by the rest of the shift.
struct AtanLevels {
    struct {
        AtanLevel run;
        const Pow10Divisor* divisor;
    } by_level[ATAN_STEP_LEVELS];
};

constexpr int copy_whole_words(int k) {
    return k < kFullCopyLevel ? -2 : fixed_shift(2 * k - 2).words;
}
constexpr int copy_places(int k) {
    return k < kFullCopyLevel ? WORD_DIGITS : fixed_shift(2 * k - 2).places;
}
constexpr int copy_words(int k) {
    return k < kFullCopyLevel ? kWords : words_for_digits(68 - 2 * k);
}

template <std::size_t... K>
constexpr AtanLevels make_atan_levels(std::index_sequence<K...>) {
    return AtanLevels{{{&atan_level<copy_whole_words(K), copy_words(K)>,
                        &POW10_DIVISORS.by_places[copy_places(K)]}...}};
}

constexpr AtanLevels kAtanLevels = make_atan_levels(std::make_index_sequence<ATAN_STEP_LEVELS>());
}  // namespace

// atan_engine: the angle sum Theta for the vector (1, u) (see circular_internal.h).
// Method: for k = 0 ... 58, while H >= G' * 10^-k (G' = G cut to 63 fraction digits):
// T = H * 10^-k cut to 61 + 2k fraction digits for k = 0, 1 and to 65 from k = 2 on (H before
// the step); H -= G' * 10^-k exactly; G += T; Theta += E_k. Theta + atan(H / G) stays atan u;
// the angle left after level 58 (below about 1E-58) is dropped, and Theta is cut (not
// rounded) to 58 significant digits. At most one step is taken at level 0, and G stays below
// 100. A zero u gives zero. Reads u only; its registers are locals.
void atan_engine(const BcdNumber* u, BcdNumber* theta) {
    int e = rec_exp(u);
    assert(rec_is_zero(u) || (e <= 0 && e >= -2));
    uint64_t sum[kWords] = {0, 0, 0, 0};
    if (!rec_is_zero(u)) {
        uint64_t m[kWords];
        words_from_digits<kWords>(m, rec_mant(u), 0, MANTISSA_DIGITS);
        if (!atan_product(m, e, sum)) atan_steps(m, e, sum);
    }
    words_to_record<kWords>(sum, kAngleFraction, theta);
}

// atan_steps: the steps themselves (see circular_internal.h).
void atan_steps(const uint64_t* m, int e, uint64_t* sum) {
    const AtanStepWords& steps = atan_step_words();
    uint64_t abscissa[kWords] = {kOneTopWord, 0, 0, 0};
    // H = u exactly: u * 10^63 is the 58-digit mantissa times 10^(6 + e)
    uint64_t ordinate[kWords];
    words_shift_left<kWords>(ordinate, m, kAngleFraction - 57 + e);
    for (int i = 0; i < kWords; ++i) sum[i] = 0;
    for (int k = 0; k < ATAN_STEP_LEVELS; ++k) {
        const auto& level = kAtanLevels.by_level[k];
        level.run(sum, abscissa, ordinate, steps.w[k], *level.divisor, k);
    }
}

}  // namespace bcd58::detail
