// Gamma by range (integer table, rational approximation with recurrences, Stirling series,
// reflection), its poles and saturated values, and the factorial built on it.
// Reference digits were computed beforehand with mpmath at 90 digits.
#include <gtest/gtest.h>

#include "common/test_util.h"
#include "gamma/gamma_internal.h"

using namespace bcd58::detail;

namespace {
BcdNumber gamma_of(const char* literal) {
    BcdNumber x = num(literal), r;
    bcd_gamma(&x, &r);
    return r;
}

BcdNumber fact_of(const char* literal) {
    BcdNumber x = num(literal), r;
    bcd_fact(&x, &r);
    return r;
}

struct Reference {
    const char* x;
    const char* gamma;  // mpmath, 70 significant digits
};

// ---- Integer table -------------------------------------------------------------------

TEST(GammaTable, IntegersOneToFiftyFourAreExactFactorials) {
    const struct {
        const char* x;
        const char* value;
    } cases[] = {
        {"1", "1"},
        {"2", "1"},
        {"3", "2"},
        {"5", "24"},
        {"10", "362880"},
        {"31", "265252859812191058636308480000000"},  // 30!, below 55 so still the table
        {"54", "4.274883284060025564298013753389399649690343788366813724672E+69"},  // 53!
    };
    for (const auto& c : cases) EXPECT_BCD(gamma_of(c.x), c.value) << "Gamma(" << c.x << ")";
}

TEST(GammaTable, ResultMayBeTheArgumentRecord) {
    BcdNumber x = num("6");
    bcd_gamma(&x, &x);
    EXPECT_BCD(x, "120");
}

// ---- (0, 3]: the rational approximation P/Q on [2, 3], one or two steps up ---------------
// P/Q itself agrees with Gamma to about 1.1E-56 relative: 11 units of the 58th digit for a
// result starting with 1, up to 110 for one starting with 9 (Gamma(x) just below 1, or 1/x
// just below a power of ten). The steps up add the rounding of one product and one or two
// quotients. Measured on 60 random arguments per range: at most 18 units on [2, 3], 104 on
// (1, 2] and 71 on (0, 1].

TEST(GammaRational, BetweenTwoAndThreeDirectly) {
    const Reference cases[] = {
        {"2.5", "1.329340388179137020473625612505858887098162092091790346160355842389683"},
        {"2.1", "1.046485846853560501992173589499194241180563648869721507735500084747769"},
        {"2.999", "1.998155677220034849394872927896190004568387158498399476673045448228756"},
    };
    for (const Reference& c : cases) EXPECT_BCD_NEAR(gamma_of(c.x), c.gamma, 25) << c.x;
}

TEST(GammaRational, BetweenOneAndTwoOneStepUp) {
    const Reference cases[] = {
        {"1.5", "8.862269254527580136490837416705725913987747280611935641069038949264556e-1"},
        {"1.25", "9.064024770554770779826712889669180007487919207200163668583444998924798e-1"},
        {"1.9", "9.61765831907387419407574802125032700352854906554875861144433615583415e-1"},
        {"1.000001", "9.999994227853241535549892716895238645569417349910313045226690892137257e-1"},
    };
    for (const Reference& c : cases) EXPECT_BCD_NEAR(gamma_of(c.x), c.gamma, 130) << c.x;
}

TEST(GammaRational, BetweenZeroAndOneTwoStepsUp) {
    const Reference cases[] = {
        {"0.5", "1.772453850905516027298167483341145182797549456122387128213807789852911"},
        {"0.1", "9.513507698668731836292487177265402192550578626088377343050000770434265"},
        {"0.999", "1.000578205629358647990097615322270747269724531183709711048239559333599"},
        {"1E-10", "9.999999999422784335197372738917210374697309999304474733860887999382725e+9"},
        // exponent -57: the smallest argument that still goes through the formula
        {"1E-57", "9.999999999999999999999999999999999999999999999999999999994227843350985e+56"},
    };
    for (const Reference& c : cases) EXPECT_BCD_NEAR(gamma_of(c.x), c.gamma, 130) << c.x;
}

TEST(GammaRational, HalfIsTheSquareRootOfPi) {
    EXPECT_BCD_NEAR(gamma_of("0.5"), "1.772453850905516027298167483341145182797549456122387128214",
                    30);
}

// ---- (3, 30]: downward recurrence to (2, 3] ----------------------------------------------
// Up to 27 products, each rounded to half a unit, on top of P/Q. Measured on 60 random
// arguments: at most 106 units.

TEST(GammaRecurrence, StepsDownToTheRationalRange) {
    const Reference cases[] = {
        {"3.5", "3.323350970447842551184064031264647217745405230229475865400889605974209"},
        {"10.5", "1.133278388948785567334574165588892475560298308275159776608723414529483e+6"},
        {"17.123", "2.955131695919507952581567600658747298303064881040776577695208438557958e+13"},
        {"29.9", "6.3041744883737515109926875432636159895387141069775480339630070155276e+30"},
    };
    for (const Reference& c : cases) EXPECT_BCD_NEAR(gamma_of(c.x), c.gamma, 150) << c.x;
}

// ---- Above 30: exp(lnGamma) by the Stirling series ----------------------------------------
// The exponential turns the absolute error of lnGamma into a relative error of the result, and
// the last place of lnGamma is worth 1E-57 * |lnGamma| rounded up to a power of ten: 1E-53 at
// 3249. Each bound is 4 units in the last place of lnGamma, expressed in units of the 58th
// digit of Gamma, plus 100 for the exponential itself. Measured on 120 random arguments in
// (30, 3249): about 1 unit in the last place of lnGamma, except where x has the mantissa
// 1.05 ... 1.1 (105 <= x < 110, 1050 <= x < 1100): there ln x comes from the logarithm's
// 17-term series with about 46 correct digits, and Gamma(108.937...) is 7.6E+10 units off.

TEST(GammaStirling, AboveThirtyAndNotInTheTable) {
    const struct {
        const char* x;
        const char* gamma;
        double ulps;
    } cases[] = {
        {"55", "2.30843697339241380472092742683027581083278564571807941132288e+71", 1020},
        {"31.5", "1.4709225647147271233329832324229682624771198541685438801205632292826e+33", 160},
        {"100.25", "2.948466281838769970009845211069601753953881178715928007380561702668052e+156",
         1280},
        {"1000.5", "1.272301195695055464182244180377444569506634709865527828393992983880481e+2566",
         5180},
        {"3249", "1.973634253086042531204708003403143357706332016169087679045886564678514e+9997",
         79000},
        // the largest finite results: Gamma just below 1E+10000
        {"3249.77", "9.983943518525934586678119012931948702248747833374465636474195835448758e+9999",
         400000},
    };
    for (const auto& c : cases) EXPECT_BCD_NEAR(gamma_of(c.x), c.gamma, c.ulps) << c.x;
}

TEST(GammaStirling, AboveTheOverflowBoundIsPositiveMaxWithoutError) {
    for (const char* x : {"3250", "3249.7702", "1E+100"}) {
        EXPECT_BCD_SAME(gamma_of(x), K_POS_MAX) << x;
    }
    BcdNumber max = K_POS_MAX, r;
    bcd_gamma(&max, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
}

// The threshold is GAMMA_OVERFLOW_BOUND as stored (...851029415300), not the root it
// approximates (...851029415376): the bound itself still gives a finite result just below
// 1E+10000, and the next 58-digit number above it already gives +MAX.
TEST(GammaStirling, OverflowThresholdIsTheStoredBound) {
    BcdNumber r;
    bcd_gamma(&GAMMA_OVERFLOW_BOUND, &r);
    EXPECT_EQ(0, r.bytes[0]) << describe(r);
    EXPECT_EQ(9999, rec_exp(&r)) << describe(r);
    EXPECT_BCD_SAME(gamma_of("3249.770198726401746409498998923177591727265760851029415301"),
                    K_POS_MAX);
}

// Gamma's switch to the Stirling series, the record 30 + 2^-49, makes the decision of the double
// at the threshold 30: the switch itself still converts to 30 (halfway, to even), the next
// 58-digit record above it to the double after 30. It lies above lnGamma's switch, the record 30.
TEST(GammaStirling, SwitchRecordIsWhereTheDoubleLeavesThirty) {
    EXPECT_BCD_SAME(K_STIRLING_SWITCH, num("30.0000000000000017763568394002504646778106689453125"));
    EXPECT_EQ(bcd_to_double(&K_STIRLING_SWITCH), static_cast<double>(STIRLING_THRESHOLD));
    BcdNumber above = num("30.00000000000000177635683940025046467781066894531250000001");
    EXPECT_GT(bcd_to_double(&above), static_cast<double>(STIRLING_THRESHOLD));
    const BcdNumber threshold = integer_record(STIRLING_THRESHOLD);
    EXPECT_BCD_SAME(threshold, num("30"));
    EXPECT_GT(bcd_cmp(&K_STIRLING_SWITCH, &threshold), 0);
}

// ---- Zero, poles and tiny arguments ------------------------------------------------------

TEST(GammaPoles, ZeroIsZeroWithError) {
    EXPECT_BCD(gamma_of("0"), "0", FLAG_ERROR);
    EXPECT_BCD(gamma_of("-0"), "0", FLAG_ERROR);
}

// Every negative integer is a pole, also those (-34, -38) where the reflection's sine would
// leave a tiny residue instead of zero, and those far beyond the overflow bound.
TEST(GammaPoles, EveryNegativeIntegerIsPositiveMaxWithError) {
    const BcdNumber pole = flagged(K_POS_MAX, FLAG_ERROR);
    for (const char* x :
         {"-1", "-2", "-30", "-33", "-34", "-38", "-54", "-55", "-3300", "-1E+60"}) {
        EXPECT_BCD_SAME(gamma_of(x), pole) << x;
    }
    BcdNumber min = K_NEG_MAX, r;
    bcd_gamma(&min, &r);
    EXPECT_BCD_SAME(r, pole);
}

// For an exponent of -58 and below Gamma(x) = 1/x - 0.577... + O(x) is 1/x to 58 digits: no
// double approximation (zero below 1E-308) and no 1 - x (which rounds to 1) is involved.
TEST(GammaTiny, ExponentMinusFiftyEightAndBelowGiveTheReciprocal) {
    EXPECT_BCD(gamma_of("1E-70"), "1E+70");
    EXPECT_BCD(gamma_of("-1E-70"), "-1E+70");
    EXPECT_BCD(gamma_of("1E-400"), "1E+400");
    EXPECT_BCD(gamma_of("-2E-9999"), "-5E+9998");
    EXPECT_BCD_NEAR(gamma_of("3.7E-58"),
                    "2.702702702702702702702702702702702702702702702702702702702125487037801e+57",
                    1);
}

// ---- Reflection for negative arguments ---------------------------------------------------

// pi / (sin(pi(1 - x)) Gamma(1 - x)): the error of Gamma(1 - x) (above, by its range), the
// rounding of the product (1 - x) pi, which counts relative to the sine and so grows next to
// the integers, and one product and one quotient. Measured on 60 random arguments in
// (-30, -0.001): at most 238 units; on 60 in (-1, 0): at most 96.
TEST(GammaReflection, NegativeNonIntegers) {
    const struct {
        const char* x;
        const char* gamma;
        double ulps;
    } cases[] = {
        {"-0.5", "-3.544907701811032054596334966682290365595098912244774256427615579705823", 150},
        {"-2.5", "-9.453087204829418812256893244486107641586930432652731350473641545882194e-1",
         150},
        {"-1.5", "2.363271801207354703064223311121526910396732608163182837618410386470548", 150},
        {"-0.999", "-1.00042419668127674285784004134098498545066827842403626873828045214354e+3",
         150},
        {"-10.3", "-5.262363239535626992551521807155262522647856453757202235997493019659824e-7",
         300},
        // 1 - x above 30: Gamma(1 - x) by exp(lnGamma), see GammaStirling
        {"-33.5", "6.227609042535817789873465423741458659356812065365704363600641973244478e-38",
         600},
        {"-34.5", "-1.805104070300237040543033456156944538944003497207450540174099122679559e-39",
         600},
    };
    for (const auto& c : cases) EXPECT_BCD_NEAR(gamma_of(c.x), c.gamma, c.ulps) << c.x;
}

TEST(GammaReflection, MinusAHalfIsMinusTwiceTheSquareRootOfPi) {
    EXPECT_BCD_NEAR(gamma_of("-0.5"),
                    "-3.544907701811032054596334966682290365595098912244774256428", 30);
}

// For -1/2 <= x < 0 the sine is taken of pi*x: 1 - x would have lost the digits of x below
// the 58th place of 1 (Gamma(-1E-57) would come out as -1.047E+57).
TEST(GammaReflection, SmallNegativeArgumentsKeepTheirDigits) {
    EXPECT_BCD_NEAR(gamma_of("-1E-57"),
                    "-1.000000000000000000000000000000000000000000000000000000000577215664902e+57",
                    30);
    EXPECT_BCD_NEAR(gamma_of("-1E-30"),
                    "-1.000000000000000000000000000000577215664901532860606512090083391487037e+30",
                    30);
}

// For -1 < x < -1/2 the sine is taken as -sin(pi*(1 + x)), 1 + x being exact there: the
// product pi*x would carry a rounding of up to 5E-58 against a sine of about pi*(1 + x), which
// cost the last row 1.3% (its 1 + x is 1E-56) and the one before it 10 digits.
TEST(GammaReflection, NextToMinusOneKeepTheirDigits) {
    const Reference cases[] = {
        {"-0.75", "-4.834146544295877749240913541156896003993556910506753956577837332759892"},
        {"-0.5000001", "-3.544907688875831463888461179715738633524609994986203979040420027221122"},
        {"-0.4999999", "-3.544907714746549422996648713093492192306846810556902010499593151501927"},
        {"-0.9999999999",
         "-1.00000000004227843352396511724411754919414275484986174887107497482538e+10"},
        {"-0.99999999999999999999999999999999999999999999999999999999",
         "-1.000000000000000000000000000000000000000000000000000000004227843350985e+56"},
    };
    for (const Reference& c : cases) EXPECT_BCD_NEAR(gamma_of(c.x), c.gamma, 150) << c.x;
}

// Where Gamma(1 - x) exceeds +MAX the reflection is evaluated in logarithms: the result is
// tiny, or zero where it underflows, never +MAX. As above 30, the error follows the absolute
// error of the logarithm: lnGamma(1 - x) is about 2.3E+4, its last place 1E-53, so 1E+5 units
// of the result per unit of that place; the rounding of (1 - x) pi, 5E-54 against a sine of
// 3E-4, adds a relative 2E-50 at most. Measured: 2.6E+5 units.
TEST(GammaReflection, BeyondTheOverflowBoundInLogarithms) {
    EXPECT_BCD(gamma_of("-3300.5"), "0");
    EXPECT_BCD_NEAR(gamma_of("-3249.0001"),
                    "1.55823315336117567026333077126932415555707561631031725466349541524635e-9997",
                    1000000);
    // the sign is that of the sine: negative on (-3249, -3248)
    EXPECT_BCD_NEAR(
        gamma_of("-3248.9999"),
        "-1.560755246809341838971090936466778201686014830766480500608408019232054e-9997", 1000000);
}

// ---- Factorial ---------------------------------------------------------------------------

TEST(Factorial, GammaOfTheIntegerPartOfXPlusOne) {
    const struct {
        const char* x;
        const char* value;
        uint8_t flags;
    } cases[] = {
        {"5", "120", 0},
        {"0", "1", 0},
        {"2.5", "2", 0},  // Int(3.5) = 3, so Gamma(3), not Gamma(3.5)
        {"53", "4.274883284060025564298013753389399649690343788366813724672E+69", 0},
        {"-1", "0", FLAG_ERROR},    // Gamma(0)
        {"-1.5", "0", FLAG_ERROR},  // Int(-0.5) = 0, Gamma(0)
    };
    for (const auto& c : cases) EXPECT_BCD(fact_of(c.x), c.value, c.flags) << c.x << "!";
    // Int(-1.5) = -1, a pole
    EXPECT_BCD_SAME(fact_of("-2.5"), flagged(K_POS_MAX, FLAG_ERROR));
}

TEST(Factorial, LeavesItsArgumentAlone) {
    BcdNumber x = num("2.5"), r;
    bcd_fact(&x, &r);
    EXPECT_BCD(x, "2.5");
    EXPECT_BCD(r, "2");
    bcd_fact(&x, &x);
    EXPECT_BCD(x, "2");
}
}  // namespace
