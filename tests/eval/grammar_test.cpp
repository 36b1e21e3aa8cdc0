// The grammar: precedence and associativity of the operators, signs, parentheses and calls,
// the status codes with their error positions, and the bounded nesting depth.
#include <string>

#include "eval_fixture.h"

namespace {

struct ValueCase {
    const char* text;
    const char* expected;  // literal of the exact result
};

// Beyond the value, each case must succeed and leave the error position untouched. The cases run
// in order against one variable table, so an assignment in one would be seen by those after it.
void expect_values(const ValueCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        Outcome o = eval(cases[i].text);
        EXPECT_EQ(o.status, EVAL_OK) << cases[i].text;
        EXPECT_BCD(o.value, cases[i].expected) << cases[i].text;
        EXPECT_EQ(o.error_pos, kUntouchedPos) << cases[i].text;
    }
}

struct StatusCase {
    const char* text;
    int status;
    int error_pos;
    int error_length;
};

void expect_failures(const StatusCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const std::string text = cases[i].text;
        Outcome o = eval(text);
        EXPECT_EQ(o.status, cases[i].status) << '"' << text << '"';
        EXPECT_EQ(o.error_pos, cases[i].error_pos) << '"' << text << '"';
        EXPECT_EQ(o.error_length, cases[i].error_length) << '"' << text << '"';
        EXPECT_BCD_SAME(o.value, K_ZERO) << '"' << text << '"';
        // The entry without the detail reports the same position.
        int pos = kUntouchedPos;
        BcdNumber value;
        EXPECT_EQ(eval_expression_n(text.data(), static_cast<int>(text.size()), &value, &pos),
                  cases[i].status);
        EXPECT_EQ(pos, cases[i].error_pos) << '"' << text << '"';
    }
}

// Gives the expected value for "^" straight from the library. Nesting the calls spells out a
// grouping, so a test can state which operands go together without knowing the digits.
BcdNumber pow_of(const BcdNumber& x, const BcdNumber& y) {
    BcdNumber r = K_ZERO;
    bcd_pow(&x, &y, &r);
    return r;
}

BcdNumber fact_of(const BcdNumber& x) {
    BcdNumber r = K_ZERO;
    bcd_fact(&x, &r);
    return r;
}

}  // namespace

// The chains are chosen so that the wrong grouping shows: 100/10/5 is 2 from the left but 50 from
// the right, and 1-2+3 is 2 from the left but -4 from the right.
TEST_F(EvalTest, OperatorsBindAndGroupAsTheGrammarLevelsSay) {
    const ValueCase cases[] = {
        {"2+3", "5"},           {"2+3*4", "14"},       {"(2+3)*4", "20"}, {"7-2*3", "1"},
        {"10-4-3", "3"},  // left-associative: (10-4)-3
        {"100/10/5", "2"},      {"2*3/4", "1.5"},      {"1-2+3", "2"},    {"((((7))))", "7"},
        {"1.5e1 + 1E+1", "25"}, {"\t2\t+ \t3\t", "5"},  // blanks and tabs anywhere between tokens
        {"  42  ", "42"},
    };
    expect_values(cases, sizeof cases / sizeof cases[0]);
}

// A sign may follow a binary operator, so 2--3 is 2-(-3) = 5. The last row sets the toggling minus
// beside the calls: Neg(-3) stays -3, while Chs(-3) gives 3 as the prefix minus does.
TEST_F(EvalTest, PrefixMinusTogglesTheSign) {
    const ValueCase cases[] = {
        {"-(-3)", "3"},    {"-3", "-3"},     {"+3", "3"},      {"-(2-5)", "3"},
        {"2--3", "5"},     {"2*-3", "-6"},   {"2+-3", "-1"},   {"-2*-3", "6"},
        {"Neg(-3)", "-3"}, {"Neg(3)", "-3"}, {"Chs(-3)", "3"}, {"Abs(-3)", "3"},
    };
    expect_values(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(EvalTest, PrefixMinusOfANegativeVariableIsPositive) {
    // Asserted, because the lines below mean nothing unless x holds -2.
    ASSERT_EQ(eval("x = -2").status, EVAL_OK);
    EXPECT_BCD(eval("-x").value, "2");
    // Neg leaves -2 as it is, and the prefix minus then turns it into 2.
    EXPECT_BCD(eval("-Neg(x)").value, "2");
}

// Zero never carries a sign, whether it is written directly, stands in parentheses or comes out of
// a subtraction.
TEST_F(EvalTest, PrefixMinusOfZeroIsTheAllZeroRecord) {
    EXPECT_BCD_SAME(eval("-0").value, K_ZERO);
    EXPECT_BCD_SAME(eval("-(0)").value, K_ZERO);
    EXPECT_BCD_SAME(eval("-(2-2)").value, K_ZERO);
}

// The values of "^" and "!" are the library's; these pin down which operands they receive.
TEST_F(EvalTest, PowerChainsToTheLeftAndFactorialTakesTheWholeChain) {
    const BcdNumber two = num("2"), three = num("3");
    // From the left this is 8^2 = 64; from the right it would be 2^9 = 512.
    EXPECT_BCD_SAME(eval("2^3^2").value, pow_of(pow_of(two, three), two));
    // The factorial applies to 2^3 = 8, not to the exponent alone, which would give 2^6 = 64.
    EXPECT_BCD_SAME(eval("2^3!").value, fact_of(pow_of(two, three)));
    EXPECT_BCD_SAME(eval("3!").value, fact_of(three));
    // The exponent may have a prefix sign of its own without parentheses.
    EXPECT_BCD_SAME(eval("2^-2").value, pow_of(two, num("-2")));
    EXPECT_BCD_SAME(eval("2^(1+1)").value, pow_of(two, two));
}

TEST_F(EvalTest, PrefixSignBindsTighterThanPowerAndFactorial) {
    // The base is -2, so the square is positive; a sign applied last would give -4.
    EXPECT_BCD_SAME(eval("-2^2").value, pow_of(num("-2"), num("2")));
    // The library receives -3 as its operand; the sign is not applied to the factorial of 3.
    EXPECT_BCD_SAME(eval("-3!").value, fact_of(num("-3")));
    const BcdNumber two = num("2"), nine = pow_of(num("3"), two);
    BcdNumber product = K_ZERO;
    bcd_mul(&two, &nine, &product);
    // The power is formed before the product: 2*9 = 18, not 6^2 = 36.
    EXPECT_BCD_SAME(eval("2*3^2").value, product);
}

// The remainder takes the sign of the dividend: -7%3 is -1, but 7%-3 is 1. 7*3%4 groups from the
// left as 21%4 = 1. 1E+100 % 7 has to be exact although the integer is longer than 58 digits: 10^6
// leaves 1, and 100 = 6*16 + 4, so the answer is that of 10^4, which is 4.
TEST_F(EvalTest, RemainderSharesTheLevelOfMultiplication) {
    const ValueCase cases[] = {
        {"7%3", "1"},   {"-7%3", "-1"},  // the sign binds first: (-7)%3
        {"7%-3", "1"},  {"5.5%2", "1.5"},    {"2+7%3", "3"}, {"7%3*2", "2"},  // (7%3)*2
        {"7*3%4", "1"}, {"1E+100 % 7", "4"},
    };
    expect_values(cases, sizeof cases / sizeof cases[0]);
}

// atan2 gives another angle when its operands are exchanged, so the comparison with the direct
// library call fixes their order. Hypot alone could not show it.
TEST_F(EvalTest, CallsPassTheirArgumentsInWrittenOrder) {
    const BcdNumber one = num("1"), two = num("2");
    BcdNumber expected = K_ZERO;
    bcd_atan2(&one, &two, &expected);
    EXPECT_BCD_SAME(eval("ATan2(1, 2)").value, expected);
    EXPECT_BCD(eval("Hypot(3, 4)").value, "5");
    // Calls nest and mix with operators: 4 + (-1) = 3.
    EXPECT_BCD(eval("Abs (-4) + Chs( Abs(-1) )").value, "3");  // blanks before "(" allowed
}

// A domain error is reported in the record, not in the status, and the flagged zero also becomes
// ans. Division by zero differs: the evaluator stops there with a status of its own.
TEST_F(EvalTest, AnErrorFlagFromTheLibraryIsASuccessfulEvaluation) {
    Outcome o = eval("Sqrt(-1)");
    EXPECT_EQ(o.status, EVAL_OK);
    EXPECT_BCD(o.value, "0", FLAG_ERROR);
    EXPECT_BCD(builtin_ans(), "0", FLAG_ERROR);
}

// The status value is the index into the message table, so this list must stay in the order of the
// codes.
TEST_F(EvalTest, EveryStatusCodeHasItsMessage) {
    const char* expected[EVAL_STATUS_COUNT] = {
        "OK",
        "Syntax error",
        "Unbalanced parenthesis",
        "Divide by zero",
        "Unknown variable",
        "Maximum variables exceeded",
        "Unrecognized function",
        "Wrong number of arguments",
        "Missing argument",
        "Empty expression",
    };
    for (int i = 0; i < EVAL_STATUS_COUNT; ++i) EXPECT_STREQ(eval_messages[i], expected[i]) << i;
}

// A failure is placed at the first character of a token, with the token's length: the current
// token when the failure is found (the end of the text is a token of length 0), or the operator
// of a zero divisor, or the name of a call with a wrong argument count.
TEST_F(EvalTest, FailuresGiveTheirStatusAndPosition) {
    const StatusCase cases[] = {
        // Empty expression: nothing but blanks and tabs; placed at the end of the text.
        {"", EVAL_EMPTY_EXPRESSION, 0, 0},
        {"   ", EVAL_EMPTY_EXPRESSION, 3, 0},
        {"\t \t", EVAL_EMPTY_EXPRESSION, 3, 0},
        // Syntax errors: a missing operand, or a token left over.
        {"2+", EVAL_SYNTAX_ERROR, 2, 0},  // the end of the text
        {"2+   ", EVAL_SYNTAX_ERROR, 5, 0},
        {"*2", EVAL_SYNTAX_ERROR, 0, 1},
        {"2 3", EVAL_SYNTAX_ERROR, 2, 1},
        {"2 34", EVAL_SYNTAX_ERROR, 2, 2},
        {"2 = 3", EVAL_SYNTAX_ERROR, 2, 1},
        {"x == 5", EVAL_SYNTAX_ERROR, 3, 1},
        {"(,)", EVAL_SYNTAX_ERROR, 1, 1},
        {"--3", EVAL_SYNTAX_ERROR, 1, 1},  // one prefix sign only
        {"+-3", EVAL_SYNTAX_ERROR, 1, 1},
        {"3!!", EVAL_SYNTAX_ERROR, 2, 1},  // one "!" only
        {"3!^2", EVAL_SYNTAX_ERROR, 2, 1},
        {"2ex", EVAL_SYNTAX_ERROR, 2, 1},  // "2e" is a number, "x" is left over
        {"1 2.5e+7", EVAL_SYNTAX_ERROR, 2, 6},
        {"_x", EVAL_SYNTAX_ERROR, 0, 1},  // a name cannot begin with "_"
        {"2 $ 3", EVAL_SYNTAX_ERROR, 2, 1},
        {"  (", EVAL_SYNTAX_ERROR, 3, 0},
        {"2\r", EVAL_SYNTAX_ERROR, 1, 1},  // only blanks and tabs are white space
        {"Sin(x=)", EVAL_SYNTAX_ERROR, 6, 1},
        {"\xC3\xA9", EVAL_SYNTAX_ERROR, 0, 1},  // bytes outside ASCII are stray characters
        // Unbalanced parentheses.
        {"(2", EVAL_UNBALANCED_PAREN, 2, 0},
        {"2)", EVAL_UNBALANCED_PAREN, 1, 1},
        {"2(3)", EVAL_UNBALANCED_PAREN, 1, 1},
        {"(1+2))", EVAL_UNBALANCED_PAREN, 5, 1},
        {"Abs(1", EVAL_UNBALANCED_PAREN, 5, 0},
        {"Sin(1,2,3,4,5)", EVAL_UNBALANCED_PAREN, 11, 1},  // the fifth argument is never parsed
        // Division and remainder by zero: at the operator.
        {"5/0", EVAL_DIVIDE_BY_ZERO, 1, 1},
        {"5/(2-2)", EVAL_DIVIDE_BY_ZERO, 1, 1},
        {"5 / -0 + 1", EVAL_DIVIDE_BY_ZERO, 2, 1},
        {"7%0", EVAL_DIVIDE_BY_ZERO, 1, 1},
        {"1/2 % (3-3)", EVAL_DIVIDE_BY_ZERO, 4, 1},
        {"8/(1/2 - 0.5)", EVAL_DIVIDE_BY_ZERO, 1, 1},  // not the inner "/"
        // Unknown names: the whole name, however long.
        {"y", EVAL_NO_SUCH_VARIABLE, 0, 1},
        {"pi", EVAL_NO_SUCH_VARIABLE, 0, 2},  // letter case matters
        {"PI", EVAL_NO_SUCH_VARIABLE, 0, 2},
        {"Sin 2", EVAL_NO_SUCH_VARIABLE, 0, 3},
        {"1 + Sqrt", EVAL_NO_SUCH_VARIABLE, 4, 4},
        {"abcdefghijklmnopqrstuvwxyz", EVAL_NO_SUCH_VARIABLE, 0, 26},
        {"sin(1)", EVAL_NO_SUCH_FUNCTION, 0, 3},  // no token consumed
        {"Sine (1)", EVAL_NO_SUCH_FUNCTION, 0, 4},
        {"Sqr(4)", EVAL_NO_SUCH_FUNCTION, 0, 3},  // no abbreviation matches
        // Argument counts: at the function's name.
        {"Sin(1,2)", EVAL_WRONG_ARG_COUNT, 0, 3},
        {"Hypot(3)", EVAL_WRONG_ARG_COUNT, 0, 5},
        {"1 + ATan2(1)", EVAL_WRONG_ARG_COUNT, 4, 5},
        {"Sqrt(Sqrt(1,2))", EVAL_WRONG_ARG_COUNT, 5, 4},
        // Missing arguments.
        {"()", EVAL_MISSING_ARGUMENT, 1, 1},
        {"Sin()", EVAL_MISSING_ARGUMENT, 4, 1},
        {"ATan2(1,)", EVAL_MISSING_ARGUMENT, 8, 1},
        {"ATan2(,1)", EVAL_MISSING_ARGUMENT, 6, 1},
    };
    expect_failures(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(EvalTest, SuccessSetsAnsAndFailureKeepsIt) {
    ASSERT_EQ(eval("2+3").status, EVAL_OK);
    EXPECT_BCD(builtin_ans(), "5");
    // ans is read before the new result replaces it: 5*2 = 10, and only then does ans become 10.
    Outcome o = eval("ans*2");
    EXPECT_BCD(o.value, "10");
    EXPECT_BCD(builtin_ans(), "10");
    EXPECT_EQ(eval("ans+").status, EVAL_SYNTAX_ERROR);
    EXPECT_EQ(eval("").status, EVAL_EMPTY_EXPRESSION);
    EXPECT_EQ(eval("1/0").status, EVAL_DIVIDE_BY_ZERO);
    // Three failures of different kinds have passed since, and ans still holds the last successful
    // value.
    EXPECT_BCD(builtin_ans(), "10");
    EXPECT_BCD(eval("ans").value, "10");
}

TEST_F(EvalTest, AssignmentYieldsTheValueAndStoresIt) {
    Outcome o = eval("x = 5");
    EXPECT_EQ(o.status, EVAL_OK);
    EXPECT_BCD(o.value, "5");
    EXPECT_BCD(builtin_ans(), "5");
    EXPECT_BCD(eval("x").value, "5");
    // The right side is computed with the old x, 5*3+1 = 16, and stored afterwards.
    EXPECT_BCD(eval("x = x * 3 + 1").value, "16");
    EXPECT_BCD(eval("x").value, "16");
    // Underscores and digits are allowed after the first letter of a name.
    EXPECT_BCD(eval("x_1 = 2").value, "2");
}

TEST_F(EvalTest, AssignmentsInsideParenthesesAndArgumentsTakePlaceInOrder) {
    // The left operand is evaluated first, so y exists when the right one looks it up. In the
    // other order y would be unknown, since the table starts empty.
    EXPECT_BCD(eval("(y = 2) * y").value, "4");
    // z keeps the argument -4 while Abs returns 4, so the sum is 0.
    EXPECT_BCD(eval("Abs(z = -4) + z").value, "0");
    EXPECT_BCD(eval("z").value, "-4");
    // Both arguments are evaluated, with their assignments, before the count is checked.
    EXPECT_EQ(eval("Sin(a = 1, b = 2)").status, EVAL_WRONG_ARG_COUNT);
    // The call was rejected, yet a and b kept their values: 1 + 2 = 3.
    EXPECT_BCD(eval("a + b").value, "3");
}

// x is stored before the leftover 6 is noticed, and nothing is rolled back. The caller gets a zero
// result although the variable has changed.
TEST_F(EvalTest, WorkDoneBeforeAFailureStaysDone) {
    Outcome o = eval("x = 5 6");
    EXPECT_EQ(o.status, EVAL_SYNTAX_ERROR);
    EXPECT_EQ(o.error_pos, 6);
    EXPECT_BCD_SAME(o.value, K_ZERO);
    EXPECT_BCD(eval("x").value, "5");
    EXPECT_EQ(eval("(w = 1) + nothing").status, EVAL_NO_SUCH_VARIABLE);
    EXPECT_BCD(eval("w").value, "1");
}

// Only blanks after "=" mean deletion. It counts as a success with the value zero, so ans is
// overwritten with zero as well.
TEST_F(EvalTest, AssignmentOfNothingDeletesTheVariable) {
    ASSERT_EQ(eval("x = 5").status, EVAL_OK);
    Outcome o = eval("x =  ");
    EXPECT_EQ(o.status, EVAL_OK);
    EXPECT_BCD_SAME(o.value, K_ZERO);
    EXPECT_BCD_SAME(builtin_ans(), K_ZERO);
    EXPECT_EQ(eval("x").status, EVAL_NO_SUCH_VARIABLE);
    EXPECT_EQ(eval("never_assigned =").status, EVAL_OK);  // deleting nothing also succeeds
}

TEST_F(EvalTest, DeletionInsideParenthesesThenFailsOnTheMissingParenthesis) {
    ASSERT_EQ(eval("x = 5").status, EVAL_OK);
    Outcome o = eval("(x=");
    EXPECT_EQ(o.status, EVAL_UNBALANCED_PAREN);
    EXPECT_EQ(o.error_pos, 3);  // the end of the text
    EXPECT_EQ(eval("x").status, EVAL_NO_SUCH_VARIABLE);
}

// An "e" directly after the digits joins the number even if no exponent digits follow, so "2e" and
// "2e+" are both 2. A sign belongs to the exponent only right after the "e"; in "1e5-1" it is a
// subtraction.
TEST_F(EvalTest, NumberTokensIncludeTheirExponent) {
    const ValueCase cases[] =
        {
            {"1e5", "100000"},     {"1E+5", "100000"}, {"2.5e-3", "0.0025"},
            {"2e", "2"},           {"2e+", "2"},       {".5", "0.5"},
            {"5.", "5"},           {"1.2.3", "123"},  // what bcd_from_text makes of it
            {"1e5-1", "99999"},  // the "-" after the exponent digits is an operator
            {"1e-5+1", "1.00001"},
        };
    expect_values(cases, sizeof cases / sizeof cases[0]);
}

// A literal beyond the exponent range keeps its digits with the exponent clamped, and the
// evaluation says which literals were clamped.
TEST_F(EvalTest, ClampedLiteralsAreCountedAndTheFirstIsPlaced) {
    const struct {
        const char* text;
        const char* value;
        int count, pos, length;
    } cases[] = {
        {"1e10000", "1e9999", 1, 0, 7},
        {"-1.5E+12345", "-1.5e9999", 1, 1, 10},
        {"12345e9996", "1.2345e9999", 1, 0, 10},  // the first digit's exponent is 10000
        {"2 * 1e-10000 * 1e-10000", "0", 2, 4, 8},
        {"1e-10000 * 1e10000", "1", 2, 0, 8},
        {"Abs(x = 3e99999)", "3e9999", 1, 8, 7},
        {"9.99e9999 + 1e-9999", "9.99e9999", 0, 0, 0},  // in range
        {"0.01e-9997", "1e-9999", 0, 0, 0},
        {"0e99999", "0", 0, 0, 0},  // zero has no exponent to clamp
    };
    for (const auto& c : cases) {
        Outcome o = eval(c.text);
        ASSERT_EQ(o.status, EVAL_OK) << c.text;
        EXPECT_BCD(o.value, c.value) << c.text;
        EXPECT_EQ(o.detail.clamped_count, c.count) << c.text;
        if (c.count == 0) continue;
        EXPECT_EQ(o.detail.clamped_pos, c.pos) << c.text;
        EXPECT_EQ(o.detail.clamped_length, c.length) << c.text;
    }
    // A failure reports no literal, and the next text starts the count afresh.
    EXPECT_EQ(eval("1e10000 +").detail.clamped_count, 0);
    EXPECT_EQ(eval("1").detail.clamped_count, 0);
}

// A function or operator whose result carries FLAG_ERROR of its own is placed, although later
// operations drop the flag; the value and the status stay the library's and the grammar's.
TEST_F(EvalTest, TheFirstResultOutsideItsDomainIsPlaced) {
    const struct {
        const char* text;
        const char* value;
        int pos, length;  // pos -1: none
        uint8_t flags;    // of the value
    } cases[] = {
        {"1 + Sqrt(-1) + 2", "3", 4, 4, 0},             // a function's argument
        {"2 * ASin(2)", "0", 4, 4, 0},                  // an operator's operand
        {"Abs(1 + Log(-2)) + 1", "2", 8, 3, 0},         // nested: the inner one, not Abs
        {"x = 1 + ACosh(0)", "1", 8, 5, 0},             // an assignment
        {"Hypot(3, 4 + Sqrt(-1) * 0)", "5", 13, 4, 0},  // a second argument
        {"(-8)^0.5 + 1", "1", 4, 1, 0},                 // "^"
        {"(-1)! + 1", "1", 4, 1, 0},                    // "!"
        {"Sqrt(-1) * 0 + Log(-1) * 0", "0", 0, 4, 0},   // the first of two
        {"Sqrt(-1)", "0", 0, 4, FLAG_ERROR},            // the value still carries it
        {"Csc(Pi) * 0", "0", 0, 3, 0},                  // a zero divisor's flags
        {"Csc(0) * 0 + 1", "1", -1, 0, 0},              // a pole: no FLAG_ERROR
        {"1 / Exp(100000)", "0", -1, 0, 0},             // an overflow inside is not noted
        {"2 + 3", "5", -1, 0, 0},
    };
    for (const auto& c : cases) {
        Outcome o = eval(c.text);
        ASSERT_EQ(o.status, EVAL_OK) << c.text;
        EXPECT_BCD(o.value, c.value, c.flags) << c.text;
        EXPECT_EQ(o.detail.flagged_pos, c.pos) << c.text;
        if (c.pos >= 0) {
            EXPECT_EQ(o.detail.flagged_length, c.length) << c.text;
        }
    }
    BcdNumber x;
    ASSERT_TRUE(var_lookup("x", &x));
    EXPECT_BCD(x, "1");
    // A failure places none, and the next text starts afresh.
    EXPECT_EQ(eval("Sqrt(-1) +").detail.flagged_pos, -1);
    EXPECT_EQ(eval("Sqrt(-1) + 1/0").status, EVAL_DIVIDE_BY_ZERO);
    EXPECT_EQ(eval("1").detail.flagged_pos, -1);
    // A value that already carries the flag, from a variable or "ans", is not a new one.
    ASSERT_EQ(eval("y = Sqrt(-1)").detail.flagged_pos, 4);
    EXPECT_EQ(eval("Abs(y) * 2 + ans").detail.flagged_pos, -1);
}

// Nesting is bounded, so that no text can exhaust the stack.
TEST_F(EvalTest, NestingUpToTheLimitIsEvaluated) {
    std::string parens = std::string(EVAL_MAX_DEPTH, '(') + "7" + std::string(EVAL_MAX_DEPTH, ')');
    Outcome o = eval(parens);
    EXPECT_EQ(o.status, EVAL_OK);
    EXPECT_BCD(o.value, "7");

    std::string calls;
    // Every call uses one level of nesting, just as a plain parenthesis does.
    for (int i = 0; i < EVAL_MAX_DEPTH; ++i) calls += "Abs(";
    calls += "-7" + std::string(EVAL_MAX_DEPTH, ')');
    o = eval(calls);
    EXPECT_EQ(o.status, EVAL_OK);
    EXPECT_BCD(o.value, "7");

    std::string mixed;
    // Each round opens two levels, so half as many rounds reach the limit. The closing parentheses
    // match only if EVAL_MAX_DEPTH is even, and the result is +7 only if the number of Chs calls
    // is even too, so the limit has to be a multiple of 4.
    for (int i = 0; i < EVAL_MAX_DEPTH / 2; ++i) mixed += "(Chs(";
    mixed += "7" + std::string(EVAL_MAX_DEPTH, ')');
    o = eval(mixed);
    EXPECT_EQ(o.status, EVAL_OK);
    EXPECT_BCD(o.value, "7");
}

TEST_F(EvalTest, NestingBeyondTheLimitIsASyntaxError) {
    // One level more than allowed, with everything else well formed, so only the depth can cause
    // the failure.
    const int depth = EVAL_MAX_DEPTH + 1;
    Outcome o = eval(std::string(depth, '(') + "7" + std::string(depth, ')'));
    EXPECT_EQ(o.status, EVAL_SYNTAX_ERROR);
    EXPECT_EQ(o.error_pos, EVAL_MAX_DEPTH);  // at the first "(" beyond the limit
    EXPECT_BCD_SAME(o.value, K_ZERO);

    std::string calls;
    for (int i = 0; i < depth; ++i) calls += "Abs(";
    o = eval(calls + "7" + std::string(depth, ')'));
    EXPECT_EQ(o.status, EVAL_SYNTAX_ERROR);

    // Far beyond the limit, with the parentheses never closed.
    o = eval(std::string(1000000, '('));
    // The status is a syntax error and not an unbalanced parenthesis: parsing stops at the limit
    // and never gets to the missing closers.
    EXPECT_EQ(o.status, EVAL_SYNTAX_ERROR);
    EXPECT_EQ(o.error_pos, EVAL_MAX_DEPTH);

    // The depth starts afresh with every text.
    EXPECT_EQ(
        eval(std::string(EVAL_MAX_DEPTH, '(') + "1" + std::string(EVAL_MAX_DEPTH, ')')).status,
        EVAL_OK);
}

TEST_F(EvalTest, AMissingTextIsAnEmptyExpression) {
    BcdNumber result = num("1");
    int pos = kUntouchedPos;
    EXPECT_EQ(eval_expression(nullptr, &result, &pos), EVAL_EMPTY_EXPRESSION);
    EXPECT_EQ(pos, 0);
    EXPECT_BCD_SAME(result, K_ZERO);
}
