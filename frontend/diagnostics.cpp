// Diagnostics of the calculator programs: messages, columns and the caret line.
#include "frontend/diagnostics.h"

#include <unistd.h>

#include <ostream>

// Turns a position in a typed line into messages with a column and a caret marker. The notes for
// failed, clamped and flagged evaluations each pick a token from the evaluation's detail and hand
// it to write_marked, which chooses the layout from the placement. The column and the caret both
// come from mark_column, so they clamp a position outside the text alike. No state is kept between
// calls.
int mark_column(int length, int pos) {
    if (pos < 0) return 1;
    return (pos < length ? pos : length) + 1;
}

std::string caret_line(const char* text, int length, int pos, int mark_length) {
    std::string line;
    // Clamped to 0 ... length, so the loop below stays inside the text; a position at or past the
    // end puts the caret just after it.
    const int start = mark_column(length, pos) - 1;
    for (int i = 0; i < start; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\t')
            line += '\t';
        else if ((c & 0xC0) != 0x80)  // a UTF-8 continuation byte shares its character's column
            line += ' ';
    }
    line += '^';
    // The tildes stop at the end of the text: with length 5, pos 2 and mark_length 9, only indexes
    // 3 and 4 add one.
    for (int i = start + 1; i < start + mark_length && i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) line += '~';
    }
    return line;
}

void write_marked(std::ostream& err, const std::string& prefix, const std::string& message,
                  const std::string& hint, const char* text, int length, int pos, int mark_length,
                  Placement how) {
    if (how == Placement::UnderInput) {
        err << std::string(SESSION_PROMPT_WIDTH, ' ') << caret_line(text, length, pos, mark_length)
            << '\n'
            << prefix << message << hint << '\n';
        return;
    }
    err << prefix << message << " at column " << mark_column(length, pos) << hint << '\n';
    if (how == Placement::Column) return;
    // The line as typed, each character in its own column: a tab stays a tab in both lines, so
    // the caret lines up under it; other control characters show as "?".
    for (int i = 0; i < length; ++i) {
        // Unsigned, because where char is signed the bytes of a UTF-8 character are negative and
        // would fail the 0x20 test, showing as "?".
        unsigned char c = static_cast<unsigned char>(text[i]);
        err << (c == '\t' || c >= 0x20 ? static_cast<char>(c) : '?');
    }
    err << '\n' << caret_line(text, length, pos, mark_length) << '\n';
}

void write_eval_failure(std::ostream& err, const std::string& prefix, const char* text, int length,
                        int status, const EvalDetail& detail, Placement how) {
    // The range test guards the table index; any other status gets the general text.
    const char* message =
        status > 0 && status < EVAL_STATUS_COUNT ? eval_messages[status] : "Evaluation failed";
    // Returns before detail is read, as there is no token to mark.
    if (status == EVAL_EMPTY_EXPRESSION) {
        err << prefix << message << '\n';
        return;
    }
    write_marked(err, prefix, message, "", text, length, detail.error_pos, detail.error_length,
                 how);
}

void write_clamped_note(std::ostream& err, const std::string& prefix, const char* text, int length,
                        const EvalDetail& detail, Placement how) {
    // The literal itself tells the bound: its value has the clamped exponent.
    const std::string literal(text + detail.clamped_pos,
                              static_cast<std::size_t>(detail.clamped_length));
    BcdNumber value;
    bcd_from_text(literal.c_str(), &value);
    // Split in two because write_marked puts the column between message and hint.
    std::string message = "Exponent out of range";
    std::string rest =
        std::string(", clamped to ") + ((value.bytes[0] & FLAG_EXP_NEG) != 0 ? "-9999" : "+9999");
    if (detail.clamped_count > 1)
        rest += " (" + std::to_string(detail.clamped_count) + " numbers clamped)";
    write_marked(err, prefix, message, rest, text, length, detail.clamped_pos,
                 detail.clamped_length, how);
}

void write_flagged_note(std::ostream& err, const std::string& prefix, const char* text, int length,
                        const EvalDetail& detail, Placement how) {
    // Position and length must lie inside text: the clamp of mark_column comes too late for this
    // slice.
    const std::string name(text + detail.flagged_pos,
                           static_cast<std::size_t>(detail.flagged_length));
    write_marked(err, prefix, "Domain error in " + name, "", text, length, detail.flagged_pos,
                 detail.flagged_length, how);
}

bool stderr_is_terminal() {
    return isatty(STDERR_FILENO) == 1;
}

const char* flag_message(const BcdNumber& value) {
    // Tested first, so a value with both flags reports the domain error.
    if (value.bytes[0] & FLAG_ERROR) return "Domain error";
    if (value.bytes[0] & FLAG_OVERFLOW) return "Overflow";
    return nullptr;
}
