#include "common/comma_locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kName = "de_DE.UTF-8";

bool comma_in_force() {
    return std::setlocale(LC_ALL, kName) != nullptr &&
           std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

// The directory of the compiled locale, removed when the program ends.
std::string compiled_dir;

void remove_compiled_dir() {
    if (!compiled_dir.empty()) (void)std::system(("rm -rf '" + compiled_dir + "'").c_str());
}

// Compiles de_DE.UTF-8 from the system's locale sources (Debian: the locales package) into a
// fresh temporary directory and points LOCPATH at it; "" on success, else what failed.
std::string compile_locale() {
    if (compiled_dir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/bcd58-locale-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) return "cannot make a temporary directory";
        compiled_dir = pattern;
        std::atexit(remove_compiled_dir);
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + compiled_dir + "/" + kName + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return "localedef -i de_DE -f UTF-8 failed (Debian: install the locales package)";
    }
    setenv("LOCPATH", compiled_dir.c_str(), 1);
    return "";
}

}  // namespace

CommaLocale::CommaLocale() {
    if (comma_in_force()) {
        active_ = true;
        return;
    }
    why_ = compile_locale();
    if (why_.empty()) {
        active_ = comma_in_force();
        if (!active_) why_ = std::string("no locale ") + kName + " with a decimal comma";
    }
    if (!active_) std::setlocale(LC_ALL, "C");
}

CommaLocale::~CommaLocale() {
    std::setlocale(LC_ALL, "C");
}
