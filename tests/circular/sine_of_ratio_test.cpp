// The sine from the tangent engine's H and G, t / sqrt(1 + t*t) with t = H / G (and the cosine
// with t = G / H), formed in one pass on pairs: each of its steps must give the very record of
// the record forms taken one after the other (quotient, product, sum with one, root, quotient).
#include <gtest/gtest.h>

#include <string>

#include "bcd/arith_internal.h"
#include "circular/circular_internal.h"
#include "common/test_util.h"

using namespace bcd58::detail;

namespace {

// The separate steps, each rounded or cut by its own rule.
BcdNumber separate_steps(const BcdNumber& a, const BcdNumber& b) {
    BcdNumber t, square, sum, root, z;
    div_records(&a, &b, &t, nullptr);
    mul_records(&t, &t, &square, nullptr);
    add_records(&K_ONE, &square, 0, &sum);
    sqrt_record(&sum, &root);
    div_records(&t, &root, &z, nullptr);
    return z;
}

::testing::AssertionResult same_as_steps(const BcdNumber& a, const BcdNumber& b) {
    BcdNumber z;
    sine_of_ratio(&a, &b, &z);
    const BcdNumber expected = separate_steps(a, b);
    if (BcdSame(z, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "a = " << text(a) << ", b = " << text(b) << ": got "
                                         << describe(z) << ", steps give " << describe(expected);
}

struct RatioCase {
    const char* a;
    const char* b;
    const char* why;
};

// Ratios at the places where the steps change their form: a quotient whose first digit is zero
// (a below b) or not, a square that carries to ten or not, a sum that carries out of its
// digits, the one lying 0, 1, 6, 57 or 58 places from the square (or the square that far below
// the one), an even and an odd exponent of the sum.
TEST(SineOfRatio, StepsAtTheirEdgesGiveTheSeparateStepsRecords) {
    const RatioCase cases[] = {
        {"1", "1", "t = 1: the square one, the sum two"},
        {"1", "1.000000000000000000000000000000000000000000000000000000001", "t just below one"},
        {"1.000000000000000000000000000000000000000000000000000000001", "1", "t just above one"},
        {"7.071067811865475244008443621048490392848359376884740365883", "1",
         "t near sqrt(50): the square near 50"},
        {"3.162277660168379332007332088973311160546451234367744271800", "1",
         "t below sqrt(10): the square's nines, the sum carries to 11"},
        {"3.162277660168379332007332088973311160546451234367744271799", "1",
         "the same, one unit less"},
        {"9.999999999999999999999999999999999999999999999999999999999", "1",
         "t of 58 nines: the square 99.9...98, the sum carries"},
        {"1", "9.999999999999999999999999999999999999999999999999999999999", "t just above 0.1"},
        {"9.999999999999999999999999999999999999999999999999999999999",
         "9.999999999999999999999999999999999999999999999999999999998", "a just above b"},
        {"1.000333333333333333333333333333333333333333333333333333333E-3",
         "9.999995000000416666652777778025793648037918816137566137566E-1",
         "H and G at the smallest angle: the square six places below the one"},
        {"9.999995000000416666652777778025793648037918816137566137566E-1",
         "1.000333333333333333333333333333333333333333333333333333333E-3",
         "the cosine there: the one six places below the square"},
        {"1E-29", "1", "the square 1E-58: 58 places below, it does not reach the sum"},
        {"3.2E-29", "1", "the square 1.024E-57: its first digit the sum's last"},
        {"1E+29", "1", "the one 58 places below the square"},
        {"3.2E+28", "1", "the one at the square's last digit"},
        {"1E-300", "1", "a square far below the one"},
        {"1E+300", "1", "a one far below the square"},
        {"2.5", "5", "t = 0.5: the square 0.25"},
        {"1.234567890123456789012345678901234567890123456789012345678E+3",
         "9.87654321098765432109876543210987654321098765432109876543E-1",
         "a large ratio with an odd exponent of the sum"},
    };
    for (const auto& c : cases) EXPECT_TRUE(same_as_steps(num(c.a), num(c.b))) << c.why;
}

// A positive record of 58 digits from a linear congruential sequence, exponent e.
BcdNumber seeded_record(uint64_t* seed, int e) {
    std::string digits;
    for (int i = 0; i < MANTISSA_DIGITS; ++i) {
        *seed = *seed * 6364136223846793005ull + 1442695040888963407ull;
        int digit = static_cast<int>((*seed >> 33) % 10);
        // Runs of nines and zeros now and then, where carries and cuts meet.
        if ((*seed >> 60) == 0) digit = 9;
        if ((*seed >> 60) == 1) digit = 0;
        if (i == 0 && digit == 0) digit = 1;
        digits += static_cast<char>('0' + digit);
        if (i == 0) digits += '.';
    }
    return num(digits + "E" + std::to_string(e));
}

// Random ratios over the engine's range and beyond it, both ways round.
TEST(SineOfRatio, RandomRatiosGiveTheSeparateStepsRecords) {
    uint64_t seed = 19;
    for (int i = 0; i < 20000; ++i) {
        const BcdNumber a = seeded_record(&seed, -(i % 4));
        const BcdNumber b = seeded_record(&seed, (i / 4) % 3 - 1);
        ASSERT_TRUE(same_as_steps(a, b));
        ASSERT_TRUE(same_as_steps(b, a));
    }
}

// The ratios that the sine and the cosine take: H and G of the engine for angles of its range.
TEST(SineOfRatio, EngineVectorsGiveTheSeparateStepsRecords) {
    uint64_t seed = 58;
    for (int i = 0; i < 2000; ++i) {
        // Angles 1E-3 ... 1.5: exponent -3 ... -1, and 1.0 ... 1.5 for exponent 0.
        BcdNumber r = seeded_record(&seed, -(i % 4));
        if (i % 4 == 0) r.bytes[3] = static_cast<uint8_t>(0x10 | (r.bytes[3] & 0x0F) % 5);
        BcdNumber h, g;
        tan_engine(&r, &h, &g);
        ASSERT_TRUE(same_as_steps(h, g)) << "sine, r = " << text(r);
        ASSERT_TRUE(same_as_steps(g, h)) << "cosine, r = " << text(r);
    }
}

}  // namespace
