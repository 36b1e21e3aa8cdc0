// The logarithm's pseudo-division from the greedy expansion of ln(10/m) instead of its trials,
// where that expansion is certain to be the trials' one; the caller runs the trials where it
// is not.
//
// The trials (ln.cpp) keep A = 10^k (10 - X) * 10^59 at level k, X = m at the start. A step
// forms A + floor(A / 10^k) - 10^60, which is X' = X (1 + 10^-k) + d with
// 0 <= d < 10^-(59+k) (the digits that the shift drops; none at level 0), and is taken when
// X' <= 10. So the trials' X is Y + D, where Y = m prod (1 + 10^-k)^(q_k) is the exact product
// of the steps taken and D >= 0 their drift. The steps after one of level k multiply the drift
// by at most exp(L_(k-1)) (2 for k = 1, 1.1 for k = 2, 1.01 beyond), so
//
//     D < 10^-59 (0.2 q_1 + 0.011 q_2 + 0.0101).
//
// Compare the greedy expansion of lambda = ln(10/m): at each level as many steps as keep
// sum q_k L_k <= lambda, with the exact logarithms L_k = ln(1 + 10^-k); its remainders
// r_k = lambda - sum_(j <= k) q_j L_j fall step by step. A step that the expansion rejects
// has Y' > 10, so X' > 10 and the trial rejects it too. A step that it takes has
// 10 - Y' = 10 (1 - exp(-r')) >= 9.99 r' with r' >= r_58, so the trial takes it too when
// r_58 >= E = D / 9.99: in units of 1E-64, E = 2010 q_1 + 111 q_2 + 102 will do. Then the
// trials take the same steps, and their sum S = sum q_k T_k (T_k the table's entries) is the
// same.
//
// The expansion is formed in three parts. The counts of levels 0 ... 10 are guessed from
// lambda in double precision and checked below. Y = m/10 * 2^(q_0) * (the table's factors of
// levels 1 ... 10) on binary fixed point gives r_10 = -ln Y = u + u^2/2 + ... + u^6/6 with
// u = 1 - Y below 2^-33 (the rest below 4E-71), and R = floor(r_10 * 10^64) in words of 18.
// The levels 11 ... 32 subtract their multiples of T_k from R as the exponential's product
// does, and from level 33 on T_k is exactly 10^-k, so those levels take R's digits and leave
// r = R mod 10^6. So S = (R + sum_(k <= 10) q_k T_k) - r exactly. The remainders formed so
// differ from the exact r_k by less than Z = 500 units (the truncation of R, the series, and
// |T_k - L_k| < 1 unit in each of at most 48 * 9 steps of the later levels).
//
// Certain, then, when every level k keeps its remainder below T_k - Z - 1 (no further step
// fits, for levels 33 ... 58 the same as r < 10^6 - Z - 1) and r >= E + Z. Otherwise the
// product gives no answer: about one mantissa in a hundred, where the last remainder is small.
#include <cassert>
#include <cmath>

#include "bcd/binary_fixed.h"
#include "bcd/decimal_words.h"
#include "explog/explog_internal.h"
#include "explog/step_tables.h"

namespace bcd58::detail {

namespace {

using fixed::Fixed;

constexpr int kWords = LN_STEP_WORDS;
constexpr int kGuessLevels = STEP_TABLE_LEVELS;  // levels 0 ... 10 from the guess
constexpr uint64_t kMargin = 501;                // Z + 1 in units of 1E-64
constexpr uint64_t kLastUnit = 1000000;          // T_58 = 10^6 units

struct LnTables {
    uint64_t below[STEP_TRIAL_LEVELS][kWords];  // T_k - Z - 1 in units of 1E-64
    double step[kGuessLevels];                  // L_k and 1 / L_k, for the guess only
    double inverse[kGuessLevels];
    Fixed third, fifth;  // 1/3 and 1/5
};

LnTables make_ln_tables() {
    LnTables t{};
    const LnStepWords& steps = ln_step_words();
    const uint64_t margin[kWords] = {0, 0, 0, kMargin};
    for (int k = 0; k < STEP_TRIAL_LEVELS; ++k) {
        for (int i = 0; i < kWords; ++i) t.below[k][i] = steps.w[k][i];
        words_sub<kWords>(t.below[k], margin);
    }
    double power = 1;
    for (int k = 0; k < kGuessLevels; ++k, power /= 10) {
        t.step[k] = std::log1p(power);
        t.inverse[k] = 1 / t.step[k];
    }
    t.third = fixed::div_small<3>(fixed::one());
    t.fifth = fixed::div_small<5>(fixed::one());
    return t;
}

const LnTables& ln_tables() {
    static const LnTables tables = make_ln_tables();
    return tables;
}

// The counts of levels 0 ... 10 that the greedy expansion of ln(10/m) takes, as far as double
// precision tells them (a wrong guess fails the checks, it never passes them).
void guess_counts(const uint64_t* m, const LnTables& t, uint8_t* q) {
    const double md = static_cast<double>(m[0]) * 1e-3 + static_cast<double>(m[1]) * 1e-21;
    // Words of no normalized mantissa (1 <= m < 10), as a faulty register could hold, would
    // leave r too large or negative for the levels to take, and a later level's count would
    // overflow int in its conversion (undefined). Their guess is all zero, which the checks
    // refuse.
    if (!(md >= 1 && md < 10)) {
        for (int k = 0; k < kGuessLevels; ++k) q[k] = 0;
        return;
    }
    double r = std::log(10 / md);
    for (int k = 0; k < kGuessLevels; ++k)
        q[k] = static_cast<uint8_t>(fixed::guess_level(&r, t.step[k], t.inverse[k]));
}

// u = 1 - Y for Y = m/10 * 2^(q_0) * prod_(k = 1 ... 10) (1 + 10^-k)^(q_k) on binary fixed
// point; false when Y reaches 1 on the way (the counts take too much) or u is 2^-33 or more
// (too little).
bool reduced_argument(const uint64_t* m, const uint8_t* q, const StepTables& t, Fixed* u) {
    Fixed y = fixed::tenth_of_mantissa(m, t.inverse_e58);  // m/10 less under two units
    const int q0 = q[0];
    if (q0 > 3 || (y.w[3] >> (62 - q0)) != 0) return false;  // m/10 * 2^(q_0) >= 1
    if (q0 > 0) {
        for (int i = fixed::LIMBS - 1; i > 0; --i) y.w[i] = y.w[i] << q0 | y.w[i - 1] >> (64 - q0);
        y.w[0] <<= q0;
    }
    for (int j = 0; j < 5; ++j) {
        if ((q[2 * j + 1] | q[2 * j + 2]) == 0) continue;
        y = fixed::mul(y, t.pair[j][q[2 * j + 1]][q[2 * j + 2]]);  // below 2.6 for y below 1
        if ((y.w[3] >> 62) != 0) return false;
    }
    *u = fixed::one();
    fixed::sub_from<fixed::LIMBS>(u->w, y.w);
    return u->w[3] < (uint64_t{1} << 29);  // u < 2^(221 - 254)
}

// -ln(1 - u) = u + u^2 (1/2 + u (1/3 + u (1/4 + u (1/5 + u/6)))) for u < 2^-33.
Fixed log_of_reduced(const Fixed& u, const LnTables& t) {
    Fixed s = fixed::div_small<6>(u);
    fixed::add_to<fixed::LIMBS>(s.w, t.fifth.w);
    s = fixed::mul(u, s);
    const Fixed quarter = {{0, 0, 0, uint64_t{1} << 60}};
    fixed::add_to<fixed::LIMBS>(s.w, quarter.w);
    s = fixed::mul(u, s);
    fixed::add_to<fixed::LIMBS>(s.w, t.third.w);
    s = fixed::mul(u, s);
    const Fixed half = {{0, 0, 0, uint64_t{1} << 61}};
    fixed::add_to<fixed::LIMBS>(s.w, half.w);
    s = fixed::mul(fixed::mul(u, u), s);
    fixed::add_to<fixed::LIMBS>(s.w, u.w);
    return s;
}

// The levels 11 ... 32 on R, each checked to take as many steps as fit; true then, with R the
// remainder after level 32 (below 10^32 units).
bool later_levels(uint64_t* rem, const StepTables& t, const LnTables& l) {
    // R < T_(k-1) from level k on: one zero word from level 11 on, two from level 29 on
    for (int k = kGuessLevels; k < 29; ++k) {
        fixed::digit_level_count<1>(rem, t.multiple[k], 64 - k);
        if (!fixed::words_less<kWords - 1>(rem + 1, l.below[k] + 1)) return false;
    }
    for (int k = 29; k < STEP_TRIAL_LEVELS; ++k) {
        fixed::digit_level_count<2>(rem, t.multiple[k], 64 - k);
        if (!fixed::words_less<kWords - 2>(rem + 2, l.below[k] + 2)) return false;
    }
    return true;
}

}  // namespace

// ln_product: see explog_internal.h and the top of this file.
bool ln_product(const uint64_t* m, uint64_t* sum) {
    const StepTables& t = step_tables();
    const LnTables& l = ln_tables();
    uint8_t q[kGuessLevels];
    guess_counts(m, l, q);
    Fixed u;
    if (!reduced_argument(m, q, t, &u)) return false;
    uint64_t rem[kWords], whole[kWords];
    fixed::to_words(log_of_reduced(u, l), fixed::POINT, 10000000000, rem);  // R = r_10 * 10^64
    // the remainders of levels 10 ... 0, each below its level's bound, and their sum with the
    // guessed levels' multiples
    for (int i = 0; i < kWords; ++i) whole[i] = rem[i];
    for (int k = kGuessLevels - 1; k >= 0; --k) {
        if (!fixed::words_less<kWords>(whole, l.below[k])) return false;
        words_add<kWords>(whole, t.multiple[k][q[k]]);
    }
    if (!later_levels(rem, t, l)) return false;
    assert(rem[0] == 0 && rem[1] == 0 && rem[2] < 100000000000000);
    const uint64_t last = rem[3] % kLastUnit;  // r after level 58
    const uint64_t drift = 2010 * uint64_t{q[1]} + 111 * uint64_t{q[2]} + 102;
    if (last < drift + kMargin || last >= kLastUnit - kMargin) return false;
    const uint64_t cut[kWords] = {0, 0, 0, last};
    words_sub<kWords>(whole, cut);
    for (int i = 0; i < kWords; ++i) sum[i] = whole[i];
    return true;
}

}  // namespace bcd58::detail
