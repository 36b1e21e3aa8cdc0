// The record format in numbers, and the helpers that read and write the parts of a record:
// flag byte, exponent and mantissa.
#ifndef BCD58_BCD_RECORD_H
#define BCD58_BCD_RECORD_H

#include <cstdint>

#include "bcd/bcd.h"

namespace bcd58::detail {

constexpr int MANTISSA_DIGITS = 58;   // significant digits d0 ... d57
constexpr int MANTISSA_BYTES = 29;    // bytes 3 ... 31, two digits a byte
constexpr int EXPONENT_LIMIT = 9999;  // the exponent lies in -9999 ... +9999
static_assert(2 * MANTISSA_BYTES == MANTISSA_DIGITS, "two digits a byte");
static_assert(3 + MANTISSA_BYTES == sizeof(BcdNumber), "flag byte, two exponent bytes, mantissa");

inline bool rec_is_zero(const BcdNumber* x) {
    return x->bytes[3] == 0;
}
inline bool rec_is_neg(const BcdNumber* x) {
    return (x->bytes[0] & FLAG_NEG) != 0;
}
inline uint8_t* rec_mant(BcdNumber* x) {
    return x->bytes + 3;
}
inline const uint8_t* rec_mant(const BcdNumber* x) {
    return x->bytes + 3;
}
// Exponent magnitude 0 ... 9999 from bytes 1 and 2.
int rec_exp_magnitude(const BcdNumber* x);
// Signed exponent -9999 ... 9999.
int rec_exp(const BcdNumber* x);
// Sets bytes 1, 2 and FLAG_EXP_NEG from e, |e| <= 9999 (FLAG_EXP_NEG cleared for e = 0).
void rec_set_exp(BcdNumber* x, int e);

}  // namespace bcd58::detail

#endif
