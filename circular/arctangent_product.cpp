// The arctangent engine's angle sum from the greedy expansion of atan u by the angles
// E_k = atan(10^-k) instead of its steps, where that expansion is certain to be the steps' one;
// the caller runs the steps where it is not.
//
// The steps (arctangent_engine.cpp) turn the vector (G, H) = (1, u) by 1 - i 10^-k while
// H >= G' 10^-k, G' being G cut to 63 fraction digits. A step forms (G + T, H - G' 10^-k) with
// T = H 10^-k cut, so the vector is the exact turn of the one before plus (-d_G, d_H) with
// d_G, d_H >= 0: below 1E-61 and 0 at level 0, 1E-63 and 0 at level 1, 1E-65 and 1E-65 beyond.
// Its angle therefore exceeds the exact remainder r = atan u - sum q_j E_j by the sum of
// H d_G / (G^2 + H^2) + G d_H / (G^2 + H^2) over the steps taken, with G >= 1: below 11 units of
// 1E-63 for the level-0 step ((u - 1) / (2 (1 + u^2)) <= 0.104), 0.5 a step at level 1 and
// 0.015 a step beyond, so below D = 25 units in all; the comparison with G' instead of G adds
// below 0.01 a step. A step that the exact expansion takes (r' >= 0) the steps take too; one
// that it rejects (r < E_k) they reject when r < E_k - D.
//
// The expansion: the counts of levels 0 ... 10 are guessed in double precision; the vector
// (s, s u), s = 1 / (sqrt(1 + u^2) K) with K the turns' growth, so that G ends near one, is
// turned by them on binary fixed point (level 0 by an addition, then the factors of two
// levels at a time from a table), and the angle left, atan(H / G) = t - t^3/3 + t^5/5 with
// t = H / G below 2^-33 (the rest below 4E-71), comes from H times a Newton reciprocal of G.
// R = floor(that * 10^63) in words of 18; levels 11 ... 21 subtract their multiples, and from
// level 22 on E_k is exactly 10^-k to the table's 63 digits, so those levels take R's digits
// and leave r = R mod 10^5. The angle sum is (R + sum_(k <= 10) q_k E_k) - r exactly. The
// remainders so formed lie within Z = 300 units of the exact ones (the table's rounding, half
// a unit in each of at most 521 steps, and R's truncation).
//
// Certain when every level's remainder lies below E_k - D - Z - 1 (with level 58 standing for
// the digit levels: r < 10^5 - that) and r >= Z (so that the exact remainder is not negative).
// Otherwise the product gives no answer: about one argument in a hundred.
#include <cassert>
#include <cmath>

#include "bcd/binary_fixed.h"
#include "bcd/decimal_words.h"
#include "circular/circular_internal.h"

namespace bcd58::detail {

namespace {

using fixed::Fixed;

constexpr int kWords = ATAN_STEP_WORDS;
constexpr int kGuessLevels = 11;        // levels 0 ... 10 from the guess
constexpr int kTrialLevels = 22;        // levels 11 ... 21 by trials, 22 ... 58 from digits
constexpr uint64_t kMargin = 400;       // D + Z + 1 in units of 1E-63, rounded up
constexpr uint64_t kLowest = 300;       // Z
constexpr uint64_t kLastUnit = 100000;  // E_58 = 10^5 units

struct Turn {
    Fixed c, s;  // (1 - i 10^-k)^q = c - i s
};

struct AtanTables {
    uint64_t multiple[kTrialLevels][10][kWords];  // q E_k * 10^63
    uint64_t below[kTrialLevels][kWords];         // E_k - kMargin
    Turn pair[5][10][10];                         // levels 2j + 1 and 2j + 2 together
    double step[kGuessLevels], inverse[kGuessLevels], growth[kGuessLevels];
    uint64_t inverse_e58[fixed::LIMBS];  // floor(2^447 / 10^58)
    Fixed third;
};

// (a - i b)(c - i d) = (a c - b d) - i (a d + b c) for turns below the quarter circle.
Turn compose(const Turn& x, const Turn& y) {
    Turn r;
    r.c = fixed::mul(x.c, y.c);
    fixed::sub_from<fixed::LIMBS>(r.c.w, fixed::mul(x.s, y.s).w);
    r.s = fixed::mul(x.c, y.s);
    fixed::add_to<fixed::LIMBS>(r.s.w, fixed::mul(x.s, y.c).w);
    return r;
}

AtanTables make_atan_tables() {
    AtanTables t{};
    const AtanStepWords& steps = atan_step_words();
    const uint64_t margin[kWords] = {0, 0, 0, kMargin};
    for (int k = 0; k < kTrialLevels; ++k) {
        fixed::make_multiples(steps.w[k], t.multiple[k]);
        for (int i = 0; i < kWords; ++i) t.below[k][i] = steps.w[k][i];
        words_sub<kWords>(t.below[k], margin);
    }
    Turn power[kGuessLevels][10];
    for (int k = 1; k < kGuessLevels; ++k) {
        Turn one_step{fixed::one(), {}};
        fixed::pow2_over_pow10(fixed::POINT, k, one_step.s.w, fixed::LIMBS);
        power[k][0] = Turn{fixed::one(), {}};
        for (int q = 1; q < 10; ++q) power[k][q] = compose(power[k][q - 1], one_step);
    }
    for (int j = 0; j < 5; ++j) {
        for (int a = 0; a < 10; ++a) {
            for (int b = 0; b < 10; ++b)
                t.pair[j][a][b] = compose(power[2 * j + 1][a], power[2 * j + 2][b]);
        }
    }
    double x = 1;
    for (int k = 0; k < kGuessLevels; ++k, x /= 10) {
        t.step[k] = std::atan(x);
        t.inverse[k] = 1 / t.step[k];
        t.growth[k] = std::sqrt(1 + x * x);
    }
    fixed::pow2_over_pow10(447, 58, t.inverse_e58, fixed::LIMBS);
    t.third = fixed::div_small<3>(fixed::one());
    return t;
}

const AtanTables& atan_tables() {
    static const AtanTables tables = make_atan_tables();
    return tables;
}

// The counts of levels 0 ... 10 of the greedy expansion of atan u as far as double precision
// tells them (a wrong guess fails the checks, it never passes them), and the growth K of the
// vector under their turns.
double guess_counts(double u, const AtanTables& t, uint8_t* q) {
    double r = std::atan(u), growth = 1;
    for (int k = 0; k < kGuessLevels; ++k) {
        const int g = fixed::guess_level(&r, t.step[k], t.inverse[k]);
        q[k] = static_cast<uint8_t>(g);
        for (int i = 0; i < g; ++i) growth *= t.growth[k];
    }
    return growth;
}

// True when the value lies below 2 (a difference that went below zero lies above).
bool below_two(const Fixed& x) {
    return (x.w[3] >> 63) == 0;
}

// u / 10 on binary fixed point from the mantissa words m of u = M * 10^(e - 57).
Fixed tenth_of(const uint64_t* m, int e, const AtanTables& t) {
    Fixed x = fixed::tenth_of_mantissa(m, t.inverse_e58);  // M / 10^58 = m / 10
    if (e <= -1) x = fixed::div_small<10>(x);
    if (e <= -2) x = fixed::div_small<10>(x);
    return x;
}

// The angle left after the guessed levels, atan(H / G), on binary fixed point; false where a
// guessed count turns the vector past the axis or leaves an angle of 2^-33 or more.
bool angle_left(const uint64_t* m, int e, const uint8_t* q, double growth, const AtanTables& t,
                Fixed* angle) {
    const double ud =
        (static_cast<double>(m[0]) * 1e-3 + static_cast<double>(m[1]) * 1e-21) * (e == 0    ? 1
                                                                                  : e == -1 ? 0.1
                                                                                            : 0.01);
    const double scale = 1 / (std::sqrt(1 + ud * ud) * growth);  // below one
    Fixed g = {{0, 0, 0, static_cast<uint64_t>(std::ldexp(scale, 62))}}, h{};
    fixed::add_multiple<fixed::LIMBS>(h.w, fixed::mul(g, tenth_of(m, e, t)).w, 10);  // s u
    if (q[0] > 1) return false;
    if (q[0] == 1) {
        const Fixed was = g;
        fixed::add_to<fixed::LIMBS>(g.w, h.w);
        fixed::sub_from<fixed::LIMBS>(h.w, was.w);
        if (!below_two(h)) return false;
    }
    for (int j = 0; j < 5; ++j) {
        if ((q[2 * j + 1] | q[2 * j + 2]) == 0) continue;
        const Turn& f = t.pair[j][q[2 * j + 1]][q[2 * j + 2]];
        Fixed ng = fixed::mul(g, f.c), nh = fixed::mul(h, f.c);
        fixed::add_to<fixed::LIMBS>(ng.w, fixed::mul(h, f.s).w);
        fixed::sub_from<fixed::LIMBS>(nh.w, fixed::mul(g, f.s).w);
        if (!below_two(ng) || !below_two(nh)) return false;
        g = ng;
        h = nh;
    }
    // 1 / G by two Newton steps from the double reciprocal (G within 1E-14 of one)
    const double gd = std::ldexp(static_cast<double>(g.w[3]), -62);
    if (!(gd > 0.5 && gd < 1.5)) return false;
    Fixed y = {{0, 0, 0, static_cast<uint64_t>(std::ldexp(1 / gd, 62))}};
    for (int i = 0; i < 2; ++i) {
        Fixed two_less = {{0, 0, 0, uint64_t{1} << 63}};  // 2 - G y
        fixed::sub_from<fixed::LIMBS>(two_less.w, fixed::mul(g, y).w);
        y = fixed::mul(y, two_less);
    }
    const Fixed ratio = fixed::mul(h, y);
    if (ratio.w[3] >= (uint64_t{1} << 29)) return false;  // t < 2^(221 - 254)
    // t - t^3 (1/3 - t^2/5)
    const Fixed square = fixed::mul(ratio, ratio);
    Fixed inner = t.third;
    fixed::sub_from<fixed::LIMBS>(inner.w, fixed::div_small<5>(square).w);
    *angle = ratio;
    fixed::sub_from<fixed::LIMBS>(angle->w, fixed::mul(fixed::mul(square, ratio), inner).w);
    return true;
}

}  // namespace

// atan_product: see circular_internal.h and the top of this file.
bool atan_product(const uint64_t* m, int e, uint64_t* sum) {
    const AtanTables& t = atan_tables();
    uint8_t q[kGuessLevels];
    const double ud =
        (static_cast<double>(m[0]) * 1e-3 + static_cast<double>(m[1]) * 1e-21) * (e == 0    ? 1
                                                                                  : e == -1 ? 0.1
                                                                                            : 0.01);
    const double growth = guess_counts(ud, t, q);
    Fixed angle;
    if (!angle_left(m, e, q, growth, t, &angle)) return false;
    uint64_t rem[kWords], whole[kWords];
    fixed::to_words(angle, fixed::POINT, 1000000000, rem);  // R = angle * 10^63
    for (int i = 0; i < kWords; ++i) whole[i] = rem[i];
    for (int k = kGuessLevels - 1; k >= 0; --k) {
        if (!fixed::words_less<kWords>(whole, t.below[k])) return false;
        words_add<kWords>(whole, t.multiple[k][q[k]]);
    }
    // R < E_(k-1) from level k on: one zero word from level 11 on
    for (int k = kGuessLevels; k < kTrialLevels; ++k) {
        fixed::digit_level_count<1>(rem, t.multiple[k], 63 - k);
        if (!fixed::words_less<kWords - 1>(rem + 1, t.below[k] + 1)) return false;
    }
    assert(rem[0] == 0 && rem[1] < 1000000);
    const uint64_t last = rem[3] % kLastUnit;  // r after level 58
    if (last < kLowest || last >= kLastUnit - kMargin) return false;
    const uint64_t cut[kWords] = {0, 0, 0, last};
    words_sub<kWords>(whole, cut);
    for (int i = 0; i < kWords; ++i) sum[i] = whole[i];
    return true;
}

}  // namespace bcd58::detail
