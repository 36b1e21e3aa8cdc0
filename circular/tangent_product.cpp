// The tangent engine's vector from one exact product instead of its steps, where that product
// fixes the engine's digits; the caller runs the steps where it does not.
//
// The engine (tangent_engine.cpp) turns (G, H) = (1, 0) by q_k steps at level k, each
// Z <- (1 + i 10^-k) Z with Z = G + iH, except that the step's T = H 10^-k is cut to 62
// fraction digits before it leaves G. The digit counts q_k come from the angle alone, so the
// engine's vector is
//
//     Z_N = P + sum_j e_j P_j,   P = prod_k (1 + i 10^-k)^(q_k),
//
// where e_j in [0, u), u = 10^-62, is what the cut of step j dropped (it lands on G alone, and
// G keeps it: G ends higher, never lower) and P_j is the product of the factors of the steps
// after step j. The bound:
// - P_j has the argument phi_j, the exact angle of the later steps, in [0, pi/2) (the whole
//   angle is at most r + 1E-60 < 1.5701), and the length prod sqrt(1 + 10^-2k) over the later
//   steps. Cut steps lie at levels k >= 4 (below; `cut_steps` declines otherwise), where
//   q_k <= 9, so the length is below exp(9/2 sum_{k>=4} 10^-2k) < 1 + 5E-8.
// - So G_N - Re P lies in [0, (1 + 5E-8) n u), n the number of cut steps, and H_N - Im P in
//   [0, (1 + 5E-8) u sum_j sin phi_j). A step at level k comes after the angle of level k - 1
//   failed its trial, so phi_j is at most E_(k-1) plus the roundings of the table entries
//   (below 1.5E-61 over all steps), below 1.01 * 10^-(k-1).
// - A step cuts nothing while the exact vector has no digit past its 62nd: after steps of
//   levels k_1, k_2, ... the exact product has at most k_1 + k_2 + ... fraction digits, so a
//   step whose running sum stays at or below 62 drops nothing. Only the steps after the sum
//   first passes 62 count in n (about 250 of the 260 steps, but none before level 4: the sum
//   after level 3 is at most 7 + 2 * 9 + 3 * 9 = 52).
//
// P is formed on binary fixed point (bcd/binary_fixed.h) from tables of (1 + i 10^-k)^q for
// the levels 0 ... 10 (the levels 0, 1, 2 in one entry, 3 ... 5 and 6 ... 8 in one each, then
// 9 and 10) and, for the levels 11 ... 58, from the power sums of the digit counts (see
// `high_factor`); from level 21 on the table entries are exactly 10^-k, and the counts are the
// digits of the angle left. Its error stays below 2^-226 (about 1.2E-68), far below u.
//
// With both intervals known, the engine's H and G cut to 58 significant digits (H read down to
// its 61st fraction digit and G to its 62nd, then cut) are certain when each interval lies
// inside one unit of the 58th digit. Where G's interval
// crosses the edge of a unit (about 3.6 % of the arguments), the losses of the steps from level
// 21 on, some two thirds of them, are told from the product one by one (`settle_cosine`), and
// the interval narrows to the unknown losses of the levels up to 20; where that is not enough
// (about 1.2 %), the steps of those levels alone give their losses. Otherwise (where H or G
// lies within the product's own error of such an edge, as just above a table entry; none of
// 3M random angles) the product gives no answer.
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "bcd/arith_internal.h"
#include "bcd/binary_fixed.h"
#include "bcd/binary_limbs.h"
#include "bcd/decimal_words.h"
#include "bcd/limbs.h"
#include "circular/circular_internal.h"

namespace bcd58::detail {

namespace {

using fixed::add_to;
using fixed::Fixed;
using fixed::mul;
using fixed::mul_limbs;
using fixed::mul_wide;
using fixed::point_down;
using fixed::sub_from;
constexpr int kLimbs = fixed::LIMBS;
constexpr int kPointBits = fixed::POINT;

struct Complex {
    Fixed re, im;
};

// a * b for the complex a and b of arguments in [0, pi/2) whose sum stays below pi/2 (so that
// both parts of the product are positive), with three products: Re = ac - bd and
// Im = (a + b)(c + d) - ac - bd for a = Re a, b = Im a, c = Re b, d = Im b (bcd/binary_fixed.h:
// mul_top): an error below four units 2^-254 in each part. The sums stay below 4 and their
// product below 16, within the eight limbs. With FIRST = 3 (the products of each call, not
// the tables) each of the three products leaves out less than 13 units: an error below 14
// units in Re and 27 in Im.
// *r = a * b; r may be a or b (both are read in full first). The result goes straight into
// *r, not through a temporary (see fixed::point_down).
template <int FIRST = 2>
void mul(const Complex& a, const Complex& b, Complex* r) {
    uint64_t ac[2 * kLimbs], bd[2 * kLimbs], cross[2 * kLimbs];
    uint64_t sa[kLimbs], sb[kLimbs];
    fixed::sum<kLimbs>(a.re.w, a.im.w, sa);
    fixed::sum<kLimbs>(b.re.w, b.im.w, sb);
    fixed::mul_top<FIRST>(a.re.w, b.re.w, ac);
    fixed::mul_top<FIRST>(a.im.w, b.im.w, bd);
    fixed::mul_top<FIRST>(sa, sb, cross);
    // the limbs below FIRST of the three products are zero: the differences start there
    constexpr int kFormed = 2 * kLimbs - FIRST;
    sub_from<kFormed>(cross + FIRST, ac + FIRST);
    sub_from<kFormed>(cross + FIRST, bd + FIRST);
    sub_from<kFormed>(ac + FIRST, bd + FIRST);
    point_down(ac, &r->re);
    point_down(cross, &r->im);
}
template <int FIRST = 2>
Complex mul(const Complex& a, const Complex& b) {
    Complex r;
    mul<FIRST>(a, b, &r);
    return r;
}

// The first column that the products of each call form (the tables' products form column 2
// too): see mul above and the bound at make_tables.
constexpr int kCallColumn = 3;

constexpr int kTrialLevels = 21;  // levels 0 ... 20 by trials, then the angle's digits
// The levels 2 ... 20 in three runs read as digits where that is certain (see settle_run), the
// first and last level of each; the trials take levels 0 and 1.
constexpr int kRuns = 3;
constexpr int kRunFirst[kRuns] = {2, 4, 8};
constexpr int kRunLast[kRuns] = {3, 7, 20};
constexpr int kTableLevels = 11;  // levels 0 ... 10 from tables, then the power sums
constexpr int kDigitLevel = kTrialLevels;
static_assert(fixed::SUM_FIRST == kTableLevels, "the power sums take the levels after the table");
constexpr int kMaxFirst = 1;  // q_0 <= 1 and q_1 <= 7 for every angle below 1.5701
constexpr int kMaxSecond = 7;

struct ProductTables {
    uint64_t multiple[kTrialLevels][10][ATAN_STEP_WORDS];  // q E_k * 10^63 in words of 18
    Complex first[kMaxFirst + 1][kMaxSecond + 1][10];  // (1 + i)^q0 (1 + i/10)^q1 (1 + i/100)^q2
    Complex level[kTableLevels][10];                   // (1 + i 10^-k)^q for k = 2 ... 10, q >= 1
    Complex triple[2][10][10][10];      // the levels 3j + 3 ... 3j + 5 together, j = 0, 1
    Complex pair[10][10];               // the levels 9 and 10 together
    uint64_t inverse_e63[kLimbs];       // floor(2^464 / 10^63)
    double inverse_lead[kTrialLevels];  // 1 / the leading words of E_k (see trial_count)
    // q (10^-k - E_k) * 10^63 in words for the levels read as digits (see read_counts)
    uint64_t shortfall[kTrialLevels][10][ATAN_STEP_WORDS];
    uint64_t run_bound[kRuns][ATAN_STEP_WORDS];  // 10^-last - d_first of each run, * 10^63
};

Complex one() {
    return Complex{fixed::one(), {}};
}

// From this level on the trials' words 0 are zero (A * 10^63 < E_9 * 10^63 < 10^54).
constexpr int kWordTrialLevel = 10;

// The two words w[0] * 10^18 + w[1] as a double.
inline double lead_value(const uint64_t* w) {
    return static_cast<double>(w[0]) * 1e18 + static_cast<double>(w[1]);
}

// 10^place in four words.
void power_words(int place, uint64_t* w) {
    for (int i = 0; i < ATAN_STEP_WORDS; ++i) w[i] = 0;
    w[ATAN_STEP_WORDS - 1 - place / WORD_DIGITS] =
        POW10_DIVISORS.by_places[place % WORD_DIGITS].pow;
}

// (1 + i 10^-k) with 10^-k cut: an error below 2^-254. The powers by repeated products: for
// k >= 2 each power is below 1.01 in length and its error below 160 * 2^-254, a product of two
// levels below 400 * 2^-254 and of three below 600; for the first table (length below 1.47)
// below 400 * 2^-254. The four products of each call join five factors (a first entry, two
// triples, a pair and the factor of the high levels, whose series and sums stay below 4000
// units with the terms left out) in any order: each product adds less than 31 units (14 in Re,
// 27 in Im: mul with kCallColumn) times the length of the factors that multiply it later, and
// each factor's error is multiplied by the length of the others, both below 1.55, so the error
// of P stays below 1.55 (400 + 2 * 600 + 400 + 4000 + 4 * 31) < 9500 units < 2^14 * 2^-254 <
// 2^-226. (Every argument of a part of P lies in [0, pi/2), as mul needs.)
// The triples' tables hold 2000 entries (128 KiB), built on the first call.
ProductTables make_tables() {
    ProductTables t{};
    const AtanStepWords& steps = atan_step_words();
    for (int k = 0; k < kTrialLevels; ++k) {
        fixed::make_multiples(steps.w[k], t.multiple[k]);
        const int z = k < kWordTrialLevel ? 0 : 1;
        t.inverse_lead[k] = 1 / lead_value(steps.w[k] + z);
        // 10^-k - E_k, below E_k / 10^(2k) and not negative (E_k is atan(10^-k) cut)
        uint64_t d[ATAN_STEP_WORDS];
        power_words(63 - k, d);
        const bool below_zero = words_sub<ATAN_STEP_WORDS>(d, steps.w[k]);
        assert(!below_zero);
        (void)below_zero;
        fixed::make_multiples(d, t.shortfall[k]);
    }
    for (int j = 0; j < kRuns; ++j) {
        power_words(63 - kRunLast[j], t.run_bound[j]);
        words_sub<ATAN_STEP_WORDS>(t.run_bound[j], t.shortfall[kRunFirst[j]][1]);
    }
    Complex step[kTableLevels];
    for (int k = 0; k < kTableLevels; ++k) {
        step[k] = one();
        fixed::pow2_over_pow10(kPointBits, k, step[k].im.w, kLimbs);
        t.level[k][0] = one();
        const int most = k == 0 ? kMaxFirst : 9;
        for (int q = 1; q <= most; ++q) t.level[k][q] = mul(t.level[k][q - 1], step[k]);
    }
    for (int q0 = 0; q0 <= kMaxFirst; ++q0) {
        for (int q1 = 0; q1 <= kMaxSecond; ++q1) {
            const Complex low = q0 ? mul(t.level[1][q1], step[0]) : t.level[1][q1];
            for (int q2 = 0; q2 < 10; ++q2) t.first[q0][q1][q2] = mul(low, t.level[2][q2]);
        }
    }
    for (int a = 0; a < 10; ++a) {
        for (int b = 0; b < 10; ++b) {
            t.pair[a][b] = mul(t.level[9][a], t.level[10][b]);
            for (int j = 0; j < 2; ++j) {
                const Complex ab = mul(t.level[3 * j + 3][a], t.level[3 * j + 4][b]);
                for (int c = 0; c < 10; ++c) t.triple[j][a][b][c] = mul(ab, t.level[3 * j + 5][c]);
            }
        }
    }
    fixed::pow2_over_pow10(464, 63, t.inverse_e63, kLimbs);
    return t;
}

const ProductTables& product_tables() {
    static const ProductTables tables = make_tables();
    return tables;
}

// The count of level k's trials, A -= q E_k as often as A >= E_k, from the quotient of the
// leading words: x = a / e for the values a and e of A * 10^63 and E_k * 10^63 in units of
// 10^(18 (2 - Z)) (words Z and Z + 1 and the rest as a fraction; Z = 0 below level 10, 1 from
// there on, where word 0 is zero), and x^ from the two words of each in double precision,
// v = 2^-53: the conversions, the product by 10^18 (itself exact in binary), the sum, the
// quotient's reciprocal and the product each err by at most v, so x^ = (a' / e')(1 + h) with |h| <
// 13 v, a' and e' the words without the fraction, a - 1 < a' <= a, e - 1 < e' <= e. Since e' >=
// 10^18 (E_9 in units of 10^36, E_20 in units of 10^18 are the smallest) and x < 10 (A < E_(k-1) <
// 10 E_k after level k - 1), |x^ - x| < 10 * 13 v + 11 / 10^18 < 2^-45. So where x^ lies at least
// 2^-40 from every whole number but zero (x is never negative), floor(x^) is the count; elsewhere
// (A within about 1E-12 of a non-zero multiple of E_k, far below one angle in 10^9) the search
// over the multiples decides. Either way the count and the remainder are those of the trials.
template <int Z>
uint8_t trial_count(uint64_t* angle, const ProductTables& t, int k) {
    constexpr double kMargin = 1.0 / (uint64_t{1} << 40);
    const double x = lead_value(angle + Z) * t.inverse_lead[k];
    const int q = static_cast<int>(x);
    const double f = x - q;
    if (q > 9 || (q > 0 && f < kMargin) || f > 1 - kMargin)
        return fixed::level_count<Z>(angle, t.multiple[k]);
    words_sub<ATAN_STEP_WORDS - Z>(angle + Z, t.multiple[k][q] + Z);
    return static_cast<uint8_t>(q);
}

// 1 - x for x <= 1.
Fixed one_less(const Fixed& x) {
    Fixed r = fixed::one();
    sub_from<kLimbs>(r.w, x.w);
    return r;
}

// S1's terms from level 21 on, A cut after its 58th digit, in units of 2^-254: A * 10^63 in words
// of 18, whose first word is zero and second below 10^7.
Fixed angle_left_sum(const uint64_t* angle, const ProductTables& t) {
    assert(angle[0] == 0 && angle[1] < 10000000);
    // S1 * 10^63 = A * 10^63 less its last five digits, a binary integer of three limbs
    const uint64_t low = angle[3] - angle[3] % 100000;
    uint64_t m[3], high;
    m[0] = mul_wide(angle[1], WORD_BASE, &high);
    uint64_t carry = 0;
    m[0] = binary::add_carry(m[0], angle[2], &carry);
    m[1] = high + carry;  // angle[1] * 10^18 + angle[2] < 2^84
    uint64_t m2_high;
    const uint64_t m1_low = mul_wide(m[1], WORD_BASE, &m2_high);
    m[0] = mul_wide(m[0], WORD_BASE, &high);
    carry = 0;
    m[1] = binary::add_carry(m1_low, high, &carry);
    m[2] = m2_high + carry;
    carry = 0;
    m[0] = binary::add_carry(m[0], low, &carry);
    m[1] = binary::add_carry(m[1], 0, &carry);
    m[2] += carry;
    // S1 * 2^254 = M * 2^464 / 10^63 / 2^210
    uint64_t p[3 + kLimbs];
    mul_limbs<3, kLimbs>(m, t.inverse_e63, p);
    Fixed s1{};  // by double-word shifts, not in vector registers (see fixed::point_down)
    for (int i = 0; i < 3; ++i) s1.w[i] = detail::low(detail::pair(p[i + 4], p[i + 3]) >> 18);
    return s1;
}

// The factor of the levels 11 ... 58, prod (1 + i 10^-k)^(q_k), with q_k from the trials up to
// level 20 and the digits of the angle A < 1E-20 left after them. Its logarithm is X + iY with
//     X = sum q_k (10^-2k / 2 - 10^-4k / 4 + ...) = S2 / 2 - S4 / 4 + S6 / 6,
//     Y = sum q_k atan(10^-k) = S1 - S3 / 3 + S5 / 5,
// the rest below 1E-76 (bcd/binary_fixed.h: power_sums_over_m gives each S_m / m); S1's terms from
// level 21 on are A cut after its 58th digit. With Y below E_10 < 1E-10 and X below 5E-22,
//     e^X - 1 = X (1 + X/2 (1 + X/3)),  cos Y = 1 - Y^2/2 + Y^4/24 - Y^6/720,
//     sin Y = Y (1 - Y^2/6 + Y^4/120 - Y^6/5040),
// the rest below 4E-74 (1160 units 2^-254); each real product from kCallColumn on errs by less
// than 14 units, and each power of Y^2, each part of the series and the two parts of the factor
// by less than 80, so that the factor stays below 1300 units of the 4000 that make_tables
// allows it. A * 10^63 is
// in words of 18, whose first word is zero and second below 10^7; q holds the digit counts of every
// level.
Complex high_factor(const uint64_t* angle, const uint8_t* q, const ProductTables& t) {
    const Fixed s1 = angle_left_sum(angle, t);
    Fixed sums[7];  // S_m / m
    fixed::power_sums_over_m(q, kDigitLevel - 1, sums);
    add_to<kLimbs>(sums[1].w, s1.w);
    using fixed::div_small;
    // here and below each value is formed where it stays, not copied on (see fixed::point_down)
    Fixed y, x;
    fixed::difference<kLimbs>(sums[1].w, sums[3].w, y.w);
    add_to<kLimbs>(y.w, sums[5].w);
    fixed::difference<kLimbs>(sums[2].w, sums[4].w, x.w);
    add_to<kLimbs>(x.w, sums[6].w);

    // the powers of Y^2 once for both series: three products where the nested forms took five.
    // In units of 2^-254, Y^2 < 1.1E-20 lies below 2^188, Y^4 below 2^122 and Y^6 below 2^56,
    // in three, two limbs and one, and X < 5E-22 below 2^184, in three: their products and
    // quotients take those limbs alone (the same limbs as over all four).
    const Fixed y2 = mul<kCallColumn>(y, y), y4 = mul<kCallColumn, 3, 3>(y2, y2),
                y6 = mul<kCallColumn, 2, 3>(y4, y2);
    Fixed c = one_less(div_small<2, 3>(y2));
    add_to<kLimbs>(c.w, div_small<24, 2>(y4).w);
    sub_from<kLimbs>(c.w, div_small<720, 1>(y6).w);
    Fixed sn = one_less(div_small<6, 3>(y2));
    add_to<kLimbs>(sn.w, div_small<120, 2>(y4).w);
    sub_from<kLimbs>(sn.w, div_small<5040, 1>(y6).w);
    mul<kCallColumn>(y, sn, &sn);
    const Fixed one = fixed::one();
    Fixed inner = div_small<3, 3>(x);  // 1 + X/3, then 1 + X/2 (1 + X/3), then e^X
    add_to<kLimbs>(inner.w, one.w);
    Fixed ex = div_small<2, 3>(mul<kCallColumn, 3, kLimbs>(x, inner));
    add_to<kLimbs>(ex.w, one.w);
    const Fixed e = mul<kCallColumn, 3, kLimbs>(x, ex);  // e^X - 1, below 2^184 as X
    // the parts e^X c and e^X sin Y as c + (e^X - 1) c and sin Y + (e^X - 1) sin Y: products with
    // the three limbs of e^X - 1, whose errors are bounded as those of e^X c and e^X sin Y
    Complex f;
    mul<kCallColumn, 3, kLimbs>(e, c, &f.re);
    add_to<kLimbs>(f.re.w, c.w);
    mul<kCallColumn, 3, kLimbs>(e, sn, &f.im);
    add_to<kLimbs>(f.im.w, sn.w);
    return f;
}

constexpr int kExactDigits = 62;  // a step cuts nothing while the running digit sum stays here

// The steps that may cut (n) and, for the bound on H, the sum over them of 10^(19 - k) (a
// unit for the levels beyond 19): sum 10^-(k-1) <= weight * 10^-18. n is -1 where a step
// below level 4 would cut, which the bounds above do not cover (no angle below 1.5701 does).
// `low` counts the steps of n up to level 20, whose losses `settle_cosine` cannot tell.
struct CutSteps {
    int n;
    uint64_t weight;
    int low;  // the steps of n at the levels up to 20
};

// 10^(19 - k) for the levels k = 0 ... 19; a unit from level 20 on.
constexpr uint64_t kCutWeight[20] = {10000000000000000000ull,
                                     1000000000000000000ull,
                                     100000000000000000ull,
                                     10000000000000000ull,
                                     1000000000000000ull,
                                     100000000000000ull,
                                     10000000000000ull,
                                     1000000000000ull,
                                     100000000000ull,
                                     10000000000ull,
                                     1000000000ull,
                                     100000000ull,
                                     10000000ull,
                                     1000000ull,
                                     100000ull,
                                     10000ull,
                                     1000ull,
                                     100ull,
                                     10ull,
                                     1ull};

// The sum of the counts q[20 ... 58], eight at a time in the bytes of one 64-bit value: five
// loads of eight (the last one from q[51], which it then takes back) put at most five counts,
// below 256, in each byte, whatever the byte order; the bytes then join in pairs into 16-bit
// lanes and those in the top lane of a product (the whole below 400).
int counts_from_20(const uint8_t* q) {
    static_assert(ATAN_STEP_LEVELS == 59, "the loads cover the levels 20 ... 58");
    constexpr int kLoads[] = {20, 28, 36, 44, 51};
    uint64_t lanes = 0;
    for (int from : kLoads) {
        uint64_t v;
        std::memcpy(&v, q + from, sizeof v);
        lanes += v;
    }
    constexpr uint64_t kLow = 0x00ff00ff00ff00ffull;
    lanes = (lanes & kLow) + ((lanes >> 8) & kLow);
    return static_cast<int>((lanes * 0x0001000100010001ull) >> 48) - q[51];
}

// The levels until the running digit sum passes 62 keep their steps exact, and the level where
// it passes keeps its first (62 - sum before it) / k; once past, it only grows, and every
// later step counts. The levels 1 ... 3 add at most 7 + 2 * 9 + 3 * 9 = 52 (q_1 <= 7 where the
// product runs), so the first level that can pass is 4; the test of their sum keeps the
// premise of the bounds (no cut step below level 4) whatever the counts.
CutSteps cut_steps(const uint8_t* q) {
    CutSteps c{0, 0, 0};
    int digits = q[1] + 2 * q[2] + 3 * q[3];
    if (digits > kExactDigits) return CutSteps{-1, 0, 0};
    int k = 4;
    while (k < ATAN_STEP_LEVELS && digits + k * q[k] <= kExactDigits) {
        digits += k * q[k];
        ++k;
    }
    if (k == ATAN_STEP_LEVELS) return c;
    c.n = q[k] - (kExactDigits - digits) / k;
    c.weight = static_cast<uint64_t>(c.n) * (k < 20 ? kCutWeight[k] : 1);
    const bool passes_by_20 = k <= 20;
    for (++k; k < 20; ++k) {
        c.n += q[k];
        c.weight += q[k] * kCutWeight[k];
    }
    int rest = 0;
    if (k == 20) {
        c.low = c.n + q[20];
        rest = counts_from_20(q);
    } else {
        c.low = passes_by_20 ? c.n : 0;  // the level that passed is 20, or lies above it
        for (; k < ATAN_STEP_LEVELS; ++k) rest += q[k];
    }
    c.n += rest;
    c.weight += static_cast<uint64_t>(rest);
    return c;
}

// The three digits of x < 1000.
inline void three_digits_to_bytes(uint8_t* d, uint64_t x) {
    const uint64_t tens = x / 10;
    d[0] = static_cast<uint8_t>(tens / 10);
    d[1] = static_cast<uint8_t>(tens % 10);
    d[2] = static_cast<uint8_t>(x % 10);
}

// A run of levels FIRST ... LAST read as the digits of A at their places, without the trials'
// chain, where that is certain. A lies below E_(FIRST-1) < 10^-(FIRST-1) (after the trials or
// the run before), so it has no digits above the run's places. E_k = 10^-k - d_k, where
// 0 <= d_k <= d_FIRST < 10^-LAST over the run (d_2 = 3.3E-7, d_4 = 3.3E-13, d_8 = 3.3E-25).
// Let q_k be A's digits at the places FIRST ... LAST and
//     D = A + sum q_k d_k = sum q_k 10^-k + L,   L = A mod 10^-LAST + sum q_k d_k.
// Where L < 10^-LAST - d_FIRST the q_k are the trials' counts and L the angle that they leave:
// the remainder after level k is r_k = A - sum_(j <= k) q_j E_j = sum_(j > k) q_j 10^-j + L - c_k
// with c_k = sum_(j > k) q_j d_j >= 0, so r_k >= 0; and r_k < E_k, since the digits after
// place k sum to at most 10^-k - 10^-LAST (all nines), so r_k < 10^-k - d_FIRST <= E_k. The
// counts are then the greedy ones, level by level. Otherwise (L within d_FIRST of 10^-LAST, or
// A's digits one unit low because its part below the run is under the shortfalls: about one
// angle in 300 for the run 2 ... 3, far fewer for the others) the trials decide.
//
// settle_run forms L from s0 ... s3, A's words with the run's digits cleared (each word's sum
// stays below (LAST - FIRST + 2) 10^18 < 2^64), and, where the bound holds, leaves it in A.
template <int RUN>
bool settle_run(uint64_t s0, uint64_t s1, uint64_t s2, uint64_t s3, const ProductTables& t,
                const uint8_t* q, uint64_t* angle) {
    static_assert(ATAN_STEP_WORDS == 4, "the words one by one, in registers");
    for (int k = kRunFirst[RUN]; k <= kRunLast[RUN]; ++k) {
        const uint64_t* d = t.shortfall[k][q[k]];
        s0 += d[0];
        s1 += d[1];
        s2 += d[2];
        s3 += d[3];
    }
    uint64_t carry = s3 / WORD_BASE;
    s3 -= carry * WORD_BASE;
    s2 += carry;
    carry = s2 / WORD_BASE;
    s2 -= carry * WORD_BASE;
    s1 += carry;
    carry = s1 / WORD_BASE;
    s1 -= carry * WORD_BASE;
    s0 += carry;
    const uint64_t* b = t.run_bound[RUN];
    const bool within = s0 != b[0]   ? s0 < b[0]
                        : s1 != b[1] ? s1 < b[1]
                        : s2 != b[2] ? s2 < b[2]
                                     : s3 < b[3];
    if (!within) return false;
    // stored one word at a time, as the next reader loads them (see fixed::point_down)
    angle[0] = s0;
    angle[1] = s1;
    angle[2] = s2;
    angle[3] = s3;
    return true;
}

// The runs' digits: 2 ... 3 at the places 10^7, 10^6 of word 0 (A < E_1 < 10^-1: word 0 below
// 10^8), 4 ... 7 at 10^5 ... 10^2 of word 0 (A < E_3: below 10^6), 8 ... 20 at 10^1, 10^0 of
// word 0 (A < E_7: below 100) and 10^17 ... 10^7 of word 1.
bool read_run_2_3(uint64_t* angle, const ProductTables& t, uint8_t* q) {
    assert(angle[0] < 100000000);
    constexpr uint64_t kLow = 1000000;
    const uint64_t top = angle[0] / kLow;
    q[2] = static_cast<uint8_t>(top / 10);
    q[3] = static_cast<uint8_t>(top % 10);
    return settle_run<0>(angle[0] - top * kLow, angle[1], angle[2], angle[3], t, q, angle);
}

bool read_run_4_7(uint64_t* angle, const ProductTables& t, uint8_t* q) {
    assert(angle[0] < 1000000);
    const uint64_t top = angle[0] / 100;
    q[4] = static_cast<uint8_t>(top / 1000);
    three_digits_to_bytes(q + 5, top % 1000);
    return settle_run<1>(angle[0] - top * 100, angle[1], angle[2], angle[3], t, q, angle);
}

bool read_run_8_20(uint64_t* angle, const ProductTables& t, uint8_t* q) {
    assert(angle[0] < 100);
    q[8] = static_cast<uint8_t>(angle[0] / 10);
    q[9] = static_cast<uint8_t>(angle[0] % 10);
    constexpr uint64_t kLow = 10000000;
    const uint64_t top = angle[1] / kLow;
    three_digits_to_bytes(q + 10, top / 100000000);
    eight_digits_to_bytes(q + 13, top % 100000000);
    return settle_run<2>(0, angle[1] - top * kLow, angle[2], angle[3], t, q, angle);
}

// The digit counts of every level: trials on A for the levels 0 ... 20 (2 ... 20 read as
// digits in runs where that is certain), leaving the angle left in A, then A's digits for the
// levels 21 ... 58. From level 10 on A * 10^63 < E_9 * 10^63 < 10^54 and 9 E_k * 10^63 <
// 10^54: a zero word.
void digit_counts(uint64_t* angle, const ProductTables& t, uint8_t* q) {
    for (int k = 0; k < kRunFirst[0]; ++k) q[k] = trial_count<0>(angle, t, k);
    if (!read_run_2_3(angle, t, q)) {
        for (int k = 2; k <= 3; ++k) q[k] = trial_count<0>(angle, t, k);
    }
    if (!read_run_4_7(angle, t, q)) {
        for (int k = 4; k <= 7; ++k) q[k] = trial_count<0>(angle, t, k);
    }
    if (!read_run_8_20(angle, t, q)) {
        for (int k = 8; k < kWordTrialLevel; ++k) q[k] = trial_count<0>(angle, t, k);
        for (int k = kWordTrialLevel; k < kTrialLevels; ++k) q[k] = trial_count<1>(angle, t, k);
    }
    // the levels 21 ... 27 from the word below 10^7, 28 ... 45 from the next, 46 ... 58 from the
    // first 13 digits of the last
    uint8_t lead[8];
    eight_digits_to_bytes(lead, angle[1]);
    for (int i = 0; i < 7; ++i) q[21 + i] = lead[1 + i];
    const uint64_t top = angle[2] / 10000000000000000ull;  // 10^16
    const uint64_t rest = angle[2] - top * 10000000000000000ull;
    const uint64_t middle = rest / 100000000;
    q[28] = static_cast<uint8_t>(top / 10);
    q[29] = static_cast<uint8_t>(top % 10);
    eight_digits_to_bytes(q + 30, middle);
    eight_digits_to_bytes(q + 38, rest - middle * 100000000);
    const uint64_t last = angle[3] / 100000;
    const uint64_t high = last / 100000000;
    eight_digits_to_bytes(lead, high);
    for (int i = 0; i < 5; ++i) q[46 + i] = lead[3 + i];
    eight_digits_to_bytes(q + 51, last - high * 100000000);
}

// 10^-i for 0 <= i <= 127 as a product of two rounded powers: within 3 * 2^-53 of it.
inline double tenth_power(int i) {
    static constexpr double kLow[16] = {1e0,  1e-1, 1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                        1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15};
    static constexpr double kHigh[8] = {1e0, 1e-16, 1e-32, 1e-48, 1e-64, 1e-80, 1e-96, 1e-112};
    assert(i >= 0 && i < 128);
    return kLow[i % 16] * kHigh[i / 16];
}

// The steps' losses at the levels 21 ... 58, each told from the product where it can be.
//
// The loss of the step j at level k, in units u, is e_j = frac(10^(62 - k) H_j), H_j the
// steps' H before it. The steps' vector before j is P_<j + u sum_(i<j) e_i P_(i..j) (the
// products of the factors before j, and of those between i and j), so H_j = Im P_<j + d_j with
// 0 <= d_j <= (1 + 5E-8) u sum 1.01 10^-(k_i - 1) over the cut steps i (the bound of the top of
// this file) < 1.1E-64, the cut steps lying at the levels 4 on. From level 21 on every later
// factor is 1 + i a_t with a_t = 10^-(its level), so with P = P_<j prod_(t>=j) (1 + i a_t),
//     P_<j = P prod (1 - i a_t) / prod (1 + a_t^2),
// and with s1 = sum a_t, s2 = sum a_t^2 over t >= j (s1 <= 10^-(k-1), s2 < 10^-(2k-1)):
//     Im P_<j = Im P - Re P s1 - Im P (s1^2 + s2) / 2 + r,  |r| < 3E-61
// (the terms of third order, Re P (s1^3 / 6 + s1 s2) with Re P < 1.0001, and smaller ones;
// Im P stays below 1.47). So 10^(62 - k) H_j is
//     X = A - B - C,  A = 10^(62-k) Im P,  B = 10^(62-k) Re P s1,
//                     C = 10^(62-k) Im P (s1^2 + s2) / 2,
// up to 10^(62 - k) (|r| + d_j + 2 * 2^-226) < 1E-19 (2^-226 the error of each part of the
// product z). Only X mod 1 matters: A is the digits of H = floor(Im z 10^61) after its first
// 62 - k; B is below 10 from level 31 on (a double), and for the levels 21 ... 30 it is the
// digits of Gint * Q after the first 58 + k, Gint = floor(Re z 10^62) and Q = s1 10^58 whole
// (the counts from the level on are s1's digits), less s * frac(Gint 10^-2k) at the level's
// step s; C is below 9. The doubles keep each of A, B and C within 1E-13 of its value, and the
// words' cuts lose less than 1E-18 more; from level 26 on, where C changes by less than 2E-14
// over a level, the level's first C may serve every step, and the fraction of x costs 4E-15
// more: X lies within kLossMargin = 2^-40 (> 9E-13) of the computed x. Where x lies that far
// from a whole number, e_j is frac(x) within the margin; elsewhere it counts as anything in
// [0, 1]. Where no step of a level from 26 on comes that near (x rises by B's change, below
// one, at each step, and the level's last x stays below 1 - margin), the level's losses sum at
// once.
struct Losses {
    double low, high;  // the sum of the losses of the steps at the levels 21 ... 58 lies here
};

// x - floor(x) for -32 < x < 32 (x lies in (-19, 9) here), within 4E-15 (x + 32, below 64,
// rounded once).
inline double fraction(double x) {
    const double y = x + 32;
    return y - static_cast<double>(static_cast<int64_t>(y));
}

Losses high_level_losses(const uint8_t* q, const uint64_t* sine, const uint64_t* cosine) {
    constexpr int kFirst = 21, kSteadyLevel = 26, kDoubleLevel = 31;
    constexpr double kLossMargin = 1.0 / (uint64_t{1} << 40);
    // u[k] = s1 10^k and v[k] = s2 10^2k at the start of level k, from the top level down
    double u[ATAN_STEP_LEVELS + 1], v[ATAN_STEP_LEVELS + 1];
    u[ATAN_STEP_LEVELS] = v[ATAN_STEP_LEVELS] = 0;
    for (int k = ATAN_STEP_LEVELS - 1; k >= kFirst; --k) {
        u[k] = q[k] + u[k + 1] * 0.1;
        v[k] = q[k] + v[k + 1] * 0.01;
    }
    const double h = static_cast<double>(sine[0]) * 1e-7 + static_cast<double>(sine[1]) * 1e-25;
    const double g = static_cast<double>(cosine[0]) * 1e-8 + static_cast<double>(cosine[1]) * 1e-26;
    // Q = s1 10^58 at level 21: the counts q[21 ... 58] as the digits of three words
    uint64_t digits[3] = {};
    for (int k = kFirst; k < ATAN_STEP_LEVELS; ++k) {
        uint64_t& w = digits[2 - (ATAN_STEP_LEVELS - 1 - k) / WORD_DIGITS];
        w = w * 10 + q[k];
    }
    Losses sum{0, 0};
    for (int k = kFirst; k < ATAN_STEP_LEVELS; ++k) {
        const int steps = q[k];
        if (steps == 0) continue;
        const double a = words_fraction_below<4>(sine, k - 1);
        const double c = h * tenth_power(3 * k - 62) * 0.5;
        double b0, shift;  // B at the level's first step, and its change by a step
        if (k < kDoubleLevel) {
            uint64_t product[6];
            words_multiply_low<4, 3, 6>(product, cosine, digits);
            b0 = words_fraction_below<6>(product, 58 + k);
            shift = words_fraction_below<4>(cosine, 2 * k);
            const int place = ATAN_STEP_LEVELS - 1 - k;
            digits[2 - place / WORD_DIGITS] -=
                steps * POW10_DIVISORS.by_places[place % WORD_DIGITS].pow;
        } else {
            shift = g * tenth_power(2 * k - 62);
            b0 = shift * u[k];
        }
        if (k >= kSteadyLevel) {
            // C the same at every step of the level; no step's x reaches a whole number
            const double x = fraction(a - b0 - c * (u[k] * u[k] + v[k]));
            if (x >= kLossMargin && x + (steps - 1) * shift <= 1 - kLossMargin) {
                const double level = steps * x + shift * (steps * (steps - 1) / 2);
                sum.low += level - steps * kLossMargin;
                sum.high += level + steps * kLossMargin;
                continue;
            }
        }
        for (int s = 0; s < steps; ++s) {
            const double us = u[k] - s, vs = v[k] - s;
            const double x = fraction(a - (b0 - s * shift) - c * (us * us + vs));
            if (x < kLossMargin || x > 1 - kLossMargin) {
                sum.high += 1;
            } else {
                sum.low += x - kLossMargin;
                sum.high += x + kLossMargin;
            }
        }
    }
    return sum;
}

// Where the span of the cut steps' losses crosses the edge of a unit of G's 58th digit: the
// losses of the levels 21 on told apart (high_level_losses) leave G * 10^62 - I in
//     [fr - t + L, fr + t + (1 + 5E-8) (U + n_low)] (plus 1E-9 at each end for the doubles),
// fr the fraction of Re z * 10^62 above I, t = 2^-226 * 10^62 < 2E-6, [L, U] the sum of those
// losses, n_low the cut steps up to level 20 (each loss e_j moves G by e_j Re P_j, and
// cos(1E-20) <= Re P_j < 1 + 5E-8 from level 21 on, P_j the product of the later factors). When
// that still crosses an edge, the steps of the levels up to 20 themselves give their losses'
// sum S (tan_engine_low_losses, within 1E-12), and [0, n_low] becomes
// [(1 - 5.1E-7) S, (1 + 5E-8) S] (their cut steps lie at the levels 4 on, where
// cos phi_j > 1 - 5.1E-7). The steps' G * 10^62 is one of the whole numbers in the interval;
// when those lie inside one unit of the 58th digit, I moved to the least of them gives the
// steps' 58 digits; otherwise false.
bool settle_cosine(const uint8_t* q, const CutSteps& cut, const uint64_t* sine, uint64_t fraction,
                   const Pow10Divisor& d, uint64_t below, uint64_t* cosine) {
    const Losses e = high_level_losses(q, sine, cosine);
    const double fr = static_cast<double>(fraction) * 0x1p-64;
    const double at = static_cast<double>(below) + fr;
    const double unit = static_cast<double>(d.pow);
    double low = at - 2e-6 + e.low - 1e-9;
    double high = at + 2e-6 + (e.high + cut.low) * (1 + 5e-8) + 1e-9;
    // the steps' G * 10^62 is a whole number: only the whole numbers of the interval count
    const auto one_unit = [&] {
        return low > -1 && std::floor(std::ceil(low) / unit) == std::floor(std::floor(high) / unit);
    };
    if (!one_unit()) {
        const double steps = tan_engine_low_losses(q);
        low += steps * (1 - 5.1e-7);
        high += (steps - cut.low) * (1 + 5e-8);
        if (!one_unit()) return false;
    }
    cosine[ATAN_STEP_WORDS - 1] -= below;
    const uint64_t start = static_cast<uint64_t>(std::ceil(low));
    words_add_low<ATAN_STEP_WORDS, 1>(cosine, &start);
    return true;
}

// ceil(2^254 / 10^j), the least X whose value X 2^-254 is at least 10^-j, for j = 0 ... 4, by
// long division in 32-bit pieces (2^254 / 10^j is never whole for j >= 1).
struct DecadeEdges {
    uint64_t at[5][kLimbs];
};

constexpr DecadeEdges make_decade_edges() {
    DecadeEdges t{};
    for (int j = 0; j < 5; ++j) {
        uint32_t v[8] = {0, 0, 0, 0, 0, 0, 0, uint32_t{1} << 30};  // 2^254
        bool whole = true;
        for (int step = 0; step < j; ++step) {
            uint64_t rem = 0;
            for (int i = 7; i >= 0; --i) {
                const uint64_t cur = rem << 32 | v[i];
                v[i] = static_cast<uint32_t>(cur / 10);
                rem = cur % 10;
            }
            whole = whole && rem == 0;
        }
        for (int i = 0; i < kLimbs; ++i) t.at[j][i] = uint64_t{v[2 * i + 1]} << 32 | v[2 * i];
        for (int i = 0; !whole && i < kLimbs; ++i) {
            whole = ++t.at[j][i] != 0;  // ceil: one more, carried
        }
    }
    return t;
}

constexpr DecadeEdges kDecadeEdges = make_decade_edges();

// a >= b for four limbs, the least significant first.
inline bool limbs_at_least(const uint64_t* a, const uint64_t* b) {
    for (int i = kLimbs - 1; i >= 0; --i) {
        if (a[i] != b[i]) return a[i] > b[i];
    }
    return true;
}

// The whole part of f * c for the fraction f < 1 in four limbs (the point at 254, or f below
// 2^256 / c for the first step) and c < 2^64, below 2^64; f keeps the fraction that is left.
inline uint64_t whole_times(uint64_t* f, uint64_t c) {
    uint64_t p[kLimbs + 1];
    mul_limbs<kLimbs, 1>(f, &c, p);
    for (int i = 0; i < kLimbs; ++i) f[i] = p[i];
    f[kLimbs - 1] &= (uint64_t{1} << (kPointBits - 192)) - 1;
    return (p[3] >> (kPointBits - 192)) | (p[4] << (256 - kPointBits));
}

// The 64 decimal digits of x from its first non-zero one, for 1E-4 <= x < 4, as eight limbs of
// 10^8: e is the exponent of x (10^e <= x < 10^(e+1)), and `rest` the top 64 bits of the
// fraction after the 64 digits, so that the digits and rest / 2^64 give x * 10^(63 - e) within
// 2^-64. False for x below 1E-4. The digits come eight, then sixteen at a time, each group as
// the whole part of the fraction left times 10^8 or 10^16 (each below 2^64).
struct Leading {
    uint32_t limb[limbs::MANTISSA_LIMBS];
    int e;
    uint64_t rest;
};

bool leading_digits(const Fixed& x, Leading* out) {
    int e = 0;
    while (!limbs_at_least(x.w, kDecadeEdges.at[-e])) {
        if (--e < -4) return false;
    }
    out->e = e;
    uint64_t f[kLimbs] = {x.w[0], x.w[1], x.w[2], x.w[3]};
    uint64_t first_scale = 10000000;  // 10^(7 - e): the first limb, below 10^8
    for (int i = 0; i > e; --i) first_scale *= 10;
    out->limb[0] = static_cast<uint32_t>(whole_times(f, first_scale));
    for (int i = 1; i < 7; i += 2) {
        const uint64_t pair = whole_times(f, 10000000000000000ull);  // 10^16
        out->limb[i] = static_cast<uint32_t>(pair / limbs::BASE);
        out->limb[i + 1] = static_cast<uint32_t>(pair % limbs::BASE);
    }
    out->limb[7] = static_cast<uint32_t>(whole_times(f, limbs::BASE));
    out->rest = (f[3] << (256 - kPointBits)) | (f[2] >> (kPointBits - 192));
    return true;
}

// The steps' H and G from the product z and the cut steps, where their intervals fix them. The
// records take the first 58 digits of each, as the steps' reading of H down to its 61st
// fraction digit and of G down to its 62nd, both cut, gives them (H and G at least 1E-4).
bool read_vector(const Complex& z, const CutSteps& cut, const uint8_t* q, BcdNumber* h,
                 BcdNumber* g) {
    static constexpr double kDecade[5] = {1, 10, 100, 1000, 10000};
    Leading sine, cosine;
    if (!leading_digits(z.im, &sine) || !leading_digits(z.re, &cosine)) return false;
    // H's 58 digits: certain when floor(x * 10^(57 - e)) is the same for every x in
    // [Im P - s, Im P + s + b], s = 2^-226 and b < 1.0101E-80 weight the bound above. In units
    // of the 64th digit from the first, 10^(e - 63), Im P lies at `at` (digits 59 ... 64 and
    // the rest) within 2^-64, s is below 1E-5 10^-e and b below 1.0102E-17 10^-e weight.
    const double scale = kDecade[-sine.e];
    const double at = (sine.limb[7] % 1000000) + static_cast<double>(sine.rest) * 0x1p-64;
    const double slack = 1e-5 * scale + 1e-6;
    if (at <= slack || at + slack + 1.0102e-17 * scale * static_cast<double>(cut.weight) >= 1e6)
        return false;

    // G cut to 58 digits: G * 10^62 lies in [I, I + n + 1] for I = floor(Re P * 10^62), since
    // the fraction of Re P * 10^62 plus s * 10^62 + 5E-8 n stays below 2 (n <= 531); certain
    // when no carry from that span reaches the 58th digit. I has 63 + e digits, the last
    // 5 + e of them dropped: the digits 59 ... 63 + e from the first.
    const int dropped = 5 + cosine.e;
    const Pow10Divisor& d = POW10_DIVISORS.by_places[dropped];
    const uint64_t below = cosine.limb[7] / POW10_DIVISORS.by_places[1 - cosine.e].pow % d.pow;
    if (below + 1 + cut.n < d.pow) {
        store_limbs(h, sine.limb, 0, sine.e, false);
        store_limbs(g, cosine.limb, 0, cosine.e, false);
        return true;
    }
    uint64_t sine_words[ATAN_STEP_WORDS], cosine_words[ATAN_STEP_WORDS];
    fixed::to_words(z.im, kPointBits, 10000000, sine_words);  // H * 10^61
    const uint64_t fraction = fixed::to_words(z.re, kPointBits, 100000000, cosine_words);
    if (!settle_cosine(q, cut, sine_words, fraction, d, below, cosine_words)) return false;
    store_limbs(h, sine.limb, 0, sine.e, false);
    words_to_record<ATAN_STEP_WORDS>(cosine_words, 62, g);
    return true;
}

}  // namespace

// tan_engine_product: see circular_internal.h and the top of this file.
bool tan_engine_product(const BcdNumber* r, BcdNumber* h, BcdNumber* g, uint8_t* counts) {
    const int e = rec_exp(r);
    assert(!rec_is_zero(r) && e <= 0 && e >= -3);
    const ProductTables& t = product_tables();
    uint8_t own[ATAN_STEP_LEVELS];
    uint8_t* q = counts ? counts : own;  // the digit counts of the levels
    q[0] = kNoCounts;

    uint64_t angle[ATAN_STEP_WORDS];
    words_from_digits<ATAN_STEP_WORDS>(angle, rec_mant(r), 0, MANTISSA_DIGITS);
    words_shift_left<ATAN_STEP_WORDS>(angle, angle, 6 + e);  // A * 10^63
    if (angle[0] >= 1570100000) return false;                // the bound needs r below 1.5701
    digit_counts(angle, t, q);
    if (q[0] > kMaxFirst || q[1] > kMaxSecond) return false;

    // the factors as a tree (see make_tables): the first two and the next two are independent
    // products that the core can overlap, and so is the high factor; a table's entry for zero
    // counts is exactly 1, whose product is exact
    Complex z, w;
    mul<kCallColumn>(t.first[q[0]][q[1]][q[2]], t.triple[0][q[3]][q[4]][q[5]], &z);
    mul<kCallColumn>(t.triple[1][q[6]][q[7]][q[8]], t.pair[q[9]][q[10]], &w);
    const Complex f = high_factor(angle, q, t);
    mul<kCallColumn>(z, w, &z);
    mul<kCallColumn>(z, f, &z);

    const CutSteps cut = cut_steps(q);
    if (cut.n < 0) return false;
    return read_vector(z, cut, q, h, g);
}

}  // namespace bcd58::detail
