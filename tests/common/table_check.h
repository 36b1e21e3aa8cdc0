// Checks of generated tables that read records and fixed-point rows from their bytes alone,
// so that the tables are verified without the library's own text routines.
#ifndef BCD58_TESTS_TABLE_CHECK_H
#define BCD58_TESTS_TABLE_CHECK_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bcd/bcd.h"

// The 66-character text form of a record, decoded nibble by nibble.
std::string record_text(const BcdNumber& x);
// The 64 digits of a 32-byte fixed-point row, first digit first.
std::string row_digits(const uint8_t* row);
// Every nibble a decimal digit, normalized, and no flag but the two signs.
::testing::AssertionResult WellFormed(const BcdNumber& x);

#endif
