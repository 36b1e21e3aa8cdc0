// Diagnostics of the calculator programs: messages, columns and the caret line.
#include "frontend/diagnostics.h"

#include <unistd.h>

#include <ostream>

#include "eval/eval.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

int error_column(const char* text, int length, int error_pos) {
    if (length <= 0 || error_pos < 0) return 1;
    int p = error_pos < length ? error_pos : length - 1;
    while (p > 0 && is_blank(text[p])) --p;
    return p + 1;
}

bool stderr_is_terminal() {
    return isatty(STDERR_FILENO) == 1;
}

void write_eval_failure(std::ostream& err, const char* prefix, const char* text, int length,
                        int status, int error_pos, bool show_line) {
    const char* message =
        status > 0 && status < EVAL_STATUS_COUNT ? eval_messages[status] : "Evaluation failed";
    err << prefix << message;
    if (status == EVAL_EMPTY_EXPRESSION) {
        err << '\n';
        return;
    }
    const int column = error_column(text, length, error_pos);
    err << " at column " << column << '\n';
    if (!show_line) return;
    // The line as typed, each character in its own column: a tab stays a tab in both lines, so
    // the caret lines up under it; other control characters show as "?".
    for (int i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        err << (c == '\t' || c >= 0x20 ? static_cast<char>(c) : '?');
    }
    err << '\n';
    for (int i = 0; i + 1 < column; ++i) err << (i < length && text[i] == '\t' ? '\t' : ' ');
    err << "^\n";
}

const char* flag_message(const BcdNumber& value) {
    if (value.bytes[0] & FLAG_ERROR) return "Domain error";
    if (value.bytes[0] & FLAG_OVERFLOW) return "Overflow";
    return nullptr;
}
