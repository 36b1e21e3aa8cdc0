// The inverse circular functions: the fixed results at 0, +-1 and the saturated values, the
// domain errors with their flag bytes, the paths of the arctangent (identity, series, engine,
// reciprocal) at their boundaries, and every quadrant of ATan2.
#include <gtest/gtest.h>

#include "common/test_util.h"

namespace {

typedef void (*Unary)(const BcdNumber*, BcdNumber*);

BcdNumber atan2_of(const char* a, const char* b) {
    BcdNumber x = num(a), y = num(b), r;
    bcd_atan2(&x, &y, &r);
    return r;
}

const char* const PI = "3.141592653589793238462643383279502884197169399375105820975";
const char* const HALF_PI = "1.570796326794896619231321691639751442098584699687552910487";
const char* const NEG_HALF_PI = "-1.570796326794896619231321691639751442098584699687552910487";
// pi/2 + pi/2 in 58 digits: the constant pi less 1E-57.
const char* const TWICE_HALF_PI = "3.141592653589793238462643383279502884197169399375105820974";
const char* const QUARTER_PI = "7.853981633974483096156608458198757210492923498437764552437E-1";
const char* const MAX = "9.999999999999999999999999999999999999999999999999999999999E+9999";
const char* const NEG_MAX = "-9.999999999999999999999999999999999999999999999999999999999E+9999";

struct Case {
    const char* name;
    Unary f;
    const char* arg;
    const char* expected;
    uint8_t extra_flags;
};

TEST(InverseCircularFixedResults, ArctangentAndArccotangent) {
    const Case cases[] = {
        {"ATan(0)", bcd_atan, "0", "0", 0},
        {"ATan(1)", bcd_atan, "1", QUARTER_PI, 0},
        {"ATan(-1)", bcd_atan, "-1",
         "-7.853981633974483096156608458198757210492923498437764552437E-1", 0},
        // The engine takes one step at k = 2: entry 2 of the atan table cut to 58 digits.
        {"ATan(0.01)", bcd_atan, "0.01",
         "9.999666686665238206340116209279548561369352544376639627939E-3", 0},
        {"ATan(1E-57)", bcd_atan, "1E-57", "1E-57", 0},  // series
        {"ATan(1E-58)", bcd_atan, "1E-58", "1E-58", 0},  // identity
        {"ATan(-1E-300)", bcd_atan, "-1E-300", "-1E-300", 0},
        {"ATan(1E+57)", bcd_atan, "1E+57",
         "1.570796326794896619231321691639751442098584699687552910486", 0},
        {"ATan(1E+58)", bcd_atan, "1E+58", HALF_PI, 0},
        {"ATan(+MAX)", bcd_atan, MAX, HALF_PI, 0},
        {"ATan(-MAX)", bcd_atan, NEG_MAX, NEG_HALF_PI, 0},
        {"ACot(0)", bcd_acot, "0", HALF_PI, 0},
        {"ACot(1)", bcd_acot, "1", "7.853981633974483096156608458198757210492923498437764552433E-1",
         0},
        // pi/2 + pi/4, the sum truncated.
        {"ACot(-1)", bcd_acot, "-1", "2.356194490192344928846982537459627163147877049531329365730",
         0},
        {"ACot(+MAX)", bcd_acot, MAX, "0", 0},
        // pi + atan(1/x) beyond -1: the reciprocal underflows and the result is the constant pi.
        {"ACot(-MAX)", bcd_acot, NEG_MAX, PI, 0},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(BcdIs(apply(c.f, c.arg), c.expected, c.extra_flags)) << c.name;
}

TEST(InverseCircularFixedResults, ArcsineFamilyAtZeroAndPlusMinusOne) {
    const Case cases[] = {
        {"ASin(0)", bcd_asin, "0", "0", 0},
        {"ASin(1)", bcd_asin, "1", HALF_PI, 0},
        {"ASin(-1)", bcd_asin, "-1", NEG_HALF_PI, 0},
        {"ACos(1)", bcd_acos, "1", "0", 0},
        {"ACos(-1)", bcd_acos, "-1", TWICE_HALF_PI, 0},
        {"ACos(0)", bcd_acos, "0", HALF_PI, 0},
        {"ACsc(1)", bcd_acsc, "1", HALF_PI, 0},
        {"ACsc(-1)", bcd_acsc, "-1", NEG_HALF_PI, 0},
        {"ASec(1)", bcd_asec, "1", "0", 0},
        {"ASec(-1)", bcd_asec, "-1", TWICE_HALF_PI, 0},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(BcdIs(apply(c.f, c.arg), c.expected, c.extra_flags)) << c.name;
}

TEST(InverseCircularDomain, OutsideTheDomainGivesTheErrorZero) {
    // The comparison with one is exact: one unit of the 58th digit past it is already outside.
    const char* const above_one[] = {"1.0000001",
                                     "-2",
                                     "1.000000000000000000000000000000000000000000000000000000001",
                                     "-1.000000000000000000000000000000000000000000000000000000001",
                                     MAX,
                                     NEG_MAX};
    for (const char* a : above_one) {
        EXPECT_BCD(apply(bcd_asin, a), "0", FLAG_ERROR) << "ASin(" << a << ")";
        EXPECT_BCD(apply(bcd_acos, a), "0", FLAG_ERROR) << "ACos(" << a << ")";
    }
    const char* const below_one[] = {
        "0",
        "0.5",
        "-0.5",
        "9.999999999999999999999999999999999999999999999999999999999E-1",
        "-9.999999999999999999999999999999999999999999999999999999999E-1",
        "1E-9999"};
    for (const char* a : below_one) {
        EXPECT_BCD(apply(bcd_acsc, a), "0", FLAG_ERROR) << "ACsc(" << a << ")";
        EXPECT_BCD(apply(bcd_asec, a), "0", FLAG_ERROR) << "ASec(" << a << ")";
    }
}

TEST(InverseCircularDomain, FlagsOfTheArgumentAreNotExamined) {
    BcdNumber error_zero = flagged(num("0"), FLAG_ERROR), r;
    bcd_asin(&error_zero, &r);
    EXPECT_BCD(r, "0");  // a zero, whatever its flags
    bcd_atan(&error_zero, &r);
    EXPECT_BCD(r, "0");
    bcd_acsc(&error_zero, &r);
    EXPECT_BCD(r, "0", FLAG_ERROR);  // |0| < 1
    BcdNumber half_with_error = flagged(num("0.5"), FLAG_ERROR);
    bcd_asin(&half_with_error, &r);
    EXPECT_BCD_SAME(r, apply(bcd_asin, "0.5"));
}

TEST(InverseCircularCompositions, ReciprocalArgumentsMirrorTheArcsine) {
    // ACsc(-2) = -ASin(0.5); ASec(-2) = pi/2 - ASin(-0.5), the sum truncated.
    EXPECT_BCD(apply(bcd_acsc, "-2"),
               "-5.235987755982988730771072305465838140328615665625176368290E-1");
    EXPECT_BCD_SAME(apply(bcd_acsc, "2"), apply(bcd_asin, "0.5"));
    EXPECT_BCD(apply(bcd_asec, "-2"),
               "2.094395102393195492308428922186335256131446266250070547316");
    EXPECT_BCD(apply(bcd_asec, "2"), "1.047197551196597746154214461093167628065723133125035273658");
    // 1/+MAX underflows: the arcsine of zero.
    EXPECT_BCD(apply(bcd_acsc, MAX), "0");
    EXPECT_BCD(apply(bcd_asec, MAX), HALF_PI);
}

TEST(InverseCircularAtan2, EveryQuadrantAndAxis) {
    struct Atan2Case {
        const char* a;
        const char* b;
        const char* expected;
    };
    const Atan2Case cases[] = {
        {"1", "0", "0"},
        {"-1", "0", PI},
        {"0", "1", HALF_PI},
        {"0", "0", HALF_PI},
        {"0", "-1", "4.712388980384689857693965074919254326295754099062658731463"},  // 2pi - pi/2
        {"1", "1", QUARTER_PI},
        {"-1", "1", "2.356194490192344928846982537459627163147877049531329365731"},   // pi - pi/4
        {"-1", "-1", "3.926990816987241548078304229099378605246461749218882276218"},  // pi + pi/4
        {"1", "-1", "5.497787143782138167309625920739130047345046448906435186706"},   // 2pi - pi/4
        {"5", "0", "0"},
        {"0", "7", HALF_PI},
        {"3", "3", QUARTER_PI},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(BcdIs(atan2_of(c.a, c.b), c.expected)) << "ATan2(" << c.a << ", " << c.b << ")";
}

TEST(InverseCircularAtan2, ResultsStayInZeroToTwoPi) {
    const char* const coords[] = {"1", "-1", "0.001", "-0.001", "1E+40", "-1E+40", "3", "-7"};
    BcdNumber two_pi = num("6.283185307179586476925286766559005768394338798750211641950"),
              zero = num("0");
    for (const char* a : coords) {
        for (const char* b : coords) {
            BcdNumber r = atan2_of(a, b);
            EXPECT_GE(bcd_cmp(&r, &zero), 0) << a << ", " << b;
            EXPECT_LT(bcd_cmp(&r, &two_pi), 0) << a << ", " << b;
        }
    }
}

// A tiny negative ordinate gives an angle that 58 digits round up to 2pi: it is zero instead,
// the same angle, and so is the ordinate zero that carries FLAG_NEG.
TEST(InverseCircularAtan2, AnAngleRoundedToTwoPiIsZero) {
    BcdNumber signed_zero = K_ZERO;
    signed_zero.bytes[0] = FLAG_NEG;
    BcdNumber one = num("1"), r;
    bcd_atan2(&one, &signed_zero, &r);
    EXPECT_BCD_SAME(r, K_ZERO);
    for (const char* b : {"-1E-58", "-1E-60", "-3E-200", "-1E-9999"}) {
        r = atan2_of("1", b);
        EXPECT_BCD_SAME(r, K_ZERO) << b;
    }
    // just far enough below 2pi to stay
    EXPECT_BCD(atan2_of("1", "-1E-57"),
               "6.283185307179586476925286766559005768394338798750211641949");
}

}  // namespace

namespace {

// The result may be the record of an argument: every operand is read before it is written.
TEST(CircularAliasing, ResultMayBeTheArgumentRecord) {
    typedef void (*Unary)(const BcdNumber*, BcdNumber*);
    for (Unary f : {bcd_sin, bcd_cos, bcd_tan, bcd_csc, bcd_sec, bcd_cot, bcd_abs_sin, bcd_asin,
                    bcd_acos, bcd_atan, bcd_acot, bcd_acsc, bcd_asec}) {
        for (const char* a : {"0", "0.75", "-1", "1.5", "-3"}) {
            BcdNumber x = num(a), separate, same = num(a);
            f(&x, &separate);
            f(&same, &same);
            EXPECT_BCD_SAME(same, separate) << a;
        }
    }
    BcdNumber a = num("-1"), b = num("1"), separate, in_a = a, in_b = b;
    bcd_atan2(&a, &b, &separate);
    bcd_atan2(&in_a, &b, &in_a);
    bcd_atan2(&a, &in_b, &in_b);
    EXPECT_BCD_SAME(in_a, separate);
    EXPECT_BCD_SAME(in_b, separate);
}

}  // namespace
