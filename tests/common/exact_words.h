// Big integers (GMP's C++ interface) from the engines' registers, for the tests that check
// the engines' bounds in exact arithmetic. Only for test programs built with GMP.
#ifndef BCD58_TESTS_EXACT_WORDS_H
#define BCD58_TESTS_EXACT_WORDS_H

#include <gmpxx.h>

#include <cstdint>
#include <string>

inline mpz_class pow10(unsigned n) {
    mpz_class r;
    mpz_ui_pow_ui(r.get_mpz_t(), 10, n);
    return r;
}

// The value of n decimal words of 18 digits, the most significant first.
inline mpz_class from_words(const uint64_t* w, int n) {
    mpz_class r = 0;
    const mpz_class base = pow10(18);
    for (int i = 0; i < n; ++i) r = r * base + mpz_class(std::to_string(w[i]), 10);
    return r;
}

#endif
