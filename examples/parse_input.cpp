// Strict parsing of user input: each argument, or each line of standard input, is accepted
// only when it is exactly one number, and every refusal says why. Exit status 1 if any input
// was refused.
#include <bcd58/decimal.hpp>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

const char* reason(int status) {
    switch (status) {
        case BCD_PARSE_OK:
            return "ok";
        case BCD_PARSE_INEXACT:
            return "more than 58 significant digits";
        case BCD_PARSE_EMPTY:
            return "no number";
        case BCD_PARSE_SYNTAX:
            return "not a number";
        case BCD_PARSE_RANGE:
            return "exponent out of range";
        case BCD_PARSE_TRAILING:
            return "text after the number";
    }
    return "unknown";
}

// Prints the number with its square root, or the reason for refusing it.
bool check(const std::string& input) {
    bcd58::Decimal x;
    int status = bcd58::Decimal::parse(input, x);
    if (status != BCD_PARSE_OK) {
        std::cout << "\"" << input << "\": refused, " << reason(status) << '\n';
        return false;
    }
    std::cout << "\"" << input << "\": " << x.to_sci(20) << ", square root "
              << (x < 0 ? std::string("undefined") : sqrt(x).to_sci(20)) << '\n';
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool all_ok = true;
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) all_ok = check(argv[i]) && all_ok;
    } else {
        std::string line;
        while (std::getline(std::cin, line)) all_ok = check(line) && all_ok;
    }
    // Results that cannot be written are lost: say so and fail.
    std::cout.flush();
    if (!std::cout) {
        std::perror("parse_input: write error");
        return 1;
    }
    return all_ok ? 0 : 1;
}
