// Inverse hyperbolic functions: domain errors, fixed results, oddness, the series for small
// arguments, huge arguments, and accuracy against references computed beforehand at 80
// digits.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "bcd/bcd.h"
#include "common/test_util.h"

namespace {
using Unary = void (*)(const BcdNumber*, BcdNumber*);

// Returns a copy of x with its sign changed by bcd_chs and leaves x alone, so the oddness test can
// wrap either the argument or the finished result in it.
BcdNumber negated(const BcdNumber& x) {
    BcdNumber r;
    bcd_chs(&x, &r);
    return r;
}

// Zero with the sign flag set. A zero check that also compared the flag byte would miss it, so the
// zero, pole and domain cases are run with it as well as with plain 0.
const BcdNumber kNegZero = flagged(num("0"), FLAG_NEG);

// Each row lies outside the real domain of its function: acosh needs x >= 1, atanh |x| < 1, asech
// 0 < x <= 1 and acoth |x| > 1. The strings of nines and of zeros ending in 1 sit right beside the
// limit, so a domain check that rounded its argument to 1 would let them through.
TEST(InverseHyperbolic, DomainErrorsGiveZeroWithFlagError) {
    struct Case {
        Unary f;
        const char* name;
        const char* x;
    } cases[] = {
        {bcd_acosh, "ACosh", "0.5"},
        {bcd_acosh, "ACosh", "-3"},
        {bcd_acosh, "ACosh", "0.9999999999999999999999999999999999999999999999999999999999"},
        {bcd_atanh, "ATanh", "1"},
        {bcd_atanh, "ATanh", "-1"},
        {bcd_atanh, "ATanh", "2"},
        {bcd_asech, "ASech", "0"},
        {bcd_asech, "ASech", "-0.5"},
        {bcd_asech, "ASech", "2"},
        {bcd_asech, "ASech", "1.000000000000000000000000000000000000000000000000000000001"},
        {bcd_acoth, "ACoth", "1"},
        {bcd_acoth, "ACoth", "-1"},
        {bcd_acoth, "ACoth", "-0.5"},
        {bcd_acoth, "ACoth", "0"},
    };
    for (const auto& c : cases)
        EXPECT_BCD(apply(c.f, c.x), "0", FLAG_ERROR) << c.name << "(" << c.x << ")";
    // For asech a zero is a domain error, unlike acsch, where it is a pole that gives +MAX without
    // the error flag. The sign flag on the zero must not change that.
    EXPECT_BCD(apply(bcd_asech, kNegZero), "0", FLAG_ERROR);
}

// Arguments whose result is fixed by definition. For acosh and asech, 1 is the closed end of the
// domain: it must give a plain 0, while the next value on the wrong side is an error.
TEST(InverseHyperbolic, FixedResults) {
    EXPECT_BCD(apply(bcd_asinh, "0"), "0");
    EXPECT_BCD(apply(bcd_asinh, kNegZero), "0");
    EXPECT_BCD(apply(bcd_atanh, "0"), "0");
    EXPECT_BCD(apply(bcd_acosh, "1"), "0");
    EXPECT_BCD(apply(bcd_asech, "1"), "0");
    // a pole: +MAX without FLAG_ERROR, whatever the sign of the zero
    EXPECT_BCD_SAME(apply(bcd_acsch, "0"), K_POS_MAX);
    EXPECT_BCD_SAME(apply(bcd_acsch, kNegZero), K_POS_MAX);
    // the comparisons use the argument exactly: 1 + 1E-57 is above one
    BcdNumber just_above =
        apply(bcd_acosh, "1.000000000000000000000000000000000000000000000000000000001");
    // Byte 0 is the flag byte. In 58 digits x^2 - 1 comes to 2E-57 here, so the result is about
    // 4.5E-29: tiny, but neither an error nor zero.
    EXPECT_EQ(0, just_above.bytes[0] & FLAG_ERROR);
    // A nonzero byte 3 is taken as the sign of a nonzero result; the digits themselves are not
    // checked here.
    EXPECT_FALSE(just_above.bytes[3] == 0);
}

// Compares f(-x) with -f(x) digit for digit, with no tolerance. The arguments reach the different
// ranges: 0.0009 and 0.001 stand on either side of the series boundary, 1E+30 has a square so
// large that adding 1 is lost in 58 digits, and 1E+6000 has a square beyond the exponent range.
// For a negative x of that size, x + sqrt(x^2 + 1) taken literally would cancel to zero.
TEST(InverseHyperbolic, AsinhAndAcschAreOddDigitForDigit) {
    for (const char* x : {"0.5", "2", "1E+10", "1E+30", "0.0009", "0.001", "7.5E-300", "1E+6000"}) {
        EXPECT_BCD_SAME(apply(bcd_asinh, negated(num(x))), negated(apply(bcd_asinh, x))) << x;
        EXPECT_BCD_SAME(apply(bcd_acsch, negated(num(x))), negated(apply(bcd_acsch, x))) << x;
    }
    // large negative arguments no longer cancel to -MAX
    EXPECT_BCD_NEAR(
        apply(bcd_asinh, "-1E+30"),
        "-6.9770699970381315829956975761989102796108544793223444535120517288520571912290269E+1", 5);
    // The reciprocal of -1E-30 is exactly -1E+30, so the reference is the one used for asinh
    // above.
    EXPECT_BCD_NEAR(
        apply(bcd_acsch, "-1E-30"),
        "-6.9770699970381315829956975761989102796108544793223444535120517288520571912290269E+1", 5);
}

// FLAG_ERROR and FLAG_OVERFLOW of an argument play no part, in every range: the closed forms
// end in the logarithm, the series in its closing multiplication, and the one-term band below
// 1E-29 (the argument itself) keeps only the two sign flags.
TEST(InverseHyperbolic, FlagsOfTheArgumentAreNotPassedOn) {
    // The argument lists differ because the domains do: acosh has no small arguments and asech no
    // large ones. An initializer_list does not own its elements; the arrays behind xs live as long
    // as cases only because the lists are written as braces directly in this aggregate's
    // initializer. Filling xs from a temporary list in another way would leave it dangling.
    const struct {
        Unary f;
        const char* name;
        std::initializer_list<const char*> xs;
    } cases[] = {
        {bcd_asinh, "ASinh", {"0.5", "-2", "1E-5", "1E-40", "-1E-40", "1E+6000"}},
        {bcd_atanh, "ATanh", {"0.5", "-0.3", "1E-5", "1E-40", "-1E-40"}},
        {bcd_acosh, "ACosh", {"2", "1E+6000"}},
        {bcd_acsch, "ACsch", {"0.5", "1E+40", "-1E+40"}},
        {bcd_asech, "ASech", {"0.5", "1E-6000"}},
        {bcd_acoth, "ACoth", {"2", "-1E+5", "1E+40", "-1E+40"}},
    };
    // The arguments pick out the separate ranges. For asinh, 0.5 takes the closed form, 1E-5 the
    // series, 1E-40 the one-term band and 1E+6000 the form for huge arguments. For acsch and
    // acoth, 1E+40 reaches the one-term band through its reciprocal 1E-40.
    for (const auto& c : cases) {
        for (const char* x : c.xs) {
            // Sets one flag at a time and compares with the unflagged call, flag byte included.
            // The cast to int makes the message show a number, as a stream prints a uint8_t as a
            // character.
            for (uint8_t flag : {FLAG_ERROR, FLAG_OVERFLOW})
                EXPECT_BCD_SAME(apply(c.f, flagged(num(x), flag)), apply(c.f, x))
                    << c.name << "(" << x << ") with flag " << int(flag);
        }
    }
}

// For x = -0.5 the logarithm's argument is (1 + x)/(1 - x) = 0.5/1.5, a truncated third, whereas
// +0.5 gives exactly 3. The last digits can therefore differ between the two signs, which is why
// atanh is not in the digit-for-digit oddness test.
TEST(InverseHyperbolic, AtanhIsAppliedToTheSignedArgument) {
    BcdNumber minus_half = apply(bcd_atanh, "-0.5");
    // An equality on the whole flag byte: the result is negative and its exponent is -1, so these
    // two flags must be set and no other.
    EXPECT_EQ(FLAG_NEG | FLAG_EXP_NEG, minus_half.bytes[0]);
    EXPECT_BCD_NEAR(
        minus_half,
        "-5.4930614433405484569762261846126285232374527891137472586734716681874714660930448E-1", 5);
}

// Below 1E-3 asinh and atanh are their odd series, and acoth x for |x| >= 1E+4 is atanh(1/x),
// so tiny results keep every digit.
TEST(InverseHyperbolic, TinyResultsKeepTheirDigits) {
    // The next series term, x^3/6, is about 1.7E-181, far below the last of the 58 digits of
    // 1E-60, so the result must equal the argument exactly.
    EXPECT_BCD(apply(bcd_asinh, "1E-60"), "1E-60");
    EXPECT_BCD(apply(bcd_asinh, "-1E-60"), "-1E-60");
    EXPECT_BCD(apply(bcd_atanh, "1E-60"), "1E-60");
    EXPECT_BCD(apply(bcd_atanh, "-1E-60"), "-1E-60");
    EXPECT_BCD(apply(bcd_acsch, "1E+60"), "1E-60");
    // The reciprocal, 1E-9999, has the lowest exponent, and its square underflows; the result must
    // still come through unchanged.
    EXPECT_BCD(apply(bcd_acsch, "-1E+9999"), "-1E-9999");
    EXPECT_BCD(apply(bcd_acoth, "1E+60"), "1E-60");
    EXPECT_BCD(apply(bcd_acoth, "-1E+60"), "-1E-60");
    // The last digit of this argument stands at 1E-87 and x^3/3 is only about 6.3E-91, so all 58
    // digits must survive.
    EXPECT_BCD(apply(bcd_atanh, "1.234567890123456789012345678901234567890123456789012345678E-30"),
               "1.234567890123456789012345678901234567890123456789012345678E-30");
}

// Where x * x leaves the exponent range, ln(x + sqrt(x^2 +- 1)) is ln x + ln 2; the saturated
// square would give ln(x + 9.99...9E+4999) instead.
TEST(InverseHyperbolic, HugeArgumentsAreLnOfTwiceTheArgument) {
    // ln 2 + 6000 * ln 10, about 13816.2. One reference serves four functions: the +1 or -1 under
    // the root is negligible at this size, and the reciprocal of 1E-6000 is exactly 1E+6000. That
    // exactness also lets acsch and asech keep the 5-unit tolerance here.
    const char* ln_2e6000 =
        "1.3816203705144834049417365960227643422174684431906998111454088085814929051686085E+4";
    EXPECT_BCD_NEAR(apply(bcd_asinh, "1E+6000"), ln_2e6000, 5);
    EXPECT_BCD_NEAR(apply(bcd_acosh, "1E+6000"), ln_2e6000, 5);
    EXPECT_BCD_NEAR(apply(bcd_acsch, "1E-6000"), ln_2e6000, 5);
    EXPECT_BCD_NEAR(apply(bcd_asech, "1E-6000"), ln_2e6000, 5);
    EXPECT_BCD_NEAR(apply(bcd_asinh, "-1E+6000"), (std::string("-") + ln_2e6000).c_str(), 5);
    // The square, 2.5E+10001, is just past the largest exponent. Twice the argument is 1E+5001, so
    // the reference is 5001 * ln 10.
    EXPECT_BCD_NEAR(
        apply(bcd_asinh, "5E+5000"),
        "1.1515228050063222465773975264876505402213108544632493653142672832738830620996440E+4", 5);
    // At the largest number even 2 * x would leave the range, so ln 2 has to be added after the
    // logarithm and not multiplied in before it.
    EXPECT_BCD_NEAR(
        apply(bcd_asinh, K_POS_MAX),
        "2.3026544077121016785489331778965100252579090386422090015587399589685219490395494E+4", 5);
}

// Outside the series and huge ranges the results are the digits of the closed forms in the
// stated arithmetic (ACsch as ASinh of the reciprocal), also at exponent -3 just above the
// series range. The digits come from an exact model of that arithmetic, generated once.
TEST(InverseHyperbolic, OrdinaryArgumentsGiveTheDigitsOfTheClosedForms) {
    // These digits are compared exactly, so reordering operations in a closed form can break a row
    // here while the tolerance tests still pass. Rows that share digits show shared paths: acsch
    // 0.5 equals asinh 2, and asech 0.5 equals acosh 2. By contrast atanh -0.5 ends in 670 and
    // acoth 2 in 675, because one takes the logarithm of a truncated third and the other of
    // exactly 3.
    struct Case {
        Unary f;
        const char* x;
        const char* expected;
    } cases[] = {
        {bcd_asinh, "0.001", "0.0009999998333334083332886905065723982627788967620022562679850"},
        {bcd_asinh, "2", "1.443635475178810342493276740273105269405553003156981558982"},
        {bcd_acosh, "1.001", "0.04471763360830930957176990361379739734797318057429307470508"},
        {bcd_acosh, "2", "1.316957896924816708625046347307968444026981971467516479768"},
        {bcd_atanh, "0.001", "0.001000000333333533333476190587301678210755133821800480624002"},
        {bcd_atanh, "-0.5", "-0.5493061443340548456976226184612628523237452789113747258670"},
        {bcd_acsch, "0.5", "1.443635475178810342493276740273105269405553003156981558982"},
        {bcd_asech, "0.5", "1.316957896924816708625046347307968444026981971467516479768"},
        {bcd_acoth, "2", "0.5493061443340548456976226184612628523237452789113747258675"},
        {bcd_acoth, "9999", "0.0001000100013335333653386675811124094019463279051859146988426"},
    };
    for (const auto& c : cases) EXPECT_BCD(apply(c.f, c.x), c.expected) << c.x;
}

// Tolerances: 5 units for the closed forms; 12 for the series, whose last step v * (1 + P)
// meets a truncated 1 + P; 20 where a reciprocal comes first (acsch, asech); 12 for acoth.
// The closed forms lose digits where their logarithm's argument lies close to 1: just above
// the series range (0.002: about three digits), near the domain edge of acosh and asech
// (1.001, 0.999: x^2 - 1 keeps fewer digits) and just below the acoth series range (9999:
// (x + 1)/(x - 1) = 1.0002).
TEST(InverseHyperbolic, AsinhAgreesWithReferenceDigits) {
    // The 1000 units for 0.002 follow from digit places: the logarithm's argument, about 1.002,
    // ends at 1E-57, while the last digit of a result near 2E-3 stands at 1E-60. At 1E+29 the
    // square is 1E+58, where adding 1 already falls off the end.
    const AccuracyCase cases[] = {
        {"0.5",
         "4.8121182505960344749775891342436842313518433438566051966101816884016386760822177E-1", 5},
        {"-2",
         "-1.4436354751788103424932767402731052694055530031569815589830545065204916028246653E+0",
         5},
        {"10",
         "2.9982229502979697388465955375964534766070580548773036557344592627530896573521661E+0", 5},
        {"1E+5",
         "1.2206072645555173729506251894880049689414337492868703713714402828865761880186024E+1", 5},
        {"1E+29",
         "6.7468114877387270145938984307304738588507443304594671559087214137552999302612917E+1", 5},
        {"-1E+30",
         "-6.9770699970381315829956975761989102796108544793223444535120517288520571912290269E+1",
         5},
        {"0.0009",
         "8.9999987850004428672864747159200932424990212709328106939949326867446514770215984E-4",
         12},
        {"1E-5",
         "9.9999999998333333333408333333328869047619351438492041119904402889677596569198271E-6",
         12},
        {"3.3E-12",
         "3.2999999999999999999999940105000000000000000000293515447499999999999998097390939E-12",
         12},
        {"0.002",
         "1.9999986666690666609523965078906898968431432451149561300252832790894579608720678E-3",
         1000},
    };
    // The sizeof division counts the rows, so new ones are picked up without further change. It
    // works only while cases is an array in this scope, not a pointer.
    expect_near_all(bcd_asinh, "ASinh", cases, sizeof cases / sizeof cases[0]);
}

TEST(InverseHyperbolic, AcoshAgreesWithReferenceDigits) {
    // 1.5E+4999 squares to 2.25E+9998, just inside the exponent range, so it tests the ordinary
    // closed form near its upper limit; the huge arguments are tested separately.
    const AccuracyCase cases[] = {
        {"1.5",
         "9.6242365011920689499551782684873684627036866877132103932203633768032773521644355E-1", 5},
        {"2",
         "1.3169578969248167086250463473079684440269819714675164797684722569204601854164440E+0", 5},
        {"10",
         "2.9932228461263808979126677137741829130836604511809806426851456009774992267097399E+0", 5},
        {"1E+10",
         "2.3718998110500402149594646668301818644086505645647985014453958967085786385409886E+1", 5},
        {"1E+300",
         "6.9146867507877365051481466852676743884840594672299214806411905029976517652517544E+2", 5},
        {"1.5E+4999",
         "1.1511721492165902484097334527204059199502553832213058856642340871270532970070304E+4", 5},
        {"1.001",
         "4.4717633608309309571769903613797397347973180574293074705108461005815469640187423E-2",
         100},
    };
    expect_near_all(bcd_acosh, "ACosh", cases, sizeof cases / sizeof cases[0]);
}

TEST(InverseHyperbolic, AtanhAgreesWithReferenceDigits) {
    // Closeness to the domain edge costs nothing here: for 0.999 the quotient is 1.999/0.001 =
    // 1999 exactly, far from 1. The loss is at the small end, hence 1000 units for 0.002. The row
    // 0.001 can keep 5 because its digits happen to come out about 2 units off, as the exact
    // digits above show.
    const AccuracyCase cases[] = {
        {"0.5",
         "5.4930614433405484569762261846126285232374527891137472586734716681874714660930448E-1", 5},
        {"-0.3",
         "-3.0951960420311171547406734906106943758409160758917296397982768036294240228617046E-1",
         5},
        {"0.9",
         "1.4722194895832202300045137159439267686186896306495644092689801182046463510320986E+0", 5},
        {"0.999",
         "3.8002011672502000317759672678090044622636756952304998909216320098234108819060521E+0", 5},
        {"0.001",
         "1.0000003333335333334761905873016782107551338218004806240038438130727636717640971E-3", 5},
        {"0.0009",
         "9.0000024300011809806832817161817809968413243817976490347021228751859507740981650E-4",
         12},
        {"-0.00077",
         "-7.7000015217772080237273313904887228969795234523058148843199447951543921853889674E-4",
         12},
        {"1E-5",
         "1.0000000000333333333353333333334761904762015873015882106782107551337551404218004E-5",
         12},
        {"0.002",
         "2.0000026666730666849524378414560237181791187179776555087742189432498219066516206E-3",
         1000},
    };
    expect_near_all(bcd_atanh, "ATanh", cases, sizeof cases / sizeof cases[0]);
}

TEST(InverseHyperbolic, ReciprocalFunctionsAgreeWithReferenceDigits) {
    // The reciprocal decides the range: 1/1111 is about 9.0009E-4, just under 1E-3, so -1111 goes
    // through the series, while 1E-5 becomes 1E+5 and takes the closed form. The references for
    // 1E+5 and 1E-5 are those of asinh at 1E-5 and 1E+5.
    const AccuracyCase acsch_cases[] = {
        {"0.5",
         "1.4436354751788103424932767402731052694055530031569815589830545065204916028246653E+0",
         20},
        {"-2",
         "-4.8121182505960344749775891342436842313518433438566051966101816884016386760822177E-1",
         20},
        {"-1111",
         "-9.0008988746448710767247070626189745640098647263391654925317231097825108923367002E-4",
         20},
        {"1E+5",
         "9.9999999998333333333408333333328869047619351438492041119904402889677596569198271E-6",
         20},
        {"1E-5",
         "1.2206072645555173729506251894880049689414337492868703713714402828865761880186024E+1",
         20},
    };
    // 0.999 gets 200 units because its reciprocal, 1.001001..., is truncated first and then lies
    // at the edge where acosh loses digits. The reference for 1E-10 is that of acosh at 1E+10.
    const AccuracyCase asech_cases[] = {
        {"0.5",
         "1.3169578969248167086250463473079684440269819714675164797684722569204601854164440E+0",
         20},
        {"0.9",
         "4.6714530810326201812838149166592294470091920423633277925539967947899330501299865E-1",
         20},
        {"0.01",
         "5.2982923656104845907016668349432471689372518831401007228325498618483396651421178E+0",
         20},
        {"1E-10",
         "2.3718998110500402149594646668301818644086505645647985014453958967085786385409886E+1",
         20},
        {"0.999",
         "4.4740005477515098135622172552538424319584901175136992430001959216373880613483685E-2",
         200},
    };
    // 1E+4 is the first argument to take the series in 1/x and 9999 the last integer before it.
    // For 9999 the quotient 1.0002 ends at 1E-57 but the result's last digit stands at 1E-61, so
    // up to four digits go; the exact digits expected above are about 3900 units from this
    // reference.
    const AccuracyCase acoth_cases[] = {
        {"2",
         "5.4930614433405484569762261846126285232374527891137472586734716681874714660930448E-1",
         12},
        {"-1.5",
         "-8.0471895621705018730037966661309381976280067713425886095632394573708949385382888E-1",
         12},
        {"10",
         "1.0033534773107558063572655206003894526336286914595913587458952092779251873800939E-1",
         12},
        {"1.001",
         "3.8007011672918667046926350505473167142921918932929646363275000313816341601706298E+0",
         12},
        {"1E+4",
         "1.0000000033333333533333334761904773015873106782107551337558004218063041534156085E-4",
         12},
        {"-1E+4",
         "-1.0000000033333333533333334761904773015873106782107551337558004218063041534156085E-4",
         12},
        {"12345.678",
         "8.1000006819147588919570977015713236402153941825852330818705747727297817832474477E-5",
         12},
        {"3E+7",
         "3.3333333333333345679012345679020576131687242804886014762557978079544913868954971E-8",
         12},
        {"9999",
         "1.0001000133353336533866758111240940194632790518591469922988964264267547784343733E-4",
         10000},
    };
    expect_near_all(bcd_acsch, "ACsch", acsch_cases, sizeof acsch_cases / sizeof acsch_cases[0]);
    expect_near_all(bcd_asech, "ASech", asech_cases, sizeof asech_cases / sizeof asech_cases[0]);
    expect_near_all(bcd_acoth, "ACoth", acoth_cases, sizeof acoth_cases / sizeof acoth_cases[0]);
}
}  // namespace
