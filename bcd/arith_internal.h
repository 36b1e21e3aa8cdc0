// The piece shared by the multiplication and division routines: the storing of a result with
// its exponent.
#ifndef BCD58_BCD_ARITH_INTERNAL_H
#define BCD58_BCD_ARITH_INTERNAL_H

#include <cstdint>

namespace bcd58::detail {

// RegZ = the 29 mantissa bytes at `mantissa` with exponent e and sign neg, the flag byte
// rebuilt from those two alone. An exponent above +9999 gives +MAX or -MAX by the sign, one
// below -9999 gives zero.
void store_result(const uint8_t* mantissa, int e, bool neg);

}  // namespace bcd58::detail

#endif
