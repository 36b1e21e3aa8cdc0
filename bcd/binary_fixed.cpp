// The power sums of the engines' exact products (bcd/binary_fixed.h).
#include "bcd/binary_fixed.h"

namespace bcd58::detail::fixed {

namespace {

constexpr int kSumLast[7] = {0, 32, 38, 25, 18, 15, 12};  // S_m over SUM_FIRST ... kSumLast[m]

// S_m = N * 10^-P with P = m * (its last level) and N the integer whose digit at place
// P - m k is q_k (the places differ by m >= 1 and each q_k <= 9, so the digits do not meet):
// N is assembled in decimal words of 18, read into binary limbs, and multiplied by
// R = floor(2^(254 + t) / 10^P), t = floor(P log2 10) + 1, so that R < 2^256; then
// S_m * 2^254 = floor(N R / 2^t) less an error below N / 2^t + 1 < 2 units.
struct Scale {
    uint64_t r[LIMBS];
    int shift;
};

struct PowerTables {
    Scale by_sum[7];  // m = 2 ... 6 over their levels
    Scale over_m[7];  // the same with R = floor(2^(254 + t) / (m 10^P)), for S_m / m
    Scale first;      // S1, whose N is formed as over the levels 11 ... 32
};

constexpr uint64_t pow10_word(int n) {
    uint64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// N's words (least significant first) from the counts of the levels K ... LAST of S_m: q_k at
// place M LAST - M k, that is in word place / 18 times 10^(place mod 18), the places known when
// compiling. Levels after `last` are left out (S1 over fewer levels than its 32).
template <int M, int LAST, int K>
inline void place_counts(const uint8_t* q, int last, uint64_t* w) {
    if constexpr (K <= LAST) {
        constexpr int kPlace = M * LAST - M * K;
        if (K <= last) w[kPlace / WORD_DIGITS] += q[K] * pow10_word(kPlace % WORD_DIGITS);
        place_counts<M, LAST, K + 1>(q, last, w);
    }
}

// t for P places: floor(P log2 10) + 1 for P <= 200.
constexpr int scale_shift(int places) {
    return places * 33219 / 10000 + 1;
}

// The scale for N * 10^-places / divisor: floor(floor(a) / d) = floor(a / d) for a whole d, so
// R is floor(2^(254 + t) / (divisor 10^places)) and the error stays below 2 units.
Scale make_scale(int places, uint32_t divisor = 1) {
    Scale sc{};
    sc.shift = scale_shift(places);
    pow2_over_pow10(POINT + sc.shift, places, sc.r, LIMBS);
    uint64_t rem = 0;
    for (int i = LIMBS - 1; i >= 0; --i) {
        for (int half = 1; half >= 0; --half) {
            const uint64_t cur = rem << 32 | ((sc.r[i] >> (32 * half)) & 0xffffffffu);
            const uint64_t q = cur / divisor;
            rem = cur - q * divisor;
            sc.r[i] = (sc.r[i] & ~(uint64_t{0xffffffffu} << (32 * half))) | q << (32 * half);
        }
    }
    return sc;
}

PowerTables make_power_tables() {
    PowerTables t{};
    for (int m = 2; m <= 6; ++m) {
        t.by_sum[m] = make_scale(m * kSumLast[m]);
        t.over_m[m] = make_scale(m * kSumLast[m], static_cast<uint32_t>(m));
    }
    t.first = make_scale(kSumLast[1]);
    return t;
}

// S = sum q_k 10^-mk over k = SUM_FIRST ... last (see above).
// For S1 over fewer levels than 32, N is formed as for all 32 (and is then a multiple of
// 10^(32 - last)) and scaled by 10^-32.
// W decimal words hold N and L binary limbs hold it (W = 2, 4, 3, 2, 2, 1 and L = 2, 3, 3, 2,
// 2, 1 for m = 1 ... 6: N below 10^22, 10^55, 10^43, 10^29, 10^21, 10^7). Its P = M * kSumLast[M]
// places and the shift by t are known when compiling.
template <int W, int L, int M>
void power_sum(const uint8_t* q, int last, const Scale& sc, Fixed* s) {
    constexpr int P = M * kSumLast[M];
    static_assert((P - M * SUM_FIRST) / WORD_DIGITS < W, "N's first count lies in its words");
    assert(sc.shift == scale_shift(P));
    uint64_t w[W] = {};  // least significant first
    place_counts<M, kSumLast[M], SUM_FIRST>(q, last, w);
    uint64_t n[L] = {};
    for (int i = W - 1; i >= 0; --i) {
        uint64_t p[L + 1];
        const uint64_t base = WORD_BASE;
        mul_limbs<L, 1>(n, &base, p);
        uint64_t add[L] = {w[i]};
        for (int j = 0; j < L; ++j) n[j] = p[j];
        add_to<L>(n, add);
    }
    constexpr int kProduct = L + LIMBS;
    uint64_t p[kProduct];
    mul_limbs<L, LIMBS>(n, sc.r, p);
    // each limb stored once, into *s itself (see point_down in the header)
    constexpr int kWord = scale_shift(P) / 64, kBit = scale_shift(P) % 64;
    static_assert(kBit != 0, "the sums' shifts all fall inside a limb");
    for (int i = 0; i < LIMBS; ++i) {
        const uint64_t here = kWord + i < kProduct ? p[kWord + i] : 0;
        const uint64_t next = kWord + i + 1 < kProduct ? p[kWord + i + 1] : 0;
        s->w[i] = detail::low(detail::pair(next, here) >> kBit);
    }
}

const PowerTables& power_tables() {
    static const PowerTables t = make_power_tables();
    return t;
}

// The sums S_m, or S_m / m, with the scales of `by`.
void power_sums_by(const uint8_t* q, int s1_last, const Scale* by, Fixed* s) {
    const PowerTables& t = power_tables();
    assert(s1_last >= SUM_FIRST && s1_last <= kSumLast[1]);
    power_sum<2, 2, 1>(q, s1_last, t.first, &s[1]);
    power_sum<4, 3, 2>(q, kSumLast[2], by[2], &s[2]);
    power_sum<3, 3, 3>(q, kSumLast[3], by[3], &s[3]);
    power_sum<2, 2, 4>(q, kSumLast[4], by[4], &s[4]);
    power_sum<2, 2, 5>(q, kSumLast[5], by[5], &s[5]);
    power_sum<1, 1, 6>(q, kSumLast[6], by[6], &s[6]);
}

}  // namespace

void power_sums(const uint8_t* q, int s1_last, Fixed* s) {
    power_sums_by(q, s1_last, power_tables().by_sum, s);
}

void power_sums_over_m(const uint8_t* q, int s1_last, Fixed* s) {
    power_sums_by(q, s1_last, power_tables().over_m, s);
}

}  // namespace bcd58::detail::fixed
