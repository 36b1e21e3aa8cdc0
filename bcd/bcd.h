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
// FLAG_OVERFLOW | FLAG_ERROR; overflow saturates to +MAX or -MAX; underflow gives zero. A flag
// describes the one result that carries it: flags are not sticky, and most operations drop the
// flags of their operands (see each operation).
//
// Any 32 bytes are a safe argument: no operation reads or writes out of bounds, recurses without
// bound or runs without end, whatever its records hold. An argument whose exponent or mantissa
// bytes (1 ... 31) hold a nibble above 9 is not a number, and every operation given one returns
// the error zero (the comparison, the conversions and the formatters read it as the error
// zero). The flag bits other than the four named ones play no part in any value (the moves,
// and the operations that pass on an operand's flag byte, pass them on). Records that are well
// formed but unusual keep their stated results: a zero with digits behind byte 3, FLAG_OVERFLOW
// on an ordinary value, FLAG_EXP_NEG with exponent 0. A non-zero record whose first digit is zero
// (byte 3 is 0x01 ... 0x09) stands for its value: every operation but the moves (bcd_copy,
// bcd_abs, bcd_neg, bcd_chs, which copy the bytes) takes it as that value normalized, so that
// 0.3E+1 is 3; only with the exponent -9999, where no normalized record holds the value, is it
// taken as it stands. bcd_is_well_formed tells a caller that reads records from a file or a
// message whether a record is a number.
//
// Conventions of the contracts below. "+MAX" and "-MAX" are +-9.99...9E+9999 with
// FLAG_OVERFLOW (flag bytes 0x20 and 0xA0). "Error zero" is the zero record with FLAG_ERROR
// (flag byte 0x02). Accuracy is in units of the 58th significant digit ("ulp") of the result;
// "exact" means the stated cut or rounding of the true value, digit for digit. Every accuracy
// figure comes from docs/accuracy.md (make accuracy: seeded random arguments per range against
// mpmath), and the braces after it name the rows that measure it, "function range" as the
// report labels them ("*" for every range): "N digits" is at most the fewest correct
// significant digits found there, "N ulp" at least the largest error. tools/check_claims.py
// holds every figure to the report and every range below 56 digits is named.
//
// The header compiles as C11 and as C++11 or later; every function has C linkage, so C and
// foreign-function interfaces (Python ctypes, Rust) can call the library. The C++ value type
// bcd58::Decimal lives in bcd58/decimal.hpp.
//
// Threads: the working registers and every other piece of working storage have thread storage
// duration, one copy per thread. Any number of threads may call any operations at the same time,
// on records of their own, with no locking, and each gets exactly the result a single thread
// gets. The constant and lookup tables are read-only. A record written by one thread while
// another reads it is the caller's race, as for any object. A signal handler must not call the
// library while its own thread is inside it. It allocates nothing and throws nothing.
#ifndef BCD58_BCD_H
#define BCD58_BCD_H

#include <stddef.h>
#include <stdint.h>

#define BCD58_VERSION_MAJOR 0
#define BCD58_VERSION_MINOR 2
#define BCD58_VERSION_PATCH 0
#define BCD58_VERSION_STRING "0.2.0"

typedef struct BcdNumber {
    uint8_t bytes[32];
} BcdNumber;

#ifdef __cplusplus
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
#else
_Static_assert(sizeof(BcdNumber) == 32, "BcdNumber is a 32-byte record");

// The same names in C, as integer constants.
enum { FLAG_NEG = 0x80, FLAG_EXP_NEG = 0x40, FLAG_OVERFLOW = 0x20, FLAG_ERROR = 0x02 };
enum { BCD_TEXT_SIZE = 67, BCD_SCI_SIZE = 67 };
static inline int bcd_format_fixed_size(int n) {
    return n < 63 || n > 10056 ? 67 : n + 4;
}
#endif

// Status codes of bcd_parse.
enum BcdParseStatus {
    BCD_PARSE_OK = 0,        // the text is one number; result holds it exactly
    BCD_PARSE_INEXACT = 1,   // a number with non-zero digits beyond the 58th; result holds the
                             // first 58, cut as bcd_from_text cuts them
    BCD_PARSE_EMPTY = 2,     // no number: the text is empty or white space only
    BCD_PARSE_SYNTAX = 3,    // not a number ("abc", "1.2.3", "1e", "--1", "12abc")
    BCD_PARSE_RANGE = 4,     // a number whose exponent lies outside -9999 ... +9999
    BCD_PARSE_TRAILING = 5,  // a number followed by other text (only when end is NULL)
};

// The operations of bcd_map1 and bcd_map2, each named after its function (BCD_OP_SIN:
// bcd_sin). The values are fixed: new operations are added at the end.
enum BcdOp {
    // one argument: f(x, result)
    BCD_OP_COPY = 0,
    BCD_OP_ABS = 1,
    BCD_OP_NEG = 2,
    BCD_OP_CHS = 3,
    BCD_OP_INT = 4,
    BCD_OP_FRAC = 5,
    BCD_OP_SQRT = 6,
    BCD_OP_SIN = 7,
    BCD_OP_COS = 8,
    BCD_OP_TAN = 9,
    BCD_OP_CSC = 10,
    BCD_OP_SEC = 11,
    BCD_OP_COT = 12,
    BCD_OP_ABS_SIN = 13,
    BCD_OP_ASIN = 14,
    BCD_OP_ACOS = 15,
    BCD_OP_ATAN = 16,
    BCD_OP_ACOT = 17,
    BCD_OP_ACSC = 18,
    BCD_OP_ASEC = 19,
    BCD_OP_LN = 20,
    BCD_OP_LOG10 = 21,
    BCD_OP_EXPONENT = 22,
    BCD_OP_EXP = 23,
    BCD_OP_EXP10 = 24,
    BCD_OP_SINH = 25,
    BCD_OP_COSH = 26,
    BCD_OP_TANH = 27,
    BCD_OP_CSCH = 28,
    BCD_OP_SECH = 29,
    BCD_OP_COTH = 30,
    BCD_OP_ASINH = 31,
    BCD_OP_ACOSH = 32,
    BCD_OP_ATANH = 33,
    BCD_OP_ACSCH = 34,
    BCD_OP_ASECH = 35,
    BCD_OP_ACOTH = 36,
    BCD_OP_GAMMA = 37,
    BCD_OP_LNGAMMA = 38,
    BCD_OP_FACT = 39,
    // two arguments: f(a, b, result)
    BCD_OP_ADD = 40,
    BCD_OP_SUB = 41,
    BCD_OP_MUL = 42,
    BCD_OP_DIV = 43,
    BCD_OP_MOD = 44,
    BCD_OP_MAX = 45,
    BCD_OP_MIN = 46,
    BCD_OP_HYPOT = 47,
    BCD_OP_ATAN2 = 48,
    BCD_OP_POW = 49,
    BCD_OP_COUNT = 50  // the number of operations, not an operation
};

#ifdef __cplusplus
extern "C" {
#endif

// The version of the library that is linked, "major.minor.patch" (BCD58_VERSION_STRING of
// the header it was built with).
const char* bcd_version(void);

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
// The moves keep every flag of their operand except FLAG_NEG, and are exact.

// 1 when every nibble of bytes 1 ... 31 of x is a decimal digit (the record is a number for
// every operation), 0 when one is above 9. The flag byte is not looked at.
int bcd_is_well_formed(const BcdNumber* x);

// dst = 0, the all-zero record.
void bcd_zero(BcdNumber* dst);
// dst = src, all 32 bytes.
void bcd_copy(const BcdNumber* src, BcdNumber* dst);
// dst = |src|: FLAG_NEG cleared (also on a zero); FLAG_ERROR and FLAG_OVERFLOW stay.
void bcd_abs(const BcdNumber* src, BcdNumber* dst);
// dst = -|src|: FLAG_NEG forced on, not toggled, unless src counts as zero (then unchanged).
void bcd_neg(const BcdNumber* src, BcdNumber* dst);
// dst = -src: FLAG_NEG toggled unless src counts as zero (then unchanged).
void bcd_chs(const BcdNumber* src, BcdNumber* dst);
// dst = the value of the longest prefix of text made of "+-.0123456789eE"; lenient and silent:
// it never sets a flag and never fails. Digits after the 58th significant one are dropped (cut,
// not rounded); a text without a significant digit ("", "abc", "-0", "e5") gives zero; an
// exponent out of range is clamped to +-9999, the digits kept; "1.2.3" gives 123 (the last
// point counts, an earlier one takes a digit place). Use bcd_parse to reject such texts.
void bcd_from_text(const char* text, BcdNumber* dst);
// Strict parsing. Accepts [blanks] [+|-] digits [. digits] [(e|E) [+|-] digits], where the
// mantissa needs at least one digit before or after the point ("5.", ".5"). Leading white space
// (space, tab, newline, vertical tab, form feed, carriage return) is skipped, so "  42" is 42.
// The number ends at the first character that cannot continue it; if that character is a
// letter, a digit, "_" or ".", the text is BCD_PARSE_SYNTAX ("1.2.3", "12abc", "1e5e").
// With end NULL the rest must be white space only, else BCD_PARSE_TRAILING; with end given,
// *end points just past the number and the rest is the caller's (e.g. "1.5, 2" stops at ",").
// Returns a BcdParseStatus. On BCD_PARSE_OK and BCD_PARSE_INEXACT result holds the number
// (no flag set; a zero of any sign or exponent is the all-zero record); on every other status
// result is zero and *end (if given) is text. An exponent is in range when the normalized value
// lies within 1E-9999 ... 9.99...9E+9999; "0e99999" is zero and in range.
int bcd_parse(const char* text, BcdNumber* result, const char** end);
// text = the 66-character form of src and a NUL (BCD_TEXT_SIZE bytes): sign, d0, ".", d1 ...
// d57, "E", exponent sign, four exponent digits. Only FLAG_NEG and FLAG_EXP_NEG show.
void bcd_to_text(char* text, const BcdNumber* src);
// dst = the number of one whitespace-delimited token from standard input (at most 79
// characters, normalized as bcd_text_normalize does). A longer token is consumed and refused;
// refusal and the end of input give the error zero.
void bcd_read(BcdNumber* dst);
// text = the 66-character form of one token from standard input (BCD_TEXT_SIZE bytes); a
// refused token or the end of input gives the text of zero.
void bcd_read_text(char* text);
// text = the 66-character form of the first length characters of chars (BCD_TEXT_SIZE bytes),
// by the walk of bcd_from_text over every character: other characters are skipped but take
// their digit place. A negative length counts as zero.
void bcd_text_normalize(const char* chars, int length, char* text);
// dst = the record of a 66-character form. A text not in that form, or with d0 = 0 and another
// digit non-zero, gives the error zero; all digits zero give the all-zero record.
void bcd_text_pack(const char* text, BcdNumber* dst);

// ---- Arithmetic ----
// The flag byte of a sum is that of the operand that dominates (a zero operand yields the
// other one unchanged, flags included); products and quotients drop FLAG_OVERFLOW and
// FLAG_ERROR of their operands. Exponent overflow gives +MAX or -MAX by the sign, underflow
// the all-zero record.

// result = a + b: the exact sum in a 62-digit field (58 digits and four guard digits), cut
// (truncated toward zero) to 58 digits: within 1 ulp {add *; sub *}. +MAX + +MAX is +MAX.
void bcd_add(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);
// result = a - b, as bcd_add with the sign of b toggled (unless b is zero); 0 - 0 is the
// all-zero record.
void bcd_sub(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);
// -1, 0, 1 as a is below, equal to or above b, by value: every zero is equal to every other
// zero; FLAG_OVERFLOW and FLAG_ERROR play no part (+MAX compares as 9.99...9E+9999).
int bcd_cmp(const BcdNumber* a, const BcdNumber* b);
// result = the larger of a and b as passed (all 32 bytes, flags included); a on equality.
void bcd_max(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);
// result = the smaller of a and b as passed; b on equality.
void bcd_min(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);
// result = a * b, rounded half away from zero to 58 digits (within 0.5 ulp {mul any}). A zero
// operand gives the all-zero record whatever its flags.
void bcd_mul(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);
// result = a / b. Rounded half away from zero when the mantissa of a is at least that of b,
// truncated otherwise (within 1 ulp {div any}). A zero divisor gives +MAX with FLAG_OVERFLOW |
// FLAG_ERROR (flag byte 0x22), never -MAX; a zero dividend gives zero. Divisors at the edges of
// the exponent range take the ordinary path (1 / 1E-9999 is 1E+9999).
void bcd_div(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);
// result = a - trunc(a / b) * b, exact, with the sign of a (the "%" of the calculator). A zero
// divisor gives the error zero; |a| < |b| gives a itself.
void bcd_mod(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);

// ---- Rounding, integer and fraction parts ----

// result = x rounded half away from zero to n significant digits (n < 1 acts as 1, n >= 58
// returns x). The flag byte of x stays; +MAX and -MAX come back unchanged; a carry past
// +9999 gives +-9.99...9E+9999 without FLAG_OVERFLOW.
void bcd_round(const BcdNumber* x, BcdNumber* result, int n);
// result = the integer part of x, cut toward zero (Int(-2.5) = -2), exact. The flag byte of x
// stays with a non-zero result; |x| < 1 gives the all-zero record.
void bcd_int(const BcdNumber* x, BcdNumber* result);
// result = x - Int(x) with the sign of x (Frac(-2.5) = -0.5), exact. |x| < 1 gives x itself,
// flags included; an integral x (or one of exponent 57 or more) gives the all-zero record.
void bcd_frac(const BcdNumber* x, BcdNumber* result);

// ---- Roots ----

// result = the square root of x, cut after its 58th digit (exact truncation, within 1 ulp
// {sqrt any}). Domain x >= 0: a negative x gives the error zero; a zero of either sign gives
// zero.
void bcd_sqrt(const BcdNumber* x, BcdNumber* result);
// result = sqrt(a^2 + b^2): each square rounded, the sum and the root cut (within 3 ulp
// {hypot *}). Operands near the ends of the exponent range are scaled first, so no square
// overflows on the way; only a result beyond the range saturates. Sets no flag itself.
void bcd_hypot(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);

// ---- Circular functions (radians) ----
// Defined for every x; none sets FLAG_ERROR for its own domain, and the flags of x are not
// examined. The argument is reduced exactly, |x| = n pi/2 + y with y right to at least 60
// significant digits for every x up to 9.99E+9999. Next to a multiple of pi/2 (1E-50 ... 1E-12
// away) every one of them is within 14 ulp {sin k pi/2 + d; cos k pi/2 + d; tan k pi/2 + d;
// csc k pi/2 + d; sec k pi/2 + d; cot k pi/2 + d; abssin k pi/2 + d}. The series take the
// term counts that the method fixes by the exponent of y, and the engine a fixed number of
// steps, so three bands of y lose digits, and with them every range whose arguments (or their
// distance to a multiple of pi/2) reach them: y in 1E-4 ... 1E-3, where the short series leave
// out terms of up to 2E-45 of the result (sine r^13, cosine w^12, tangent y^15); y below 1E-4
// for the tangent and its reciprocal (Tan, Cot next to the even multiples of pi/2), whose
// series leaves out up to 4E-51 of the result at the top of the band of exponent -5, 9E-53 at
// -6 and 5E-56 at -10; and y just above 1E-3, where the tangent engine leaves out an angle
// below 1E-58, up to 340 ulp {sin first octant; cos first octant; tan first octant; csc first
// octant; sec first octant; cot first octant; abssin first octant}.
// An argument below 1E+5 within a unit of its 58th digit of a multiple of pi/2 counts as that
// multiple: the sine of every 58-digit product n * pi, Sin(pi), Tan(pi) and Cos(+-pi/2) are
// exactly zero, Sin(pi/2) is exactly one.

// result = sin x. Sin(0) = 0; a tiny x is its own sine. Measured: 55.5 digits {sin first
// octant}, 47.2 digits {sin tiny}, 46.5 digits {sin ordinary}, 55.2 digits {sin 1E+3 ... 1E+10},
// 48.9 digits {sin 1E+20 ... 1E+60}, 55.7 digits {sin 1E+100 ... 1E+1000}.
void bcd_sin(const BcdNumber* x, BcdNumber* result);
// result = cos x, even. Cos(0) = 1; Cos(+-pi/2) = 0 exactly. Measured: 45.1 digits {cos tiny},
// 44.8 digits {cos ordinary}, 45.7 digits {cos 1E+3 ... 1E+10}, 49.1 digits {cos 1E+20 ...
// 1E+60}, 51 digits {cos 1E+100 ... 1E+1000}.
void bcd_cos(const BcdNumber* x, BcdNumber* result);
// result = tan x, odd. Tan(pi) = 0 exactly; next to an odd multiple of pi/2 the true remainder
// is kept: Tan(K_HALF_PI) (pi/2 rounded down) is the finite 2.1E+57, never a pole, and the
// tangent of K_PI / 2 (rounded up, as the calculator's Pi/2 is) is -1.9E+57. Measured: 45.7
// digits {tan tiny}, 49.2 digits {tan 1E+3 ... 1E+10}, 48.7 digits {tan 1E+20 ... 1E+60}, 55.3
// digits {tan 1E+100 ... 1E+1000}, 55.8 digits {tan ordinary; tan up to 9.9E+9999}; where y
// lies below 1E-4 (x there, or that near an even multiple of pi/2) the series' fixed term
// counts keep 50.7 digits {tan below 1E-4; tan k pi + y}, the fewest at y next to 1E-4
// (Tan(9E-5) ends ...96353245E-5 where the true value ends ...805483954E-5).
void bcd_tan(const BcdNumber* x, BcdNumber* result);
// result = 1 / sin x. Csc(0) is a pole: +MAX (0x20). A sine that comes out exactly zero for a
// non-zero x (Csc(pi)) is a zero divisor: +MAX with FLAG_ERROR (0x22). Measured: 55.4 digits
// {csc first octant}, 46 digits {csc tiny}, 51.2 digits {csc ordinary}, 46.1 digits {csc 1E+3
// ... 1E+10}, 55.9 digits {csc 1E+100 ... 1E+1000}.
void bcd_csc(const BcdNumber* x, BcdNumber* result);
// result = 1 / cos x. Where the cosine is exactly zero (Sec(+-pi/2)): +MAX (0x20). Measured:
// 44.8 digits {sec tiny}, 55.5 digits {sec ordinary}, 55.6 digits {sec 1E+3 ... 1E+10}, 55.4
// digits {sec 1E+20 ... 1E+60}, 55.9 digits {sec 1E+100 ... 1E+1000}.
void bcd_sec(const BcdNumber* x, BcdNumber* result);
// result = 1 / tan x, odd. Cot(0) is a pole: +MAX (0x20); a tangent that comes out exactly zero
// for a non-zero x (Cot(pi)): +MAX with FLAG_ERROR (0x22). Measured: 55.4 digits {cot first
// octant}, 44.9 digits {cot tiny}, 45.3 digits {cot ordinary}, 47.6 digits {cot 1E+3 ...
// 1E+10}, 55.3 digits {cot 1E+20 ... 1E+60; cot 1E+100 ... 1E+1000}; where y lies below 1E-4,
// the reciprocal of the tangent's series there: 51.2 digits {cot below 1E-4; cot k pi + y}.
void bcd_cot(const BcdNumber* x, BcdNumber* result);
// result = |sin x| = sqrt(t / (t + 1/t)) from t = tan x; the root is cut. A zero tangent gives
// zero; a tangent whose square underflows gives |t|. Measured: 55.3 digits {abssin first
// octant}, 50.6 digits {abssin ordinary}, 55.4 digits {abssin 1E+20 ... 1E+60}.
void bcd_abs_sin(const BcdNumber* x, BcdNumber* result);
// result = asin x in [-pi/2, pi/2]. Domain |x| <= 1 (compared exactly); beyond it the error
// zero. |x| = 1 gives pi/2 with the sign of x. Within 11 ulp {asin *}, next to +-1 too (1 - x^2
// is formed as (1 - |x|)(1 + |x|)); the inverse functions below are within 12 ulp {acos *;
// atan *; acot *; acsc *; asec *; atan2 *}.
void bcd_asin(const BcdNumber* x, BcdNumber* result);
// result = acos x in [0, pi]; domain |x| <= 1, the arcsine's error zero passes through. Next to
// x = 1 by a form that does not cancel. ACos(-1) is pi less 1E-57.
void bcd_acos(const BcdNumber* x, BcdNumber* result);
// result = atan x in (-pi/2, pi/2], for every x; ATan(+MAX) = pi/2. Within 11 ulp {atan *}; just
// above 0.01 the engine leaves out an angle below 1E-58.
void bcd_atan(const BcdNumber* x, BcdNumber* result);
// result = the angle of the point with ABSCISSA a and ORDINATE b, in [0, 2pi): note the order,
// the reverse of the C library's atan2(y, x), and the range, not (-pi, pi]. ATan2(1, 1) = pi/4,
// ATan2(-1, 0) = pi, ATan2(0, b) = pi/2 for b >= 0 and 3pi/2 for b < 0; ATan2(0, 0) = pi/2.
// An angle just below 2pi that comes out as 2pi after rounding is zero, the same angle, so the
// result stays below K_TWO_PI.
void bcd_atan2(const BcdNumber* a, const BcdNumber* b, BcdNumber* result);
// result = acot x = pi/2 - atan x in (0, pi), for every x; ACot(0) = pi/2.
void bcd_acot(const BcdNumber* x, BcdNumber* result);
// result = acsc x = asin(1/x). Domain |x| >= 1; |x| < 1, zero included, gives the error zero.
// |x| = 1 gives pi/2 with the sign of x.
void bcd_acsc(const BcdNumber* x, BcdNumber* result);
// result = asec x = pi/2 - asin(1/x) in [0, pi]. Domain |x| >= 1; |x| < 1 gives the error zero.
// ASec(1) = 0, ASec(-1) = pi less 1E-57.
void bcd_asec(const BcdNumber* x, BcdNumber* result);

// ---- Logarithmic and exponential functions ----

// result = ln x. Domain x > 0: a negative x (also a zero carrying FLAG_NEG) gives the error
// zero; zero is a pole, -MAX without FLAG_ERROR; ln 1 = 0 exactly. The flags of a positive x
// play no part and are not passed on. Within 9 ulp {ln next to one} next to 1. Mantissas of
// 1.0 ... 1.1 take an odd series of 17 terms, a count the method fixes; from about 1.05 to 1.1
// its omitted terms grow to 3E-47 of the result, so those keep 46.5 digits {ln mantissa 1 ...
// 1.1}, which sets 46.9 digits {ln ordinary} and 51.8 digits {ln any exponent}. Every function
// that takes the logarithm of such a mantissa inherits the band (log10, pow, the inverse
// hyperbolic functions, Gamma above 30, lnGamma, Fact).
void bcd_ln(const BcdNumber* x, BcdNumber* result);
// result = log10 x = ln x / ln 10; the special values of bcd_ln pass through unchanged.
// log10(10^n) = n exactly (58 digits {log10 powers of ten}). Measured: 47.3 digits {log10
// ordinary}, 51.7 digits {log10 any exponent}, from the logarithm's band.
void bcd_log10(const BcdNumber* x, BcdNumber* result);
// result = the signed decimal exponent of x as an integer (zero for exponent 0), exact.
void bcd_exponent(const BcdNumber* x, BcdNumber* result);
// result = e^x, for every x. Exp(0) = 1. Saturates to +MAX above about 23025.85 (10000 ln 10)
// and gives zero below about -23023.55 (9999 ln 10). Within 6 ulp {exp small} for |x| < 1;
// beyond, it loses about one digit per integer digit of N = Int(|x| / ln 10): within 200 ulp
// {exp ordinary} for |x| < 100 (55.6 digits {exp ordinary}), 53.5 digits {exp large} up to
// 23000.
void bcd_exp(const BcdNumber* x, BcdNumber* result);
// result = x^y. An integral y of at most nine digits goes by binary powering with products
// carried to 81 digits and one final rounding (and one reciprocal for y < 0): exact whenever the
// exact power has at most 58 digits (2^10 = 1024, 10^53), otherwise the one rounding of a power
// carried far beyond 58 digits, with the reciprocal's cut on top for y < 0: within 6 ulp {pow
// integral y; pow negative base}. Every other y gives e^(y ln x), as accurate as bcd_exp of
// y ln x and carrying the logarithm's band: 48.8 digits {pow ordinary}, 44.1 digits {pow large}
// where y ln x is in the thousands. 0^0 = 1, x^0 = 1, 0^y = 0 for y > 0 and +MAX (0x20) for
// y < 0. A negative x needs an integral y: any fraction digit gives the error zero; an odd y
// negates the result (-MAX when it saturates), except a result that underflows to zero: that is
// the all-zero record ((-2)^-99999, (-0.1)^10001).
void bcd_pow(const BcdNumber* x, const BcdNumber* y, BcdNumber* result);
// result = 10^x = e^(x ln 10); for an integer |x| <= 9999 exactly 1E+x (58 digits {exp10
// integers}). +MAX or -MAX as x gives +MAX or zero; from 10000 on +MAX. Measured: within 70 ulp
// {exp10 ordinary} for |x| < 10, 53.2 digits {exp10 large} beyond.
void bcd_exp10(const BcdNumber* x, BcdNumber* result);

// ---- Hyperbolic functions and their inverses ----
// Built from bcd_exp and bcd_ln, with their accuracy: the exponential's loss for large
// arguments, and the logarithm's band where its argument has a mantissa of 1.05 ... 1.1 (the
// inverse functions); the odd functions take a series below 1E-3, within 14 ulp {sinh tiny;
// tanh tiny; csch tiny; coth tiny; asinh tiny; atanh tiny}. They set no flag of their own except
// the domain errors named below; saturated exponentials give +MAX or zero.

// result = sinh x, odd; +-MAX once e^|x| saturates (|x| above about 23026). Measured: 54.5
// digits {sinh ordinary} (just above 1E-3, where e^x - e^-x cancels), 53.5 digits {sinh large}.
void bcd_sinh(const BcdNumber* x, BcdNumber* result);
// result = cosh x >= 1; Cosh(0) = 1; +MAX once e^|x| saturates. Within 20 ulp {cosh tiny; cosh
// ordinary} below 10, 53.5 digits {cosh large} beyond.
void bcd_cosh(const BcdNumber* x, BcdNumber* result);
// result = tanh x, odd, in [-1, 1]; exactly +-1 from |x| about 67 on. Measured: 55.5 digits
// {tanh ordinary}, within 2 ulp {tanh large} beyond 10.
void bcd_tanh(const BcdNumber* x, BcdNumber* result);
// result = 1 / sinh x; zero of either sign is a pole: +MAX (0x20, no FLAG_ERROR). Measured: 53.5
// digits {csch large}.
void bcd_csch(const BcdNumber* x, BcdNumber* result);
// result = 1 / cosh x in (0, 1]; zero once cosh saturates. Measured: 53.5 digits {sech large}.
void bcd_sech(const BcdNumber* x, BcdNumber* result);
// result = 1 / tanh x; zero of either sign is a pole: +MAX (0x20); Coth(1E-60) = 1E+60.
void bcd_coth(const BcdNumber* x, BcdNumber* result);
// result = asinh x = ln(x + sqrt(x^2 + 1)), for every x, odd. Measured: 48.3 digits {asinh
// ordinary}, 50 digits {asinh large}.
void bcd_asinh(const BcdNumber* x, BcdNumber* result);
// result = acosh x = ln(x + sqrt(x^2 - 1)). Domain x >= 1: ACosh(1) = 0, below 1 the error
// zero. Next to 1 by ln(1 + e) with x - 1 exact, so the relative accuracy holds there: within 11
// ulp {acosh 1 + d}. Measured: 48.5 digits {acosh ordinary}, 51.9 digits {acosh large}, and
// 46.5 digits {acosh 1.001 ... 1.02}, where x + sqrt(x^2 - 1) has a mantissa of 1.04 ... 1.22
// and so meets the logarithm's band.
void bcd_acosh(const BcdNumber* x, BcdNumber* result);
// result = atanh x = ln((1 + x) / (1 - x)) / 2. Domain |x| < 1; |x| >= 1 gives the error zero.
// Measured: 47.7 digits {atanh ordinary}, 49.7 digits {atanh 1 - d}.
void bcd_atanh(const BcdNumber* x, BcdNumber* result);
// result = acsch x = asinh(1/x); zero of either sign gives +MAX (0x20, no FLAG_ERROR). Measured:
// 46.7 digits {acsch ordinary}.
void bcd_acsch(const BcdNumber* x, BcdNumber* result);
// result = asech x = ln(1/x + sqrt(1/x^2 - 1)). Domain 0 < x <= 1: ASech(1) = 0; x <= 0 (also a
// zero carrying FLAG_NEG) and x > 1 give the error zero. Measured: 48.4 digits {asech
// ordinary}, 49.4 digits {asech tiny}.
void bcd_asech(const BcdNumber* x, BcdNumber* result);
// result = acoth x = ln((x + 1) / (x - 1)) / 2. Domain |x| > 1; |x| <= 1 gives the error zero.
// Measured: 49.5 digits {acoth 1 + d}, 46.5 digits {acoth ordinary}, 53.8 digits {acoth large}.
void bcd_acoth(const BcdNumber* x, BcdNumber* result);

// ---- Gamma, factorial and polynomials ----

// result = Gamma(x). Gamma(0) is the error zero; every negative integer is a pole, +MAX with
// FLAG_OVERFLOW | FLAG_ERROR (0x22). The integers 1 ... 54 are exact. Accuracy: within 120 ulp
// {gamma (0, 3]; gamma (3, 30]} below 30 (55.9 digits {gamma (0, 3]; gamma (3, 30]}); next to
// the negative integers Gamma(1 - x) at the 58-digit 1 - x gives 54.5 digits {gamma -n + d};
// above 30 it is exp(lnGamma(x)), whose error grows with lnGamma and the logarithm's band
// (x or Gamma(x) with a mantissa of 1.05 ... 1.1, 46.5 digits {ln mantissa 1 ... 1.1}), 45.1
// digits {gamma (30, 3249]}, and so for negative x whose 1 - x is above 30, 48.1 digits {gamma
// negative}.
// Above GAMMA_OVERFLOW_BOUND (about 3249.77) +MAX (0x20); negative x beyond -3248.77 gives
// tiny values or zero. A tiny non-zero x (exponent -58 or below) gives 1/x.
void bcd_gamma(const BcdNumber* x, BcdNumber* result);
// result = ln |Gamma(x)|. 0 and the negative integers are poles, +MAX with FLAG_OVERFLOW |
// FLAG_ERROR. Above 30 by the Stirling series, within 10 ulp {lngamma large} for large x, but
// the logarithm's band where x or Gamma(x) has a mantissa of 1.05 ... 1.1: 46.8 digits {lngamma
// (0, 30]}, 48.7 digits {lngamma (30, 1E+4]}, and next to the poles 48.9 digits {lngamma -n +
// d}; +MAX where (x - 1/2) ln x saturates. At or below 30 it is ln(Gamma(x)); next to its
// zeros at 1 and 2, where Gamma(x) lies next to 1, the rounding of Gamma stays as an absolute
// error, at most 13.1 ulp {lngamma 1 + d, absolute; lngamma 2 + d, absolute} of 1 (1.3E-56):
// 35.7 digits {lngamma 1 + d; lngamma 2 + d} at 1 or 2 +- 1E-20, and fewer closer in, down to
// none (lnGamma(1 + 1E-57) is about 20 times its value).
void bcd_lngamma(const BcdNumber* x, BcdNumber* result);
// result = Gamma(Int(x + 1)): the fraction is dropped after 1 is added (Fact(2.5) = 2). Exact
// for 0 ... 53; the special values of bcd_gamma for the negative integers and 0 (Fact(-1) is
// the error zero). Measured: 45.4 digits {fact integers}, as Gamma above 30.
void bcd_fact(const BcdNumber* x, BcdNumber* result);
// result = table[0] + table[1]*x + ... + table[n]*x^n by Horner's rule, each step one rounded
// product and one cut sum; n <= 0 gives table[0].
void bcd_poly(const BcdNumber* table, const BcdNumber* x, BcdNumber* result, int n);

// ---- Batches ----
// One call applies an operation (a BcdOp) to every element of arrays of n records: out[i] =
// f(x[i]), or out[i] = f(a[i], b[i]). Each element gets exactly the record of the single call,
// flags included, and the elements are independent: a flagged one does not stop the others.
// out may be the same array as an argument, or disjoint from the arguments; other overlaps are
// undefined. With n = 0 nothing is read or written, and the pointers may be NULL. The calls
// allocate nothing; several threads may run batches at the same time, on arrays of their own,
// so a caller splits a long array into ranges, one per thread.

// 0, or -1 when op is not a one-argument operation (out is then not written).
int bcd_map1(int op, const BcdNumber* x, BcdNumber* out, size_t n);
// 0, or -1 when op is not a two-argument operation (out is then not written).
int bcd_map2(int op, const BcdNumber* a, const BcdNumber* b, BcdNumber* out, size_t n);
// The number of arguments of op, 1 or 2; 0 when op is not a BcdOp.
int bcd_op_arity(int op);
// The name of op's function without "bcd_" ("sin" for BCD_OP_SIN), or NULL when op is not a
// BcdOp.
const char* bcd_op_name(int op);

// ---- Conversions ----

// The double nearest to x (through the 66-character text, read as strtod reads it in the "C"
// locale): beyond the double range an infinity of the sign of x, below it zero or a subnormal.
// Flags other than the signs are lost. The same in every locale.
double bcd_to_double(const BcdNumber* x);
// result = *value as "%lg" prints it in the "C" locale, parsed: SIX significant digits,
// rounded half to even by the exact binary value, so 3.0 gives exactly 3, 0.1 exactly 0.1 and
// pi gives 3.14159. +inf and -inf give +MAX and -MAX; a NaN gives the error zero. The same in
// every locale.
void bcd_from_double(const double* value, BcdNumber* result);
// out = x rounded half away from zero to n significant digits (n clamped to 1 ... 58) as
// sign, digit, ".", n - 1 digits, "E", exponent sign, four digits: n + 8 characters and a NUL
// (BCD_SCI_SIZE always suffices). +MAX shows n nines.
void bcd_format_sci(char* out, const BcdNumber* x, int n);
// out = x in positional notation with n decimals (n < 0 acts as 0), always with a sign,
// rounded half away from zero. Falls back to the 66-character form when fewer than two
// significant digits would show (exponent e <= -n) or more than 58 would be needed
// (n + e + 1 > 58). A carry is laid out with the new exponent (9.996, n = 2: +10.00). out
// holds at least bcd_format_fixed_size(n) bytes.
void bcd_format_fixed(char* out, const BcdNumber* x, int n);

#ifdef __cplusplus
}  // extern "C"

#include <iosfwd>

// Inserts the 66-character form (FLAG_OVERFLOW and FLAG_ERROR do not show).
std::ostream& operator<<(std::ostream& out, BcdNumber number);
#endif

#endif
