// Line input of a session: libedit when the build has it, plain lines otherwise.
#include "frontend/line_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "eval/eval.h"
#include "frontend/help.h"

#ifdef BCD58_HAVE_LIBEDIT
#include <histedit.h>
#endif

namespace {

// Fixed ASCII ranges keep the result independent of the locale and well defined for negative char
// values.
bool is_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A name equal to the word counts as starting with it, and the length test keeps name[i] in range.
bool starts_with(const std::string& name, const std::string& word, bool exact_case) {
    if (name.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (exact_case ? name[i] != word[i] : lower(name[i]) != lower(word[i])) return false;
    }
    return true;
}

// function decides whether complete_word adds "(" after a sole match.
struct Candidate {
    std::string name;
    bool function;
};

// Built afresh at each call, so variables assigned or deleted since the last Tab are taken into
// account.
std::vector<Candidate> candidates(bool at_line_start) {
    std::vector<Candidate> all;
    auto add = [&all](const char* name, bool function) {
        // The first entry of a name stays. A variable named like a function therefore remains a
        // function here, and a duplicate cannot turn a sole match into two.
        for (const Candidate& c : all)
            if (c.name == name) return;
        all.push_back({name, function});
    };
    for (int i = 0; i < function_help_count; ++i) add(function_help[i].name, true);
    for (const NamedValue* c = builtin_constants; c->name[0] != '\0'; ++c) add(c->name, false);
    for (const NamedValue& v : user_variables)
        if (v.name[0] != '\0') add(v.name, false);
    if (at_line_start)
        for (const char* const* c = session_commands; *c != nullptr; ++c) add(*c, false);
    return all;
}

// Set by line_input_open; while it is empty, no history is read from or written to disk.
std::string HistoryFile;  // empty for none

// Ctrl-C at the prompt drops the line being typed, as in a shell, instead of ending the session
// and its variables: SIGINT interrupts the read (no SA_RESTART), and the flag tells the
// interruption from a failure.
volatile std::sig_atomic_t Interrupted = 0;

// Setting a sig_atomic_t flag is allowed in a signal handler; printing or freeing memory here
// would not be. The read loops do the rest.
void on_interrupt(int) {
    Interrupted = 1;
}

void catch_interrupts() {
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
}

// Restores the default action, so Ctrl-C ends the program again once line input is closed.
void release_interrupts() {
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace

// Example without user variables: "2+si" gives the word "si". No name starts with it as typed, the
// second pass finds Sin and Sinh, so insert is "Sin" and listing "Sin Sinh". "Sq" has one match
// and becomes "Sqrt(".
Completion complete_word(const std::string& before_cursor) {
    Completion c;
    std::size_t start = before_cursor.size();
    while (start > 0 && is_name_char(before_cursor[start - 1])) --start;
    c.word = before_cursor.substr(start);
    c.insert = c.word;
    // A word that starts with a digit, such as the "1E" of a number, is left alone.
    if (c.word.empty() || !is_letter(c.word[0])) return c;
    // True when only blanks and tabs stand before the word, the one place where commands are
    // offered.
    const bool at_line_start = before_cursor.find_first_not_of(" \t") == start;
    // found points into this vector, so it must not change or go away while found is in use.
    const std::vector<Candidate> all = candidates(at_line_start);
    std::vector<const Candidate*> found;
    // The pass that ignores case runs only when the exact one found nothing.
    for (int pass = 0; pass < 2 && found.empty(); ++pass) {
        for (const Candidate& k : all)
            if (starts_with(k.name, c.word, pass == 0)) found.push_back(&k);
    }
    if (found.empty()) return c;
    std::string common = found[0]->name;
    for (const Candidate* k : found) {
        std::size_t n = 0;
        while (n < common.size() && n < k->name.size() && common[n] == k->name[n]) ++n;
        common.resize(n);
    }
    if (found.size() == 1) {
        c.insert = found[0]->name + (found[0]->function ? "(" : "");
        return c;
    }
    // After the pass without case the common part can be shorter than the word: "SI" with Sin,
    // Sinh and a variable sigma has none. The typed word then stays, and only the listing helps.
    if (common.size() >= c.word.size()) c.insert = common;
    for (const Candidate* k : found) c.listing += (c.listing.empty() ? "" : " ") + k->name;
    return c;
}

std::string history_path() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::string(state) + "/bcd58/history";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.local/state/bcd58/history";
    return "";
}

#ifdef BCD58_HAVE_LIBEDIT

namespace {

EditLine* Editor = nullptr;
::History* Lines = nullptr;
// Only the pointer is kept, so the caller's text must live until the last read.
const char* Prompt = "";

// Creates every missing folder of path up to its last "/", private to the user.
void make_folders(const std::string& path) {
    // Starting at 1 skips the root slash, and the file name is never made a folder because no
    // slash follows it.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        // The result is ignored since most calls meet a folder that exists, which keeps its mode.
        mkdir(path.substr(0, slash).c_str(), 0700);
    }
}

char* prompt_of(EditLine*) {
    return const_cast<char*>(Prompt);
}

// Tab: completes the word before the cursor, or lists the candidates when it cannot go on.
unsigned char complete_key(EditLine* el, int) {
    const LineInfo* info = el_line(el);
    // The length comes from the pointers, as libedit does not promise a terminator in this buffer.
    const std::string before(info->buffer, static_cast<std::size_t>(info->cursor - info->buffer));
    const Completion c = complete_word(before);
    if (c.insert == c.word && c.listing.empty()) return CC_ERROR;
    if (c.insert != c.word) {
        // The whole word is replaced, not just extended, because its letter case may change: "si"
        // becomes "Sin".
        el_deletestr(el, static_cast<int>(c.word.size()));
        el_insertstr(el, c.insert.c_str());
    }
    if (c.listing.empty()) return CC_REFRESH;
    std::fprintf(stdout, "\n%s\n", c.listing.c_str());
    std::fflush(stdout);
    // The listing has moved the cursor to another row, so the prompt and line must be drawn again
    // in full.
    return CC_REDISPLAY;
}

}  // namespace

const char* line_input_kind() {
    return "libedit";
}

void line_input_open(const char* prompt) {
    Prompt = prompt;
    HistoryFile = history_path();
    Lines = history_init();
    HistEvent event;
    history(Lines, &event, H_SETSIZE, 1000);
    // A line equal to the one just before it is not entered again.
    history(Lines, &event, H_SETUNIQUE, 1);
    // A failed load is ignored: on the first run there is no file yet.
    if (!HistoryFile.empty()) history(Lines, &event, H_LOAD, HistoryFile.c_str());
    catch_interrupts();
    Editor = el_init("bcd58-eval", stdin, stdout, stderr);
    el_set(Editor, EL_EDITOR, "emacs");
    el_set(Editor, EL_SIGNAL, 1);
    el_set(Editor, EL_PROMPT, prompt_of);
    el_set(Editor, EL_HIST, history, Lines);
    // The function has to be registered before the next call can bind Tab (^I) to its name.
    el_set(Editor, EL_ADDFN, "bcd58-complete", "Complete a name", complete_key);
    el_set(Editor, EL_BIND, "^I", "bcd58-complete", nullptr);
    // Read last, so the user's own settings override those above.
    el_source(Editor, nullptr);  // the user's ~/.editrc, if any
}

bool line_input_read(std::string* line, int* error) {
    int count = 0;
    const char* got = nullptr;
    for (;;) {
        // Cleared before each read, or a Ctrl-C that came between two reads would drop the next
        // line.
        Interrupted = 0;
        errno = 0;
        got = el_gets(Editor, &count);
        // Tested before the result, because an interrupted read can look just like a failure or
        // the end of input.
        if (!Interrupted) break;
        // Ctrl-C: the line is dropped and a fresh prompt follows on the next line.
        std::fputs("\n", stdout);
        std::fflush(stdout);
    }
    if (got == nullptr || count <= 0) {
        *error = count < 0 ? (errno != 0 ? errno : EIO) : 0;
        return false;
    }
    // The buffer belongs to libedit and is reused by the next read, hence the copy.
    line->assign(got, static_cast<std::size_t>(count));
    while (!line->empty() && (line->back() == '\n' || line->back() == '\r')) line->pop_back();
    *error = 0;
    return true;
}

void line_input_remember(const std::string& line) {
    HistEvent event;
    history(Lines, &event, H_ENTER, line.c_str());
    if (HistoryFile.empty()) return;
    make_folders(HistoryFile);
    // Saved after every line; line_input_close does not save.
    history(Lines, &event, H_SAVE, HistoryFile.c_str());
}

void line_input_close() {
    release_interrupts();
    // The editor goes first because it refers to the history through EL_HIST. The null pointers
    // make a second close harmless.
    if (Editor != nullptr) el_end(Editor);
    if (Lines != nullptr) history_end(Lines);
    Editor = nullptr;
    Lines = nullptr;
}

#else

namespace {
const char* Prompt = "";
}

const char* line_input_kind() {
    return "plain lines";
}

void line_input_open(const char* prompt) {
    Prompt = prompt;
    HistoryFile.clear();
    catch_interrupts();
}

bool line_input_read(std::string* line, int* error) {
    int c;
    for (;;) {
        std::fputs(Prompt, stdout);
        std::fflush(stdout);
        line->clear();
        Interrupted = 0;
        errno = 0;
        while ((c = std::getchar()) != EOF && c != '\n') line->push_back(static_cast<char>(c));
        if (!Interrupted) break;
        // The interrupted read leaves the error indicator of stdin set; without this the ferror
        // test below would report a failure after the next line.
        std::clearerr(stdin);  // Ctrl-C: the line is dropped, a fresh prompt follows
        std::fputs("\n", stdout);
    }
    if (c == EOF && std::ferror(stdin)) {
        *error = errno != 0 ? errno : EIO;
        return false;
    }
    *error = 0;
    // A last line without a line end is still returned; the call after it finds nothing and
    // reports the end.
    if (c == EOF && line->empty()) return false;
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
}

void line_input_remember(const std::string&) {}

void line_input_close() {
    release_interrupts();
}

#endif
