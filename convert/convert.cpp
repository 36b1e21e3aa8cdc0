// Conversions between records and binary doubles, and formatting with a chosen number of
// digits. Both double conversions go through text and the standard formatted conversions;
// no arithmetic of their own touches the value.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bcd/bcd_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {

// The 66-character form of the record being converted to a double.
alignas(32) thread_local char DoubleInText[BCD_TEXT_SIZE];
// "%lg" of a double: at most a sign, six digits, a point and "e-308" (13 characters); the
// buffer is larger still, and snprintf is bounded by it.
alignas(32) thread_local char DoubleOutText[32];

// Writes the digit characters of mantissa places from .. to - 1 of r to out; returns the
// position after them.
char* put_digits(char* out, const BcdNumber* r, int from, int to) {
    for (int place = from; place < to; ++place)
        *out++ = static_cast<char>('0' + digit_at(rec_mant(r), place));
    return out;
}

}  // namespace

}  // namespace bcd58::detail

// bcd_to_double: the double nearest to x, read back from its 66-character text form with
// strtod's semantics: beyond the double range +-HUGE_VAL (an infinity of the sign of x), below
// it zero or a subnormal of that sign. Only FLAG_NEG and FLAG_EXP_NEG reach the text; the
// other flags are lost. Correctly rounded wherever the C library's strtod is.
double bcd_to_double(const BcdNumber* x) {
    bcd_to_text(DoubleInText, x);
    return std::strtod(DoubleInText, nullptr);
}

// bcd_from_double: the double printed with "%lg" (six significant digits, the shorter of plain
// and exponent notation) and that text parsed by bcd_from_text, so 3.0 gives exactly 3 and 0.1
// exactly 0.1. Non-finite values have no digits to print: +inf and -inf give +MAX and -MAX
// (flag bytes 0x20 and 0xA0), a NaN gives zero with FLAG_ERROR.
void bcd_from_double(const double* value, BcdNumber* result) {
    const double v = *value;
    if (std::isnan(v)) {
        set_domain_error(result);
        return;
    }
    if (std::isinf(v)) {
        bcd_copy(v > 0 ? &K_POS_MAX : &K_NEG_MAX, result);
        return;
    }
    std::snprintf(DoubleOutText, sizeof DoubleOutText, "%lg", v);
    bcd_from_text(DoubleOutText, result);
}

// bcd_format_sci: x rounded to n significant digits (bcd_round, half away from zero) written
// as sign, first digit, ".", digits 2 ... n, "E", exponent sign and four exponent digits: n + 8
// characters and a NUL, so BCD_SCI_SIZE bytes always suffice. n is clamped to 1 ... 58. A carry
// of the rounding is already in the exponent (9.99996, n = 5: +1.0000E+0001). +MAX and -MAX
// come back from the rounding unchanged and show n nines.
void bcd_format_sci(char* out, const BcdNumber* x, int n) {
    BcdNumber error_zero;
    x = valid_or_error_zero(x, &error_zero);
    if (n < 1) n = 1;
    if (n > MANTISSA_DIGITS) n = MANTISSA_DIGITS;
    BcdNumber r;
    bcd_round(x, &r, n);
    *out++ = rec_is_neg(&r) ? '-' : '+';
    out = put_digits(out, &r, 0, 1);
    *out++ = '.';
    out = put_digits(out, &r, 1, n);
    *out++ = 'E';
    *out++ = (r.bytes[0] & FLAG_EXP_NEG) ? '-' : '+';
    for (int place = 0; place < 4; ++place)
        *out++ = static_cast<char>('0' + digit_at(r.bytes + 1, place));
    *out = '\0';
}

// bcd_format_fixed: x in positional notation with n decimals (n < 0 acts as 0), rounded half
// away from zero by bcd_round to the n + e + 1 significant digits that leave n decimals, where
// e is the exponent of x. When e <= -n (one significant digit or none would show) or
// n + e + 1 > 58 (more digits than the mantissa holds) the 66-character text form is written
// instead. When the rounding carries into a new leading digit, the digits are laid out with the
// new exponent: 9.996 with n = 2 gives +10.00, 0.996 gives +1.00, and 99.5 with n = 0 gives +100.
// The text never exceeds bcd_format_fixed_size(n) bytes with its NUL: the fall-back takes 67,
// a value below one n + 4, and one at or above one at most 61.
void bcd_format_fixed(char* out, const BcdNumber* x, int n) {
    BcdNumber error_zero;
    x = valid_or_error_zero(x, &error_zero);
    if (n < 0) n = 0;
    const int e = rec_exp(x);
    // in 64 bits (long may have 32): a huge n must not overflow the sum
    const long long digits = static_cast<long long>(n) + e + 1;
    if (e <= -n || digits > MANTISSA_DIGITS) {
        bcd_to_text(out, x);
        return;
    }
    BcdNumber r;
    bcd_round(x, &r, static_cast<int>(digits));
    // A carry lifts the exponent by one; the digit it adds is a 1 followed by zeros, and at
    // most 57 digits were kept, so the one more digit shown below still lies in the mantissa.
    const int shown_exp = rec_exp(&r);
    *out++ = rec_is_neg(x) ? '-' : '+';
    if (shown_exp < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int k = 0; k < -shown_exp - 1; ++k) *out++ = '0';
        out = put_digits(out, &r, 0, n + shown_exp + 1);
    } else {
        out = put_digits(out, &r, 0, shown_exp + 1);
        if (n > 0) {
            *out++ = '.';
            out = put_digits(out, &r, shown_exp + 1, shown_exp + 1 + n);
        }
    }
    *out = '\0';
}
