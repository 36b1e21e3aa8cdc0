// The two-word form of the 128-bit integers (used where the compiler has no unsigned __int128)
// against the built-in type where there is one, and everywhere against exact identities: the
// product of words at the edges (all ones, powers of two, 10^18), the division of a double word
// by a word with its remainder, carries and borrows across the middle, and shifts by 0, 1, 63,
// 64, 65 and 127 bits.
#include "bcd/u128.h"

#include <gtest/gtest.h>

#include <random>

using namespace bcd58::detail;

namespace {

constexpr uint64_t kOnes = ~uint64_t{0};

// Words at the edges where a carry between the 32-bit halves or the two words is likely.
uint64_t edge_word(std::mt19937_64& rng) {
    switch (rng() % 6) {
        case 0:
            return kOnes;
        case 1:
            return kOnes >> (rng() % 64);
        case 2:
            return uint64_t{1} << (rng() % 64);
        case 3:
            return 0xFFFFFFFFu + (rng() % 3) - 1;
        case 4:
            return rng() % 1000;
        default:
            return rng();
    }
}

TEST(Pair128, ProductsOfWordsAtTheEdges) {
    struct Case {
        uint64_t a, b, hi, lo;
    };
    const Case cases[] = {
        {kOnes, kOnes, kOnes - 1, 1},
        {kOnes, 1, 0, kOnes},
        {uint64_t{1} << 63, 2, 1, 0},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0xFFFFFFFE00000001u},
        {0x100000000u, 0x100000000u, 1, 0},
        // 10^18 squared = 10^36 = 0x00C097CE7BC90715 B34B9F1000000000
        {1000000000000000000u, 1000000000000000000u, 0x00C097CE7BC90715u, 0xB34B9F1000000000u},
        {0, kOnes, 0, 0},
    };
    for (const Case& c : cases) {
        const Pair128 p = pair128_mul_words(c.a, c.b);
        EXPECT_EQ(p.hi, c.hi) << c.a << " * " << c.b;
        EXPECT_EQ(p.lo, c.lo) << c.a << " * " << c.b;
        EXPECT_EQ(mul_high(c.a, c.b), c.hi);
        EXPECT_EQ(low(mul_wide(c.a, c.b)), c.lo);
    }
}

TEST(Pair128, DivisionByAWordGivesQuotientAndRemainder) {
    std::mt19937_64 rng(128);
    for (int round = 0; round < 100000; ++round) {
        uint64_t v = edge_word(rng);
        if (v == 0) v = 1;
        const uint64_t u1 = edge_word(rng) % v, u0 = edge_word(rng);
        uint64_t r = 0;
        const uint64_t q = pair128_div_word(u1, u0, v, &r);
        // q v + r must give back (u1, u0), with r < v.
        const Pair128 back = pair128_mul_words(q, v) + Pair128(r);
        ASSERT_TRUE(r < v && back == Pair128(u1, u0))
            << u1 << ":" << u0 << " / " << v << " gave " << q << " rest " << r;
        // The quotient of the full double word, whose high word may exceed v.
        const Pair128 n(edge_word(rng), u0);
        const Pair128 qn = n / Pair128(v);
        const Pair128 rest = n - qn * Pair128(v);
        ASSERT_TRUE(rest < Pair128(v)) << n.hi << ":" << n.lo << " / " << v;
    }
    uint64_t r = 0;
    EXPECT_EQ(pair128_div_word(kOnes - 1, kOnes, kOnes, &r), kOnes);
    EXPECT_EQ(r, kOnes - 1);
    EXPECT_EQ(pair128_div_word(0, 7, 1, &r), 7u);
    EXPECT_EQ(r, 0u);
}

TEST(Pair128, CarriesBorrowsAndShiftsCrossTheMiddle) {
    EXPECT_EQ(Pair128(0, kOnes) + Pair128(1), Pair128(1, 0));
    EXPECT_EQ(Pair128(kOnes, kOnes) + Pair128(1), Pair128(0, 0));
    EXPECT_EQ(Pair128(1, 0) - Pair128(1), Pair128(0, kOnes));
    EXPECT_EQ(Pair128(0, 0) - Pair128(1), Pair128(kOnes, kOnes));
    EXPECT_TRUE(Pair128(1, 0) > Pair128(0, kOnes));
    EXPECT_TRUE(Pair128(1, 5) < Pair128(1, 6));
    const Pair128 x(0x8000000000000001u, 0x8000000000000001u);
    struct Shift {
        int n;
        Pair128 left, right;
    };
    const Shift shifts[] = {
        {0, x, x},
        {1, Pair128(3, 2), Pair128(0x4000000000000000u, 0xC000000000000000u)},
        {63, Pair128(0xC000000000000000u, 0x8000000000000000u), Pair128(1, 3)},
        {64, Pair128(0x8000000000000001u, 0), Pair128(0, 0x8000000000000001u)},
        {65, Pair128(2, 0), Pair128(0, 0x4000000000000000u)},
        {127, Pair128(0x8000000000000000u, 0), Pair128(0, 1)},
    };
    for (const Shift& s : shifts) {
        EXPECT_EQ(x << s.n, s.left) << "<< " << s.n;
        EXPECT_EQ(x >> s.n, s.right) << ">> " << s.n;
    }
}

#if defined(__SIZEOF_INT128__)
// Every operator against the built-in type.
TEST(Pair128, AgreesWithTheBuiltInType) {
    using native = unsigned __int128;
    const auto same = [](Pair128 p, native n) {
        return p.hi == static_cast<uint64_t>(n >> 64) && p.lo == static_cast<uint64_t>(n);
    };
    std::mt19937_64 rng(1128);
    for (int round = 0; round < 100000; ++round) {
        const uint64_t a1 = edge_word(rng), a0 = edge_word(rng);
        const uint64_t b1 = edge_word(rng), b0 = edge_word(rng);
        const Pair128 a(a1, a0), b(b1, b0);
        const native na = static_cast<native>(a1) << 64 | a0;
        const native nb = static_cast<native>(b1) << 64 | b0;
        const int n = static_cast<int>(rng() % 128);
        ASSERT_TRUE(same(pair128_mul_words(a0, b0), static_cast<native>(a0) * b0))
            << a0 << " " << b0;
        ASSERT_TRUE(same(a + b, na + nb));
        ASSERT_TRUE(same(a - b, na - nb));
        ASSERT_TRUE(same(a * b, na * nb));
        ASSERT_TRUE(same(a << n, na << n)) << n;
        ASSERT_TRUE(same(a >> n, na >> n)) << n;
        ASSERT_EQ(a < b, na < nb);
        if (b0 != 0) {
            ASSERT_TRUE(same(a / Pair128(b0), na / b0)) << a1 << ":" << a0 << " / " << b0;
        }
    }
}
#endif

}  // namespace
