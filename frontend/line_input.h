// Line input of a session at a terminal: with libedit (when the build found it) a prompt with
// line editing, a history kept between sessions and Tab completion of names; otherwise the
// prompt and plain lines.
#ifndef BCD58_FRONTEND_LINE_INPUT_H
#define BCD58_FRONTEND_LINE_INPUT_H

#include <string>

// "libedit" or "plain lines": what line_input_read offers in this build.
const char* line_input_kind();

// The history file: $XDG_STATE_HOME/bcd58/history when XDG_STATE_HOME is an absolute path,
// else $HOME/.local/state/bcd58/history; empty when neither is set.
std::string history_path();

// Starts line input on the terminal of standard input and output, with the prompt, and loads
// the history file (created with its folder at the first line entered).
void line_input_open(const char* prompt);

// Reads one line, without its line end. False at the end of input (Ctrl-D at an empty line)
// and when the read failed; then *error is the errno of the failure, or 0 at the end.
bool line_input_read(std::string* line, int* error);

// Adds a line to the history and saves the history file.
void line_input_remember(const std::string& line);

// Ends line input and gives the terminal back as it was.
void line_input_close();

// Completion of the word before the cursor: the candidates among the function names (with "("
// after them), the constants, the user variables and, at the start of the line, the commands;
// by prefix with the letter case as typed, or else without it. Exposed for the tests.
struct Completion {
    std::string word;     // the word that was completed
    std::string insert;   // what replaces it: the longest common beginning of the candidates
    std::string listing;  // the candidates, blank-separated, when more than one remains
};
Completion complete_word(const std::string& before_cursor);

#endif
