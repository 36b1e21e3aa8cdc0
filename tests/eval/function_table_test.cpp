// Every entry of the function table, called by name through the evaluator,
// computes its own function: each is checked against a value computed
// independently (mpmath at 90 digits, or exact), so an entry wired to the wrong
// operation, or with its operands exchanged, fails.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/test_util.h"
#include "eval/eval.h"

namespace {
struct Expected {
    const char* name;
    const char* args;   // the argument text of the call
    const char* value;  // the reference digits
    double ulps;        // allowed distance in units of the 58th digit
};
// The transcendental entries are allowed 10 units (measured: at most 4.7,
// ASinh): far less than the distance between any two entries' values at these
// arguments.

// In table order. Arguments in the domain of each function; 0.3 wherever it
// lies there, 1.7 where the domain is |x| > 1. Two-argument calls use unequal
// arguments whose exchange changes the value, and the sign operations a
// negative argument, which tells Chs, Neg and Abs apart together with the
// second call of each in SignOperationsAreNotExchanged.
const Expected expected[FUNCTION_COUNT] = {
    {"Sqrt", "0.3", "5.47722557505166113456969782800802133952744694997983254226894449732e-1", 2},
    {"Sin", "0.3", "2.95520206661339575105320745685027373677832111742618448501531036173e-1", 10},
    {"Cos", "0.3", "9.55336489125606019642310227568049898244214082632037674517613612228e-1", 10},
    {"Tan", "0.3", "3.09336249609623233035303679698294667257815906800461340751422726366e-1", 10},
    {"Csc", "0.3", "3.38386336182412258496047655147742034395467222595555698295150616645", 10},
    {"Sec", "0.3", "1.04675160153808560093279084558703692841456893499327651132258904259", 10},
    {"Cot", "0.3", "3.23272814376582751371392053451257979612306377207792873111681707371", 10},
    {"ASin", "0.3", "3.04692654015397507972002961227529166954560031706776387392977948746e-1", 10},
    {"ACos", "0.3", "1.26610367277949911125931873041222227514402466798077652309449434741", 10},
    {"ATan", "0.3", "2.91456794477867091995604621432891193503167599012065419272206083087e-1", 10},
    // the point (0.3, 0.4): atan(4/3); exchanged operands would give atan(3/4)
    {"ATan2", "0.3, 0.4", "9.2729521800161223242851246292242880405707410857224052762186617744e-1",
     10},
    {"ACot", "0.3", "1.27933953231702952723571707020686024859541710067548749121526621307", 10},
    {"ACsc", "1.7", "6.28874925495051774340491650144997603520667173844403143324591655668e-1", 10},
    {"ASec", "1.7", "9.41921401299844844890830041494753838577917525843149767162880640486e-1", 10},
    {"Sinh", "0.3", "3.04520293447142618958435267005095229098024232680179727377303961566e-1", 10},
    {"Cosh", "0.3", "1.04533851412886048502530904632291210128027546467918607567261402837", 10},
    {"Tanh", "0.3", "2.91312612451590905818221272823765928153596804917612174414312419598e-1", 10},
    {"Csch", "0.3", "3.28385339669842361515366531312552979234079767517448505382976206261", 10},
    {"Sech", "0.3", "9.56627911900248289602180862194242712549570705438998813899291412568e-1", 10},
    {"Coth", "0.3", "3.43273843032174158945780784359483332239295904039829356038991861773", 10},
    {"ASinh", "0.3", "2.95673047563422439102710529733517082451381011835370578086473812657e-1", 10},
    {"ACosh", "1.7", "1.1232309825872958895311457962279854072130811849926834000395250422", 10},
    {"ATanh", "0.3", "3.09519604203111715474067349061069437584091607589172963979827680363e-1", 10},
    {"ACsch", "0.3", "1.91889647209853094530278733123724129816582080040842556404747347338", 10},
    {"ASech", "0.3", "1.8738202425274144249769979852084091960595966794746295241858217517", 10},
    {"ACoth", "1.7", "6.74963358474507884540191483662198692152693471943193583372346425487e-1", 10},
    {"Log", "0.3", "-1.20397280432593599262274621776183850295361093080602352429863356733", 10},
    {"Exp", "0.3", "1.34985880757600310398374431332800733037829969735936580304991798994", 10},
    // (1.2, 0.5, 1.3) is a right triangle, so the root is exact
    {"Hypot", "1.2, 0.5", "1.3", 0},
    {"Chs", "-2.5", "2.5", 0},
    {"Neg", "-2.5", "-2.5", 0},
    {"Abs", "-2.5", "2.5", 0},
    {"Int", "-2.7", "-2", 0},
    {"Frac", "-2.7", "-0.7", 0},
    {"Gamma", "4.5", "1.16317283965674489291442241094262652621089183058031655289031136209e+1", 30},
    {"Fact", "4.5", "24", 0},  // Gamma(Int(5.5)) = 4!
};

BcdNumber eval_ok(const std::string& expression) {
    BcdNumber r;
    int error_pos = -1;
    EXPECT_EQ(EVAL_OK, eval_expression(expression.c_str(), &r, &error_pos)) << expression;
    return r;
}

TEST(FunctionTable, EveryEntryComputesItsOwnFunction) {
    for (int i = 0; i < FUNCTION_COUNT; ++i) {
        const FunctionEntry& entry = function_table[i];
        const Expected& e = expected[i];
        ASSERT_NE(nullptr, entry.name) << "entry " << i;
        EXPECT_STREQ(e.name, entry.name) << "entry " << i;
        const bool two = std::strchr(e.args, ',') != nullptr;
        EXPECT_EQ(two ? 2 : 1, entry.arg_count) << entry.name;
        EXPECT_EQ(two, entry.two_arg_op != nullptr) << entry.name;
        EXPECT_EQ(!two, entry.one_arg_op != nullptr) << entry.name;

        const std::string call = std::string(entry.name) + "(" + e.args + ")";
        const BcdNumber got = eval_ok(call);
        EXPECT_EQ(0, got.bytes[0] & (FLAG_ERROR | FLAG_OVERFLOW)) << call << ": " << describe(got);
        EXPECT_BCD_NEAR(got, e.value, e.ulps) << call;
    }
    EXPECT_EQ(nullptr, function_table[FUNCTION_COUNT].name);
    EXPECT_EQ(0, function_table[FUNCTION_COUNT].arg_count);
}

// On a positive argument Chs and Neg differ and Abs keeps it; with the negative
// argument of the table above every pair of the three is told apart.
TEST(FunctionTable, SignOperationsAreNotExchanged) {
    EXPECT_BCD(eval_ok("Chs(2.5)"), "-2.5");
    EXPECT_BCD(eval_ok("Neg(2.5)"), "-2.5");
    EXPECT_BCD(eval_ok("Abs(2.5)"), "2.5");
}

// The postfix "!" and the call "Fact" are the same operation.
TEST(FunctionTable, PostfixFactorialIsFact) {
    EXPECT_BCD(eval_ok("5!"), "120");
    EXPECT_BCD(eval_ok("Fact(5)"), "120");
    EXPECT_BCD(eval_ok("2.5!"), "2");
}
}  // namespace
