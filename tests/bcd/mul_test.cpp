// Multiplication: exact products rounded half away from zero at the 59th digit, exponent
// carries, saturation and underflow at the range edges, and the flag byte rebuilt from signs.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"
#include "common/test_util.h"

using namespace bcd58::detail;

namespace {
std::string rep(char c, int n) {
    return std::string(static_cast<size_t>(n), c);
}
const std::string NINES = "9." + rep('9', 57);
// 1.000...01: a 1, 56 zeros and a 1.
const std::string ONE_ULP_UP = "1." + rep('0', 56) + "1";

struct ProductCase {
    std::string a, b, expected;
};

void check(const std::vector<ProductCase>& cases) {
    for (const ProductCase& c : cases) {
        BcdNumber a = num(c.a), b = num(c.b), r;
        bcd_mul(&a, &b, &r);
        EXPECT_BCD(r, c.expected.c_str()) << c.a << " * " << c.b;
        bcd_mul(&b, &a, &r);
        EXPECT_BCD(r, c.expected.c_str()) << c.b << " * " << c.a;
    }
}

TEST(Multiplication, SmallProductsAndExponentCarries) {
    check({
        {"2", "3", "6"},
        {"1.5", "1.5", "2.25"},
        {"9", "9", "8.1E+1"},
        {"3", "-4", "-1.2E+1"},
        {"-3", "-4", "1.2E+1"},
        {"3E-1", "3E+1", "9"},
        {"2", "5E-1", "1"},  // the product 10 lifts the exponent -1 to an unsigned 0
        {"2E-3", "5E+1", "1E-1"},
        {"4E-7", "2.5E-3", "1E-9"},
    });
    BcdNumber zero = K_ZERO, five = num("5"), r;
    bcd_mul(&zero, &five, &r);
    EXPECT_BCD_SAME(r, K_ZERO);
    BcdNumber neg_zero_err = flagged(K_ZERO, FLAG_NEG | FLAG_ERROR);
    bcd_mul(&five, &neg_zero_err, &r);
    EXPECT_BCD_SAME(r, K_ZERO);
}

TEST(Multiplication, RoundsHalfAwayFromZeroAtThe59thDigit) {
    check({
        // The 59th digit of the exact product is 0.
        {NINES, NINES, rep('9', 1) + "." + rep('9', 56) + "8E+1"},
        // Exact ties round the magnitude up, for either sign.
        {ONE_ULP_UP, "1.5", "1.5" + rep('0', 55) + "2"},
        {"-1.5", ONE_ULP_UP, "-1.5" + rep('0', 55) + "2"},
        {ONE_ULP_UP, "2.5", "2.5" + rep('0', 55) + "3"},
        // A 4 in the 59th place rounds down whatever follows.
        {ONE_ULP_UP, "1.49", "1.49" + rep('0', 54) + "1"},
        // Exact product ...88170 50011...: the tail decides nothing beyond the 59th digit.
        {"8.913533361466449475752598032170664528431772718331907129163",
         "5.881519044348940591456376961618449678352084263744693289362",
         "5.242511621790455196181897233822018436482133138575724588171E+1"},
        // The exact product is 9.99...9 (58 nines) 504...: it rounds up to a new digit.
        {"1.781664432063558310766055406605974202891952057237619139311",
         "5.612729209853398708154949053464639497939353641472994510328", "1E+1"},
    });
}

// Exact products whose 65th to 80th digits are all nines (the carry out of the first 64 digits
// then in doubt and settled by the exact way), or end in 7 or 6, with the digits before them
// ...499999 (or ...49999 where the exact product is below 10), so that one carry too many or too
// few changes the rounded result.
TEST(Multiplication, ProductsWhoseDigitsAfterThe64thAreNearlyAllNines) {
    check({
        {"9.495715421235704049483766524598643652423184320850634465063",
         "1.680993012328292523585714406404047602317333384464301905194",
         "1.59622312701552272909715681167070198758781525242739990223E+1"},
        {"6.784997550972787356827054699570690231765617975112250645913",
         "8.713279370012191734830244522691952846734541021285300851768",
         "5.911957918647443239860332308949731243256352432368086744668E+1"},
        {"6.440690499059302298078298756362150074256979735850448530129",
         "3.536928912801887433258281842551403635829218393393140624702",
         "2.278026444453126387332284315512829638608329394565043571585E+1"},
        {"4.667726277460543279442099574803195984013934309137638401387",
         "1.044592097653505770099769964119448009243992825452834318138",
         "4.875869983444898794598464648598256334240444715524523813049"},
        {"5.000166008167611913698784631358622280948649619388988378163",
         "1.880071686122159403833283428331982337300316824923209031711",
         "9.400670537866389199806564586857374967074280033623946577113"},
        {"7.301610224626153433580363237956481706018415173328860524983",
         "1.148759241828348808731124883844004581146200073811804390638",
         "8.387792225767659658497397355424584003199271531174814814611"},
    });
}

// Exact products whose 59th and later digits are 500000, 500001, 500002 or 499999 (a digit
// further on where the exact product is below 10), with random digits after the 64th, which
// carry a few units into the 64th: a first 64 digits taken a few units short would round the
// first three the wrong way.
TEST(Multiplication, ProductsRoundingOnAFewUnitsOfThe64thDigit) {
    check({
        {"3.884403345844229413632893884725317572538642602284957317157",
         "4.886049096298391596852394528720954914054861266526282301560",
         "1.897938545762064580048285498279312187089204595373659448926E+1"},
        {"4.798253414066124821233235030544407481642780518665982486743",
         "4.199240579696433634681471459319932650537844797264415321404",
         "2.014902044801342580388257214552593372944006931674474618163E+1"},
        {"7.281061163151377326897358588666250698652770900001647639953",
         "8.913211146019099419554838848179544192608939205334670421511",
         "6.48976355142476449173126932757400901164837178110376744912E+1"},
        {"6.908912068578046280018623085194064741128959295421633393093",
         "3.885541316902489709277340053425700668185682168353730829043",
         "2.684486329730624623576617232020836956633950517602406082974E+1"},
        {"3.327047130856382299075586816148985501087790406969806581237",
         "1.598955510169292819492193285997023779936099384510650292374",
         "5.319800342475748685139466549720157307489380040287488691205"},
        {"2.044674774935803570164421447145459311866135042066031711727",
         "3.245441637531916823531892982375616959982491242999334598810",
         "6.635872649787857820104505128604383032633669344058965794412"},
        {"3.566817862632809976229262130568077473579471606127570403137",
         "1.184383208658232909371592412327758000643375028522919288362",
         "4.224479184844547704620176589082206144398253538156313995919"},
        {"2.300734029702475864840849947210529075356976871320414607979",
         "2.352322077512158172050306622773338718606675458962508840381",
         "5.412067452552647453451155324012646822883811629388495149814"},
    });
}

TEST(Multiplication, ExponentEdgesSaturateOrUnderflow) {
    check({
        {"1E+5000", "1E+4999", "1E+9999"},
        {"5E-5000", "2E-5000", "1E-9999"},
        {"5E-5000", "2E-4999", "1E-9998"},
        {"1E-5000", "1E-5000", "0"},
        {"1E+9999", "1E-9999", "1"},
        {"-1E-9999", "1E+9999", "-1"},
    });
    const BcdNumber big = num("1E+5000"), minus_big = num("-1E+5000"), half = num("0.5");
    BcdNumber r;
    bcd_mul(&big, &big, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
    bcd_mul(&minus_big, &big, &r);
    EXPECT_BCD_SAME(r, K_NEG_MAX);
    bcd_mul(&minus_big, &minus_big, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
    // 49.99...95 rounds up to 50: an ordinary number, without FLAG_OVERFLOW.
    bcd_mul(&K_POS_MAX, &half, &r);
    EXPECT_BCD(r, "5E+9999");
    // 10 * 9.99...9E+9999 carries past the range.
    BcdNumber ten = num("10");
    bcd_mul(&K_POS_MAX, &ten, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
}

TEST(Multiplication, DropsTheOperandsFlags) {
    const BcdNumber two_err = flagged(num("2"), FLAG_ERROR), three = num("3");
    BcdNumber r;
    bcd_mul(&two_err, &three, &r);
    EXPECT_BCD(r, "6");
    bcd_mul(&three, &two_err, &r);
    EXPECT_BCD(r, "6");
    const BcdNumber minus_one = num("-1");
    bcd_mul(&K_POS_MAX, &minus_one, &r);
    EXPECT_BCD(r, ("-" + NINES + "E+9999").c_str());
}

// The head of every stored product, quotient and root: flag byte and packed exponent for each
// exponent in range, as rec_set_exp writes them (FLAG_EXP_NEG only below zero), and the
// exponent read back from them.
TEST(Multiplication, RecordHeadOfEveryExponent) {
    for (int e = -EXPONENT_LIMIT; e <= EXPONENT_LIMIT; ++e) {
        BcdNumber expected = K_ZERO;
        expected.bytes[0] = FLAG_NEG | FLAG_EXP_NEG;
        rec_set_exp(&expected, e);
        const uint32_t head = record_head(FLAG_NEG | FLAG_EXP_NEG, e);
        ASSERT_EQ(head >> 16, expected.bytes[0]) << e;
        ASSERT_EQ(head >> 8 & 0xFF, expected.bytes[1]) << e;
        ASSERT_EQ(head & 0xFF, expected.bytes[2]) << e;
        ASSERT_EQ(rec_exp(&expected), e);
        ASSERT_EQ(signed_exponent(expected), e);  // read back as the product reads it
    }
}

TEST(MultiplicationRegisters, LeavesRegXAndRegYUnchanged) {
    const BcdNumber a = num("-1.234567890123456789E-17"), b = num("9.87654321E+40");
    RegX = a;
    RegY = b;
    reg_mul();
    EXPECT_BCD_SAME(RegX, a);
    EXPECT_BCD_SAME(RegY, b);
    EXPECT_BCD(RegZ, "-1.219326311248285321112635269E+24");
    // The exponent magnitudes' difference (the signs differ) and the carry of the two-digit
    // product 12.19...
    EXPECT_EQ(23, ExpDiff);
    EXPECT_EQ(1, ShiftCount);
}

TEST(Multiplication, ResultMayBeAnArgument) {
    BcdNumber a = num("1.5");
    bcd_mul(&a, &a, &a);
    EXPECT_BCD(a, "2.25");
}
// The product's short way (mul_records: the first 64 digits scaled by 10 where there is no tens
// digit, 5 added and cut) and its way by limbs (mul_records_by_limbs: rounded on the limbs, the
// digits shifted by one), record for record and state cell for state cell. The table holds the
// edges: all nines, products that round up to a power of ten (the short way's 65-digit case),
// products just below and above 10, exponents at the limits, and products whose digits after the
// 58th lie in the doubt range ...499997 ... 499999; random operands follow, among them
// quotients 10 / x nudged by a few units, whose products with x lie next to 10.
class ShortProduct : public ::testing::Test {
protected:
    void expect_same_ways(const BcdNumber& x, const BcdNumber& y) {
        BcdNumber fast, by_limbs;
        ProductCells fast_cells{-1, -1, -1}, limb_cells{-1, -1, -1};
        mul_records(&x, &y, &fast, &fast_cells);
        mul_records_by_limbs(&x, &y, &by_limbs, &limb_cells);
        ASSERT_EQ(0, std::memcmp(fast.bytes, by_limbs.bytes, sizeof fast.bytes))
            << text(x) << " * " << text(y);
        ASSERT_EQ(fast_cells.exp_diff, limb_cells.exp_diff) << text(x) << " * " << text(y);
        ASSERT_EQ(fast_cells.shift, limb_cells.shift) << text(x) << " * " << text(y);
    }
    static std::string random_mantissa(std::mt19937_64& rng, int kind) {
        std::string digits(58, '0');
        for (char& d : digits) {
            int v = static_cast<int>(rng() % 10);
            if (kind == 1 && rng() % 8 != 0) v = 9;
            if (kind == 2 && rng() % 8 != 0) v = 0;
            d = static_cast<char>('0' + v);
        }
        if (digits[0] == '0') digits[0] = static_cast<char>('1' + rng() % 9);
        return digits.substr(0, 1) + "." + digits.substr(1);
    }
};

TEST_F(ShortProduct, MatchesTheWayByLimbsAtTheEdges) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {NINES, NINES},
        {NINES, "1"},
        {NINES, ONE_ULP_UP},
        {"1", "1"},
        {"-2", "5"},
        {ONE_ULP_UP, "1.5"},
        {"3.162277660168379332007393561", "3.162277660168379332007393561"},
        {"3.162277660168379332007393562", "3.162277660168379332007393562"},
        // 9.99...9 (58 nines) 504...: the exact product rounds up to 10.
        {"1.781664432063558310766055406605974202891952057237619139311",
         "5.612729209853398708154949053464639497939353641472994510328"},
        // Digits after the 58th near ...500000, below and above 10.
        {"9.495715421235704049483766524598643652423184320850634465063",
         "1.680993012328292523585714406404047602317333384464301905194"},
        {"4.667726277460543279442099574803195984013934309137638401387",
         "1.044592097653505770099769964119448009243992825452834318138"},
        {"3.884403345844229413632893884725317572538642602284957317157",
         "4.886049096298391596852394528720954914054861266526282301560"},
        {"3.327047130856382299075586816148985501087790406969806581237",
         "1.598955510169292819492193285997023779936099384510650292374"},
        {"7.281061163151377326897358588666250698652770900001647639953",
         "8.913211146019099419554838848179544192608939205334670421511"},
        // Exponents at the limits: saturation, underflow, the carry into +10000.
        {"1E+5000", "1E+4999"},
        {"5E-5000", "2E-5000"},
        {"1E-5000", "1E-5000"},
        {"-" + NINES + "E+9999", "-1"},
        {NINES + "E+9999", "10"},
        {NINES + "E+5000", NINES + "E+4999"},
        {"1E-9999", "1E+9999"},
    };
    for (const auto& [a, b] : table) {
        expect_same_ways(num(a), num(b));
        expect_same_ways(num(b), num(a));
    }
    BcdNumber zero = K_ZERO, five = num("5");
    expect_same_ways(zero, five);
}

TEST_F(ShortProduct, MatchesTheWayByLimbsOnRandomOperands) {
    std::mt19937_64 rng(5858);
    const BcdNumber ten = num("10");
    for (int round = 0; round < 30000; ++round) {
        const int kind = round % 4;
        BcdNumber x = num(random_mantissa(rng, kind % 3) + "E" +
                          std::to_string(static_cast<int>(rng() % 20001) - 10000));
        BcdNumber y;
        if (kind == 3) {
            // 10 / x with its last digit moved by -3 ... +3: x y lies next to 10.
            BcdNumber mantissa_x = x;
            mantissa_x.bytes[0] = 0;
            mantissa_x.bytes[1] = mantissa_x.bytes[2] = 0;
            bcd_div(&ten, &mantissa_x, &y);
            uint8_t& last = y.bytes[31];
            const int digit = (last & 0x0F) + static_cast<int>(rng() % 7) - 3;
            if (digit >= 0 && digit <= 9) last = static_cast<uint8_t>((last & 0xF0) | digit);
        } else {
            y = num(random_mantissa(rng, kind) + "E" +
                    std::to_string(static_cast<int>(rng() % 101) - 50));
        }
        if (rng() % 2) y.bytes[0] |= FLAG_NEG;
        expect_same_ways(x, y);
    }
}

}  // namespace
