// The power sums of the engines' exact products (bcd/binary_fixed.h).
#include "bcd/binary_fixed.h"

namespace bcd58::detail::fixed {

namespace {

constexpr int kSumLast[7] = {0, 32, 38, 25, 18, 15, 12};  // S_m over SUM_FIRST ... kSumLast[m]

struct PowerTables {
    Fixed inverse[7][39];   // 10^-mk * 2^254, floor
    uint8_t limbs[7][39];   // its limbs up to the last nonzero one
};

PowerTables make_power_tables() {
    PowerTables t{};
    for (int m = 1; m <= 6; ++m) {
        for (int k = SUM_FIRST; k <= kSumLast[m]; ++k) {
            pow2_over_pow10(POINT, m * k, t.inverse[m][k].w, LIMBS);
            int n = LIMBS;
            while (n > 1 && t.inverse[m][k].w[n - 1] == 0) --n;
            t.limbs[m][k] = static_cast<uint8_t>(n);
        }
    }
    return t;
}

// a += c * b for the four-limb a and the N-limb b, the carry running through a's upper limbs.
template <int N>
inline void add_multiple_low(uint64_t* a, const uint64_t* b, uint64_t c) {
    constexpr int kProduct = N < LIMBS ? N + 1 : LIMBS;  // the product's limbs within a
    uint64_t p[N + 1];
    mul_limbs<N, 1>(b, &c, p);
    uint64_t carry = 0;
    for (int i = 0; i < kProduct; ++i) {
        const uint64_t s = a[i] + p[i];
        const uint64_t c1 = s < p[i];
        a[i] = s + carry;
        carry = c1 | (a[i] < carry);
    }
    for (int i = kProduct; i < LIMBS; ++i) {
        a[i] += carry;
        carry = a[i] < carry;
    }
}

}  // namespace

void power_sums(const uint8_t* q, int s1_last, Fixed* s) {
    static const PowerTables t = make_power_tables();
    assert(s1_last <= kSumLast[1]);
    for (int m = 1; m <= 6; ++m) {
        s[m] = Fixed{};
        const int last = m == 1 ? s1_last : kSumLast[m];
        for (int k = SUM_FIRST; k <= last; ++k) {
            if (q[k] == 0) continue;
            const uint64_t* b = t.inverse[m][k].w;
            switch (t.limbs[m][k]) {
                case 1:
                    add_multiple_low<1>(s[m].w, b, q[k]);
                    break;
                case 2:
                    add_multiple_low<2>(s[m].w, b, q[k]);
                    break;
                case 3:
                    add_multiple_low<3>(s[m].w, b, q[k]);
                    break;
                default:
                    add_multiple_low<4>(s[m].w, b, q[k]);
            }
        }
    }
}

}  // namespace bcd58::detail::fixed
