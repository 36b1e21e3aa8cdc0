// The power x^y: zero operands, zero exponents, exact powers, negative bases with their
// integral-exponent check, saturation with a sign, and accuracy against references computed
// beforehand at 80 digits.
#include <gtest/gtest.h>

#include <string>

#include "bcd/bcd.h"
#include "common/test_util.h"

namespace {
BcdNumber pow_of(const BcdNumber& x, const BcdNumber& y) {
    BcdNumber r;
    bcd_pow(&x, &y, &r);
    return r;
}
BcdNumber pow_of(const char* x, const char* y) {
    return pow_of(num(x), num(y));
}
BcdNumber pow_of(const char* x, const std::string& y) {
    return pow_of(num(x), num(y));
}

TEST(Power, ZeroBase) {
    EXPECT_BCD(pow_of("0", "0"), "1");
    EXPECT_BCD(pow_of("0", "2"), "0");
    EXPECT_BCD(pow_of("0", "0.5"), "0");
    // a pole: +MAX without FLAG_ERROR
    EXPECT_BCD_SAME(pow_of("0", "-1"), K_POS_MAX);
    EXPECT_BCD_SAME(pow_of("0", "-0.5"), K_POS_MAX);
}

TEST(Power, ZeroExponentGivesOneForEveryBase) {
    for (const char* x : {"5", "-5", "0.3", "-1E-50"}) EXPECT_BCD(pow_of(x, "0"), "1") << x;
    EXPECT_BCD(pow_of(K_NEG_MAX, K_ZERO), "1");
    EXPECT_BCD(pow_of(num("2"), flagged(num("0"), FLAG_NEG)), "1");
}

TEST(Power, OneToAnyPowerIsExactlyOne) {
    for (const char* y : {"123.456", "-1E+50", "1E+9999", "0.5"})
        EXPECT_BCD(pow_of("1", y), "1") << y;
}

TEST(Power, IntegerPowersOfTenAreExact) {
    // n * ln 10 is exact in 58 digits and divides back by ln 10 to exactly n
    EXPECT_BCD(pow_of("10", "3"), "1000");
    EXPECT_BCD(pow_of("10", "2"), "100");
    EXPECT_BCD(pow_of("10", "-2"), "0.01");
}

TEST(Power, NegativeBaseNeedsAnIntegralExponent) {
    BcdNumber cube = pow_of("-2", "3");
    EXPECT_EQ(FLAG_NEG, cube.bytes[0]);
    EXPECT_BCD_NEAR(cube, "-8", 25);
    EXPECT_BCD_NEAR(pow_of("-2", "4"), "16", 25);
    EXPECT_BCD_NEAR(pow_of("-2", "-3"), "-0.125", 25);
    for (const char* y : {"0.5", "2.5", "-0.5", "12345.5", "0.3333333333"})
        EXPECT_BCD(pow_of("-2", y), "0", FLAG_ERROR) << y;
    // the units digit of y is odd: decimal exponent 10, units digit 1
    EXPECT_BCD(pow_of("-1", "12345678901"), "-1");
    EXPECT_BCD(pow_of("-1", "12345678900"), "1");
    EXPECT_BCD(pow_of("-1", "12345.5"), "0", FLAG_ERROR);
}

// Every exponent up to 56 has its fraction digits checked, not only those up to 38; from 57 on
// no fraction digit exists, and from 58 on the units digit lies outside the mantissa (even).
TEST(Power, NegativeBaseChecksFractionDigitsAtEveryExponent) {
    const std::string z38(38, '0'), z39(39, '0'), z40(40, '0'), z55(55, '0'), z56(56, '0');
    struct Case {
        std::string y;
        const char* expected;
        uint8_t flags;
    } cases[] = {
        {"1" + z38 + ".5", "0", FLAG_ERROR},  // 1E+38 + 0.5
        {"1" + z39 + ".5", "0", FLAG_ERROR},  // 1E+39 + 0.5
        {"1" + z40 + ".5", "0", FLAG_ERROR},  // 1E+40 + 0.5
        {"1" + z56 + ".5", "0", FLAG_ERROR},  // 1E+56 + 0.5, all 58 digits
        {"1E+40", "1", 0},
        {"1" + z55 + "1", "-1", 0},  // 1E+56 + 1
        {"1E+57", "1", 0},
        {"1" + z56 + "1", "-1", 0},  // 1E+57 + 1: the units digit is the 58th
        {"1E+58", "1", 0},
        {"3E+100", "1", 0},
    };
    for (const auto& c : cases) EXPECT_BCD(pow_of("-1", c.y), c.expected, c.flags) << c.y;
}

// Saturation keeps the sign of an odd power (-MAX); underflow gives the all-zero record, never a
// zero carrying FLAG_NEG.
TEST(Power, SaturationKeepsTheSignOfAnOddPowerUnderflowDoesNot) {
    const char* const underflows[][2] = {{"-2", "-99999"}, {"-10", "-10001"}, {"-0.1", "10001"}};
    for (const auto& c : underflows)
        EXPECT_BCD_SAME(pow_of(c[0], c[1]), K_ZERO) << c[0] << " ^ " << c[1];
    EXPECT_BCD_SAME(pow_of("-2", "99999"), K_NEG_MAX);
    EXPECT_BCD_SAME(pow_of("-2", "99998"), K_POS_MAX);
    EXPECT_BCD_SAME(pow_of("2", "99999"), K_POS_MAX);
    EXPECT_BCD(pow_of("2", "-99999"), "0");
    // y * ln x beyond the exponent range saturates in the product, then in the exponential
    EXPECT_BCD_SAME(pow_of("10", "1E+9999"), K_POS_MAX);
    EXPECT_BCD(pow_of("10", "-1E+9999"), "0");
    EXPECT_BCD(pow_of("0.5", "1E+9999"), "0");
}

struct PowerCase {
    const char* x;
    const char* y;
    const char* reference;
    double ulps;
};

// Tolerances: the error of ln x carried by y, the rounding of t = y * ln x and the
// exponential's own error at t; about 5 * |t| units plus the exponential's tolerance for the
// integer digits of t / ln 10.
TEST(Power, AgreesWithReferenceDigits) {
    const PowerCase cases[] = {
        {"2", "0.5",
         "1.4142135623730950488016887242096980785696718753769480731766797379907324784621070E+0",
         15},
        {"10", "0.3",
         "1.9952623149688796013524553967395355579862743154053460992299136670049309106980490E+0",
         15},
        {"7", "0.3333333333",
         "1.9129311826483093611031017581359340742435227181465717657230578138248064295721641E+0",
         15},
        {"2.5", "2.5",
         "9.8821176880261854124965423263522454178736098103913025839297026649768576207476194E+0",
         15},
        {"0.5", "-3.3",
         "9.8491553067593302759951445533419448790091020888065423546965243059688057577548677E+0",
         15},
        {"-2", "3",
         "-8.0000000000000000000000000000000000000000000000000000000000000000000000000000000E+0",
         25},
        {"-2", "4",
         "1.6000000000000000000000000000000000000000000000000000000000000000000000000000000E+1",
         25},
        {"3", "-2.5",
         "6.4150029909958418278794308944661939516400194585569652890955814053775296922548150E-2",
         25},
        {"-3", "-5",
         "-4.1152263374485596707818930041152263374485596707818930041152263374485596707818930E-3",
         50},
        {"2", "10",
         "1.0240000000000000000000000000000000000000000000000000000000000000000000000000000E+3",
         50},
        {"123.456", "7.89",
         "3.1771028258180977309068659682205126175882467291598656714602649301407210260283289E+16",
         250},
        {"1.5", "100",
         "4.0656117753521523739727970756704167101038789063237976342905176987875638319617014E+17",
         250},
        {"0.9", "1000",
         "1.7478712517226516096599746191646605705290624874351885178118880118106862662272755E-46",
         600},
    };
    for (const auto& c : cases)
        EXPECT_BCD_NEAR(pow_of(c.x, c.y), c.reference, c.ulps) << c.x << " ^ " << c.y;
}
}  // namespace

// Integral exponents of eight and nine digits go by binary powering: within half a unit of the
// 58th digit, and for a negative exponent, whose power takes one reciprocal, within two at these
// rows (up to some five where the result's mantissa is near 10 and the power's near 1). Ten
// digits go by e^(y ln x), where the rounding of y ln x (about 10^4 here) costs up to some ten
// units. The bases lie next to 1, so every result stays inside the exponent range.
TEST(Power, IntegralExponentsOfEightToTenDigits) {
    const PowerCase cases[] = {
        {"1.000000123456789012345678901234567890123456789012345678901", "12345678",
         "4.591274571631427632076482353636625574820027654682976037132339131", 0.5},
        {"1.000000123456789012345678901234567890123456789012345678901", "-12345678",
         "2.178044428400778073182572288831988339760737938717261143993057954E-1", 2},
        {"1.000000012345678901234567890123456789012345678901234567890", "123456789",
         "4.591275470541243001178734515463571940903209184489312868878836051", 0.5},
        {"9.999999876543210987654321098765432109876543210987654321098E-1", "987654321",
         "5.064459251549671714626574675771409438545662743881844951316133081E-6", 0.5},
        {"-1.000000009876543210987654321098765432109876543210987654321", "999999999",
         "-1.946830723442189143340688438095023770885299271263258110936754351E+4", 0.5},
        {"1.000000009876543210987654321098765432109876543210987654321", "-999999999",
         "5.136553414525435268625206335866065687933575764654262428807638618E-5", 2},
        {"1.000000001234567890123456789012345678901234567890123456789", "1234567890",
         "4.591275509418068383395111503859435139898688719286884643634023996", 20},
        {"-9.999999998765432109876543210987654321098765432109876543210E-1", "9876543211",
         "-2.954291271190464935569894481827775528235875113030777809882263813E-1", 20},
    };
    for (const PowerCase& c : cases)
        EXPECT_BCD_NEAR(pow_of(c.x, c.y), c.reference, c.ulps) << c.x << " ^ " << c.y;
}
