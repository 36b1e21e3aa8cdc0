// The result forms of bcd58-eval beyond the library's own: plain decimals and a fixed number
// of decimals that never changes form.
#ifndef BCD58_FRONTEND_FORMAT_H
#define BCD58_FRONTEND_FORMAT_H

#include <string>

#include "bcd/bcd.h"

// Plain form: the shortest text that is exactly the value. An ordinary decimal, with "-" for a
// negative value and no "+", when 1E-10 <= |x| < 1E+20 (0.25, 1152921504606846976,
// -0.0000000001); zero is "0"; beyond those bounds a scientific form with the digits the value
// has and the exponent without leading zeros (1E-20, -2.5E+100).
std::string format_plain(const BcdNumber& x);

// Fixed form: x rounded half away from zero to n decimals (n >= 0), always positional and
// always signed: +1.41, -0.00, +100000000000000000000.0; so every value of a column has the
// same form, however large or small. Where the library's bcd_format_fixed gives a positional
// text, this is the same text.
std::string format_fixed(const BcdNumber& x, int n);

#endif
