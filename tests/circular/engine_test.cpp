// The two digit-by-digit engines on their own: the vector (H, G) of the tangent engine and the
// angle sum of the arctangent engine, at the ends of their ranges and at the pole of the
// tangent, against an independent exact model of the stated registers and cut points; and
// the engines' promise to leave the shared registers and work areas alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bcd/decimal_words.h"
#include "circular/circular_internal.h"
#include "common/test_util.h"

using namespace bcd58::detail;

namespace {

struct VectorCase {
    const char* r;
    const char* h;
    const char* g;
};

TEST(TangentEngine, VectorMatchesTheExactModelOfItsRegisters) {
    const VectorCase cases[] = {
        // The lower end of the range: G has lost almost nothing.
        {"1E-3", "1.000000333333133333435786390219678257147549679874111068018E-3",
         "9.999999999996666668262625500721846865143509120699038006203E-1"},
        {"0.5", "4.915014796115203738456958838200772178929463117192964947684E-1",
         "8.996874236323910669381748797046803159159157888708598018787E-1"},
        // After level 20 the angle left is exactly 2E-21, twice E_21 = 1E-21: a trial that
        // meets its table entry exactly takes the step, and A runs out at level 21.
        {"8.585205673406078953523967674601106789044791836537376077047E-3",
         "8.585134769151315315179436720000608881068184416860638418465E-3",
         "9.999671726083927078049072133007149619536225327148548560319E-1"},
        // The upper end, pi/2 - 1E-3: G near 1.5E-3 still has its 58 digits inside its 62
        // fraction digits.
        {"1.569796326794896619231321691639751442098584699687552910487",
         "1.464922387669731835479987168482528621211550775229764148910",
         "1.464922875977389715121347628221639544319248430752636696488E-3"},
        // At the constant pi/2 the engine runs at its pole: G keeps only the four digits
        // that lie within its register, and the digits beyond it read as zeros.
        {"1.570796326794896619231321691639751442098584699687552910487",
         "1.464923852592607812979940745504424426311209431440694569343", "7.1509E-58"},
    };
    for (const auto& c : cases) {
        BcdNumber r = num(c.r), h, g;
        tan_engine(&r, &h, &g);
        EXPECT_BCD(h, c.h) << "H of r = " << c.r;
        EXPECT_BCD(g, c.g) << "G of r = " << c.r;
    }
}

// A reduced angle of the engine's range with all 58 digits in use: exponent 0 ... -3 by turns,
// digits from a fixed linear congruential sequence; the angles of exponent 0 stay below
// pi/2 - 1E-3.
BcdNumber engine_angle(uint64_t* seed, int exponent) {
    std::string text;
    for (int i = 0; i < MANTISSA_DIGITS; ++i) {
        *seed = *seed * 6364136223846793005ull + 1442695040888963407ull;
        int digit = static_cast<int>((*seed >> 33) % 10);
        if (i == 0 && digit == 0) digit = 1;
        if (i == 0 && exponent == 0) digit = 1;
        if (i == 1 && exponent == 0 && digit > 5) digit -= 5;
        if (i == 2 && exponent == 0 && text[2] == '5') digit %= 6;  // below 1.56
        text += static_cast<char>('0' + digit);
        if (i == 0) text += '.';
    }
    return num(text + "E" + std::to_string(exponent));
}

// The exact product answers only where it fixes the steps' digits, and then with exactly
// their H and G; elsewhere tan_engine falls back on the steps. Over the range all but a few
// arguments in ten thousand take the product.
TEST(TangentEngine, ProductGivesTheStepsDigitsOrDeclines) {
    uint64_t seed = 58;
    int answered = 0, total = 0;
    for (int i = 0; i < 4000; ++i) {
        const int exponent = -(i % 4);
        BcdNumber r = engine_angle(&seed, exponent), h1, g1, h2, g2;
        tan_engine_steps(&r, &h1, &g1);
        ++total;
        if (tan_engine_product(&r, &h2, &g2)) {
            ++answered;
            ASSERT_TRUE(BcdSame(h2, h1)) << "H of r = " << text(r);
            ASSERT_TRUE(BcdSame(g2, g1)) << "G of r = " << text(r);
        }
        tan_engine(&r, &h2, &g2);
        ASSERT_TRUE(BcdSame(h2, h1) && BcdSame(g2, g1)) << "r = " << text(r);
    }
    EXPECT_GE(answered, total - 4);
}

// Where the product cannot tell on which side of a unit's edge of the 58th digit the steps' H
// or G lies (just above a table entry, H is a power of ten to within the cuts and the product's
// own error), it declines and the steps decide, taken by the counts that the product formed.
TEST(TangentEngine, ProductDeclinesWhereTheIntervalStraddlesACut) {
    const char* const cases[] = {
        // one unit above entries 2, 1 and 0 of the table: H = 0.01, 0.1 and 1 and a little more
        "9.999666686665238206340116209279548561369352544376639627940E-3",
        "9.966865249116202737844611987802059024327832250431464801555E-2",
        "7.853981633974483096156608458198757210492923498437764552438E-1",
    };
    for (const char* c : cases) {
        BcdNumber r = num(c), h1, g1, h2, g2;
        uint8_t counts[ATAN_STEP_LEVELS];
        EXPECT_FALSE(tan_engine_product(&r, &h2, &g2, counts)) << "r = " << c;
        tan_engine_steps(&r, &h1, &g1);
        // the counts it leaves are the trials': the steps by them give the same vector
        ASSERT_NE(counts[0], kNoCounts) << "r = " << c;
        tan_engine_turn(counts, &h2, &g2);
        EXPECT_TRUE(BcdSame(h2, h1) && BcdSame(g2, g1)) << "r = " << c;
        tan_engine(&r, &h2, &g2);
        EXPECT_TRUE(BcdSame(h2, h1) && BcdSame(g2, g1)) << "r = " << c;
    }
    // beyond the product's range it forms no counts, and the steps do it all
    BcdNumber r = num("1.5705"), h1, g1, h2, g2;
    uint8_t counts[ATAN_STEP_LEVELS];
    EXPECT_FALSE(tan_engine_product(&r, &h2, &g2, counts));
    EXPECT_EQ(counts[0], kNoCounts);
    tan_engine_steps(&r, &h1, &g1);
    tan_engine(&r, &h2, &g2);
    EXPECT_TRUE(BcdSame(h2, h1) && BcdSame(g2, g1));
}

// The product answers for r, with the steps' H and G.
void ExpectProductAnswersWithTheSteps(const BcdNumber& r) {
    BcdNumber h1, g1, h2, g2;
    tan_engine_steps(&r, &h1, &g1);
    EXPECT_TRUE(tan_engine_product(&r, &h2, &g2)) << "r = " << text(r);
    EXPECT_TRUE(BcdSame(h2, h1)) << "H of r = " << text(r);
    EXPECT_TRUE(BcdSame(g2, g1)) << "G of r = " << text(r);
}

// Where the whole span of the cut steps' losses crosses the edge of a unit of G's 58th digit,
// the losses of the steps from level 21 on, told from the product, narrow the span to those of
// the levels up to 20, and where that is not enough, the steps of those levels give theirs; for
// these angles (found by a search over random ones against the steps) what is left falls
// inside one unit: the product answers with the steps' H and G, whether the steps' G lies in
// the unit above the exact product's (its last digits and the losses carry) or in the same one.
TEST(TangentEngine, ProductSettlesStraddlesByTheLossesOfTheHighLevels) {
    const char* const cases[] = {
        // the unit above: the product's G ends in ...9999 (units of 1E-62), the steps add 123
        "7.023500341695423481917279667321794594764526200759690812879E-1",
        "8.251535109529710355640154315626880187268020668382759644965E-2",
        // the same unit: ...9740 and 144 more
        "3.127102074587992440308864514845045266924051753125085476042E-1",
        "9.842402266209308011407904870539970706079110677601626798543E-1",
        // the lower end: G near 1
        "5.037873385723182724988911514242998347080698204244697770591E-3",
        // G near 0.135, and below 0.1, where a unit of the 58th digit is 1000 units of 1E-62
        // (the first of the two carries into the unit above)
        "1.478115464325402206348872884770306102004847241645961331566",
        "1.503328014961020425492842634080683642151354340516252518206",
        "1.503432967846974449061829748321245877769782948228960721711",
        // the losses of the levels 21 on leave too wide a span for these: the steps of the
        // levels up to 20 give theirs. The exact product's G ends in ...9871 (units of 1E-62),
        // and the steps add 101:
        "8.051482509432757800707107213539076908754430230551964530513E-1",
        // ...9887 and 109 more, four short of the next unit
        "3.721294483780139321111717110083360501870639119768153439554E-1",
        // ...9870 and 128 more, two short
        "7.172316311327687856376384324753346683168858093331254007703E-1",
        // G about 8E-3 (...73 and 108 more, into the unit above) and 1.5E-3, where a unit of
        // the 58th digit is 100 units of 1E-62
        "1.565",
        "1.569796326794896619231321691639751442098584699687552910487",
        // the steps' G, a whole number of units, lands on the edge of the unit above:
        // ...9883 and 117 more, ...874 and 126 (G about 0.018), ...09 and 91 (G about 0.0046)
        "9.205994587434367458210818838194137421223775836811410067142E-1",
        "1.558357076950945161424130021416324661830049329006577313793",
        "1.567626610324609043671929733644571354936472852949993832592",
    };
    for (const char* c : cases) ExpectProductAnswersWithTheSteps(num(c));
    // the bench's straddling operand: the cosine of 0.8913... turns through pi/2 - 0.8913...
    BcdNumber x = num("8.913749302605121844527764284103527194618762758774341809033E-1"), y;
    reduce_quarter_turns(&x, &y);
    rec_clear_neg(&y);
    ExpectProductAnswersWithTheSteps(y);
}

// The product reads H and G from the first digit of each, whose place moves from one decade to
// the next: angles that put H or G just below or above a power of ten, and the ends of the
// product's range. (Just above an entry of the table, H or G is a power of ten to within the
// cuts, and the product declines.)
TEST(TangentEngine, ProductReadsHAndGInEveryDecade) {
    const char* const cases[] = {
        // H = 1.0000003E-3, G just below 1: the lower end of the range
        "1E-3",
        // H just below 0.01, 0.1 and 1 (one unit below the table's entries 2, 1 and 0)
        "9.999666686665238206340116209279548561369352544376639627935E-3",
        "9.966865249116202737844611987802059024327832250431464801550E-2",
        "7.853981633974483096156608458198757210492923498437764552437E-1",
        // H = 1.0145...
        "0.8",
        // G = 1.00...009E-1 and G = 9.99...951E-2, one unit of the angle apart: four digits of
        // G * 10^62 dropped, and three
        "1.502456382099829878444490444578631092153513375472948645580",
        "1.502456382099829878444490444578631092153513375472948645581",
        // G = 1.00...0127E-2, and 1.02E-3 at the upper end of the range
        "1.563969956540172977180964042786886364684729379046678781576",
        "1.5700999999999999999999999999999999999999999999999999999",
    };
    for (const char* c : cases) ExpectProductAnswersWithTheSteps(num(c));
}

// Where the product answers for r its H and G are the steps', and tan_engine's are too;
// whether it answered.
bool product_answers_as_the_steps(const BcdNumber& r) {
    BcdNumber h1, g1, h2, g2;
    tan_engine_steps(&r, &h1, &g1);
    const bool answered = tan_engine_product(&r, &h2, &g2);
    if (answered) {
        EXPECT_TRUE(BcdSame(h2, h1) && BcdSame(g2, g1)) << "r = " << text(r);
    }
    tan_engine(&r, &h2, &g2);
    EXPECT_TRUE(BcdSame(h2, h1) && BcdSame(g2, g1)) << "r = " << text(r);
    return answered;
}

// Angles within a unit of their 58th digit of a sum of table entries: at the level of the last
// entry the angle left is a whole multiple of E_k less or more than 1E-58, where a count read
// from the leading digits alone could miss by one, and the next levels start just below E_k.
// Either way the product gives the steps' digits or declines; most such angles it answers.
TEST(TangentEngine, CountsNearAMultipleOfATableEntryAreThoseOfTheTrials) {
    struct Sum {
        int first_count, level, count;  // first_count E_0 + E_1 (if level > 1) + count E_level
    };
    const Sum sums[] = {{1, 0, 0},  {1, 1, 7},  {0, 2, 3},  {1, 9, 9}, {1, 10, 4},
                        {1, 15, 5}, {0, 20, 2}, {1, 20, 9}, {1, 5, 1}};
    const AtanStepWords& e = atan_step_words();
    int answered = 0, total = 0;
    for (const Sum& c : sums) {
        uint64_t w[ATAN_STEP_WORDS] = {};
        for (int i = 0; i < c.first_count; ++i) words_add<ATAN_STEP_WORDS>(w, e.w[0]);
        if (c.level > 1) words_add<ATAN_STEP_WORDS>(w, e.w[1]);
        for (int i = 0; i < c.count; ++i) words_add<ATAN_STEP_WORDS>(w, e.w[c.level]);
        BcdNumber below, unit, above;
        words_to_record<ATAN_STEP_WORDS>(w, 63, &below);  // the sum cut to 58 digits
        unit = num("1E" + std::to_string(rec_exp(&below) - (MANTISSA_DIGITS - 1)));
        bcd_add(&below, &unit, &above);
        for (const BcdNumber& r : {below, above}) {
            ++total;
            answered += product_answers_as_the_steps(r);
        }
    }
    EXPECT_GT(answered, total / 2);
}

// m * 10^place in four words of 18 digits (m < 10^18, the product below 10^72).
void scaled_words(uint64_t m, int place, uint64_t* w) {
    for (int i = 0; i < ATAN_STEP_WORDS; ++i) w[i] = 0;
    uint64_t up = 1;  // 10^(place mod 18); m splits at 10^(18 - place mod 18)
    for (int i = 0; i < place % WORD_DIGITS; ++i) up *= 10;
    const uint64_t split = WORD_BASE / up;
    const int at = ATAN_STEP_WORDS - 1 - place / WORD_DIGITS;
    w[at] = m % split * up;
    if (at > 0) w[at - 1] = m / split;
}

// The counts of the levels 2 ... 3, 4 ... 7 and 8 ... 20 come from the digits of the angle left
// before each run, with what the table entries fall short of powers of ten added back, where
// the part below the run's last place then stays clear of 10^-last by the run's first
// shortfall. Near that edge, or where the angle left after the run is below the shortfalls
// (the digits then read one unit low), the trials decide. Angles of known counts whose
// remainder after a run lies near either end: each way the product gives the steps' digits
// or declines.
TEST(TangentEngine, DigitCountsNearTheEdgesOfTheRunsReadAsDigits) {
    const AtanStepWords& e = atan_step_words();
    const uint8_t counts[21] = {1, 0, 3, 1, 4, 1, 5, 9, 9, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8};
    struct Remainder {
        int last;        // the run's last level: the remainder follows its counts
        bool below_top;  // 10^-last less m 10^(place - 63), or that itself
        uint64_t m;
        int place;
    };
    const Remainder remainders[] = {
        // the run 2 ... 3: shortfalls 3 d_2 + d_3 = 1.0003E-6, d_2 = 3.33E-7
        {3, false, 9, 56},   // 9E-7, below the shortfalls
        {3, false, 11, 56},  // 1.1E-6, above them
        {3, true, 30, 55},   // 3.0E-7 below 10^-3, within d_2
        {3, true, 34, 55},   // 3.4E-7 below, outside it
        // the run 4 ... 7: shortfalls 1.3337E-12, d_4 = 3.33E-13
        {7, false, 12, 50},
        {7, false, 14, 50},
        {7, true, 30, 49},
        {7, true, 34, 49},
        // the run 8 ... 20: shortfalls 3.0E-24 (nine of d_8 = 3.33E-25)
        {20, false, 0, 0},    // none left
        {20, false, 1, 21},   // 1E-42
        {20, false, 29, 38},  // 2.9E-24: the shortfalls carry past 10^-20
        {20, false, 31, 38},  // 3.1E-24: they do not
        {20, true, 1, 21},    // 1E-42 below 10^-20
        {20, true, 333, 36},  // 3.33E-25 below, within d_8
        {20, true, 334, 36},  // 3.34E-25 below, just outside it
        {20, true, 1, 42},    // 1E-21 below
    };
    int answered = 0, total = 0;
    for (const Remainder& rem : remainders) {
        uint64_t w[ATAN_STEP_WORDS];
        scaled_words(rem.m, rem.place, w);
        if (rem.below_top) {
            uint64_t top[ATAN_STEP_WORDS];
            scaled_words(1, 63 - rem.last, top);
            words_sub<ATAN_STEP_WORDS>(top, w);
            for (int i = 0; i < ATAN_STEP_WORDS; ++i) w[i] = top[i];
        }
        for (int k = 0; k <= rem.last; ++k) {
            for (int i = 0; i < counts[k]; ++i) words_add<ATAN_STEP_WORDS>(w, e.w[k]);
        }
        BcdNumber r;
        words_to_record<ATAN_STEP_WORDS>(w, 63, &r);
        ++total;
        answered += product_answers_as_the_steps(r);
    }
    EXPECT_GT(answered, total / 2);
}

// From level 21 on the table's entries are exactly 10^-k to their 63 digits, so that the product
// may read the digit counts of those levels as the digits of the angle left.
TEST(TangentEngine, HighLevelEntriesArePowersOfTen) {
    const AtanStepWords& w = atan_step_words();
    for (int k = 21; k < ATAN_STEP_LEVELS; ++k)
        EXPECT_TRUE(words_hold_power_of_ten(w.w[k], ATAN_STEP_WORDS, 63 - k)) << "k = " << k;
}

TEST(ArctangentEngine, AngleSumMatchesTheExactModelOfItsRegisters) {
    const VectorCase cases[] = {
        // One step at k = 2: entry 2 of the table cut to 58 digits.
        {"0.01", "9.999666686665238206340116209279548561369352544376639627939E-3", nullptr},
        {"1.234567890123456789012345678901234567890123456789012345678E-2",
         "1.234505173313031001443668994928322323348791801316795410616E-2", nullptr},
        {"0.5", "4.636476090008061162142562314612144020285370542861202638108E-1", nullptr},
        // One step at k = 0 leaves H = 0: Theta is pi/4.
        {"1", "7.853981633974483096156608458198757210492923498437764552437E-1", nullptr},
        // The upper end: G approaches 100 and the step at k = 0 is the only one there.
        {"9.999999999999999999999999999999999999999999999999999999999",
         "1.471127674303734591852875571761730851855306377183238262471", nullptr},
        // A zero ordinate never steps: Theta stays zero.
        {"0", "0", nullptr},
    };
    for (const auto& c : cases) {
        BcdNumber u = num(c.r), theta;
        atan_engine(&u, &theta);
        EXPECT_BCD(theta, c.h) << "u = " << c.r;
    }
}

// The engines keep their vectors in registers of their own: the shared registers and work
// areas, which the callers hold their values in, come back untouched.
TEST(Engines, LeaveTheSharedRegistersAndWorkAreasAlone) {
    BcdNumber pattern;
    for (int i = 0; i < 32; ++i) pattern.bytes[i] = static_cast<uint8_t>(0x11 * (i % 9));
    RegX = RegY = RegZ = pattern;
    std::memset(WorkA, 0x37, sizeof WorkA);
    std::memset(WorkB, 0x58, sizeof WorkB);
    BcdNumber r = num("1.2345"), h, g, theta;
    tan_engine(&r, &h, &g);
    atan_engine(&r, &theta);
    EXPECT_EQ(std::memcmp(&RegX, &pattern, 32), 0);
    EXPECT_EQ(std::memcmp(&RegY, &pattern, 32), 0);
    EXPECT_EQ(std::memcmp(&RegZ, &pattern, 32), 0);
    for (uint8_t b : WorkA) ASSERT_EQ(b, 0x37);
    for (uint8_t b : WorkB) ASSERT_EQ(b, 0x58);
}

// Where the reduced angle is the constant pi/2 itself (w = 0), the sine is the cosine series
// at 0 and the tangent the finite H / G that the engine reads within its registers.
TEST(Engines, ReducedAngleOfExactlyPiOverTwoStaysFinite) {
    const char* const up = "1.570796326794896619231321691639751442098584699687552910488";
    BcdNumber x = num(up), r;
    bcd_sin(&x, &r);
    EXPECT_BCD(r, "1");
    // 1.57...488 lies 5.3E-58 above the true pi/2: the cotangent series of that remainder.
    bcd_tan(&x, &r);
    EXPECT_BCD_NEAR(r, "-1.895002296090987264491323080286208374189575693240354826177304559E+57", 1);
    bcd_cot(&x, &r);
    EXPECT_BCD_NEAR(r, "-5.277038460917968568955006859825873289414660089259567433588466765E-58", 1);
    x = num("1E-57");
    bcd_cos(&x, &r);
    EXPECT_BCD(r, "1");
    x = num("-1.570796326794896619231321691639751442098584699687552910488");
    bcd_sin(&x, &r);
    EXPECT_BCD(r, "-1");
    bcd_tan(&x, &r);
    EXPECT_BCD_NEAR(r, "1.895002296090987264491323080286208374189575693240354826177304559E+57", 1);
}

}  // namespace
