// Seeded random texts, mostly made of the language's own characters: whatever the text, the
// evaluator returns a status 0 ... 9, a failure leaves a zero result and a position inside the
// text, a success stores its value as "ans", and the counted and the NUL-terminated entries
// agree. Under the sanitizers this also shows that no text leads outside its buffers.
#include <random>
#include <string>

#include "eval_fixture.h"

namespace {

std::string random_text(std::mt19937& rng) {
    static const char kPieces[][8] = {
        "1",  "2", "0", "9",     ".",   "e",   "E",     "e-",  "+",   "-",   "*",      "/",
        "%",  "^", "!", "(",     ")",   ",",   "=",     " ",   "\t",  "x",   "y",      "ans",
        "Pi", "_", "$", "Sqrt(", "Sin", "Abs", "ATan2", "7e3", "1.5", "Neg", "Hypot(", "\r",
    };
    const int count = static_cast<int>(sizeof kPieces / sizeof kPieces[0]);
    std::uniform_int_distribution<int> length(0, 24), piece(0, count - 1), byte(0, 255),
        pick(0, 19);
    std::string text;
    for (int n = length(rng); n > 0; --n) {
        // Now and then any byte at all, a NUL included.
        if (pick(rng) == 0) {
            text += static_cast<char>(byte(rng));
        } else {
            text += kPieces[piece(rng)];
        }
    }
    return text;
}

}  // namespace

TEST_F(EvalTest, AnyTextGivesAStatusAndAConsistentResult) {
    std::mt19937 rng(20261222);
    int successes = 0;
    for (int i = 0; i < 20000; ++i) {
        if (i % 1000 == 0) std::memset(user_variables, 0, sizeof user_variables);
        const std::string text = random_text(rng);
        Outcome o = eval(text);
        ASSERT_GE(o.status, EVAL_OK) << '"' << text << '"';
        ASSERT_LT(o.status, EVAL_STATUS_COUNT) << '"' << text << '"';
        if (o.status == EVAL_OK) {
            ++successes;
            EXPECT_EQ(o.error_pos, kUntouchedPos) << '"' << text << '"';
            EXPECT_BCD_SAME(builtin_ans(), o.value) << '"' << text << '"';
        } else {
            EXPECT_BCD_SAME(o.value, K_ZERO) << '"' << text << '"';
            // The token lies within the text and begins on a character that is no blank; one
            // of length 0 is the end of the text.
            const int size = static_cast<int>(text.size());
            EXPECT_GE(o.error_pos, 0) << '"' << text << '"';
            EXPECT_GE(o.error_length, 0) << '"' << text << '"';
            EXPECT_LE(o.error_pos + o.error_length, size) << '"' << text << '"';
            if (o.error_length == 0) {
                EXPECT_EQ(o.error_pos, size) << '"' << text << '"';
            } else {
                EXPECT_NE(text[o.error_pos], ' ') << '"' << text << '"';
                EXPECT_NE(text[o.error_pos], '\t') << '"' << text << '"';
            }
        }
        // Without a NUL, "=" or "ans", the text neither changes nor reads any state that it
        // changes, so both entries must agree.
        if (text.find('\0') == std::string::npos && text.find('=') == std::string::npos &&
            text.find("ans") == std::string::npos) {
            BcdNumber value = K_ZERO;
            int pos = kUntouchedPos;
            int status = eval_expression(text.c_str(), &value, &pos);
            EXPECT_EQ(status, o.status) << '"' << text << '"';
            EXPECT_BCD_SAME(value, o.value) << '"' << text << '"';
            EXPECT_EQ(pos, o.error_pos) << '"' << text << '"';
        }
    }
    EXPECT_GT(successes, 100);  // the texts reach the operators, not only the error paths
}
