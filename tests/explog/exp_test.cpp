// Exponential and ten to a power: exact ones and tens, the saturation and underflow edges
// around 10000 * ln 10, and accuracy against references computed beforehand at 80 digits.
#include <gtest/gtest.h>

#include "bcd/bcd.h"
#include "common/test_util.h"

namespace {
BcdNumber exp_of(const BcdNumber& x) {
    BcdNumber r;
    bcd_exp(&x, &r);
    return r;
}
BcdNumber exp_of(const char* literal) {
    return exp_of(num(literal));
}
BcdNumber exp10_of(const BcdNumber& x) {
    BcdNumber r;
    bcd_exp10(&x, &r);
    return r;
}
BcdNumber exp10_of(const char* literal) {
    return exp10_of(num(literal));
}

TEST(Exponential, ZeroAndRemaindersBelowTheRegisterGiveExactlyOne) {
    EXPECT_BCD(exp_of("0"), "1");
    EXPECT_BCD(exp_of(flagged(num("0"), FLAG_NEG)), "1");
    // a remainder whose first digit falls past the 64th fraction digit leaves R zero
    for (const char* x : {"1E-100", "-1E-100", "1E-65", "-3E-70", "1E-9999"})
        EXPECT_BCD(exp_of(x), "1") << x;
}

TEST(Exponential, MultiplesOfLn10GiveExactPowersOfTen) {
    EXPECT_BCD(exp_of(K_LN10), "10");
    EXPECT_BCD(exp_of(flagged(K_LN10, FLAG_NEG)), "0.1");
    // 2 * ln 10 is exact in 58 digits, so the quotient is exactly 2 and the remainder zero
    EXPECT_BCD(exp_of("4.605170185988091368035982909368728415202202977257545952066"), "100");
}

// The digits here are those of the stated arithmetic; the edges are where N = Int(|x| / ln 10)
// reaches 9999 and 10000.
TEST(Exponential, SaturatesAndUnderflowsAroundTenThousandLn10) {
    EXPECT_BCD(exp_of("23025.85"),
               "9.990704918037838569951494237067938522434723409780722676351E+9999");
    EXPECT_BCD_SAME(exp_of("23026"), K_POS_MAX);
    EXPECT_BCD(exp_of("-23023"),
               "1.730386592577186944089130899371777692266816983655854297382E-9999");
    EXPECT_BCD(exp_of("-23024"), "0");  // N = 9999: below the range even for P = 1
    EXPECT_BCD(exp_of("-23025"), "0");
    EXPECT_BCD_SAME(exp_of("1E+101"), K_POS_MAX);
    EXPECT_BCD(exp_of("-1E+101"), "0");
    EXPECT_BCD_SAME(exp_of(K_POS_MAX), K_POS_MAX);
    EXPECT_BCD(exp_of(K_NEG_MAX), "0");
}

TEST(Exponential, NegativeArgumentIsTheReciprocal) {
    for (const char* x : {"1", "2.5", "123.456", "1E-5"}) {
        BcdNumber positive = exp_of(x), one = K_ONE, reciprocal;
        bcd_div(&one, &positive, &reciprocal);
        BcdNumber minus_x = num(x);
        bcd_chs(&minus_x, &minus_x);
        EXPECT_BCD_SAME(exp_of(minus_x), reciprocal) << x;
    }
}

TEST(Exponential, FlagsOfTheArgumentPlayNoPart) {
    EXPECT_BCD_SAME(exp_of(flagged(num("1.5"), FLAG_ERROR)), exp_of("1.5"));
}

struct AccuracyCase {
    const char* x;
    const char* reference;
    double ulps;
};

// Tolerances: r = Frac(|x| / ln 10) * ln 10 keeps only the fraction digits that the quotient's
// d integer digits leave, so the error grows about tenfold with each digit of N: 5 units for
// N = 0, then 25, 250, 2500 and 25000 for N of 1 to 4 digits. A negative argument takes the
// reciprocal, which may land a digit place lower: 10 units for N = 0. Ten to the power adds
// the rounding of x * ln 10, with the same scale.
TEST(Exponential, AgreesWithReferenceDigits) {
    const AccuracyCase cases[] = {
        {"1",
         "2.7182818284590452353602874713526624977572470936999595749669676277240766303535476E+0", 5},
        {"0.5",
         "1.6487212707001281468486507878141635716537761007101480115750793116406610211942156E+0", 5},
        {"2",
         "7.3890560989306502272304274605750078131803155705518473240871278225225737960790578E+0", 5},
        {"2.3",
         "9.9741824548147207399576151569088580014787011936840295636914219169758588199083413E+0", 5},
        {"0.6931",
         "1.9999056411060796102735550982578251513075779658875599123552433984220072991463218E+0", 5},
        {"0.001",
         "1.0010005001667083416680557539930583115630762005807014602285146744603597482514483E+0", 5},
        {"1E-20",
         "1.0000000000000000000100000000000000000000500000000000000000001666666666666666667E+0", 5},
        {"-1",
         "3.6787944117144232159552377016146086744581113103176783450783680169746149574489980E-1",
         10},
        {"-0.5",
         "6.0653065971263342360379953499118045344191813548718695568289215873505651941374842E-1",
         10},
        {"-1E-5",
         "9.9999000004999983333374999916666805555357143105158454585813491812971188405055593E-1",
         10},
        {"7.77",
         "2.3684712883553512222433752686316374226409935463399460346842846200149365213216670E+3",
         25},
        {"10",
         "2.2026465794806716516957900645284244366353512618556781074235426355225202818570793E+4",
         25},
        {"-10",
         "4.5399929762484851535591515560550610237918088866564969259071305650999421614302282E-5",
         25},
        {"50.5",
         "8.5481342872980576922579169089216848418475205551381902943953305623117618553630397E+21",
         250},
        {"100",
         "2.6881171418161354484126255515800135873611118773741922415191608615280287034909565E+43",
         250},
        {"1000.5",
         "3.2480981504718027596309675316941772804765441075739398240251104720318943035373950E+434",
         2500},
        {"-700",
         "9.8596765437597708567053729478494651051156001814009417105864667677931867965946372E-305",
         2500},
        {"23025.85",
         "9.9907049180378385699514942370679385224347234097807226647554795198266580055648356E+9999",
         25000},
        {"-23023",
         "1.7303865925771869440891308993717776922668169836558543010889731561224222917391728E-9999",
         25000},
    };
    for (const auto& c : cases) EXPECT_BCD_NEAR(exp_of(c.x), c.reference, c.ulps) << c.x;
}

TEST(TenToThePower, IntegerPowersAreExact) {
    EXPECT_BCD(exp10_of("0"), "1");
    EXPECT_BCD(exp10_of("1"), "10");
    EXPECT_BCD(exp10_of("2"), "100");
    EXPECT_BCD(exp10_of("-3"), "0.001");
}

TEST(TenToThePower, SaturatedAndHugeArguments) {
    EXPECT_BCD_SAME(exp10_of(K_POS_MAX), K_POS_MAX);
    EXPECT_BCD(exp10_of(K_NEG_MAX), "0");
    EXPECT_BCD_SAME(exp10_of("25000"), K_POS_MAX);  // at or above 10000 * ln 10 at once
    EXPECT_BCD_SAME(exp10_of("10000"), K_POS_MAX);  // the exponential saturates by itself
    EXPECT_BCD(exp10_of("-10000"), "0");
    EXPECT_BCD_NEAR(
        exp10_of("9999.5"),
        "3.1622776601683793319988935444327185337195551393252168268575048527925944386392382E+9999",
        25000);
}

TEST(TenToThePower, AgreesWithReferenceDigits) {
    const AccuracyCase cases[] = {
        {"0.5",
         "3.1622776601683793319988935444327185337195551393252168268575048527925944386392382E+0", 5},
        {"0.30103",
         "2.0000000199681046253667076112065327028373054188297062752542376550637210655322183E+0", 5},
        {"-0.001",
         "9.9770006382255331719442194285376231055211861394573154624878230890945476532432225E-1",
         10},
        {"-2.5",
         "3.1622776601683793319988935444327185337195551393252168268575048527925944386392382E-3",
         25},
        {"3.7",
         "5.0118723362727228500155418688494576806047198983281926392969745588901125568883069E+3",
         25},
        {"100.25",
         "1.7782794100389228012254211951926848447357905264022553580118307227763018815394938E+100",
         2500},
    };
    for (const auto& c : cases) EXPECT_BCD_NEAR(exp10_of(c.x), c.reference, c.ulps) << c.x;
}
}  // namespace
