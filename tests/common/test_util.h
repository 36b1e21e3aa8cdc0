// Helpers shared by the test programs: records from literals, their text, exact comparison
// of all 32 bytes, and the distance from a high-precision reference in units of the 58th digit.
#ifndef BCD58_TESTS_TEST_UTIL_H
#define BCD58_TESTS_TEST_UTIL_H

#include <gtest/gtest.h>

#include <string>

#include "bcd/bcd.h"

// The record that bcd_from_text gives for a literal.
BcdNumber num(const char* literal);
inline BcdNumber num(const std::string& literal) {
    return num(literal.c_str());
}
// The record with extra flag bits or'ed into byte 0.
BcdNumber flagged(BcdNumber x, uint8_t flags);
// The 66-character text form.
std::string text(const BcdNumber& x);
// Text form and flag byte, for failure messages: "+1.000...E+0000 [0x20]".
std::string describe(const BcdNumber& x);

// Succeeds when all 32 bytes of got equal those of num(literal) with extra_flags or'ed into
// its flag byte.
::testing::AssertionResult BcdIs(const BcdNumber& got, const char* literal,
                                 uint8_t extra_flags = 0);
::testing::AssertionResult BcdSame(const BcdNumber& got, const BcdNumber& expected);
#define EXPECT_BCD(got, literal, ...) EXPECT_TRUE(BcdIs((got), (literal), ##__VA_ARGS__))
#define EXPECT_BCD_SAME(got, expected) EXPECT_TRUE(BcdSame((got), (expected)))

// True when the n decimal words of 18 digits (the most significant first) hold 10^place.
bool words_hold_power_of_ten(const uint64_t* words, int n, int place);

// The four decimal words of a 58-digit mantissa M whose first `digits` digits come from a
// fixed linear congruential sequence in *seed and the rest are zeros; the first four digits
// are then brought into lowest ... highest (e.g. 1000 ... 9999 for every first digit).
void seeded_mantissa_words(uint64_t* seed, int digits, uint64_t lowest, uint64_t highest,
                           uint64_t* m);

// A one-argument library operation applied to a record or to the record of a literal.
using UnaryOp = void (*)(const BcdNumber*, BcdNumber*);
BcdNumber apply(UnaryOp f, const BcdNumber& x);
BcdNumber apply(UnaryOp f, const char* literal);

// |got - reference| in units of the 58th significant digit of the reference. The reference is
// a decimal literal with any number of digits ("-1.2345...E-5", "0.000123", "42").
double ulp_error(const BcdNumber& got, const char* reference);
// Succeeds when ulp_error(got, reference) <= max_ulps.
::testing::AssertionResult BcdNear(const BcdNumber& got, const char* reference, double max_ulps);
#define EXPECT_BCD_NEAR(got, reference, ulps) EXPECT_TRUE(BcdNear((got), (reference), (ulps)))

// One row of an accuracy table: f(x) lies within ulps units of the 58th digit of reference.
struct AccuracyCase {
    const char* x;
    const char* reference;
    double ulps;
};
void expect_near_all(UnaryOp f, const char* name, const AccuracyCase* cases, size_t n);

// A row of an accuracy table over several functions, each named by a string ("asin", "gamma").
struct NamedAccuracyCase {
    const char* function;
    const char* x;
    const char* reference;
    double ulps;
};

#endif
