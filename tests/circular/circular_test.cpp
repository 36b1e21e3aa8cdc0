// Sine, cosine, tangent and their reciprocals: zeros and poles with their flag bytes, the
// multiples of pi, the neighbourhood of pi/2, symmetry, huge and tiny arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_util.h"

namespace {

typedef void (*Unary)(const BcdNumber*, BcdNumber*);

const char* const PI = "3.141592653589793238462643383279502884197169399375105820975";
const char* const TWO_PI = "6.283185307179586476925286766559005768394338798750211641950";
const char* const HALF_PI = "1.570796326794896619231321691639751442098584699687552910487";
const char* const MAX = "9.999999999999999999999999999999999999999999999999999999999E+9999";
const char* const NEG_MAX = "-9.999999999999999999999999999999999999999999999999999999999E+9999";
// One unit of the 58th digit above the constant pi/2; pi - pi/2 in 58 digits.
const char* const HALF_PI_UP = "1.570796326794896619231321691639751442098584699687552910488";

constexpr uint8_t POLE = FLAG_OVERFLOW;                       // 0x20
constexpr uint8_t ZERO_DIVISOR = FLAG_OVERFLOW | FLAG_ERROR;  // 0x22

struct FlaggedCase {
    const char* name;
    Unary f;
    const char* arg;
    const char* expected;
    uint8_t extra_flags;
};

TEST(CircularFixedResults, ZerosPolesAndConstantsCarryTheirFlagBytes) {
    const FlaggedCase cases[] = {
        {"Sin(0)", bcd_sin, "0", "0", 0},
        {"Tan(0)", bcd_tan, "0", "0", 0},
        {"Cos(0)", bcd_cos, "0", "1", 0},
        // Poles at a zero argument: +MAX as stored, without FLAG_ERROR.
        {"Csc(0)", bcd_csc, "0", MAX, POLE},
        {"Cot(0)", bcd_cot, "0", MAX, POLE},
        // The 58-digit pi has an exactly zero sine and tangent: the reciprocals meet a zero
        // divisor.
        {"Sin(pi)", bcd_sin, PI, "0", 0},
        {"Sin(2pi)", bcd_sin, TWO_PI, "0", 0},
        {"Tan(pi)", bcd_tan, PI, "0", 0},
        {"Csc(pi)", bcd_csc, PI, MAX, ZERO_DIVISOR},
        {"Cot(pi)", bcd_cot, PI, MAX, ZERO_DIVISOR},
        // Cos(-pi/2) is the sine of an exact zero; its secant is a pole.
        {"Cos(-pi/2)", bcd_cos, "-1.570796326794896619231321691639751442098584699687552910487", "0",
         0},
        {"Sec(-pi/2)", bcd_sec, "-1.570796326794896619231321691639751442098584699687552910487", MAX,
         POLE},
        {"Sin(pi/2)", bcd_sin, HALF_PI, "1", 0},
        // pi/2 + pi/2 is the constant pi less 1E-57, whose sine is 1E-57.
        {"Cos(pi/2)", bcd_cos, HALF_PI, "1E-57", 0},
        {"Sec(pi/2)", bcd_sec, HALF_PI, "1E+57", 0},
        // The reduction mirrors pi/2 to pi - pi/2 = pi/2 + 1E-57; the complement is -1E-57 and
        // the cotangent series gives 1/w.
        {"Tan(pi/2)", bcd_tan, HALF_PI, "-1E+57", 0},
        {"Cot(pi/2)", bcd_cot, HALF_PI, "-1E-57", 0},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(BcdIs(apply(c.f, c.arg), c.expected, c.extra_flags)) << c.name;
}

TEST(CircularFixedResults, FlagsOfTheArgumentAreNotExamined) {
    BcdNumber error_zero = flagged(num("0"), FLAG_ERROR);  // the result of Sqrt(-1)
    EXPECT_BCD(apply(bcd_cos, error_zero), "1");
    EXPECT_BCD(apply(bcd_sin, error_zero), "0");
    EXPECT_BCD(apply(bcd_tan, error_zero), "0");
    // An argument with FLAG_ERROR is an ordinary number; the result's flags are rebuilt.
    EXPECT_BCD_SAME(apply(bcd_sin, flagged(num("0.5"), FLAG_ERROR)), apply(bcd_sin, "0.5"));
}

// The sine of n * pi, pi the 58-digit constant and the product rounded by bcd_mul, as the
// reflection of Gamma meets it at the negative integers.
TEST(SineOfMultiplesOfPi, IsExactlyZeroExceptWhereTheProductLeavesAResidue) {
    BcdNumber pi = num(PI);
    std::vector<int> zero_multiples;
    for (int n = 1; n <= 34; ++n) zero_multiples.push_back(n);
    zero_multiples.push_back(100);
    zero_multiples.push_back(12345);
    for (int n : zero_multiples) {
        BcdNumber factor = num(std::to_string(n)), x, s;
        bcd_mul(&factor, &pi, &x);
        bcd_sin(&x, &s);
        EXPECT_BCD(s, "0") << "n = " << n;
    }
    for (int n : {35, 39}) {
        BcdNumber factor = num(std::to_string(n)), x, s;
        bcd_mul(&factor, &pi, &x);
        bcd_sin(&x, &s);
        // The rounded product lies 2.5E-56 below n times the constant; through the reduction's
        // own cuts this leaves a small positive residue instead of zero.
        EXPECT_BCD(s, "6.3E-56") << "n = " << n;
    }
}

TEST(SineAndTangentSymmetry, NegatedArgumentGivesTheNegatedResultDigitForDigit) {
    const char* const args[] = {
        "1E-200", "1E-120",  "1E-40",     "3E-30",   "1.234567E-17",
        "7.5E-5", "9.99E-4", "0.0012345", "0.01",    "0.5",
        "1",      "1.5",     "1.5706",    HALF_PI,   HALF_PI_UP,
        "2",      "3",       "3.1415",    PI,        "4",
        "5.5",    "7",       "10",        "100",     "12345.678",
        "1E+20",  "1E-9999", "5E-9999",   "3.7E+56", "1E+60",
        MAX,
    };
    for (const char* a : args) {
        BcdNumber x = num(a), neg_x = num(a);
        bcd_chs(&x, &neg_x);
        for (Unary f : {bcd_sin, bcd_tan, bcd_csc, bcd_cot}) {
            BcdNumber r = apply(f, x), neg_r = apply(f, neg_x), expected = r;
            if (r.bytes[3] != 0 && !(r.bytes[0] & FLAG_OVERFLOW)) bcd_chs(&r, &expected);
            // Zero stays zero; the zero-divisor answer +MAX is the same for both signs.
            EXPECT_BCD_SAME(neg_r, expected) << "argument " << a;
        }
    }
}

// The tangent is odd: its reduction works on |x|. Tan(-1E-200) keeps its digits instead of
// vanishing in the sum with pi, and Tan(-1E-40) is the negated Tan(1E-40) (9.99...9E-41:
// the reduction's division and multiplication by pi are not exact inverses).
TEST(TangentIsOdd, SmallNegativeArgumentsKeepTheirDigits) {
    EXPECT_BCD(apply(bcd_tan, "-1E-200"),
               "-9.999999999999999999999999999999999999999999999999999999999E-201");
    EXPECT_BCD(apply(bcd_tan, "-1E-40"),
               "-9.999999999999999999999999999999999999999999999999999999999E-41");
    EXPECT_BCD(apply(bcd_cot, "-1E-200"), "-1E+200");
    // A negative argument near -pi/2 mirrors the stated result for +pi/2.
    EXPECT_BCD(apply(bcd_tan, "-1.570796326794896619231321691639751442098584699687552910487"),
               "1E+57");
    EXPECT_NEAR(ulp_error(apply(bcd_tan, "-3E-30"), "-3E-30"), 0, 1);
}

TEST(CircularSmallArguments, SineOfOneE200IsItselfToAFewUnits) {
    BcdNumber s = apply(bcd_sin, "1E-200");
    EXPECT_NEAR(ulp_error(s, "1E-200"), 0, 5) << describe(s);
    EXPECT_BCD(s, "9.999999999999999999999999999999999999999999999999999999996E-201");
}

TEST(CircularSmallArguments, TangentNearPiIsTheSmallNegativeRemainder) {
    // Tan(3.1415) = -tan(pi - 3.1415): the tangent series of the small remainder, negated.
    // Its six terms at exponent -5 leave about 51 correct digits.
    BcdNumber t = apply(bcd_tan, "3.1415");
    EXPECT_TRUE(t.bytes[0] & FLAG_NEG);
    EXPECT_NEAR(ulp_error(t, "-9.26535900583725078220434605338034845023538058965411016764558E-5"),
                0, 1e8)
        << describe(t);
}

// Where the quotient x/2pi (x/pi for the tangent) underflows, the sine and tangent are x
// itself and the cosecant and cotangent its reciprocal.
TEST(CircularTinyArguments, QuotientUnderflowGivesTheArgumentItself) {
    const FlaggedCase cases[] = {
        {"Sin(1E-9999)", bcd_sin, "1E-9999", "1E-9999", 0},
        {"Sin(-3E-9999)", bcd_sin, "-3E-9999", "-3E-9999", 0},
        {"Sin(6.2E-9999)", bcd_sin, "6.2E-9999", "6.2E-9999", 0},
        {"Tan(1E-9999)", bcd_tan, "1E-9999", "1E-9999", 0},
        {"Tan(-1E-9999)", bcd_tan, "-1E-9999", "-1E-9999", 0},
        {"Tan(3.1E-9999)", bcd_tan, "3.1E-9999", "3.1E-9999", 0},
        {"Csc(1E-9999)", bcd_csc, "1E-9999", "1E+9999", 0},
        {"Csc(-2E-9999)", bcd_csc, "-2E-9999", "-5E+9998", 0},
        {"Cot(1E-9999)", bcd_cot, "1E-9999", "1E+9999", 0},
        {"Cot(-1E-9999)", bcd_cot, "-1E-9999", "-1E+9999", 0},
        {"Cos(1E-9999)", bcd_cos, "1E-9999", "1", 0},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(BcdIs(apply(c.f, c.arg), c.expected, c.extra_flags)) << c.name;
    // Just above the underflow the quotient exists and the reduction returns x to within a
    // unit or two.
    EXPECT_NEAR(ulp_error(apply(bcd_sin, "7E-9999"), "7E-9999"), 0, 5);
    EXPECT_NEAR(ulp_error(apply(bcd_tan, "4E-9999"), "4E-9999"), 0, 5);
}

// Arguments whose quotient x/2pi (x/pi) has exponent 57 or more keep no fraction digits: the
// reduced angle is zero.
TEST(CircularHugeArguments, NoFractionDigitsLeftGiveZeroAndPoles) {
    for (const char* a : {"1E+60", "-1E+60", "1E+9999", MAX, NEG_MAX}) {
        EXPECT_BCD(apply(bcd_sin, a), "0") << a;
        EXPECT_BCD(apply(bcd_cos, a), "0") << a;
        EXPECT_BCD(apply(bcd_tan, a), "0") << a;
        EXPECT_BCD(apply(bcd_csc, a), MAX, ZERO_DIVISOR) << a;
        EXPECT_BCD(apply(bcd_cot, a), MAX, ZERO_DIVISOR) << a;
        EXPECT_BCD(apply(bcd_sec, a), MAX, POLE) << a;
    }
}

TEST(CircularHugeArguments, LargeButReducibleArgumentsLoseDigitsGradually) {
    // 1E+20 / 2pi keeps 38 fraction digits: the sine is right to about 35 digits.
    BcdNumber s = apply(bcd_sin, "1E+20");
    EXPECT_NEAR(ulp_error(s, "-6.452512852657808442058117113125230074069041966868971183031E-1"), 0,
                1e24)
        << describe(s);
    // 1E+55 / 2pi keeps two fraction digits: a value between -1 and 1 that has nothing left in
    // common with sin(1E+55) = 0.146..., but not zero.
    BcdNumber t = apply(bcd_sin, "1E+55");
    EXPECT_NE(t.bytes[3], 0);
    EXPECT_EQ(t.bytes[0] & FLAG_EXP_NEG, FLAG_EXP_NEG);
}

}  // namespace

namespace {

// |sin x| from the tangent, sqrt(t / (t + 1/t)): a zero tangent gives zero through the
// zero-divisor answer 1/0 = +MAX; a tangent near -1E+57 gives one.
TEST(AbsSine, FixedResultsAndSymmetry) {
    const FlaggedCase cases[] = {
        {"AbsSin(0)", bcd_abs_sin, "0", "0", 0},
        {"AbsSin(pi)", bcd_abs_sin, PI, "0", 0},
        {"AbsSin(1E+60)", bcd_abs_sin, "1E+60", "0", 0},
        {"AbsSin(pi/2)", bcd_abs_sin, HALF_PI, "1", 0},
        {"AbsSin(-pi/2)", bcd_abs_sin,
         "-1.570796326794896619231321691639751442098584699687552910487", "1", 0},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(BcdIs(apply(c.f, c.arg), c.expected, c.extra_flags)) << c.name;
    for (const char* a : {"0.5", "1E-20", "2.5", "1.5706", "1E+20"}) {
        BcdNumber x = num(a), neg_x = num(a);
        bcd_chs(&x, &neg_x);
        EXPECT_BCD_SAME(apply(bcd_abs_sin, neg_x), apply(bcd_abs_sin, x)) << a;
    }
}

// Below about 3E-5000 the quotient t / (t + 1/t), about t*t, underflows: the result is |t|
// instead of zero.
TEST(AbsSine, TinyTangentGivesItsMagnitudeInsteadOfAnUnderflowedZero) {
    EXPECT_BCD(apply(bcd_abs_sin, "1E-9999"), "1E-9999");
    EXPECT_BCD(apply(bcd_abs_sin, "-3E-6000"), "3E-6000");
    EXPECT_NEAR(ulp_error(apply(bcd_abs_sin, "-2.5E-5001"), "2.5E-5001"), 0, 2);
    // Where the quotient is still representable the formula gives the value.
    EXPECT_NEAR(ulp_error(apply(bcd_abs_sin, "1E-4000"), "1E-4000"), 0, 2);
}

}  // namespace
