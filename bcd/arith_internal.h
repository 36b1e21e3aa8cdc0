// Pieces shared by the arithmetic routines: the head of a result record and the storing of a
// product or quotient with its exponent.
#ifndef BCD58_BCD_ARITH_INTERNAL_H
#define BCD58_BCD_ARITH_INTERNAL_H

#include <cstdint>

#include "bcd/bcd_internal.h"

namespace bcd58::detail {

// The exponent magnitude 0 ... 9999 of a record (rec_exp_magnitude, inline).
inline int exponent_magnitude(const BcdNumber& x) {
    return bcd_to_bin_table[x.bytes[1]] * 100 + bcd_to_bin_table[x.bytes[2]];
}

// The first three bytes of a record with the flag byte `flags` and the exponent e
// (|e| <= 9999): FLAG_EXP_NEG set exactly when e < 0, then the packed magnitude.
inline uint32_t record_head(uint8_t flags, int e) {
    const int magnitude = e < 0 ? -e : e;
    flags = e < 0 ? static_cast<uint8_t>(flags | FLAG_EXP_NEG)
                  : static_cast<uint8_t>(flags & ~FLAG_EXP_NEG);
    return static_cast<uint32_t>(flags) << 16 |
           static_cast<uint32_t>(bin_to_bcd_table[magnitude / 100]) << 8 |
           bin_to_bcd_table[magnitude % 100];
}

// RegZ = the first 58 digits of the words m[0 ... 3] with exponent e and sign neg, the flag
// byte rebuilt from those two alone. An exponent above +9999 gives +MAX or -MAX by the sign,
// one below -9999 gives zero.
void store_result(const uint64_t* m, int e, bool neg);

}  // namespace bcd58::detail

#endif
