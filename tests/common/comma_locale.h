// A locale whose decimal point is a comma, for the tests that check that no result depends on
// the process locale.
#ifndef BCD58_TESTS_COMMA_LOCALE_H
#define BCD58_TESTS_COMMA_LOCALE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// While it lives, the process locale (LC_ALL) is de_DE.UTF-8, whose decimal point is ",";
// the destructor restores "C". When the system has no such locale, one is compiled with
// localedef into a temporary directory named by LOCPATH. active() says whether the locale is
// in force; why() says what failed when it is not.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return active_; }
    const std::string& why() const { return why_; }

private:
    bool active_ = false;
    std::string why_;
};

// Opens the test body: with the locale in force, carries on; without it, fails when the
// environment sets BCD58_REQUIRE_LOCALE (as CI does), and otherwise skips.
#define BCD58_NEED_COMMA_LOCALE(locale)                                        \
    do {                                                                       \
        if (!(locale).active()) {                                              \
            if (std::getenv("BCD58_REQUIRE_LOCALE")) FAIL() << (locale).why(); \
            GTEST_SKIP() << (locale).why();                                    \
        }                                                                      \
    } while (0)

#endif
