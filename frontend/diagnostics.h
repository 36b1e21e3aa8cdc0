// Diagnostics of the calculator programs on standard error: what failed and where.
#ifndef BCD58_FRONTEND_DIAGNOSTICS_H
#define BCD58_FRONTEND_DIAGNOSTICS_H

#include <iosfwd>

#include "bcd/bcd.h"

// The 1-based column of a failure reported by the evaluator for text[0, length): the column
// of the last character of the token at which the evaluation failed, so never a blank
// ("2 +* 3" gives 4, under the "*"). error_pos is the evaluator's, one less than the index of
// the first non-blank character after that token. Within 1 ... length + 1.
int error_column(const char* text, int length, int error_pos);

// True when standard error is a terminal, where a diagnostic may show the line and a caret.
bool stderr_is_terminal();

// Writes one diagnostic line for a failed evaluation: prefix, the status message, and for
// every status but the empty expression " at column N". With show_line the text follows on a
// line of its own (control characters shown as "?") and a caret under column N on the next.
void write_eval_failure(std::ostream& err, const char* prefix, const char* text, int length,
                        int status, int error_pos, bool show_line);

// The diagnostic of a value that the evaluation produced with a flag: "Domain error" for
// FLAG_ERROR, "Overflow" for FLAG_OVERFLOW alone, null for neither.
const char* flag_message(const BcdNumber& value);

#endif
