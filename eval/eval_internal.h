// The evaluator's scanner, shared by the scanner and the grammar. Not for callers of the
// evaluator, who include eval/eval.h.
#ifndef BCD58_EVAL_EVAL_INTERNAL_H
#define BCD58_EVAL_EVAL_INTERNAL_H

#include "bcd/thread_storage.h"
#include "eval/eval.h"

namespace bcd58::detail {

constexpr int TOKEN_TEXT_SIZE = 84;  // at most 83 characters and the terminator

// Scanner state, one instance per thread, reset for every evaluated text.
struct ScannerState {
    const char* scan_start;            // first character of the text; positions count from here
    const char* scan_pos;              // first character not yet consumed
    const char* scan_end;              // one past the last character of the text
    char token_text[TOKEN_TEXT_SIZE];  // the current token, cut to 83 characters
    int token_kind;                    // a TokenKind
    bool token_at_end;                 // the current token is the end of the text
    const char* token_start;           // where the current token begins in the text
    int token_length;                  // its whole length, before any cut
};
BCD_TLS_EXTERN ScannerState Scanner;

// Starts scanning the length characters at text; the first scan_token reads the first token.
void scan_reset(const char* text, int length);
// Consumes the next token into token_text, token_kind, token_start and token_length, then skips
// the blanks and tabs after it, so that scan_pos rests on the next non-blank character.
// Kinds: a character of "+-*/%^(),!" is a TOKEN_DELIMITER; a run of digits and points with an
// optional "e"/"E", sign and digit run is a TOKEN_NUMBER; a letter followed by letters, digits
// and "_" is a TOKEN_NAME, cut to 20 characters in token_text; any other character is alone a
// TOKEN_NONE; at the end of the text token_text is empty and token_at_end is set. A NUL among
// the characters is a stray character like any other, never the end.
void scan_token();
// The character at scan_pos, or NUL at the end of the text.
char scan_peek();
// The number of characters from scan_start to scan_pos.
int scan_index();

}  // namespace bcd58::detail

#endif
