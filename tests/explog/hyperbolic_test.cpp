// Hyperbolic functions: fixed results at zero, the series below 1E-3, the saturated range, the
// reciprocal functions' poles, and accuracy against references computed beforehand at 80
// digits.
#include <gtest/gtest.h>

#include <string>

#include "bcd/bcd.h"
#include "common/test_util.h"

namespace {
using Unary = void (*)(const BcdNumber*, BcdNumber*);

const BcdNumber kNegZero = flagged(num("0"), FLAG_NEG);

TEST(Hyperbolic, ZeroOfEitherSign) {
    for (const BcdNumber& zero : {K_ZERO, kNegZero}) {
        EXPECT_BCD(apply(bcd_sinh, zero), "0");
        EXPECT_BCD(apply(bcd_cosh, zero), "1");
        EXPECT_BCD(apply(bcd_tanh, zero), "0");
        EXPECT_BCD(apply(bcd_sech, zero), "1");
        // poles: +MAX without FLAG_ERROR, whatever the sign of the zero
        EXPECT_BCD_SAME(apply(bcd_csch, zero), K_POS_MAX);
        EXPECT_BCD_SAME(apply(bcd_coth, zero), K_POS_MAX);
    }
}

// Below 1E-3 sinh is its odd series, so tiny arguments keep every digit instead of cancelling
// to zero; tanh is the series over cosh, csch one over it and coth cosh over it.
TEST(Hyperbolic, TinyArgumentsKeepTheirDigits) {
    EXPECT_BCD(apply(bcd_sinh, "1E-60"), "1E-60");
    EXPECT_BCD(apply(bcd_sinh, "-1E-60"), "-1E-60");
    EXPECT_BCD(apply(bcd_sinh, "5E-58"), "5E-58");
    EXPECT_BCD(apply(bcd_tanh, "1E-60"), "1E-60");
    EXPECT_BCD(apply(bcd_tanh, "1E-30"), "1E-30");
    EXPECT_BCD(apply(bcd_tanh, "-1E-30"), "-1E-30");
    EXPECT_BCD(apply(bcd_csch, "1E-60"), "1E+60");
    EXPECT_BCD(apply(bcd_csch, "-1E-60"), "-1E+60");
    EXPECT_BCD(apply(bcd_coth, "1E-60"), "1E+60");
    EXPECT_BCD(apply(bcd_coth, "-1E-60"), "-1E+60");
    EXPECT_BCD(apply(bcd_sinh, "1.234567890123456789012345678901234567890123456789012345678E-9999"),
               "1.234567890123456789012345678901234567890123456789012345678E-9999");
    // a full 58-digit argument near 1E-30: x^3/6 lies below the last digit
    EXPECT_BCD(apply(bcd_sinh, "1.234567890123456789012345678901234567890123456789012345678E-30"),
               "1.234567890123456789012345678901234567890123456789012345678E-30");
}

// FLAG_ERROR and FLAG_OVERFLOW of an argument play no part, in every range: the definitions
// rebuild the flag byte in the exponential, the series in its closing multiplication, and the
// one-term band below 1E-29 (the argument itself) keeps only the two sign flags.
TEST(Hyperbolic, FlagsOfTheArgumentAreNotPassedOn) {
    const struct {
        Unary f;
        const char* name;
    } functions[] = {{bcd_sinh, "Sinh"}, {bcd_cosh, "Cosh"}, {bcd_tanh, "Tanh"},
                     {bcd_csch, "Csch"}, {bcd_sech, "Sech"}, {bcd_coth, "Coth"}};
    for (const char* x : {"0.5", "-3", "1E-5", "1E-20", "1E-40", "-1E-40", "1.5E-9999"}) {
        for (uint8_t flag : {FLAG_ERROR, FLAG_OVERFLOW}) {
            for (const auto& fn : functions)
                EXPECT_BCD_SAME(apply(fn.f, flagged(num(x), flag)), apply(fn.f, x))
                    << fn.name << "(" << x << ") with flag " << int(flag);
        }
    }
}

TEST(Hyperbolic, SinhAndTanhAreOddOnBothSidesOfTheSeriesBoundary) {
    for (const char* x : {"0.0009999", "0.001", "0.5", "3", "1E-20"}) {
        BcdNumber minus_x = num(x);
        bcd_chs(&minus_x, &minus_x);
        BcdNumber s = apply(bcd_sinh, x), t = apply(bcd_tanh, x);
        bcd_chs(&s, &s);
        bcd_chs(&t, &t);
        EXPECT_BCD_SAME(apply(bcd_sinh, minus_x), s) << x;
        EXPECT_BCD_SAME(apply(bcd_tanh, minus_x), t) << x;
    }
}

TEST(Hyperbolic, LargeArgumentsOfTanhAreExactlyOne) {
    EXPECT_BCD(apply(bcd_tanh, "100"), "1");
    EXPECT_BCD(apply(bcd_tanh, "-100"), "-1");
    EXPECT_BCD_SAME(apply(bcd_sinh, "100"), apply(bcd_cosh, "100"));
    // e^|x| saturated: +MAX / +MAX = 1
    EXPECT_BCD(apply(bcd_tanh, "23026.55"), "1");
    EXPECT_BCD(apply(bcd_tanh, "-30000"), "-1");
    EXPECT_BCD(apply(bcd_coth, "23026.55"), "1");
}

// Once e^|x| saturates, cosh x = e^(|x| - ln 2): finite up to |x| of about 23026.54, +MAX
// with FLAG_OVERFLOW beyond; sinh takes the sign of x, and sech and csch give zero.
TEST(Hyperbolic, SaturatedExponentialGivesTheTrueValueOrOverflow) {
    const char* cosh_23026_54 =
        "9.9593117915700472287422937965332919746090129936648231306490822027712336357689473E+9999";
    EXPECT_BCD_NEAR(apply(bcd_cosh, "23026.54"), cosh_23026_54, 1E+5);
    EXPECT_EQ(0, apply(bcd_cosh, "23026.54").bytes[0]);
    EXPECT_BCD_NEAR(apply(bcd_sinh, "-23026.54"), (std::string("-") + cosh_23026_54).c_str(), 1E+5);
    EXPECT_BCD_SAME(apply(bcd_cosh, "23026.55"), K_POS_MAX);
    EXPECT_BCD_SAME(apply(bcd_cosh, "-23026.55"), K_POS_MAX);
    EXPECT_BCD_SAME(apply(bcd_sinh, "23026.55"), K_POS_MAX);
    EXPECT_BCD_SAME(apply(bcd_sinh, "-23026.55"), K_NEG_MAX);
    EXPECT_BCD_SAME(apply(bcd_sinh, K_NEG_MAX), K_NEG_MAX);
    EXPECT_BCD(apply(bcd_sech, "23026.54"), "0");
    EXPECT_BCD(apply(bcd_sech, "30000"), "0");
    EXPECT_BCD(apply(bcd_csch, "-23026.55"), "0");
}

// Outside the series and saturated ranges the results are the digits of the definitions in
// the stated arithmetic, also at exponent -3 just above the series range, where they cancel.
// The digits come from an exact model of that arithmetic, generated once.
TEST(Hyperbolic, OrdinaryArgumentsGiveTheDigitsOfTheDefinitions) {
    struct Case {
        Unary f;
        const char* x;
        const char* expected;
    } cases[] = {
        {bcd_sinh, "0.001", "0.00100000016666667500000019841270116843036014911030970058775"},
        {bcd_sinh, "-2.5", "-6.050204481039787321450323638350403187672481834523862331355"},
        {bcd_cosh, "0.001", "1.000000500000041666668055555580357143132716051470391759640"},
        {bcd_cosh, "3", "10.06766199577776584195393603511588983680980371537128667998"},
        {bcd_tanh, "0.001", "0.0009999996666667999999460317679012257046692967922854043881657"},
        {bcd_tanh, "-1.5", "-0.9051482536448664382423036964564955972276411351587817985643"},
        {bcd_csch, "0.75", "1.216076435226950542354202989533365683254685811618358206885"},
        {bcd_sech, "1.25", "0.5295421288060399710819899486720181585810490581535960991841"},
        {bcd_coth, "0.001", "1000.000333333311111113227513015873037250812864188744824136"},
    };
    for (const auto& c : cases) EXPECT_BCD(apply(c.f, c.x), c.expected) << c.x;
}

// Tolerances: 5 units for the definitions; the exponential's scale (25, 250, ... by the digits
// of N) for larger arguments, and 1E+5 in the saturated range, where |x| - ln 2 keeps 53
// fraction digits; 12 for the series, whose last step v * (1 + P) meets a truncated 1 + P;
// 16 for tanh over the series (two results good to about 1E-57 relative); 20 for the
// reciprocal functions, whose truncated quotient may fall a digit place lower. Just above the
// series range (exponent -3 and -2) the definitions cancel: sinh loses about two digits at
// 1E-3 and one at 1E-2, tanh one more.
TEST(Hyperbolic, SinhAgreesWithReferenceDigits) {
    const AccuracyCase cases[] = {
        {"0.5",
         "5.2109530549374736162242562641149155910592898261148052794609357645280225089023359E-1", 5},
        {"1",
         "1.1752011936438014568823818505956008151557179813340958702295654130133075673043239E+0", 5},
        {"-2",
         "-3.6268604078470187676682139828012617048863420123211357213094844749342502109887850E+0",
         5},
        {"-3.5",
         "-1.6542627287634997624956731529012498223700033847115141991094804091757391566644249E+1",
         5},
        {"10",
         "1.1013232874703393377236524554846364402901451190319346103835228548076948583785685E+4",
         25},
        {"50",
         "2.5923527642935362320437266614667426924137344538544308027561393160362876160462690E+21",
         250},
        {"0.0009",
         "9.0000012150000492075009490017963905558821875996370954531151300558930943394231484E-4",
         12},
        {"0.00099999",
         "9.9999016666167504958337339872936303652009651964626203039000344715994761405284268E-4",
         12},
        {"5E-4",
         "5.0000002083333359375000155009921173149527237356829160909702522943246452716630803E-4",
         12},
        {"1.2345E-5",
         "1.2345000000313560993939889319487713965307835489458702358385712065753108732698705E-5",
         12},
        {"2.2E-8",
         "2.2000000000000001774666666666666709613600000000000494912279365079368406275401764E-8",
         12},
        {"1E-10",
         "1.0000000000000000000016666666666666666666675000000000000000000001984126984126984E-10",
         12},
        {"-7.5E-30",
         "-7.5000000000000000000000000000000000000000000000000000000000703125000000000000000E-30",
         12},
        {"0.01",
         "1.0000166667500001984129739861411738017641560135227524140262642980613231781289279E-2",
         100},
        {"0.001",
         "1.0000001666666750000001984127011684303601491103097005882430816321364728309679678E-3",
         1000},
        {"23026",
         "5.8037715413851130385438900397161498730314523561044781940872705594571748850018889E+9999",
         1E+5},
        {"-23026.5",
         "-9.5688015905657049420045380915872199487499679170501243000834010939711347184622223E+9999",
         1E+5},
    };
    expect_near_all(bcd_sinh, "Sinh", cases, sizeof cases / sizeof cases[0]);
}

TEST(Hyperbolic, CoshAgreesWithReferenceDigits) {
    const AccuracyCase cases[] = {
        {"0.5",
         "1.1276259652063807852262251614026720125478471180986674836289857351878587703039820E+0", 5},
        {"1",
         "1.5430806348152437784779056207570616826015291123658637047374022147107690630492237E+0", 5},
        {"-3",
         "1.0067661995777765841953936035115889836809803715371286679973280978652453272911087E+1", 5},
        {"0.001",
         "1.0000005000000416666680555555803571431327160514703917596402715928282232754204803E+0", 5},
        {"0.0001",
         "1.0000000050000000041666666680555555558035714285989858906546449949228874080064604E+0", 5},
        {"1E-20",
         "1.0000000000000000000000000000000000000000500000000000000000000000000000000000000E+0", 5},
        {"10",
         "1.1013232920103323139721376090437879963452061428237434970400197807148254234785107E+4",
         25},
        {"200",
         "3.6129868840628746290887385210946528486784372142636596420163489456161095468073695E+86",
         250},
        {"23026",
         "5.8037715413851130385438900397161498730314523561044781940872705594571748850018889E+9999",
         1E+5},
        {"-23026.5",
         "9.5688015905657049420045380915872199487499679170501243000834010939711347184622223E+9999",
         1E+5},
    };
    expect_near_all(bcd_cosh, "Cosh", cases, sizeof cases / sizeof cases[0]);
}

TEST(Hyperbolic, TanhAgreesWithReferenceDigits) {
    const AccuracyCase cases[] = {
        {"0.5",
         "4.6211715726000975850231848364367254873028928033011303855273181583808090614040928E-1", 5},
        {"-1",
         "-7.6159415595576488811945828260479359041276859725793655159681050012195324457663848E-1",
         5},
        {"3",
         "9.9505475368673045133188018525548847509781385470028249182387881513066470278255918E-1", 5},
        {"20",
         "9.9999999999999999150329148941682204543855819119098725713047456422766385013396305E-1", 5},
        {"-0.00012345",
         "-1.2344999937287801594791115674672320815114275008737792921326873856524629242152407E-4",
         16},
        {"0.0009",
         "8.9999975700007873197418715990125659005225957434707521779811026286867419895736585E-4",
         16},
        {"1E-7",
         "9.9999999999999666666666666667999999999999994603174603174625044091710758288792689E-8",
         16},
        {"0.01",
         "9.9996666799994603393289197088394975100110314242336516426318739570957577534202634E-3",
         1000},
        {"0.001",
         "9.9999966666679999994603176790122570466929679228540438865851367539373950419934605E-4",
         10000},
    };
    expect_near_all(bcd_tanh, "Tanh", cases, sizeof cases / sizeof cases[0]);
}

TEST(Hyperbolic, ReciprocalFunctionsAgreeWithReferenceDigits) {
    const AccuracyCase csch_cases[] = {
        {"0.5",
         "1.9190347513349437194922028787270061595871798715329719464146997939789976435032901E+0",
         20},
        {"2",
         "2.7572056477178320775835148216302712124962267199125805197317123372256551294261795E-1",
         20},
        {"-3",
         "-9.9821569668822732850847546371507256590081931225438971735665351063793435732567558E-2",
         20},
        {"0.0009",
         "1.1111109611111252861099004504972614108808048399112371220809471400755466155761054E+3",
         20},
        {"1E-5",
         "9.9999999998333333333352777777777572751322753422619047597711573406234185206570580E+4",
         20},
    };
    const AccuracyCase sech_cases[] = {
        {"0.5",
         "8.8681888397007390865889779778340856253408908871261392483625888256169427121000406E-1",
         20},
        {"2",
         "2.6580222883407969212086273981988897153078265443226806971464114746672454618858682E-1",
         20},
        {"-3",
         "9.9327927419433207829012448099253788623202758862679551908718098482833342245291273E-2",
         20},
        {"0.0009",
         "9.9999959500013668745497515228662921927973726571764489742725433590813763283118192E-1",
         20},
    };
    const AccuracyCase coth_cases[] = {
        {"0.5",
         "2.1639534137386528487700040102180231170937386021507922725335741192960876347833395E+0",
         20},
        {"2",
         "1.0373147207275480958778097647678207116623912692491946035699817338445187575192564E+0",
         20},
        {"-3",
         "-1.0049698233136891710931512428280028538177230663842207702998893335148960127271471E+0",
         20},
        {"0.0009",
         "1.1111114111110949111123608252955985479647364059241433302949078071898708113596653E+3",
         20},
        {"1E-5",
         "1.0000000000333333333331111111111132275132274920634920637058414836170969927583903E+5",
         20},
        {"-2.5E-7",
         "-4.0000000000000833333333333329861111111111131779100529100399925595238096053593558E+6",
         20},
    };
    expect_near_all(bcd_csch, "Csch", csch_cases, sizeof csch_cases / sizeof csch_cases[0]);
    expect_near_all(bcd_sech, "Sech", sech_cases, sizeof sech_cases / sizeof sech_cases[0]);
    expect_near_all(bcd_coth, "Coth", coth_cases, sizeof coth_cases / sizeof coth_cases[0]);
}
}  // namespace
