// Pieces shared by the multiplication and division routines: the table of multiples and the
// storing of a result with its exponent.
#ifndef BCD58_BCD_ARITH_INTERNAL_H
#define BCD58_BCD_ARITH_INTERNAL_H

#include <cstdint>

namespace bcd58::detail {

// Fills MultipleTable from a 29-byte mantissa m: entry k - 1 = k * m for k = 1 ... 9, each a
// 32-byte string with the units digit in the high nibble of byte 2 and the tens digit in the
// low nibble of byte 1 (entry 1 is m itself, every later one the previous one plus m).
void build_multiple_table(const uint8_t* mantissa);

// RegZ = the 29 mantissa bytes at `mantissa` with exponent e and sign neg, the flag byte
// rebuilt from those two alone. An exponent above +9999 gives +MAX or -MAX by the sign, one
// below -9999 gives zero.
void store_result(const uint8_t* mantissa, int e, bool neg);

}  // namespace bcd58::detail

#endif
