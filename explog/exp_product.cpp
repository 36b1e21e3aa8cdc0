// The exponential's pseudo-multiplication from one exact product instead of its steps, where
// that product fixes the rounded digits; the caller runs the steps where it does not.
//
// The steps (exp.cpp) multiply P, from 1, by 1 + 10^-k q_k times at level k, each as
// P <- P + Q with Q = P * 10^-k cut twice: P after its 59th fraction digit, then the shifted
// copy after its 65th. The counts q_k come from the remainder alone, so with w = 10^-65
//
//     P_N = M - sum_j e_j M_j,   M = prod_k (1 + 10^-k)^(q_k),
//
// where e_j >= 0 is what step j's cuts dropped and M_j the product of the later steps'
// factors. Step j at level k drops less than 10^(6-k) w below level 6 (P's last six digits,
// shifted) and less than w from there on. It drops nothing while the exact product has no
// digit that the cuts remove: after steps of levels k_1, k_2, ... it has at most
// D = k_1 + k_2 + ... fraction digits, and a step with D <= 59 before it and D + k <= 65 after
// it is exact. So no step below level 4 cuts (D <= 52 after level 3), and for the later steps
// M_j <= exp(L_3) < 1.002. So P_N lies in (M - 1.002 B w, M], B the sum of the cut steps'
// bounds.
//
// M is formed on binary fixed point (bcd/binary_fixed.h): 2^(q_0) by the binary point, levels
// 1 ... 10 from a table of (1 + 10^-k)^q, and levels 11 ... 58 as exp(Lambda) with
// Lambda = sum q_k ln(1 + 10^-k) = S1 - S2/2 + S3/3 - S4/4 + S5/5 - S6/6 (the rest below
// 1E-76), S_m = sum q_k 10^-mk, Lambda below L_10 < 1E-10, and exp(Lambda) by its series to
// the sixth power (the rest below 4E-74). From level 33 on the table's entries are exactly
// 10^-k, so q_k are the remainder's digits. The error of M stays below 1E-72, far below w.
//
// Where every P_N of that interval rounds (at its 58th fraction digit) to the same 58 digits,
// those are the steps' digits; otherwise the product gives no answer: rarely for ordinary
// remainders (none in 400000 trials), and for one in ten remainders below about 1E-33, where
// the steps keep just 1 + R cut after its 58th digit and that digit 5 puts P on a midpoint.
#include <cassert>

#include "bcd/binary_fixed.h"
#include "bcd/decimal_words.h"
#include "explog/explog_internal.h"
#include "explog/step_tables.h"

namespace bcd58::detail {

namespace {

using fixed::Fixed;

constexpr int kWords = LN_STEP_WORDS;
constexpr int kTrialLevels = STEP_TRIAL_LEVELS;
constexpr int kTableLevels = STEP_TABLE_LEVELS;

StepTables make_step_tables() {
    StepTables t{};
    const LnStepWords& steps = ln_step_words();
    for (int k = 0; k < kTrialLevels; ++k) fixed::make_multiples(steps.w[k], t.multiple[k]);
    for (int k = 1; k < kTableLevels; ++k) {
        Fixed step = fixed::one();
        Fixed a;
        fixed::pow2_over_pow10(fixed::POINT, k, a.w, fixed::LIMBS);
        fixed::add_to<fixed::LIMBS>(step.w, a.w);
        t.power[k][0] = fixed::one();
        for (int q = 1; q < 10; ++q) t.power[k][q] = fixed::mul(t.power[k][q - 1], step);
    }
    for (int j = 0; j < 5; ++j) {
        for (int a = 0; a < 10; ++a) {
            for (int b = 0; b < 10; ++b)
                t.pair[j][a][b] = fixed::mul(t.power[2 * j + 1][a], t.power[2 * j + 2][b]);
        }
    }
    fixed::pow2_over_pow10(447, 58, t.inverse_e58, fixed::LIMBS);
    return t;
}

// exp(Lambda) for the levels 11 ... 58 (see the top). rem is R * 10^64 after level 32, below
// 10^32: its digits from place 31 down to place 6 are q_33 ... q_58, which S1 takes at once.
Fixed high_factor(const uint8_t* q, const uint64_t* rem, const StepTables& t) {
    assert(rem[0] == 0 && rem[1] == 0 && rem[2] < 100000000000000);
    Fixed s[7];
    fixed::power_sums(q, kTrialLevels - 1, s);
    // floor(R * 10^58) = rem[2] * 10^12 + floor(rem[3] / 10^6), below 10^26, as two limbs,
    // times 2^447 / 10^58, then shifted down by 193 bits
    uint64_t n[2];
    n[0] = fixed::mul_wide(rem[2], 1000000000000, &n[1]);
    const uint64_t low[2] = {rem[3] / 1000000, 0};
    fixed::add_to<2>(n, low);
    uint64_t p[2 + fixed::LIMBS];
    fixed::mul_limbs<2, fixed::LIMBS>(n, t.inverse_e58, p);
    const uint64_t digits[fixed::LIMBS] = {(p[3] >> 1) | (p[4] << 63), (p[4] >> 1) | (p[5] << 63),
                                           p[5] >> 1, 0};
    fixed::add_to<fixed::LIMBS>(s[1].w, digits);

    Fixed lambda = s[1];
    fixed::sub_from<fixed::LIMBS>(lambda.w, fixed::div_small<2>(s[2]).w);
    fixed::add_to<fixed::LIMBS>(lambda.w, fixed::div_small<3>(s[3]).w);
    fixed::sub_from<fixed::LIMBS>(lambda.w, fixed::div_small<4>(s[4]).w);
    fixed::add_to<fixed::LIMBS>(lambda.w, fixed::div_small<5>(s[5]).w);
    fixed::sub_from<fixed::LIMBS>(lambda.w, fixed::div_small<6>(s[6]).w);

    // 1 + L (1 + L/2 (1 + L/3 (1 + L/4 (1 + L/5 (1 + L/6)))))
    const Fixed one = fixed::one();
    Fixed e = fixed::div_small<6>(lambda);
    fixed::add_to<fixed::LIMBS>(e.w, one.w);
    e = fixed::div_small<5>(fixed::mul(lambda, e));
    fixed::add_to<fixed::LIMBS>(e.w, one.w);
    e = fixed::div_small<4>(fixed::mul(lambda, e));
    fixed::add_to<fixed::LIMBS>(e.w, one.w);
    e = fixed::div_small<3>(fixed::mul(lambda, e));
    fixed::add_to<fixed::LIMBS>(e.w, one.w);
    e = fixed::div_small<2>(fixed::mul(lambda, e));
    fixed::add_to<fixed::LIMBS>(e.w, one.w);
    e = fixed::mul(lambda, e);
    fixed::add_to<fixed::LIMBS>(e.w, one.w);
    return e;
}

// The sum B of the cut steps' bounds in units of w (see the top), or -1 where a step below
// level 4 would cut (which no remainder below ln 10 does). Once the exact product has more than
// 59 fraction digits no later step is exact, so from there every step counts with its level's
// weight and the rest is a plain sum.
int cut_bound(const uint8_t* q) {
    int digits = 0, bound = 0, k = 1;
    for (; k < LN_STEP_LEVELS && digits <= 59; ++k) {
        if (q[k] == 0) continue;
        const int limit = 65 - k < 59 ? 65 - k : 59;  // D before an exact step
        int exact = digits > limit ? 0 : (limit - digits) / k + 1;
        if (exact > q[k]) exact = q[k];
        const int cut = q[k] - exact;
        if (cut > 0 && k < 4) return -1;
        bound += cut * (k == 4 ? 100 : k == 5 ? 10 : 1);
        digits += k * q[k];
    }
    for (; k < 6; ++k) {
        if (q[k] > 0 && k < 4) return -1;
        bound += q[k] * (k == 4 ? 100 : 10);
    }
    for (; k < LN_STEP_LEVELS; ++k) bound += q[k];
    return bound;
}

}  // namespace

// step_tables: see explog/step_tables.h.
const StepTables& step_tables() {
    static const StepTables tables = make_step_tables();
    return tables;
}

// exp_product: see explog_internal.h and the top of this file.
bool exp_product(const uint64_t* rem_in, uint64_t* prod) {
    const StepTables& t = step_tables();
    uint64_t rem[kWords];
    for (int i = 0; i < kWords; ++i) rem[i] = rem_in[i];
    uint8_t q[LN_STEP_LEVELS];
    // from level k on R * 10^64 < L_(k-1) * 10^64 < 10^(65 - k), and 9 L_k * 10^64 too: one
    // zero word from level 11 on, two from level 29 on
    for (int k = 0; k < 11; ++k) q[k] = fixed::level_count<0>(rem, t.multiple[k]);
    for (int k = 11; k < 29; ++k) q[k] = fixed::level_count<1>(rem, t.multiple[k]);
    for (int k = 29; k < kTrialLevels; ++k) q[k] = fixed::level_count<2>(rem, t.multiple[k]);
    {
        uint64_t d2 = rem[2], d3 = rem[3] / 1000000;
        for (int k = 46; k >= kTrialLevels; --k, d2 /= 10) q[k] = static_cast<uint8_t>(d2 % 10);
        for (int k = 58; k >= 47; --k, d3 /= 10) q[k] = static_cast<uint8_t>(d3 % 10);
    }
    if (q[0] > 3 || q[1] > 7) return false;  // r < ln 10 keeps them there
    const int bound = cut_bound(q);
    if (bound < 0) return false;

    Fixed m = fixed::one();
    for (int j = 0; j < 5; ++j) {
        if (q[2 * j + 1] | q[2 * j + 2]) m = fixed::mul(m, t.pair[j][q[2 * j + 1]][q[2 * j + 2]]);
    }
    m = fixed::mul(m, high_factor(q, rem, t));

    // I = floor(M 2^q0 * 10^65); the steps' P * 10^65 lies in [I - B - B/256 - 2, I + 1]
    uint64_t words[kWords];
    fixed::to_words(m, fixed::POINT - q[0], 100000000000, words);
    const uint64_t below = static_cast<uint64_t>(bound) + bound / 256 + 2;
    const uint64_t span[kWords] = {0, 0, 0, below};
    if (words_sub<kWords>(words, span)) return false;
    // rounding adds 5 at fraction digit 58 (10^7 in P * 10^65) and keeps the digits above it:
    // certain when no carry from the span reaches the 57th fraction digit
    constexpr uint64_t kUnit = 100000000, kHalf = kUnit / 2;
    const uint64_t from = (words[kWords - 1] % kUnit + kHalf) % kUnit;
    if (from + below + 1 >= kUnit) return false;
    for (int i = 0; i < kWords; ++i) prod[i] = words[i];
    return true;
}

}  // namespace bcd58::detail
