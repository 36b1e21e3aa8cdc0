// The scanner: token kinds and texts, the end of the text, over-long tokens and NUL bytes
// inside a counted text.
#include <string>

#include "eval/eval_internal.h"
#include "eval_fixture.h"

using namespace bcd58::detail;

namespace {

// An expected token: the kind and the exact text the scanner should leave in its shared state.
struct Token {
    int kind;
    const char* text;
};

// Scans the whole text and compares each token in turn. The scanner keeps its state in the global
// Scanner, so every scan_token call overwrites the token before it.
void expect_tokens(const std::string& text, const Token* tokens, size_t count) {
    scan_reset(text.data(), static_cast<int>(text.size()));
    for (size_t i = 0; i < count; ++i) {
        scan_token();
        EXPECT_FALSE(Scanner.token_at_end) << text << " token " << i;
        EXPECT_EQ(Scanner.token_kind, tokens[i].kind) << text << " token " << i;
        EXPECT_EQ(std::string(Scanner.token_text), tokens[i].text) << text << " token " << i;
    }
    // One more scan must report the end. Stray characters also have the kind TOKEN_NONE, so
    // token_at_end is what tells the two apart.
    scan_token();
    EXPECT_TRUE(Scanner.token_at_end) << text;
    EXPECT_EQ(Scanner.token_kind, TOKEN_NONE) << text;
    EXPECT_STREQ(Scanner.token_text, "") << text;
}

}  // namespace

TEST(Scanner, SplitsTextIntoNamesNumbersDelimitersAndStrayCharacters) {
    // The scanner splits without judging validity. "1..2Ee5" gives the number "1..2E", second
    // point included, and then the name "e5", because an exponent takes only digits after its
    // letter and optional sign. ".7e--3" keeps one sign in the number and leaves the second as an
    // operator. An underscore may continue a name, as in "x_1", but not start one.
    const Token tokens[] = {
        {TOKEN_NAME, "ATan2"},  {TOKEN_DELIMITER, "("},   {TOKEN_NAME, "x_1"},
        {TOKEN_DELIMITER, ","}, {TOKEN_NUMBER, "2.5e+3"}, {TOKEN_DELIMITER, ")"},
        {TOKEN_DELIMITER, "%"}, {TOKEN_NONE, "="},        {TOKEN_NUMBER, "1..2E"},
        {TOKEN_NAME, "e5"},     {TOKEN_DELIMITER, "!"},   {TOKEN_NONE, "$"},
        {TOKEN_NONE, "_"},      {TOKEN_NAME, "a"},        {TOKEN_DELIMITER, "^"},
        {TOKEN_NUMBER, ".7e-"}, {TOKEN_DELIMITER, "-"},   {TOKEN_NUMBER, "3"},
    };
    expect_tokens("ATan2( x_1,2.5e+3)%=1..2Ee5 ! $_a^.7e--3  ", tokens,
                  sizeof tokens / sizeof tokens[0]);
}

TEST(Scanner, RestsOnTheFirstNonBlankAfterEachToken) {
    const std::string text = "x \t = 1";
    scan_reset(text.data(), static_cast<int>(text.size()));
    scan_token();
    // Blanks are skipped after the token, not before the next one, so a caller can look ahead for
    // "=" without scanning. The blanks fill indexes 1 to 3, which leaves the scanner at 4.
    EXPECT_EQ(scan_peek(), '=');
    EXPECT_EQ(scan_index(), 4);
}

// A scanner that took the terminator for a member of the operator set would step past it.
TEST(Scanner, StaysAtTheEndOfTheText) {
    const char text[] = "7\0+5";
    // The counted length is 1, so the "+5" behind the terminator is there only to be found by a
    // scanner that runs too far.
    scan_reset(text, 1);
    scan_token();
    EXPECT_STREQ(Scanner.token_text, "7");
    // Repeated scans show that the end is a stable state: neither the index nor the kind changes.
    for (int i = 0; i < 3; ++i) {
        scan_token();
        EXPECT_TRUE(Scanner.token_at_end);
        EXPECT_EQ(Scanner.token_kind, TOKEN_NONE);
        EXPECT_EQ(scan_index(), 1);
        EXPECT_EQ(scan_peek(), '\0');
    }
}

TEST_F(EvalTest, TheEndOfTheTextIsNeverAnOperator) {
    const char text[] = "1\0+5";
    BcdNumber result = K_ZERO;
    int pos = kUntouchedPos;
    EXPECT_EQ(eval_expression(text, &result, &pos), EVAL_OK);
    EXPECT_BCD(result, "1");
    const char sum[] = "2+3";
    // The count ends the text before the "+", although the array goes on, so the result is 2 and
    // not 5.
    EXPECT_EQ(eval_expression_n(sum, 1, &result, &pos), EVAL_OK);
    EXPECT_BCD(result, "2");
}

TEST(Scanner, CutsANameToTwentyCharactersAfterConsumingItWhole) {
    const std::string text = "abcdefghijklmnopqrstuvwxy(";
    scan_reset(text.data(), static_cast<int>(text.size()));
    scan_token();
    EXPECT_EQ(Scanner.token_kind, TOKEN_NAME);
    EXPECT_STREQ(Scanner.token_text, "abcdefghijklmnopqrst");
    // The name has 25 letters and only 20 are kept. Seeing the parenthesis next proves that the
    // other five were consumed and do not become a second name.
    EXPECT_EQ(scan_peek(), '(');
}

TEST(Scanner, KeepsTheWholeLengthOfALongNumber) {
    const std::string digits(200, '3');
    const std::string text = digits + "e-150+";
    scan_reset(text.data(), static_cast<int>(text.size()));
    scan_token();
    EXPECT_EQ(Scanner.token_kind, TOKEN_NUMBER);
    // The text buffer keeps a cut copy with room for its terminator, while token_length counts the
    // whole literal: 200 digits and the five characters of "e-150" make 205.
    EXPECT_EQ(std::string(Scanner.token_text), digits.substr(0, TOKEN_TEXT_SIZE - 1));
    EXPECT_EQ(Scanner.token_length, 205);
    EXPECT_EQ(scan_peek(), '+');
}

TEST_F(EvalTest, ANameIsSignificantToTwentyCharacters) {
    ASSERT_EQ(eval("abcdefghijklmnopqrstuvwxy = 3").status, EVAL_OK);
    EXPECT_BCD(eval("abcdefghijklmnopqrst").value, "3");
    EXPECT_BCD(eval("abcdefghijklmnopqrstZZZZZZZZ").value, "3");
    // Nineteen characters make a different name, since the cut applies only beyond twenty.
    EXPECT_EQ(eval("abcdefghijklmnopqrs").status, EVAL_NO_SUCH_VARIABLE);

    const std::string huge(100000, 'q');
    ASSERT_EQ(eval(huge + " = 4").status, EVAL_OK);
    EXPECT_BCD(eval(huge + "*2").value, "8");
    EXPECT_BCD(eval(std::string(20, 'q')).value, "4");
}

// A cut copy of the literal would lose its last digits and its exponent.
TEST_F(EvalTest, ALongNumberHasTheValueOfTheWholeLiteral) {
    // The cases put the deciding digits or the exponent far into the literal. In "0.", a hundred
    // zeros and "25", the 2 is the 101st decimal, which gives 2.5e-101. The 120 nines stay just
    // below 10, so surplus digits are dropped and not rounded up.
    struct Case {
        std::string literal;
        const char* expected;
    } cases[] = {
        {"1" + std::string(99, '0'), "1e99"},
        {std::string(90, '1') + "e-89",
         "1.111111111111111111111111111111111111111111111111111111111"},
        {"0." + std::string(100, '0') + "25", "2.5e-101"},
        {std::string(120, '9') + "e-119",
         "9.999999999999999999999999999999999999999999999999999999999"},
        // Exponent digits saturate whatever their count.
        {"1e99999999999999999999", "1e9999"},
        {"1e-99999999999999999999", "1e-9999"},
        {"1e-00000000003", "1e-3"},
        {"1e" + std::string(300, '0') + "7", "1e7"},
    };
    for (const Case& c : cases) {
        Outcome o = eval(c.literal);
        EXPECT_EQ(o.status, EVAL_OK) << c.literal;
        EXPECT_BCD(o.value, c.expected) << c.literal;
        EXPECT_BCD_SAME(o.value, num(c.literal.c_str())) << c.literal;
    }
    // An operator after a long literal must still be found, so the scan has to resume behind the
    // whole number.
    EXPECT_BCD(eval("1" + std::string(99, '0') + " + 0").value, "1e99");
}

// The dialogue passes the length of the line, so a NUL byte in it is seen, not taken for the
// end of the text.
TEST_F(EvalTest, ANulInsideTheTextIsASyntaxError) {
    // Each position is the index of the NUL itself. The strings are built with an explicit length,
    // because a conversion from a plain literal would stop at the NUL.
    const struct {
        std::string text;
        int error_pos;
    } cases[] = {
        {std::string("2\0+3", 4), 1},
        {std::string("\0", 1), 0},
        {std::string("   \0", 4), 3},
        {std::string("Abs(\0)", 6), 4},
    };
    for (const auto& c : cases) {
        Outcome o = eval(c.text);
        // The size identifies the case in a failure message, since the text itself contains a NUL.
        EXPECT_EQ(o.status, EVAL_SYNTAX_ERROR) << c.text.size();
        EXPECT_EQ(o.error_pos, c.error_pos) << c.text.size();
        EXPECT_BCD_SAME(o.value, K_ZERO);
    }
}

TEST_F(EvalTest, ANulAfterAnEqualsSignDeletesNothing) {
    ASSERT_EQ(eval("x = 5").status, EVAL_OK);
    // "x=" alone would delete the variable. The third byte makes the right side non-empty, so the
    // evaluation fails at index 2 and x keeps its 5.
    Outcome o = eval(std::string("x=\0", 3));
    EXPECT_EQ(o.status, EVAL_SYNTAX_ERROR);
    EXPECT_EQ(o.error_pos, 2);
    EXPECT_BCD(eval("x").value, "5");
}
