// bcd58: decimal floating point with 58 significant digits and a four-digit exponent.
//
// Every number is a BcdNumber, a 32-byte packed-BCD record:
//   byte 0       flag byte (FLAG_NEG, FLAG_EXP_NEG, FLAG_OVERFLOW, FLAG_ERROR)
//   bytes 1, 2   exponent magnitude 0 ... 9999, four packed digits, thousands first
//   bytes 3..31  mantissa digits d0.d1 ... d57, two per byte, earlier digit in the high nibble
// The value is (-1)^s * d0.d1...d57 * 10^(+-E). A non-zero value has d0 != 0; zero is the
// record with all 32 bytes zero, and "is zero" is decided by byte 3 alone.
//
// Operations are free functions over pointers; the result comes through the last pointer and
// may be the same record as an argument. Failures travel as flags in the result, never as codes:
// an argument outside the domain gives zero with FLAG_ERROR; a zero divisor gives +MAX with
// FLAG_OVERFLOW | FLAG_ERROR; overflow saturates to +MAX or -MAX; underflow gives zero.
//
// The library keeps its working registers in static storage: it is not reentrant and must be
// used from one thread at a time. It allocates nothing and throws nothing.
#ifndef BCD58_BCD_H
#define BCD58_BCD_H

#include <cstdint>
#include <iosfwd>

struct BcdNumber {
    uint8_t bytes[32];
};
static_assert(sizeof(BcdNumber) == 32, "BcdNumber is a 32-byte record");

// Flag bits of byte 0.
constexpr uint8_t FLAG_NEG = 0x80;       // the mantissa is negative
constexpr uint8_t FLAG_EXP_NEG = 0x40;   // the exponent is negative
constexpr uint8_t FLAG_OVERFLOW = 0x20;  // a saturated value, +MAX or -MAX
constexpr uint8_t FLAG_ERROR = 0x02;     // the result of an argument outside the domain

// Buffer sizes (bytes, terminator included).
constexpr int BCD_TEXT_SIZE = 67;  // bcd_to_text: 66 characters and the NUL
// bcd_format_sci with n digits (n is clamped to 1 ... 58): n + 9 bytes; 67 always suffice.
constexpr int BCD_SCI_SIZE = 67;
// bcd_format_fixed with n decimals (n < 0 acts as 0): at least this many bytes. Positional
// text takes n + 4 bytes at most; from n = 10057 on no value fits 58 digits with n decimals,
// and every value falls back to the 66-character form.
constexpr int bcd_format_fixed_size(int n) {
    return n < 63 || n > 10056 ? 67 : n + 4;
}

// ---- Constant table (each the value rounded to nearest in its 58th digit) ----
extern const BcdNumber K_ZERO;
extern const BcdNumber K_ONE;
extern const BcdNumber K_MINUS_ONE;
extern const BcdNumber K_TWO;
extern const BcdNumber K_HALF;
extern const BcdNumber K_POS_MAX;     // +9.99...9E+9999, flag byte 0x20
extern const BcdNumber K_NEG_MAX;     // -9.99...9E+9999, flag byte 0xA0
extern const BcdNumber K_NINES_E999;  // 9.99...9E+999
extern const BcdNumber K_SQRT2;
extern const BcdNumber K_PI;
extern const BcdNumber K_TWO_PI;
extern const BcdNumber K_HALF_PI;
extern const BcdNumber K_QUARTER_PI;
extern const BcdNumber K_TWO_OVER_PI;
extern const BcdNumber K_PI_OVER_180;
extern const BcdNumber K_180_OVER_PI;
extern const BcdNumber K_E;
extern const BcdNumber K_LN2;
extern const BcdNumber K_LN10;
extern const BcdNumber K_LN10_E4;  // 10000 * ln 10
extern const BcdNumber K_SQRT_TWO_PI;
extern const BcdNumber K_LN_SQRT_TWO_PI;
extern const BcdNumber GAMMA_OVERFLOW_BOUND;  // the x at which Gamma(x) reaches 10^10000
extern const BcdNumber K_EULER;
extern const BcdNumber K_SQRT_PI;

// ---- Record, moves and text form ----
void bcd_zero(BcdNumber* dst);                         // dst = 0
void bcd_copy(const BcdNumber* src, BcdNumber* dst);   // dst = src, all 32 bytes
void bcd_abs(const BcdNumber* src, BcdNumber* dst);    // FLAG_NEG cleared
void bcd_neg(const BcdNumber* src, BcdNumber* dst);    // FLAG_NEG set unless zero
void bcd_chs(const BcdNumber* src, BcdNumber* dst);    // FLAG_NEG toggled unless zero
void bcd_from_text(const char* text, BcdNumber* dst);  // parse a decimal literal
void bcd_to_text(char* text, const BcdNumber* src);    // 66 characters and a NUL
void bcd_read(BcdNumber* dst);                         // one token from standard input
void bcd_read_text(char* text);                        // one token, as 66-character form
void bcd_text_normalize(const char* chars, int length, char* text);  // to 66-character form
void bcd_text_pack(const char* text, BcdNumber* dst);                // 66-character form to record
std::ostream& operator<<(std::ostream& out, BcdNumber number);       // the 66-character form

// ---- Arithmetic ----
void bcd_add(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);  // a + b, truncated
void bcd_sub(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);  // a - b, truncated
int bcd_cmp(const BcdNumber* a, const BcdNumber* b);                      // -1, 0, 1 as a <, =, > b
void bcd_max(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);  // a on equality
void bcd_min(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);  // b on equality
void bcd_mul(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);  // a * b, rounded
void bcd_div(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);  // a / b
void bcd_mod(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);  // exact a - trunc(a/b)*b

// ---- Rounding, integer and fraction parts ----
void bcd_round(const BcdNumber* x, BcdNumber* result, int n);  // to n significant digits
void bcd_int(const BcdNumber* x, BcdNumber* result);           // integer part, toward zero
void bcd_frac(const BcdNumber* x, BcdNumber* result);          // x - Int(x)

// ---- Roots ----
void bcd_sqrt(const BcdNumber* x, BcdNumber* result);                       // truncated root
void bcd_hypot(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);  // sqrt(a^2 + b^2)

// ---- Circular functions (radians) ----
void bcd_sin(const BcdNumber* x, BcdNumber* result);
void bcd_cos(const BcdNumber* x, BcdNumber* result);
void bcd_tan(const BcdNumber* x, BcdNumber* result);
void bcd_csc(const BcdNumber* x, BcdNumber* result);
void bcd_sec(const BcdNumber* x, BcdNumber* result);
void bcd_cot(const BcdNumber* x, BcdNumber* result);
void bcd_abs_sin(const BcdNumber* x, BcdNumber* result);  // |sin x| from the tangent
void bcd_asin(const BcdNumber* x, BcdNumber* result);
void bcd_acos(const BcdNumber* x, BcdNumber* result);
void bcd_atan(const BcdNumber* x, BcdNumber* result);
void bcd_atan2(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);  // angle of (a, b)
void bcd_acot(const BcdNumber* x, BcdNumber* result);
void bcd_acsc(const BcdNumber* x, BcdNumber* result);
void bcd_asec(const BcdNumber* x, BcdNumber* result);

// ---- Logarithmic and exponential functions ----
void bcd_ln(const BcdNumber* x, BcdNumber* result);        // natural logarithm
void bcd_log10(const BcdNumber* x, BcdNumber* result);     // base-10 logarithm
void bcd_exponent(const BcdNumber* x, BcdNumber* result);  // decimal exponent as a number
void bcd_exp(const BcdNumber* x, BcdNumber* result);       // e^x
void bcd_pow(const BcdNumber* x, const BcdNumber* y, BcdNumber* result);  // x^y
void bcd_exp10(const BcdNumber* x, BcdNumber* result);                    // 10^x

// ---- Hyperbolic functions and their inverses ----
void bcd_sinh(const BcdNumber* x, BcdNumber* result);
void bcd_cosh(const BcdNumber* x, BcdNumber* result);
void bcd_tanh(const BcdNumber* x, BcdNumber* result);
void bcd_csch(const BcdNumber* x, BcdNumber* result);
void bcd_sech(const BcdNumber* x, BcdNumber* result);
void bcd_coth(const BcdNumber* x, BcdNumber* result);
void bcd_asinh(const BcdNumber* x, BcdNumber* result);
void bcd_acosh(const BcdNumber* x, BcdNumber* result);
void bcd_atanh(const BcdNumber* x, BcdNumber* result);
void bcd_acsch(const BcdNumber* x, BcdNumber* result);
void bcd_asech(const BcdNumber* x, BcdNumber* result);
void bcd_acoth(const BcdNumber* x, BcdNumber* result);

// ---- Gamma, factorial and polynomials ----
void bcd_gamma(const BcdNumber* x, BcdNumber* result);    // Gamma(x)
void bcd_lngamma(const BcdNumber* x, BcdNumber* result);  // ln |Gamma(x)|
void bcd_fact(const BcdNumber* x, BcdNumber* result);     // Gamma(Int(x + 1))
// table[0] + table[1]*x + ... + table[n]*x^n by Horner's rule.
void bcd_poly(const BcdNumber* table, const BcdNumber* x, BcdNumber* result, int n);

// ---- Conversions ----
double bcd_to_double(const BcdNumber* x);                      // the nearest double
void bcd_from_double(const double* value, BcdNumber* result);  // six significant digits
void bcd_format_sci(char* out, const BcdNumber* x, int n);     // n significant digits
void bcd_format_fixed(char* out, const BcdNumber* x, int n);   // n decimals

#endif
