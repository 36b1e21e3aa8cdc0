// The power sums of the engines' exact products (bcd/binary_fixed.h).
#include "bcd/binary_fixed.h"

namespace bcd58::detail::fixed {

namespace {

constexpr int kSumLast[7] = {0, 32, 38, 25, 18, 15, 12};  // S_m over SUM_FIRST ... kSumLast[m]

struct PowerTables {
    Fixed inverse[7][39];  // 10^-mk * 2^254, floor
};

PowerTables make_power_tables() {
    PowerTables t{};
    for (int m = 1; m <= 6; ++m) {
        for (int k = SUM_FIRST; k <= kSumLast[m]; ++k)
            pow2_over_pow10(POINT, m * k, t.inverse[m][k].w, LIMBS);
    }
    return t;
}

}  // namespace

void power_sums(const uint8_t* q, int s1_last, Fixed* s) {
    static const PowerTables t = make_power_tables();
    assert(s1_last <= kSumLast[1]);
    for (int m = 1; m <= 6; ++m) {
        s[m] = Fixed{};
        const int last = m == 1 ? s1_last : kSumLast[m];
        for (int k = SUM_FIRST; k <= last; ++k) add_multiple<LIMBS>(s[m].w, t.inverse[m][k].w, q[k]);
    }
}

}  // namespace bcd58::detail::fixed
