// Diagnostics of the calculator programs on standard error: what failed or was noted, and
// where, as a 1-based column and, on a terminal, the line with a caret under the token.
#ifndef BCD58_FRONTEND_DIAGNOSTICS_H
#define BCD58_FRONTEND_DIAGNOSTICS_H

#include <iosfwd>
#include <string>

#include "bcd/bcd.h"
#include "eval/eval.h"

// The prompt of a session; a diagnostic there marks the token under the echoed input line.
constexpr const char* SESSION_PROMPT = "> ";
constexpr int SESSION_PROMPT_WIDTH = 2;

// How a diagnostic shows its place in the line.
enum class Placement {
    Column,         // "... at column N"
    ColumnAndLine,  // the same, then the line and a caret line under it
    UnderInput,     // first the caret line, indented by the session prompt so that it stands
                    // under the line as the terminal echoed it, then the message, no column
};

// The 1-based column of the character at index pos of a text of length characters: pos + 1,
// within 1 ... length + 1 (length + 1 marks the end of the text).
int mark_column(int length, int pos);

// The line under text that marks the token text[pos, pos + mark_length): blanks up to it (a tab
// where the text has a tab, nothing for the continuation bytes of a UTF-8 character), "^" under
// its first character and "~" under each further one. A token of length 0 (the end of the
// text) is a lone "^".
std::string caret_line(const char* text, int length, int pos, int mark_length);

// Writes prefix, message, " at column N", hint and a line end; with ColumnAndLine the text
// (control characters but the tab shown as "?") and its caret line follow. UnderInput writes
// the caret line, then prefix, message and hint.
void write_marked(std::ostream& err, const std::string& prefix, const std::string& message,
                  const std::string& hint, const char* text, int length, int pos, int mark_length,
                  Placement how);

// The diagnostic of a failed evaluation (status non-zero): its message placed at the token of
// detail; an empty expression gets its message alone.
void write_eval_failure(std::ostream& err, const std::string& prefix, const char* text, int length,
                        int status, const EvalDetail& detail, Placement how);

// The note of a successful evaluation that clamped number literals (detail.clamped_count > 0):
// "Exponent out of range at column N, clamped to +9999", with the count when more than one
// literal was clamped, placed at the first of them.
void write_clamped_note(std::ostream& err, const std::string& prefix, const char* text, int length,
                        const EvalDetail& detail, Placement how);

// The diagnostic of a successful evaluation in which a function or operator gave a value
// outside its domain (detail.flagged_pos >= 0) although the final value does not show it:
// "Domain error in Sqrt at column 5", placed at that name or operator.
void write_flagged_note(std::ostream& err, const std::string& prefix, const char* text, int length,
                        const EvalDetail& detail, Placement how);

// True when standard error is a terminal, where a diagnostic may show the line and a caret.
bool stderr_is_terminal();

// The diagnostic of a value that the evaluation produced with a flag: "Domain error" for
// FLAG_ERROR, "Overflow" for FLAG_OVERFLOW alone, null for neither.
const char* flag_message(const BcdNumber& value);

#endif
