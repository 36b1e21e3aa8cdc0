// The bound that the tangent engine's product relies on, checked in exact arithmetic: a model
// of the steps' registers in big integers against the exact product of their factors, over
// seeded random angles of the engine's range. The steps' G exceeds the product's real part by
// less than (1 + 5E-8) n units of 1E-62 (n the steps that may cut), never falls below it, and
// H exceeds the imaginary part by less than 1.05 u sum 10^-(k-1) over those steps; a step that
// the running digit sum calls exact drops nothing; and what the cuts of the levels up to 20
// drop is the sum that the product takes from those levels' steps where it settles G.
#include <gtest/gtest.h>

#ifdef BCD58_HAVE_GMP

#include <gmpxx.h>

#include <random>
#include <string>

#include "circular/circular_internal.h"
#include "common/exact_words.h"
#include "common/test_util.h"

using namespace bcd58::detail;

namespace {

struct Outcome {
    mpz_class g_excess;  // (G - Re P) * 10^62 * 10^D
    mpz_class h_excess;  // (H - Im P) * 10^121 * 10^D
    unsigned digits;     // D: the exact product's fraction digits
    int cut;             // n
    mpq_class h_bound;   // 1.05 sum 10^-(k-1) over the cut steps, in units of 1E-62
    bool exact_steps_drop_nothing = true;
    uint8_t counts[ATAN_STEP_LEVELS] = {};
    mpq_class low_losses;  // what the cuts of the levels below LOSS_LEVELS drop, units of 1E-62
};

// The steps on A = r * 10^63, G * 10^62 and H * 10^121, exactly as the engine takes them, and
// the Gaussian integer prod (10^k + i)^(q_k) = (Re P + i Im P) * 10^D beside them.
Outcome run(const std::string& r) {
    const BcdNumber x = num(r);
    const AtanStepWords& steps = atan_step_words();
    mpz_class a = mpz_class(r.substr(0, 1) + r.substr(2, 57), 10) * pow10(6 + rec_exp(&x));
    mpz_class g = pow10(62), h = 0, re = 1, im = 0;
    Outcome out{};
    unsigned digits = 0;
    for (int k = 0; k < ATAN_STEP_LEVELS; ++k) {
        const mpz_class e = from_words(steps.w[k], ATAN_STEP_WORDS);
        while (a >= e) {
            a -= e;
            const mpz_class shifted = h;  // H * 10^121 before the step
            mpz_class t;
            mpz_fdiv_q(t.get_mpz_t(), shifted.get_mpz_t(), pow10(59 + k).get_mpz_t());
            const bool drops = t * pow10(59 + k) != shifted;
            ++out.counts[k];
            if (k < LOSS_LEVELS)
                out.low_losses += mpq_class(mpz_class(shifted - t * pow10(59 + k)), pow10(59 + k));
            h += g * pow10(59 - k);
            g -= t;
            // the product's factor 10^k + i
            const mpz_class s = pow10(k);
            const mpz_class nre = re * s - im, nim = im * s + re;
            re = nre;
            im = nim;
            const bool exact = k == 0 || digits + k <= 62;
            digits += k;
            if (exact) {
                if (drops) out.exact_steps_drop_nothing = false;
            } else {
                ++out.cut;
                out.h_bound += mpq_class(105, 100) / mpq_class(pow10(k - 1));
            }
        }
    }
    out.digits = digits;
    const mpz_class scale = pow10(digits);
    out.g_excess = g * scale - re * pow10(62);
    out.h_excess = h * scale - im * pow10(121);
    return out;
}

std::string random_angle(std::mt19937_64& rng) {
    const int exponent = -static_cast<int>(rng() % 4);
    std::string digits;
    for (int i = 0; i < 58; ++i) digits += static_cast<char>('0' + rng() % 10);
    if (digits[0] == '0') digits[0] = '1';
    if (exponent == 0) {
        digits[0] = '1';
        if (digits[1] > '4') digits[1] = static_cast<char>(digits[1] - 5);  // below 1.5
    }
    return digits.substr(0, 1) + "." + digits.substr(1) + "E" + std::to_string(exponent);
}

TEST(TangentBoundRandom, StepsStayWithinTheBoundAboveTheExactProduct) {
    std::mt19937_64 rng(1062);
    for (int i = 0; i < 200; ++i) {
        const std::string r = random_angle(rng);
        const Outcome o = run(r);
        const mpz_class scale = pow10(o.digits);
        EXPECT_TRUE(o.exact_steps_drop_nothing) << r;
        EXPECT_GE(o.g_excess, 0) << r;
        // g_excess < (1 + 5E-8) n 10^D
        EXPECT_LT(o.g_excess * 100000000, mpz_class(o.cut) * 100000005 * scale) << r;
        EXPECT_GE(o.h_excess, 0) << r;
        // h_excess / 10^(59 + D) units of 1E-62 below the bound
        EXPECT_LE(mpq_class(o.h_excess, pow10(59) * scale), o.h_bound) << r;
    }
}

// The losses of the levels up to 20 as the steps of those levels alone read them from the
// digits of H's register: their sum within 1E-12 of the exact one.
TEST(TangentBoundRandom, LowLevelsLossesAreTheExactOnes) {
    std::mt19937_64 rng(2062);
    for (int i = 0; i < 200; ++i) {
        const std::string r = random_angle(rng);
        const Outcome o = run(r);
        const double sum = tan_engine_low_losses(o.counts);
        EXPECT_NEAR(sum, o.low_losses.get_d(), 1e-12) << r;
    }
}

}  // namespace

#else

TEST(TangentBoundRandom, NeedsGmp) {
    GTEST_SKIP() << "GMP (libgmp-dev) not found";
}

#endif
