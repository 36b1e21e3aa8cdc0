// The library's working storage and the record-level exponent helpers.
#include <cassert>

#include "bcd/bcd_internal.h"

namespace bcd58::detail {

// Defines the per-thread registers and converts a record's exponent between an int and its stored
// form: four BCD digits in bytes 1 and 2, the sign in byte 0.
alignas(32) thread_local BcdNumber RegX{}, RegY{}, RegZ{};
alignas(32) thread_local uint8_t WorkA[64]{};
alignas(32) thread_local uint8_t WorkB[64]{};
thread_local int ExpDiff;
thread_local int ShiftCount;
thread_local int LoopCount;
thread_local int QuotientDigit;

int rec_exp_magnitude(const BcdNumber* x) {
    return bcd_to_bin_table[x->bytes[1]] * 100 + bcd_to_bin_table[x->bytes[2]];
}

int rec_exp(const BcdNumber* x) {
    int e = rec_exp_magnitude(x);
    return (x->bytes[0] & FLAG_EXP_NEG) ? -e : e;
}

void rec_set_exp(BcdNumber* x, int e) {
    int m = e < 0 ? -e : e;
    assert(m <= EXPONENT_LIMIT);
    // For e = -1234, m / 100 = 12 and m % 100 = 34 give bytes 0x12 and 0x34.
    x->bytes[1] = bin_to_bcd_table[m / 100];
    x->bytes[2] = bin_to_bcd_table[m % 100];
    // Zero clears the flag; byte 0's other flags are kept.
    if (e < 0)
        x->bytes[0] |= FLAG_EXP_NEG;
    else
        x->bytes[0] &= static_cast<uint8_t>(~FLAG_EXP_NEG);
}

void exp_add() {
    ExpDiff = rec_exp_magnitude(&RegX) + rec_exp_magnitude(&RegY);
}

// Signs are ignored: exponents 3 and -5 leave ExpDiff = 2 and return true.
bool exp_sub() {
    int ex = rec_exp_magnitude(&RegX);
    int ey = rec_exp_magnitude(&RegY);
    ExpDiff = ex > ey ? ex - ey : ey - ex;
    return ey > ex;
}

}  // namespace bcd58::detail
