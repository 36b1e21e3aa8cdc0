// bcd58-eval at a terminal: the interactive session run through a pseudo-terminal, as a user
// types into it; the completion of names; the help table beside the function table.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "eval/eval.h"
#include "frontend/help.h"
#include "frontend/line_input.h"
#include "frontend/program_run.h"

namespace {

const std::string kSqrt2 = "1.414213562373095048801688724209698078569671875376948073176";

// One session of bcd58-eval on the slave side of a pseudo-terminal, with its history under a
// state folder of the test's own.
struct Terminal {
    int master = -1;
    pid_t pid = -1;
    std::string seen;  // everything the session wrote to the terminal so far
};

bool start(Terminal* t, const std::string& state) {
    t->master = posix_openpt(O_RDWR | O_NOCTTY);
    if (t->master < 0 || grantpt(t->master) != 0 || unlockpt(t->master) != 0) return false;
    const char* slave_name = ptsname(t->master);
    if (slave_name == nullptr) return false;
    const std::string slave = slave_name;
    t->pid = fork();
    if (t->pid < 0) return false;
    if (t->pid == 0) {
        setsid();
        int fd = open(slave.c_str(), O_RDWR);
        if (fd < 0) _exit(127);
        dup2(fd, 0);
        dup2(fd, 1);
        dup2(fd, 2);
        if (fd > 2) close(fd);
        setenv("TERM", "xterm", 1);
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        setenv("HOME", state.c_str(), 1);
        // In a build with the sanitizers: the blocks that libedit itself never frees.
        setenv("LSAN_OPTIONS", "suppressions=" BCD58_FIXTURES "/libedit_leaks.supp", 1);
        execl(BCD58_EVAL_BINARY, "bcd58-eval", static_cast<char*>(nullptr));
        _exit(127);
    }
    return true;
}

// Reads what the session writes until the text since `from` contains `marker`, or until twenty
// seconds pass. Returns whether the marker came.
bool wait_for(Terminal* t, const std::string& marker, std::size_t from) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (t->seen.find(marker, from) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{t->master, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(t->master, buf, sizeof buf);
        if (n <= 0) return t->seen.find(marker, from) != std::string::npos;
        t->seen.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

// Waits until the session reads the terminal key by key. The line editor writes its prompt
// before it switches the terminal out of line mode, and keys typed in between may be lost in
// the switch; a person does not type within that instant, but a test would. The master side
// of a pseudo-terminal reports the modes of its terminal.
void settle(Terminal* t) {
#ifdef BCD58_HAVE_LIBEDIT
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    termios modes{};
    while (tcgetattr(t->master, &modes) == 0 && (modes.c_lflag & ICANON) != 0 &&
           std::chrono::steady_clock::now() < end)
        poll(nullptr, 0, 1);
#else
    (void)t;
#endif
}

// Types keys and waits for the next prompt (or the given marker) after them.
bool type(Terminal* t, const std::string& keys, const std::string& marker = "\n> ") {
    settle(t);
    const std::size_t from = t->seen.size();
    if (write(t->master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        return false;
    return wait_for(t, marker, from);
}

int finish(Terminal* t) {
    int status = 0;
    for (int i = 0; i < 2000; ++i) {
        if (waitpid(t->pid, &status, WNOHANG) == t->pid) {
            close(t->master);
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        char buf[4096];
        pollfd p{t->master, POLLIN, 0};
        if (poll(&p, 1, 10) > 0 && read(t->master, buf, sizeof buf) > 0) continue;
        // Once the session has closed its terminal, the master reports a hang-up at once
        // and reads fail; the process may still be on its way out, so wait before asking again.
        poll(nullptr, 0, 10);
    }
    kill(t->pid, SIGKILL);
    waitpid(t->pid, &status, 0);
    close(t->master);
    return -1;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::string state_folder() {
    const std::string path = temp_path("bcd58_state", "");
    std::system(("rm -rf '" + path + "'").c_str());
    return path;
}

}  // namespace

TEST(Session, EvaluatesHelpsAndHintsAtATerminal) {
    const std::string state = state_folder();
    Terminal t;
    ASSERT_TRUE(start(&t, state));
    ASSERT_TRUE(wait_for(&t, "> ", 0)) << t.seen;
    EXPECT_NE(t.seen.find("help"), std::string::npos) << t.seen;  // the greeting names help

    ASSERT_TRUE(type(&t, "Sqrt(2)\r")) << t.seen;
    EXPECT_EQ(count(t.seen, kSqrt2), 1u) << t.seen;  // plain, the default of a session

    std::size_t from = t.seen.size();
    ASSERT_TRUE(type(&t, "help Sin\r")) << t.seen;
    const FunctionHelp* sin = find_function_help("Sin");
    ASSERT_NE(sin, nullptr);
    EXPECT_NE(t.seen.find(std::string(sin->call) + "  " + sin->contract, from), std::string::npos)
        << t.seen.substr(from);

    from = t.seen.size();
    ASSERT_TRUE(type(&t, "help sin\r")) << t.seen;
    EXPECT_NE(t.seen.find("No help for sin; did you mean help Sin?", from), std::string::npos)
        << t.seen.substr(from);

    // A command in the wrong case is named; a variable of that name is a variable.
    from = t.seen.size();
    ASSERT_TRUE(type(&t, "Help\r")) << t.seen;
    EXPECT_NE(t.seen.find("Unknown name Help; did you mean help?", from), std::string::npos)
        << t.seen.substr(from);
    from = t.seen.size();
    ASSERT_TRUE(type(&t, "QUIT = 7\r")) << t.seen;
    ASSERT_TRUE(type(&t, "QUIT + 1\r")) << t.seen;
    EXPECT_NE(t.seen.find("\r\n8\r\n", from), std::string::npos) << t.seen.substr(from);

    from = t.seen.size();
    ASSERT_TRUE(type(&t, "sqrt(2)\r")) << t.seen;
    const std::string answer = t.seen.substr(from);
    EXPECT_NE(answer.find("  ^~~~\r\nUnknown name sqrt; did you mean Sqrt?"), std::string::npos)
        << answer;

    from = t.seen.size();
    ASSERT_TRUE(type(&t, "x = 1e10000\r")) << t.seen;
    EXPECT_NE(t.seen.find("1E+9999\r\n", from), std::string::npos) << t.seen.substr(from);
    EXPECT_NE(t.seen.find("Exponent out of range, clamped to +9999", from), std::string::npos)
        << t.seen.substr(from);

    // A domain error inside the line is marked under it, and no result is printed.
    from = t.seen.size();
    ASSERT_TRUE(type(&t, "1 + Sqrt(-1) + 2\r")) << t.seen;
    EXPECT_NE(t.seen.find("      ^~~~\r\nDomain error in Sqrt", from), std::string::npos)
        << t.seen.substr(from);
    EXPECT_EQ(t.seen.find("\r\n3\r\n", from), std::string::npos) << t.seen.substr(from);

    // Ctrl-C drops the line being typed and keeps the session with its variables.
    ASSERT_TRUE(type(&t, "12\x03")) << t.seen;
    from = t.seen.size();
    ASSERT_TRUE(type(&t, "3 + Abs(x)*0\r")) << t.seen;
    EXPECT_NE(t.seen.find("\r\n3\r\n", from), std::string::npos) << t.seen.substr(from);

    // Ctrl-D at an empty line ends the session.
    settle(&t);
    ASSERT_EQ(write(t.master, "\x04", 1), 1);
    EXPECT_EQ(finish(&t), 0) << t.seen;
    std::system(("rm -rf '" + state + "'").c_str());
}

#ifdef BCD58_HAVE_LIBEDIT

TEST(Session, EditsRecallsAndCompletesWithLibedit) {
    const std::string state = state_folder();
    Terminal t;
    ASSERT_TRUE(start(&t, state));
    ASSERT_TRUE(wait_for(&t, "> ", 0)) << t.seen;
    // Sqrt(2), Enter, Up, Enter: two results.
    ASSERT_TRUE(type(&t, "Sqrt(2)\r")) << t.seen;
    ASSERT_TRUE(type(&t, "\x1b[A\r")) << t.seen;
    EXPECT_EQ(count(t.seen, kSqrt2), 2u) << t.seen;
    // Left arrow and an insertion in the middle of the line: 1+3 becomes 1+23.
    ASSERT_TRUE(type(&t, "1+3\x1b[D2\r")) << t.seen;
    EXPECT_NE(t.seen.find("\r\n24\r\n"), std::string::npos) << t.seen;
    // Tab completes a unique name and adds its parenthesis.
    ASSERT_TRUE(type(&t, "Hyp\t3, 4)\r")) << t.seen;
    EXPECT_NE(t.seen.find("\r\n5\r\n"), std::string::npos) << t.seen;
    settle(&t);
    ASSERT_EQ(write(t.master, "\x04", 1), 1);
    EXPECT_EQ(finish(&t), 0) << t.seen;

    // The history is kept under $XDG_STATE_HOME/bcd58/ for the next session, where Up brings
    // back the last line.
    const std::string saved = read_file(state + "/bcd58/history");
    EXPECT_NE(saved.find("Sqrt(2)"), std::string::npos) << saved;
    Terminal next;
    ASSERT_TRUE(start(&next, state));
    ASSERT_TRUE(wait_for(&next, "> ", 0)) << next.seen;
    ASSERT_TRUE(type(&next, "\x1b[A\r")) << next.seen;
    EXPECT_NE(next.seen.find("\r\n5\r\n"), std::string::npos) << next.seen;
    ASSERT_TRUE(type(&next, "quit\r", "quit")) << next.seen;
    EXPECT_EQ(finish(&next), 0) << next.seen;
    std::system(("rm -rf '" + state + "'").c_str());
}

#endif

// Tab completion by the prefix as typed, else without letter case; the commands only at the
// start of the line; a unique function with its "(".
TEST(Completion, OffersFunctionsConstantsVariablesAndCommands) {
    std::memset(user_variables, 0, sizeof user_variables);
    BcdNumber one = K_ONE;
    ASSERT_TRUE(var_assign("rate_2026", &one));
    const struct {
        const char* before;
        const char* insert;
        const char* listing;
    } cases[] = {
        {"Sq", "Sqrt(", ""},
        {"1 + sq", "Sqrt(", ""},  // without letter case when nothing matches with it
        {"AT", "ATan", "ATan ATan2 ATanh"},
        {"Lo", "Log", "Log Log2"},
        {"Log2", "Log2", ""},  // a constant, no parenthesis
        {"2*rat", "rate_2026", ""},
        {"he", "help", ""},
        {"  q", "quit", ""},
        {"1 + he", "he", ""},  // no command within an expression
        {"2e", "2e", ""},      // a number, not a name
        {"xyz", "xyz", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const Completion got = complete_word(c.before);
        EXPECT_EQ(got.insert, c.insert) << '"' << c.before << '"';
        EXPECT_EQ(got.listing, c.listing) << '"' << c.before << '"';
    }
    std::memset(user_variables, 0, sizeof user_variables);
}

TEST(Help, HasOneContractLinePerFunctionInTableOrder) {
    ASSERT_EQ(function_help_count, FUNCTION_COUNT);
    for (int i = 0; i < FUNCTION_COUNT; ++i) {
        const FunctionHelp& h = function_help[i];
        EXPECT_STREQ(h.name, function_table[i].name) << i;
        // The call shows the name and as many arguments as the function takes.
        const std::string call = h.call;
        EXPECT_EQ(call.substr(0, call.find('(')), h.name);
        EXPECT_EQ(static_cast<int>(std::count(call.begin(), call.end(), ',')) + 1,
                  function_table[i].arg_count)
            << call;
        EXPECT_LE(call.size() + 2 + std::strlen(h.contract), 100u) << h.name;  // one line
    }
}

TEST(Help, ATopicInTheWrongCaseIsNamed) {
    struct Case {
        const char* typed;
        const char* topic;  // null: no hint
    } cases[] = {
        {"sin", "Sin"}, {"ATAN2", "ATan2"}, {"log", "Log"},   {"PI", "Pi"},       {"LOG2", "Log2"},
        {"Ans", "ans"}, {"Sin", nullptr},   {"ans", nullptr}, {"sinus", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        const char* found = topic_in_other_case(c.typed);
        if (c.topic == nullptr)
            EXPECT_EQ(found, nullptr) << c.typed;
        else
            EXPECT_STREQ(found, c.topic) << c.typed;
    }
}

TEST(Help, TheHistoryFollowsTheStateFolderOfTheUser) {
    const char* saved_state = std::getenv("XDG_STATE_HOME");
    const char* saved_home = std::getenv("HOME");
    const std::string state = saved_state ? saved_state : "", home = saved_home ? saved_home : "";
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_STATE_HOME", "/var/state", 1);
    EXPECT_EQ(history_path(), "/var/state/bcd58/history");
    setenv("XDG_STATE_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(history_path(), "/home/someone/.local/state/bcd58/history");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(history_path(), "/home/someone/.local/state/bcd58/history");
    if (saved_state) setenv("XDG_STATE_HOME", state.c_str(), 1);
    if (saved_home)
        setenv("HOME", home.c_str(), 1);
    else
        unsetenv("HOME");
}
