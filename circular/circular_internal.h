// Internal interface of the circular family: the two digit-by-digit engines over
// atan_step_table and the exponent-band term counts of the short series. Only circular/*.cpp
// and the circular tests include this header.
#ifndef BCD58_CIRCULAR_CIRCULAR_INTERNAL_H
#define BCD58_CIRCULAR_CIRCULAR_INTERNAL_H

#include "bcd/bcd_internal.h"

// tan_engine: turns the vector (G, H) = (1, 0) through the angle r by pseudo-division of r over
// the angles atan(10^-k), k = 0 ... 58, and leaves H and G, each cut to 58 significant digits,
// as positive records in *h and *g; tan r = H / G. The argument r must be positive with
// exponent 0 ... -3 (1E-3 <= r < 10). Uses only its own fixed-point registers; touches no
// shared register or work area.
void tan_engine(const BcdNumber* r, BcdNumber* h, BcdNumber* g);

// atan_engine: turns the vector (1, u) towards the axis by the angles atan(10^-k), k = 0 ... 58,
// and leaves the sum of the angles used, cut to 58 significant digits, in *theta: atan u less
// at most about 1E-58. The argument u must be zero or positive with exponent 0 ... -2
// (0.01 <= u < 10). Uses only its own fixed-point registers.
void atan_engine(const BcdNumber* u, BcdNumber* theta);

#endif
