// Helpers shared by the multiplication, division and remainder routines of the arithmetic core.
#ifndef BCD58_BCD_ARITH_INTERNAL_H
#define BCD58_BCD_ARITH_INTERNAL_H

#include <cstdint>

// Fills MultipleTable from a 29-byte mantissa m: entry k - 1 = k * m for k = 1 ... 9, each a
// 32-byte string with the units digit in the high nibble of byte 2 and the tens digit in the
// low nibble of byte 1 (entry 1 is m itself, every later one the previous one plus m).
void build_multiple_table(const uint8_t* mantissa);

// One step of long division by the multiples in MultipleTable: finds the largest k (0 ... 9)
// with k * m <= the remainder held in WorkA (units digit in the high nibble of byte 2, as the
// multiples), subtracts k * m from bytes 0 ... 31 of WorkA and returns k.
// The candidate comes from comparing bytes 0 ... 3 (eight digits) read as one big-endian
// number with the same bytes of each multiple; when the full subtraction borrows, one
// multiple is added back. Needs a remainder below 10 * m.
int divide_step();

#endif
