// Names: the built-in constants, user variables with shadowing and deletion, the 50-slot limit,
// and the function table with its listing order.
#include <climits>
#include <string>

#include "eval_fixture.h"

// Checks what a name means in an expression, both through whole texts given to eval and through
// direct calls of var_lookup, var_assign and var_delete, which share one variable table with it.
// Expected values come from the library constants or from calling the same bcd_ operation
// directly. The order of evaluations within a test matters, because a successful one overwrites
// the built-in ans and an assignment stays in force for the texts after it. The last tests compare
// function_table with a hand-written list, then call each listed function by name.
TEST_F(EvalTest, PiAndLog2HoldTheLibraryConstants) {
    EXPECT_BCD_SAME(eval("Pi").value, K_PI);
    EXPECT_BCD_SAME(eval("Log2").value, K_LN2);
    EXPECT_BCD(eval("Pi").value, "3.141592653589793238462643383279502884197169399375105820975");
    BcdNumber two = num("2"), ln2 = K_ZERO;
    bcd_ln(&two, &ln2);
    EXPECT_BCD_SAME(eval("Log(2)").value, ln2);
}

TEST_F(EvalTest, LookupFindsVariablesBeforeConstantsAndLeavesOutAloneOtherwise) {
    // The 9 is a marker: a failed lookup must leave it in place.
    BcdNumber out = num("9");
    EXPECT_FALSE(var_lookup("nothing", &out));
    EXPECT_BCD(out, "9");
    ASSERT_EQ(eval("1").status, EVAL_OK);  // fills "Pi" if no evaluation has done so yet
    EXPECT_TRUE(var_lookup("Pi", &out));
    EXPECT_BCD_SAME(out, K_PI);
    const BcdNumber three = num("3");
    EXPECT_TRUE(var_assign("Pi", &three));
    EXPECT_TRUE(var_lookup("Pi", &out));
    EXPECT_BCD(out, "3");
    EXPECT_FALSE(var_lookup("pi", &out));  // letter case matters
    EXPECT_FALSE(var_lookup("P", &out));   // no prefix matches
}

TEST_F(EvalTest, AssigningToAConstantHidesItUntilDeleted) {
    EXPECT_BCD(eval("Pi = 3").value, "3");
    EXPECT_BCD(eval("Pi").value, "3");
    EXPECT_BCD(eval("Pi * 2").value, "6");
    // An assignment with nothing after the equals sign deletes the variable, so the name falls
    // back to the constant.
    EXPECT_EQ(eval("Pi =").status, EVAL_OK);
    EXPECT_BCD_SAME(eval("Pi").value, K_PI);
    // The constant itself is never deleted.
    EXPECT_FALSE(var_delete("Pi"));
    // Deleting by text succeeds even when no such variable exists, whereas var_delete reports
    // false for the same case.
    EXPECT_EQ(eval("Pi =").status, EVAL_OK);
    EXPECT_BCD_SAME(eval("Pi").value, K_PI);
}

TEST_F(EvalTest, AVariableNamedAnsHidesTheBuiltInWhichStillReceivesResults) {
    // Creates a variable and also stores 7 in the built-in, so two values now answer to the same
    // name.
    ASSERT_EQ(eval("ans = 7").status, EVAL_OK);
    ASSERT_EQ(eval("2+3").status, EVAL_OK);
    EXPECT_BCD(builtin_ans(), "5");
    EXPECT_BCD(eval("ans").value, "7");
    EXPECT_BCD(builtin_ans(), "7");  // that read was itself a successful evaluation
    ASSERT_EQ(eval("2+3").status, EVAL_OK);
    ASSERT_EQ(eval("ans =").status, EVAL_OK);  // deleting yields zero, stored in the built-in
    EXPECT_BCD_SAME(eval("ans").value, K_ZERO);
    // With the variable gone, ans reads the built-in again, so this sum shows up in the next line.
    ASSERT_EQ(eval("2+3").status, EVAL_OK);
    EXPECT_BCD(eval("ans").value, "5");
}

TEST_F(EvalTest, AFunctionNameCanNameAVariableToo) {
    ASSERT_EQ(eval("Sin = 2").status, EVAL_OK);
    EXPECT_BCD(eval("Sin").value, "2");
    EXPECT_BCD(eval("Sin * 3").value, "6");
    BcdNumber zero = K_ZERO, sine = K_ZERO;
    bcd_sin(&zero, &sine);
    // The variable Sin still holds 2 here; the parenthesis after the name selects the function.
    EXPECT_BCD_SAME(eval("Sin(0)").value, sine);
}

TEST_F(EvalTest, DeleteRemovesOnlyAnExistingVariable) {
    const BcdNumber one = num("1");
    EXPECT_FALSE(var_delete("x"));
    ASSERT_TRUE(var_assign("x", &one));
    EXPECT_TRUE(var_delete("x"));
    EXPECT_FALSE(var_delete("x"));
    BcdNumber out = K_ZERO;
    EXPECT_FALSE(var_lookup("x", &out));
}

TEST_F(EvalTest, NamesLongerThanTwentyCharactersAreStoredAndFoundByTheirFirstTwenty) {
    const BcdNumber one = num("1");
    // 26 letters go in and only a to t are kept as the name.
    ASSERT_TRUE(var_assign("abcdefghijklmnopqrstuvwxyz", &one));
    BcdNumber out = K_ZERO;
    EXPECT_TRUE(var_lookup("abcdefghijklmnopqrst", &out));
    // The name looked up is cut to twenty characters as well, so the trailing marks play no part.
    EXPECT_TRUE(var_lookup("abcdefghijklmnopqrst!!", &out));
    // Slot 0 is expected because this is the first variable stored in an empty table.
    EXPECT_STREQ(user_variables[0].name, "abcdefghijklmnopqrst");
    EXPECT_TRUE(var_delete("abcdefghijklmnopqrstXYZ"));
}

TEST_F(EvalTest, FiftyVariablesFitAndAFiftyFirstNameIsRefused) {
    for (int i = 0; i < MAX_VARIABLES; ++i) {
        // Each variable holds its own index, so v49 is 49 and later sums can be worked out by
        // hand.
        const std::string text = "v" + std::to_string(i) + " = " + std::to_string(i);
        ASSERT_EQ(eval(text).status, EVAL_OK) << text;
    }
    // Gives ans a known value, 0 + 49, which the refused assignment below must not replace.
    ASSERT_EQ(eval("v0 + v49").status, EVAL_OK);
    EXPECT_BCD(builtin_ans(), "49");

    Outcome o = eval("v50 = 1");
    EXPECT_EQ(o.status, EVAL_TOO_MANY_VARIABLES);
    EXPECT_EQ(o.error_pos, 0);  // at the name
    EXPECT_EQ(o.error_length, 3);
    EXPECT_BCD_SAME(o.value, K_ZERO);
    EXPECT_BCD(builtin_ans(), "49");
    // The refused name must not be left behind in the table.
    EXPECT_EQ(eval("v50").status, EVAL_NO_SUCH_VARIABLE);
    const BcdNumber one = num("1");
    EXPECT_FALSE(var_assign("v50", &one));

    // Reassigning an existing name never fails, even with every slot taken.
    EXPECT_BCD(eval("v7 = 70").value, "70");
    EXPECT_BCD(eval("v7").value, "70");
    // The right side is read before the store: 49 + 1 gives 50 under the same name.
    EXPECT_BCD(eval("v49 = v49 + 1").value, "50");

    // After one deletion a new name fits again, and only one.
    ASSERT_EQ(eval("v3 =").status, EVAL_OK);
    EXPECT_BCD(eval("v50 = 1").value, "1");
    // v50 took the slot freed by v3, so the table is full again.
    EXPECT_EQ(eval("v51 = 1").status, EVAL_TOO_MANY_VARIABLES);
    // 1 + 70 + 50 = 121: the new variable and both reassigned ones kept their values.
    EXPECT_BCD(eval("v50 + v7 + v49").value, "121");
}

namespace {

// In each row exactly one of the two pointers is set, and that choice also gives the argument
// count.
struct Listed {
    const char* name;
    OneArgOp one;
    TwoArgOp two;
};

// The function table in listing order, with the library operation each name calls.
const Listed kFunctions[FUNCTION_COUNT] = {
    {"Sqrt", bcd_sqrt, nullptr},   {"Sin", bcd_sin, nullptr},     {"Cos", bcd_cos, nullptr},
    {"Tan", bcd_tan, nullptr},     {"Csc", bcd_csc, nullptr},     {"Sec", bcd_sec, nullptr},
    {"Cot", bcd_cot, nullptr},     {"ASin", bcd_asin, nullptr},   {"ACos", bcd_acos, nullptr},
    {"ATan", bcd_atan, nullptr},   {"ATan2", nullptr, bcd_atan2}, {"ACot", bcd_acot, nullptr},
    {"ACsc", bcd_acsc, nullptr},   {"ASec", bcd_asec, nullptr},   {"Sinh", bcd_sinh, nullptr},
    {"Cosh", bcd_cosh, nullptr},   {"Tanh", bcd_tanh, nullptr},   {"Csch", bcd_csch, nullptr},
    {"Sech", bcd_sech, nullptr},   {"Coth", bcd_coth, nullptr},   {"ASinh", bcd_asinh, nullptr},
    {"ACosh", bcd_acosh, nullptr}, {"ATanh", bcd_atanh, nullptr}, {"ACsch", bcd_acsch, nullptr},
    {"ASech", bcd_asech, nullptr}, {"ACoth", bcd_acoth, nullptr}, {"Log", bcd_ln, nullptr},
    {"Exp", bcd_exp, nullptr},     {"Hypot", nullptr, bcd_hypot}, {"Chs", bcd_chs, nullptr},
    {"Neg", bcd_neg, nullptr},     {"Abs", bcd_abs, nullptr},     {"Int", bcd_int, nullptr},
    {"Frac", bcd_frac, nullptr},   {"Gamma", bcd_gamma, nullptr}, {"Fact", bcd_fact, nullptr},
};

}  // namespace

TEST(FunctionTable, ListsEachNameWithItsOperationAndArgumentCount) {
    for (int i = 0; i < FUNCTION_COUNT; ++i) {
        const FunctionEntry& f = function_table[i];
        // Stops at the first null name, since the later checks print f.name in their messages.
        ASSERT_NE(f.name, nullptr) << i;
        EXPECT_STREQ(f.name, kFunctions[i].name) << i;
        EXPECT_EQ(f.arg_count, kFunctions[i].two ? 2 : 1) << f.name;
        EXPECT_EQ(f.one_arg_op, kFunctions[i].one) << f.name;
        EXPECT_EQ(f.two_arg_op, kFunctions[i].two) << f.name;
    }
    // One entry follows the last function, with a null name and no operation, to mark the end.
    const FunctionEntry& end = function_table[FUNCTION_COUNT];
    EXPECT_EQ(end.name, nullptr);
    EXPECT_EQ(end.arg_count, 0);
    EXPECT_EQ(end.one_arg_op, nullptr);
    EXPECT_EQ(end.two_arg_op, nullptr);
}

TEST(FunctionTable, NameAtGivesNullOutsideTheTable) {
    EXPECT_STREQ(function_name_at(0), "Sqrt");
    // 36 functions take indexes 0 to 35, so Fact is the last.
    EXPECT_STREQ(function_name_at(35), "Fact");
    // 36 is the closing entry; the other values lie beyond it or below zero, out to the limits of
    // int.
    for (int i : {36, 37, 1000, INT_MAX, -1, INT_MIN}) EXPECT_EQ(function_name_at(i), nullptr) << i;
}

// Each entry is reached by its name and called with its operands in written order.
TEST_F(EvalTest, EveryFunctionIsCalledThroughItsEntry) {
    // The operands differ so that swapping them would change ATan2; Hypot is symmetric and could
    // not show it.
    const BcdNumber a = num("0.5"), b = num("0.25");
    for (const Listed& f : kFunctions) {
        BcdNumber expected = K_ZERO;
        std::string text = f.name;
        if (f.two) {
            f.two(&a, &b, &expected);
            text += "(0.5, 0.25)";
        } else {
            f.one(&a, &expected);
            text += "(0.5)";
        }
        Outcome o = eval(text);
        // 0.5 lies outside the real domain of ACosh, ACsc, ASec and ACoth, yet the status must
        // still be EVAL_OK and the value whatever the direct call gave.
        EXPECT_EQ(o.status, EVAL_OK) << text;
        EXPECT_BCD_SAME(o.value, expected) << text;
    }
}
