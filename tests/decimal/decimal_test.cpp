// The C++ value type: each operator and function is the C call it wraps, byte for byte; the
// constructors keep the digits they promise; stream output follows the stream's floatfield
// and precision; strict parsing reports what the C parser reports.
#include "bcd58/decimal.hpp"

#include <cstring>
#include <iomanip>
#include <sstream>
#include <vector>

#include "common/test_util.h"

using bcd58::Decimal;
using namespace bcd58::literals;

namespace {

::testing::AssertionResult Same(const Decimal& got, const BcdNumber& expected) {
    return BcdSame(got.record(), expected);
}

// Parses both texts with num and lets op write the answer into r, which starts uninitialized, so
// op has to fill the whole record. a is always the left operand; that matters for subtraction,
// division, remainder, pow and atan2.
BcdNumber c_binary(void (*op)(const BcdNumber*, const BcdNumber*, BcdNumber*), const char* a,
                   const char* b) {
    BcdNumber x = num(a), y = num(b), r;
    op(&x, &y, &r);
    return r;
}

// setup runs on a fresh stream before x is inserted, so no manipulator leaks from one case to the
// next. It is a plain function pointer, so only lambdas without captures can be passed.
std::string streamed(const Decimal& x, void (*setup)(std::ostream&)) {
    std::ostringstream out;
    setup(out);
    out << x;
    return out.str();
}

}  // namespace

TEST(DecimalValue, IsOneRecordAndStartsAtZero) {
    // With exactly 32 bytes there is no room for a further member or a virtual table, and the cast
    // of the array below relies on that.
    EXPECT_EQ(sizeof(Decimal), 32u);
    Decimal zero;
    EXPECT_TRUE(Same(zero, K_ZERO));
    Decimal arr[3] = {1, 2, 3};
    // An array of Decimal is an array of records.
    const BcdNumber* records = reinterpret_cast<const BcdNumber*>(arr);
    // Reads 64 bytes into the array, which is the third element only while the records lie next to
    // each other without padding.
    EXPECT_BCD(records[2], "3");
}

// The operands differ in sign and size, so an operator that exchanged them would give another
// result for subtraction, division or remainder. Each row pairs the C++ expression with the C
// function run on the same two texts.
TEST(DecimalValue, OperatorsAreTheCCallsByteForByte) {
    const char* a = "1.234567890123456789012345678901234567890123456789012345678";
    const char* b = "-9.876543210987654321098765432109876543210987654321098765432E-3";
    const Decimal x(a), y(b);
    struct Row {
        const char* name;
        Decimal got;
        BcdNumber expected;
    } rows[] = {
        {"+", x + y, c_binary(bcd_add, a, b)},
        {"-", x - y, c_binary(bcd_sub, a, b)},
        {"*", x * y, c_binary(bcd_mul, a, b)},
        {"/", x / y, c_binary(bcd_div, a, b)},
        {"%", x % y, c_binary(bcd_mod, a, b)},
        {"pow", pow(x, y), c_binary(bcd_pow, a, b)},
        {"atan2", atan2(x, y), c_binary(bcd_atan2, a, b)},
        {"hypot", hypot(x, y), c_binary(bcd_hypot, a, b)},
    };
    for (const Row& r : rows) EXPECT_TRUE(Same(r.got, r.expected)) << r.name;

    // The compound forms give the same records as the plain ones.
    Decimal z = x;
    z += y;
    EXPECT_TRUE(Same(z, c_binary(bcd_add, a, b)));
    // z is set back to x before each compound operator, because the one before has changed it.
    z = x;
    z -= y;
    EXPECT_TRUE(Same(z, c_binary(bcd_sub, a, b)));
    z = x;
    z *= y;
    EXPECT_TRUE(Same(z, c_binary(bcd_mul, a, b)));
    z = x;
    z /= y;
    EXPECT_TRUE(Same(z, c_binary(bcd_div, a, b)));
    z = x;
    z %= y;
    EXPECT_TRUE(Same(z, c_binary(bcd_mod, a, b)));
}

// Minus flips the sign instead of forcing it negative, so -(-3) is 3, and a zero stays without a
// sign.
TEST(DecimalValue, UnaryMinusTogglesAndComparisonsGoByValue) {
    EXPECT_TRUE(Same(-Decimal(3), num("-3")));
    EXPECT_TRUE(Same(-Decimal(-3), num("3")));
    EXPECT_TRUE(Same(-Decimal(0), K_ZERO));
    EXPECT_TRUE(Same(+Decimal(-3), num("-3")));

    EXPECT_TRUE("0.1"_d + "0.2"_d == "0.3"_d);  // decimal, so exact
    // The two numbers differ only in the last decimal written. Compared as doubles they would be
    // equal, so this shows that the integer is converted to Decimal and not the other way round.
    EXPECT_TRUE(1 < "1.000000000000000000000000000000000000000000000000000000001"_d);
    // The sign has to be looked at before the magnitude: 2 is larger than 1, yet -2 is the smaller
    // number.
    EXPECT_TRUE(Decimal(-2) < Decimal(1));
    EXPECT_TRUE(Decimal(2) >= 2);
    EXPECT_TRUE(Decimal(2) <= 2);
    EXPECT_FALSE(Decimal(2) != 2);
    EXPECT_TRUE(Decimal(3) > 2.5_d);
    // Flags play no part in a comparison: the error zero equals zero.
    EXPECT_TRUE(sqrt(Decimal(-1)) == 0);
}

// Integers have to survive over the full signed and unsigned 64-bit range. A double becomes the
// shortest decimal text that identifies it, so 0.1 gives 0.1 and not the long binary expansion
// 0.1000000000000000055...
TEST(DecimalValue, IntegersAreExactAndDoublesKeepTheirShortestDigits) {
    EXPECT_TRUE(Same(Decimal(0), K_ZERO));
    EXPECT_TRUE(Same(Decimal(-42), num("-42")));
    EXPECT_TRUE(Same(Decimal(9223372036854775807LL), num("9223372036854775807")));
    // Written as a subtraction because 9223372036854775808 does not fit a long long. The value has
    // no positive counterpart in that type, so a conversion that simply negated it there would
    // overflow.
    EXPECT_TRUE(Same(Decimal(-9223372036854775807LL - 1), num("-9223372036854775808")));
    // This is 2^64 - 1; passed through a signed type it would arrive as -1.
    EXPECT_TRUE(Same(Decimal(18446744073709551615ULL), num("18446744073709551615")));
    EXPECT_TRUE(Same(Decimal(static_cast<short>(-7)), num("-7")));

    EXPECT_TRUE(Same(Decimal(0.1), num("0.1")));
    EXPECT_TRUE(Same(Decimal(1.0 / 3), num("0.3333333333333333")));
    EXPECT_TRUE(Same(Decimal(3.141592653589793), num("3.141592653589793")));
    EXPECT_TRUE(Same(Decimal(1e300), num("1e300")));
    EXPECT_TRUE(Same(Decimal(-0.0), K_ZERO));
    // A double division by zero gives infinity, which becomes the largest record, while the NaN on
    // the next line becomes an error.
    EXPECT_TRUE(Same(Decimal(1.0 / 0.0), K_POS_MAX));
    EXPECT_TRUE(Decimal(0.0 / 0.0).is_error());
    EXPECT_DOUBLE_EQ(static_cast<double>("2.5"_d), 2.5);
}

TEST(DecimalValue, LiteralsAndLenientTextAreBcdFromText) {
    EXPECT_TRUE(Same("0.1"_d, num("0.1")));
    EXPECT_TRUE(Same(0.1_d, num("0.1")));
    // The digit separators belong to the spelling of the literal, so the conversion has to skip
    // them.
    EXPECT_TRUE(Same(1'000'000_d, num("1000000")));
    // This integer needs more than 64 bits, so the literal can only arrive as text; a literal
    // operator taking an unsigned long long could not accept it.
    EXPECT_TRUE(Same(12345678901234567890123456789_d, num("12345678901234567890123456789")));
    EXPECT_TRUE(Same(Decimal("abc"), K_ZERO));        // lenient: silent zero
    EXPECT_TRUE(Same(Decimal("1.2.3"), num("123")));  // lenient: the last point counts
    EXPECT_TRUE(Same(Decimal(std::string("-2.5e3")), num("-2500")));
}

TEST(DecimalValue, StrictParsingReportsTheStatus) {
    Decimal d = 7;
    EXPECT_EQ(Decimal::parse("  42", d), BCD_PARSE_OK);
    EXPECT_TRUE(d == 42);
    EXPECT_EQ(Decimal::parse("abc", d), BCD_PARSE_SYNTAX);
    // A failed parse overwrites its output: the 42 from the call before is gone and d is zero.
    EXPECT_TRUE(Same(d, K_ZERO));
    EXPECT_EQ(Decimal::parse("1.2.3", d), BCD_PARSE_SYNTAX);
    EXPECT_EQ(Decimal::parse("1e10000", d), BCD_PARSE_RANGE);
    // A valid number followed by more text has its own status, distinct from text that does not
    // form a number.
    EXPECT_EQ(Decimal::parse(std::string("2 3"), d), BCD_PARSE_TRAILING);

    EXPECT_TRUE(Decimal::from_string("-1.5e-3").has_value());
    EXPECT_TRUE(*Decimal::from_string("-1.5e-3") == "-0.0015"_d);
    EXPECT_FALSE(Decimal::from_string("").has_value());
    // A comma is not taken as a decimal point.
    EXPECT_FALSE(Decimal::from_string("1,5").has_value());
    // 59 significant digits: parse keeps 58 and says so; from_string refuses.
    const char* long_text = "12345678901234567890123456789012345678901234567890123456789";
    EXPECT_EQ(Decimal::parse(long_text, d), BCD_PARSE_INEXACT);
    EXPECT_FALSE(Decimal::from_string(long_text).has_value());
}

// The calls carry no namespace, so the compiler finds them through the type of their argument.
// Each row names the C function expected behind the call; note that log and ln share one, and that
// trunc maps to bcd_int.
TEST(DecimalValue, FunctionsAreFoundByArgumentDependentLookup) {
    // 0.75 lies outside the domain of acsc, asec, acosh and acoth. Those rows still hold, because
    // they only ask for the same record as the C call gives.
    const Decimal x = "0.75"_d;
    struct Row {
        const char* name;
        Decimal got;
        UnaryOp c;
    } rows[] = {
        {"abs", abs(-x), nullptr},
        {"sqrt", sqrt(x), bcd_sqrt},
        {"sin", sin(x), bcd_sin},
        {"cos", cos(x), bcd_cos},
        {"tan", tan(x), bcd_tan},
        {"csc", csc(x), bcd_csc},
        {"sec", sec(x), bcd_sec},
        {"cot", cot(x), bcd_cot},
        {"asin", asin(x), bcd_asin},
        {"acos", acos(x), bcd_acos},
        {"atan", atan(x), bcd_atan},
        {"acot", acot(x), bcd_acot},
        {"acsc", acsc(x), bcd_acsc},
        {"asec", asec(x), bcd_asec},
        {"log", log(x), bcd_ln},
        {"ln", ln(x), bcd_ln},
        {"log10", log10(x), bcd_log10},
        {"exp", exp(x), bcd_exp},
        {"exp10", exp10(x), bcd_exp10},
        {"sinh", sinh(x), bcd_sinh},
        {"cosh", cosh(x), bcd_cosh},
        {"tanh", tanh(x), bcd_tanh},
        {"csch", csch(x), bcd_csch},
        {"sech", sech(x), bcd_sech},
        {"coth", coth(x), bcd_coth},
        {"asinh", asinh(x), bcd_asinh},
        {"acosh", acosh(x), bcd_acosh},
        {"atanh", atanh(x), bcd_atanh},
        {"acsch", acsch(x), bcd_acsch},
        {"asech", asech(x), bcd_asech},
        {"acoth", acoth(x), bcd_acoth},
        {"gamma", gamma(x), bcd_gamma},
        {"lgamma", lgamma(x), bcd_lngamma},
        {"factorial", factorial(x), bcd_fact},
        {"trunc", trunc(x), bcd_int},
        {"frac", frac(x), bcd_frac},
        {"abs_sin", abs_sin(x), bcd_abs_sin},
        {"exponent", exponent(x), bcd_exponent},
    };
    for (const Row& r : rows) {
        // abs has no C function in its row; abs(-0.75) must give back x itself.
        BcdNumber expected = r.c ? apply(r.c, x.record()) : x.record();
        EXPECT_TRUE(Same(r.got, expected)) << r.name;
    }
    // neg forces the sign negative, so -3 stays -3, whereas unary minus would give 3.
    EXPECT_TRUE(Same(neg(Decimal(-3)), num("-3")));
    EXPECT_EQ(compare(Decimal(2), Decimal(3)), -1);
    EXPECT_EQ(compare(Decimal(0), -Decimal(0)), 0);
    // The second argument counts significant digits, not decimals: 2.345 cut to three digits is
    // 2.35, with the half rounded up.
    EXPECT_TRUE(Same(round("2.345"_d, 3), num("2.35")));
    EXPECT_TRUE(Same(max(Decimal(2), Decimal(3)), num("3")));
    EXPECT_TRUE(Same(min(Decimal(2), Decimal(3)), num("2")));
    const Decimal coeffs[] = {1, 2, 3};  // 1 + 2x + 3x^2
    // The 2 is the degree, one less than the number of coefficients, and the constant term comes
    // first: 1 + 2*2 + 3*4 = 17. Read in the opposite order the sum would be 11.
    EXPECT_TRUE(poly(coeffs, 2, Decimal(2)) == 17);
    EXPECT_TRUE(Same(bcd58::pi(), K_PI));
}

// The three failures set different flags: the root of -1 only error, the logarithm of 0 only
// overflow, and a division by zero both.
TEST(DecimalValue, FlagsOfEachResultAreVisible) {
    EXPECT_TRUE(sqrt(Decimal(-1)).is_error());
    EXPECT_FALSE(sqrt(Decimal(-1)).is_overflow());
    Decimal q = Decimal(1) / 0;
    EXPECT_TRUE(q.is_error());
    EXPECT_TRUE(q.is_overflow());
    EXPECT_TRUE(log(Decimal(0)).is_overflow());
    EXPECT_FALSE(log(Decimal(0)).is_error());
    // Not sticky: the next result carries only its own flags.
    EXPECT_FALSE((q * 0).is_error());
    EXPECT_TRUE(Decimal(-3).is_negative());
    // The record under the error flag holds the value zero, which is why such a result compares
    // equal to 0.
    EXPECT_TRUE(sqrt(Decimal(-1)).is_zero());
}

TEST(DecimalStream, FollowsTheFloatfieldAndPrecision) {
    const Decimal x = "1234.5678"_d;
    EXPECT_EQ(streamed(x, [](std::ostream&) {}), x.to_string());
    // Precision alone changes nothing; it counts only together with fixed or scientific.
    EXPECT_EQ(streamed(x, [](std::ostream& o) { o << std::setprecision(3); }), x.to_string());
    EXPECT_EQ(streamed(x, [](std::ostream& o) { o << std::fixed << std::setprecision(2); }),
              "+1234.57");
    EXPECT_EQ(streamed(x, [](std::ostream& o) { o << std::fixed << std::setprecision(0); }),
              "+1235");
    EXPECT_EQ(streamed(x, [](std::ostream& o) { o << std::scientific << std::setprecision(3); }),
              "+1.235E+0003");
    // With precision 0 the scientific form keeps its point, while the fixed form above drops it.
    EXPECT_EQ(streamed(x, [](std::ostream& o) { o << std::scientific << std::setprecision(0); }),
              "+1.E+0003");
    // fixed falls back to the 66-character form where it cannot show the value.
    EXPECT_EQ(
        streamed("1.5e60"_d, [](std::ostream& o) { o << std::fixed << std::setprecision(2); }),
        "1.5e60"_d.to_string());
    // The width applies to the whole text.
    EXPECT_EQ(streamed(x,
                       [](std::ostream& o) {
                           // The text +1234.6 has 7 characters, so a width of 10 puts three fill
                           // characters before the sign. Had the sign been inserted separately,
                           // the padding would have gone to that piece alone.
                           o << std::fixed << std::setprecision(1) << std::setw(10)
                             << std::setfill('*');
                       }),
              "***+1234.6");
    EXPECT_EQ(to_string("0.5"_d),
              "+5.000000000000000000000000000000000000000000000000000000000E-0001");
    // to_sci counts significant digits, so 1 here corresponds to a stream precision of 0; to_fixed
    // counts decimals.
    EXPECT_EQ("2"_d.to_sci(1), "+2.E+0000");
    EXPECT_EQ("2"_d.to_fixed(3), "+2.000");
}

TEST(DecimalValue, CompoundInterestIsExactInDecimal) {
    // 1000 at 5% for 10 years: every product fits 58 digits, so the result is exact.
    Decimal capital = 1000;
    // Each product adds at most two decimals (1050, 1102.5, 1157.625, ...), so the last one needs
    // only 21 digits and nothing is rounded.
    for (int year = 0; year < 10; ++year) capital *= 1 + "0.05"_d;
    EXPECT_TRUE(Same(capital, num("1628.89462677744140625")));
}
