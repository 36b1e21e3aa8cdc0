// The table of multiples shared by the multiplication and division routines.
#ifndef BCD58_BCD_ARITH_INTERNAL_H
#define BCD58_BCD_ARITH_INTERNAL_H

#include <cstdint>

// Fills MultipleTable from a 29-byte mantissa m: entry k - 1 = k * m for k = 1 ... 9, each a
// 32-byte string with the units digit in the high nibble of byte 2 and the tens digit in the
// low nibble of byte 1 (entry 1 is m itself, every later one the previous one plus m).
void build_multiple_table(const uint8_t* mantissa);

#endif
