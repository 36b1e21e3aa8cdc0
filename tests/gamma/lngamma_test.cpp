// ln |Gamma(x)|: the Stirling series above 30, the logarithm of Gamma at or below 30, the
// reflection in logarithms for negative arguments, and the poles.
// Reference digits were computed beforehand with mpmath at 90 digits.
#include <gtest/gtest.h>

#include "common/test_util.h"
#include "gamma/gamma_internal.h"

using namespace bcd58::detail;

namespace {
BcdNumber lngamma_of(const char* literal) {
    BcdNumber x = num(literal), r;
    bcd_lngamma(&x, &r);
    return r;
}

struct Reference {
    const char* x;
    const char* value;  // ln |Gamma(x)|
    double ulps;
};

// Above 30 all 28 terms are summed; the last digits carry the rounding of ln x times x - 1/2
// and of the additions. Measured on 60 random arguments in (30, 5000): at most 6 units.
TEST(LogGamma, StirlingSeriesAboveThirty) {
    const Reference cases[] = {
        {"31.5", "7.637119786778277426317271002581132356199697836573500043198207081795481e+1", 10},
        {"100", "3.591342053695753987760440104602869096126217180856297287756127930748408e+2", 10},
        {"1000000", "1.281550456914761165997697178501711315368797519621485136163270609206899e+7",
         10},
        {"3249.77", "2.302584932300187493951539474599195442227330888565178423364121798074783e+4",
         10},
        {"1E+50", "1.14129254649702284200899572734218210380055074431438082344778478583685e+52", 10},
    };
    for (const Reference& c : cases) EXPECT_BCD_NEAR(lngamma_of(c.x), c.value, c.ulps) << c.x;
}

// At or below 30 the series diverges; the value is the logarithm of Gamma, whose relative
// error (about 1E-56, see GammaRational) becomes the absolute error of the result: many units
// of its 58th digit where lnGamma is small, without bound next to its zeros 1 and 2.
TEST(LogGamma, LogarithmOfGammaAtOrBelowThirty) {
    const Reference cases[] = {
        {"0.5", "5.723649429247000870717136756765293558236474064576557857568115357360689e-1", 150},
        {"1.5", "-1.207822376352452223455184457816472122518527279025994683638684737573247e-1", 150},
        {"10.5", "1.394062521940376363316123788797184947979945280484749558124628590232367e+1", 4},
        {"25", "5.478472939811231919009334408360618468686621238133311537572067984163825e+1", 4},
    };
    for (const Reference& c : cases) EXPECT_BCD_NEAR(lngamma_of(c.x), c.value, c.ulps) << c.x;
}

// Negative non-integers: ln pi - ln |sin(pi(1 - x))| - lnGamma(1 - x), the logarithm of |Gamma|,
// with an absolute error of about 1E-56 from the three terms (many units where the value is
// small, as at -2.5).
TEST(LogGamma, NegativeArgumentsByReflection) {
    const Reference cases[] = {
        {"-0.5", "1.265512123484645396488945797134705923899147540817911039877491545229463", 30},
        {"-2.5", "-5.624371649767405067259453009765428412294410255284562552849066089542353e-2",
         1500},
        {"-10.3", "-1.445751544002420502130278373355230227512069397337046503245924832237842e+1", 4},
        {"-1000.5", "-5.914437701116851876609699344690908278645877057097930117136157062765434e+3",
         10},
    };
    for (const Reference& c : cases) EXPECT_BCD_NEAR(lngamma_of(c.x), c.value, c.ulps) << c.x;
}

// From about 4E+9995 on (x - 1/2) ln x saturates; the result stays +MAX rather than losing the
// saturated value to the subtraction of x (which left ln sqrt(2 pi) for x = +MAX).
TEST(LogGamma, SaturatesWhereTheLeadingTermOverflows) {
    BcdNumber max = K_POS_MAX, r;
    bcd_lngamma(&max, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
    EXPECT_BCD_SAME(lngamma_of("5E+9995"), K_POS_MAX);
    // just below, the leading term is still a number: about 9.2E+9999
    const BcdNumber below = lngamma_of("4E+9995");
    EXPECT_EQ(0, below.bytes[0]) << describe(below);
    EXPECT_BCD_NEAR(
        below, "9.20588971953464260095146362152525464324366415164532256238454149207595e+9999", 3);
}

TEST(LogGamma, ZeroAndNegativeIntegersArePoles) {
    const BcdNumber pole = flagged(K_POS_MAX, FLAG_ERROR);
    for (const char* x : {"0", "-1", "-7", "-34", "-5000"})
        EXPECT_BCD_SAME(lngamma_of(x), pole) << x;
}
}  // namespace
