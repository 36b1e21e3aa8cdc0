// Conversions between records and binary doubles, and formatting with a chosen number of
// digits. Both double conversions go through text; no arithmetic of their own touches the
// value. They use std::to_chars and std::from_chars, which neither read nor write any state
// (no locale, no errno): a program that sets a locale with a decimal comma gets the same
// doubles as one that never calls setlocale. A standard library without the floating-point
// forms of <charconv> (libc++ before 17, as in emscripten) gets texts without a decimal point,
// which strtod and snprintf read and write alike in every locale (they do follow the caller's
// floating-point rounding mode, which <charconv> does not).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bcd/bcd_internal.h"

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L && !defined(BCD58_NO_CHARCONV)
#define BCD58_DOUBLE_CHARCONV 1
#else
#define BCD58_DOUBLE_CHARCONV 0
#endif

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {

// The 66-character form of the record being converted to a double.
alignas(32) thread_local char DoubleInText[BCD_TEXT_SIZE];
// A double with six significant digits in exponent form: at most a sign, six digits, a point
// and "e-324" (13 characters); the buffer is larger still, and every writer is bounded by it.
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
// strtod's results: beyond the double range +-HUGE_VAL (an infinity of the sign of x), below
// it zero or a subnormal of that sign. Only FLAG_NEG and FLAG_EXP_NEG reach the text; the
// other flags are lost. Correctly rounded (std::from_chars always is; strtod wherever the C
// library's is).
double bcd_to_double(const BcdNumber* x) {
    bcd_to_text(DoubleInText, x);
#if BCD58_DOUBLE_CHARCONV
    const bool negative = DoubleInText[0] == '-';
    // from_chars takes a "-" but no "+"; out of range it leaves the value alone and says so
    double value = 0;
    const char* first = DoubleInText + (negative ? 0 : 1);
    const std::from_chars_result read =
        std::from_chars(first, DoubleInText + BCD_TEXT_SIZE - 1, value);
    if (read.ec == std::errc::result_out_of_range) {
        const bool tiny = DoubleInText[BCD_TEXT_SIZE - 6] == '-';  // the exponent's sign
        value = tiny ? 0.0 : HUGE_VAL;
        if (negative) value = -value;
    }
    return value;
#else
    // sign, the 58 digits as one integer, "E" and the exponent less 57: no decimal point
    char* digits = DoubleInText + 1;
    digits[0] = DoubleInText[1];
    for (int k = 1; k < MANTISSA_DIGITS; ++k) digits[k] = DoubleInText[2 + k];
    // the exponent less 57 lies in -10056 ... +9942: five digits at most, then the NUL
    const int exp10 = rec_exp(x) - (MANTISSA_DIGITS - 1);
    char* out = digits + MANTISSA_DIGITS;
    *out++ = 'E';
    *out++ = exp10 < 0 ? '-' : '+';
    const int magnitude = exp10 < 0 ? -exp10 : exp10;
    for (int power = 10000; power >= 1; power /= 10)
        *out++ = static_cast<char>('0' + magnitude / power % 10);
    *out = '\0';
    return std::strtod(DoubleInText, nullptr);
#endif
}

// bcd_from_double: the double as "%lg" prints it in the "C" locale (six significant digits,
// rounded by the exact binary value, half to even) and that text parsed by bcd_from_text, so
// 3.0 gives exactly 3, 0.1 exactly 0.1 and 1.015625 gives 1.01562. The six digits are written
// in exponent form, which has the same value as the shorter of plain and exponent notation
// that "%lg" chooses. Non-finite values have no digits to print: +inf and -inf give +MAX and
// -MAX (flag bytes 0x20 and 0xA0), a NaN gives zero with FLAG_ERROR.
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
#if BCD58_DOUBLE_CHARCONV
    const std::to_chars_result done =
        std::to_chars(DoubleOutText, DoubleOutText + sizeof DoubleOutText - 1, v,
                      std::chars_format::scientific, 5);
    *done.ptr = '\0';
#else
    // "%.5e" prints the locale's decimal point, which may take more than one byte: the digits
    // and the exponent are copied around it into a text with "."
    char printed[sizeof DoubleOutText];
    std::snprintf(printed, sizeof printed, "%.5e", v);
    const char* in = printed;
    char* out = DoubleOutText;
    if (*in == '-') *out++ = *in++;
    *out++ = *in++;
    *out++ = '.';
    while (*in != '\0' && (*in < '0' || *in > '9')) ++in;
    while (*in != '\0' && out < DoubleOutText + sizeof DoubleOutText - 1) *out++ = *in++;
    *out = '\0';
#endif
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
