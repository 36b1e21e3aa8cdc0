// The scanner of the expression evaluator: one token of lookahead over a counted text.
#include <cstdint>
#include <cstring>

#include "eval/eval_internal.h"

namespace bcd58::detail {

alignas(32) thread_local ScannerState Scanner{};

namespace {

// The character classes, by ASCII code and independent of the locale: one table lookup
// tells a character's class.
enum CharClass : uint8_t {
    kBlank = 1,        // " " and tab
    kDigit = 2,        // "0" ... "9"
    kPoint = 4,        // "."
    kLetter = 8,       // "A" ... "Z", "a" ... "z"
    kUnderscore = 16,  // "_"
    kDelimiter = 32,   // the operator set "+-*/%^(),!"
};
constexpr uint8_t kNameChar = kLetter | kDigit | kUnderscore;
constexpr uint8_t kNumberChar = kDigit | kPoint;

struct ClassTable {
    uint8_t of[256];
};

constexpr ClassTable make_classes() {
    ClassTable t{};
    t.of[static_cast<unsigned char>(' ')] = kBlank;
    t.of[static_cast<unsigned char>('\t')] = kBlank;
    for (int c = '0'; c <= '9'; ++c) t.of[c] = kDigit;
    t.of[static_cast<unsigned char>('.')] = kPoint;
    for (int c = 'A'; c <= 'Z'; ++c) t.of[c] = kLetter;
    for (int c = 'a'; c <= 'z'; ++c) t.of[c] = kLetter;
    t.of[static_cast<unsigned char>('_')] = kUnderscore;
    const char delimiters[] = {'+', '-', '*', '/', '%', '^', '(', ')', ',', '!'};
    for (char c : delimiters) t.of[static_cast<unsigned char>(c)] = kDelimiter;
    return t;
}

constexpr ClassTable kClasses = make_classes();
static_assert(kClasses.of[0] == 0, "the terminator begins no token");

bool in_class(char c, uint8_t classes) {
    return (kClasses.of[static_cast<unsigned char>(c)] & classes) != 0;
}

bool at_end() {
    return Scanner.scan_pos >= Scanner.scan_end;
}

// Advances scan_pos over the run of characters of the classes. The run is walked with a
// local pointer: a character read may alias the scanner state, so the state's own pointer
// would be stored and reloaded at every character.
void take_run(uint8_t classes) {
    const char* p = Scanner.scan_pos;
    const char* const end = Scanner.scan_end;
    while (p < end && in_class(*p, classes)) ++p;
    Scanner.scan_pos = p;
}

void skip_blanks() {
    take_run(kBlank);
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
    if (in_class(ch, kDelimiter)) {
        ++Scanner.scan_pos;
        set_token(TOKEN_DELIMITER, 1);
    } else if (in_class(ch, kNumberChar)) {
        take_run(kNumberChar);
        if (!at_end() && (*Scanner.scan_pos == 'e' || *Scanner.scan_pos == 'E')) {
            ++Scanner.scan_pos;
            if (!at_end() && (*Scanner.scan_pos == '+' || *Scanner.scan_pos == '-')) {
                ++Scanner.scan_pos;
            }
            take_run(kDigit);
        }
        // The value is taken from the whole run in the text, so the cut copy is only for show.
        set_token(TOKEN_NUMBER, TOKEN_TEXT_SIZE - 1);
    } else if (in_class(ch, kLetter)) {
        // The whole run is consumed; the name is significant to its first 20 characters.
        take_run(kNameChar);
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
