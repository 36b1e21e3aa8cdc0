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
        // An argument within a unit of its 58th digit of a multiple of pi/2 (below 1E+5) counts
        // as that multiple: the cosine at -pi/2 and pi/2 is exactly zero and the secant a pole.
        {"Cos(-pi/2)", bcd_cos, "-1.570796326794896619231321691639751442098584699687552910487", "0",
         0},
        {"Sec(-pi/2)", bcd_sec, "-1.570796326794896619231321691639751442098584699687552910487", MAX,
         POLE},
        {"Sin(pi/2)", bcd_sin, HALF_PI, "1", 0},
        {"Cos(pi/2)", bcd_cos, HALF_PI, "0", 0},
        {"Sec(pi/2)", bcd_sec, HALF_PI, MAX, POLE},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(BcdIs(apply(c.f, c.arg), c.expected, c.extra_flags)) << c.name;
    // Next to an odd multiple the tangent keeps the true remainder: the 58-digit pi/2 lies
    // 4.7E-58 below the true value, so its tangent is large, positive and finite.
    EXPECT_BCD_NEAR(apply(bcd_tan, HALF_PI),
                    "2.117315569320437265977659734087203546853931547489934025370462321E+57", 1);
    EXPECT_BCD_NEAR(apply(bcd_cot, HALF_PI),
                    "4.722961539082031431044993140174126710585339910740432566411533235E-58", 1);
}

TEST(CircularFixedResults, FlagsOfTheArgumentAreNotExamined) {
    BcdNumber error_zero = flagged(num("0"), FLAG_ERROR);  // the result of Sqrt(-1)
    EXPECT_BCD(apply(bcd_cos, error_zero), "1");
    EXPECT_BCD(apply(bcd_sin, error_zero), "0");
    EXPECT_BCD(apply(bcd_tan, error_zero), "0");
    // An argument with FLAG_ERROR is an ordinary number; the result's flags are rebuilt.
    EXPECT_BCD_SAME(apply(bcd_sin, flagged(num("0.5"), FLAG_ERROR)), apply(bcd_sin, "0.5"));
}

// The sine of n * pi, pi the 58-digit constant and the product rounded by bcd_mul: each product
// lies within a unit of its 58th digit of a multiple of pi and counts as that multiple.
TEST(SineOfMultiplesOfPi, IsExactlyZero) {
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
    for (int n : {35, 39, 31830}) {
        BcdNumber factor = num(std::to_string(n)), x, s;
        bcd_mul(&factor, &pi, &x);
        bcd_sin(&x, &s);
        EXPECT_BCD(s, "0") << "n = " << n;
        bcd_tan(&x, &s);
        EXPECT_BCD(s, "0") << "n = " << n;
    }
    // From 1E+5 on an argument keeps its true remainder: 99999 pi rounds to 314156.12...,
    // 2.65E-53 below a multiple of pi.
    BcdNumber factor = num("99999"), x;
    bcd_mul(&factor, &pi, &x);
    EXPECT_BCD_NEAR(apply(bcd_sin, x),
                    "-2.651571381066718778538634619514550061363531885317349675826E-53", 2);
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

// The tangent is odd: its reduction works on |x|, and a small argument is its own reduced
// angle, so Tan(-1E-200) and Tan(-1E-40) are the argument itself.
TEST(TangentIsOdd, SmallNegativeArgumentsKeepTheirDigits) {
    EXPECT_BCD(apply(bcd_tan, "-1E-200"), "-1E-200");
    EXPECT_BCD(apply(bcd_tan, "-1E-40"), "-1E-40");
    EXPECT_BCD(apply(bcd_cot, "-1E-200"), "-1E+200");
    // A negative argument near -pi/2 gives the negated result for +pi/2.
    BcdNumber t = apply(bcd_tan, HALF_PI);
    bcd_chs(&t, &t);
    EXPECT_BCD_SAME(apply(bcd_tan, "-1.570796326794896619231321691639751442098584699687552910487"),
                    t);
    EXPECT_NEAR(ulp_error(apply(bcd_tan, "-3E-30"), "-3E-30"), 0, 1);
}

TEST(CircularSmallArguments, SineOfOneE200IsItself) {
    EXPECT_BCD(apply(bcd_sin, "1E-200"), "1E-200");
    EXPECT_BCD(apply(bcd_sin, "-7.25E-120"), "-7.25E-120");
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

// Huge arguments are reduced exactly: the results are the true values to a few units, the
// saturated values +MAX and -MAX acting as the numbers 9.99...9E+9999, and the reciprocals are
// the reciprocals of those values (no zero, no pole).
TEST(CircularHugeArguments, AreReducedExactlyUpToTheLargestArgument) {
    struct HugeCase {
        const char* x;
        const char* sin;
        const char* cos;
        const char* tan;
    };
    const HugeCase cases[] = {
        {"1E+60", "8.303897652193426646640617854213287566411758514630714107870333486E-1",
         "-5.571829482485667089729164205913989926891328960671940028335315032E-1",
         "-1.490335926161356194687476517197330764605013161983371261190662518"},
        {"1E+9999", "-7.75621886937053193782054554814587145218526867391462435918995598E-1",
         "6.311978204209874109336908501504632136369107196514692910633090496E-1",
         "-1.228809513980482153694263998881053040645177989524892336228530326"},
        {MAX, "-3.449282754637647999980390035993516224433188723853354265725444443E-2",
         "9.994049453789269357451912185263915476681791487712147941530685833E-1",
         "-3.451336488363927036821974456068377099815993321993740877075560028E-2"},
    };
    for (const auto& c : cases) {
        BcdNumber x = num(c.x);
        if (std::string(c.x) == MAX) x = flagged(x, FLAG_OVERFLOW);
        BcdNumber s = apply(bcd_sin, x), co = apply(bcd_cos, x), t = apply(bcd_tan, x);
        EXPECT_BCD_NEAR(s, c.sin, 5) << c.x;
        EXPECT_BCD_NEAR(co, c.cos, 5) << c.x;
        EXPECT_BCD_NEAR(t, c.tan, 5) << c.x;
        BcdNumber r;
        bcd_div(&K_ONE, &s, &r);
        EXPECT_BCD_SAME(apply(bcd_csc, x), r) << c.x;
        bcd_div(&K_ONE, &co, &r);
        EXPECT_BCD_SAME(apply(bcd_sec, x), r) << c.x;
        bcd_div(&K_ONE, &t, &r);
        EXPECT_BCD_SAME(apply(bcd_cot, x), r) << c.x;
    }
    BcdNumber neg_max = flagged(num(NEG_MAX), FLAG_OVERFLOW);
    EXPECT_BCD_NEAR(apply(bcd_sin, neg_max),
                    "3.449282754637647999980390035993516224433188723853354265725444443E-2", 5);
}

TEST(CircularHugeArguments, LargeArgumentsKeepTheirDigits) {
    EXPECT_BCD_NEAR(apply(bcd_sin, "1E+20"),
                    "-6.452512852657808442058117113125230074069041966868971183031170069E-1", 5);
    EXPECT_BCD_NEAR(apply(bcd_sin, "1E+55"),
                    "1.46040923209949759521583993252118887075091065214050300236285394E-1", 5);
}

}  // namespace

namespace {

// |sin x| from the tangent, sqrt(t / (t + 1/t)): a zero tangent gives zero through the
// zero-divisor answer 1/0 = +MAX; a tangent near -1E+57 gives one.
TEST(AbsSine, FixedResultsAndSymmetry) {
    const FlaggedCase cases[] = {
        {"AbsSin(0)", bcd_abs_sin, "0", "0", 0},
        {"AbsSin(pi)", bcd_abs_sin, PI, "0", 0},

        {"AbsSin(pi/2)", bcd_abs_sin, HALF_PI, "1", 0},
        {"AbsSin(-pi/2)", bcd_abs_sin,
         "-1.570796326794896619231321691639751442098584699687552910487", "1", 0},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(BcdIs(apply(c.f, c.arg), c.expected, c.extra_flags)) << c.name;
    EXPECT_BCD_NEAR(apply(bcd_abs_sin, "1E+60"),
                    "8.303897652193426646640617854213287566411758514630714107870333486E-1", 10);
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
