// Pieces of the reflection formula Gamma(x) = pi / (sin(pi(1 - x)) * Gamma(1 - x)) shared by
// bcd_gamma and the negative range of reg_lngamma (gamma/lngamma.cpp).
#ifndef BCD58_GAMMA_REFLECTION_H
#define BCD58_GAMMA_REFLECTION_H

#include "bcd/bcd.h"

// s = sin(pi * (1 - x)) for a negative x, with z = 1 - x already formed. For x <= -1 it is
// sin(z * pi). For -1 < x < 0, where 1 - x has lost the digits of x below the 58th place of 1,
// the same value is taken as sin(pi * x) for -1/2 <= x < 0 and as -sin(pi * (1 + x)) for
// -1 < x < -1/2 (1 + x is exact there, and the sine keeps its relative accuracy next to -1).
// s may be zero when the reduction of the 58-digit product meets a multiple of pi exactly.
void reflection_sine(const BcdNumber* x, const BcdNumber* z, BcdNumber* s);

// result = ln pi - ln |s| - lnGamma(z), that is ln |Gamma(1 - z)| for the sine s of
// reflection_sine. s must not be zero.
void reflection_log(const BcdNumber* s, const BcdNumber* z, BcdNumber* result);

// +MAX with FLAG_OVERFLOW | FLAG_ERROR: the value at 0 (for lnGamma) and at the negative integers.
void set_gamma_pole(BcdNumber* result);

#endif
