// The scanner of the expression evaluator: one token of lookahead over a counted text.
#include <cstring>

#include "eval/eval_internal.h"

namespace bcd58::detail {

alignas(32) thread_local ScannerState Scanner{};

namespace {

// ASCII classes, independent of the locale.
bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_name_char(char c) {
    return is_letter(c) || is_digit(c) || c == '_';
}

// The operator set. Tested character by character, so the terminator never matches.
bool is_delimiter(char c) {
    switch (c) {
        case '+':
        case '-':
        case '*':
        case '/':
        case '%':
        case '^':
        case '(':
        case ')':
        case ',':
        case '!':
            return true;
        default:
            return false;
    }
}

bool at_end() {
    return Scanner.scan_pos >= Scanner.scan_end;
}

void skip_blanks() {
    while (!at_end() && is_blank(*Scanner.scan_pos)) ++Scanner.scan_pos;
}

// Advances scan_pos over the run of characters accepted by the class.
void take_run(bool (*in_class)(char)) {
    while (!at_end() && in_class(*Scanner.scan_pos)) ++Scanner.scan_pos;
}

bool is_number_char(char c) {
    return is_digit(c) || c == '.';
}

// Makes the characters from token_start to scan_pos the current token, its text cut to at
// most `keep` characters.
void set_token(int kind, int keep) {
    int length = static_cast<int>(Scanner.scan_pos - Scanner.token_start);
    Scanner.token_kind = kind;
    Scanner.token_length = length;
    int copied = length < keep ? length : keep;
    if (copied > 0)
        std::memcpy(Scanner.token_text, Scanner.token_start, static_cast<size_t>(copied));
    Scanner.token_text[copied] = '\0';
}

}  // namespace

void scan_reset(const char* text, int length) {
    if (length < 0) length = 0;
    Scanner.scan_start = text;
    Scanner.scan_pos = text;
    Scanner.scan_end = text + length;
    Scanner.token_text[0] = '\0';
    Scanner.token_kind = TOKEN_NONE;
    Scanner.token_at_end = false;
    Scanner.token_start = text;
    Scanner.token_length = 0;
}

void scan_token() {
    skip_blanks();
    Scanner.token_start = Scanner.scan_pos;
    Scanner.token_at_end = false;
    if (at_end()) {
        // scan_pos stays on the end.
        Scanner.token_at_end = true;
        set_token(TOKEN_NONE, 0);
        return;
    }
    char ch = *Scanner.scan_pos;
    if (is_delimiter(ch)) {
        ++Scanner.scan_pos;
        set_token(TOKEN_DELIMITER, 1);
    } else if (is_number_char(ch)) {
        take_run(is_number_char);
        if (!at_end() && (*Scanner.scan_pos == 'e' || *Scanner.scan_pos == 'E')) {
            ++Scanner.scan_pos;
            if (!at_end() && (*Scanner.scan_pos == '+' || *Scanner.scan_pos == '-')) {
                ++Scanner.scan_pos;
            }
            take_run(is_digit);
        }
        // The value is taken from the whole run in the text, so the cut copy is only for show.
        set_token(TOKEN_NUMBER, TOKEN_TEXT_SIZE - 1);
    } else if (is_letter(ch)) {
        // The whole run is consumed; the name is significant to its first 20 characters.
        take_run(is_name_char);
        set_token(TOKEN_NAME, NAME_SIGNIFICANT);
    } else {
        // A stray character, a NUL among them, is a token of its own.
        ++Scanner.scan_pos;
        set_token(TOKEN_NONE, 1);
    }
    skip_blanks();
}

char scan_peek() {
    return at_end() ? '\0' : *Scanner.scan_pos;
}

int scan_index() {
    return static_cast<int>(Scanner.scan_pos - Scanner.scan_start);
}

}  // namespace bcd58::detail
