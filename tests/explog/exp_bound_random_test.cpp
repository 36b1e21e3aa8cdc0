// The bound that the exponential's product relies on, checked in exact arithmetic: a model of
// the steps' product register in big integers against the exact product of their factors,
// over seeded random remainders. The steps' P lies below the product by less than 1.002 times
// the sum of the cut steps' bounds (10^(6-k) units of 1E-65 below level 6, one unit from
// there on), never above it, no step below level 4 cuts, and a step that the running digit sum
// calls exact drops nothing.
#include <gtest/gtest.h>

#ifdef BCD58_HAVE_GMP

#include <gmpxx.h>

#include <random>
#include <string>

#include "common/exact_words.h"
#include "common/test_util.h"
#include "explog/explog_internal.h"

using namespace bcd58::detail;

namespace {

TEST(ExpBoundRandom, StepsStayWithinTheBoundBelowTheExactProduct) {
    std::mt19937_64 rng(1065);
    const LnStepWords& steps = ln_step_words();
    const mpz_class ln10 = mpz_class("23025850929940456840179914546843642076011014886287729760333");
    for (int i = 0; i < 200; ++i) {
        // R * 10^64 below ln 10 * 10^64, with up to 64 digits from place i % 30 on
        mpz_class rem;
        std::string digits;
        for (int d = 0; d < 64; ++d) digits += static_cast<char>('0' + rng() % 10);
        rem = mpz_class(digits.substr(i % 30), 10) % (ln10 * pow10(6));
        mpz_class p = pow10(65), num = 1;
        unsigned dsum = 0;
        int bound = 0;
        bool exact_ok = true, low_cut = false;
        for (int k = 0; k < LN_STEP_LEVELS; ++k) {
            const mpz_class l = from_words(steps.w[k], LN_STEP_WORDS);
            while (rem >= l) {
                rem -= l;
                mpz_class kept;  // P cut after its 59th fraction digit, then shifted by k
                mpz_fdiv_q(kept.get_mpz_t(), p.get_mpz_t(), pow10(6).get_mpz_t());
                kept *= pow10(6);
                mpz_class q;
                mpz_fdiv_q(q.get_mpz_t(), kept.get_mpz_t(), pow10(k).get_mpz_t());
                const bool drops = q * pow10(k) != p;
                p += q;
                num *= pow10(k) + 1;
                const bool exact = dsum <= 59 && dsum + k <= 65;
                dsum += k;
                if (exact) {
                    if (drops) exact_ok = false;
                } else {
                    if (k < 4) low_cut = true;
                    bound += k < 6 ? static_cast<int>(pow10(6 - k).get_ui()) : 1;
                }
            }
        }
        const mpz_class deficit = num * pow10(65) - p * pow10(dsum);  // (M - P) 10^65 10^D
        EXPECT_TRUE(exact_ok) << i;
        EXPECT_FALSE(low_cut) << i;
        EXPECT_GE(deficit, 0) << i;
        EXPECT_LT(deficit * 1000, mpz_class(bound) * 1002 * pow10(dsum)) << i;
    }
}

}  // namespace

#else

TEST(ExpBoundRandom, NeedsGmp) {
    GTEST_SKIP() << "GMP (libgmp-dev) not found";
}

#endif
