// Internal interface of the bcd58 library: working storage, digit-string primitives,
// register-level routines and constant tables. Library users include bcd/bcd.h only.
//
// Register convention: a register-level routine takes its operands in RegX (and RegY) and
// leaves its result in RegZ. reg_div is the exception in operand roles: it divides RegY
// (dividend) by RegX (divisor). Every register-level routine may overwrite WorkA, WorkB and
// the state cells; a caller keeps in storage of its own whatever it needs after the call.
#ifndef BCD58_BCD_INTERNAL_H
#define BCD58_BCD_INTERNAL_H

#include <cstdint>

#include "bcd/bcd.h"

// ---------------------------------------------------------------------------------------
// Working storage (static, zero at start, shared by every routine; nothing is reentrant).
extern BcdNumber RegX, RegY, RegZ;
extern uint8_t WorkA[64];  // 128 packed digits
extern uint8_t WorkB[64];
// MultipleTable[k - 1] holds k * m for k = 1 ... 9, units digit in the high nibble of byte 2,
// tens digit in the low nibble of byte 1.
extern uint8_t MultipleTable[9][32];
extern int ExpDiff;        // exponent sum or difference, 0 ... 19998
extern int ShiftCount;     // normalization shift / exponent increment / rounding carry
extern int LoopCount;      // digit loop counter of division, square root, fraction part
extern int QuotientDigit;  // current digit of a division

// Lookup tables. bcd_to_bin_table and bcd_half_table cover all 256 byte values (zero where a
// nibble exceeds what the table is defined for).
extern const uint8_t bcd_to_bin_table[256];  // packed byte 0x00..0x99 -> 0..99
extern const uint8_t bin_to_bcd_table[100];  // 0..99 -> packed byte
extern const uint8_t bcd_half_table[256];    // each nibble v >= 8 replaced by v - 3

// ---------------------------------------------------------------------------------------
// Digit-string primitives. A packed digit string of n bytes holds 2n decimal digits, digit
// place 0 in the high nibble of byte 0. These are the only routines that loop over packed
// digits; everything above calls them, so a faster word-wise form can replace their bodies.

inline int digit_at(const uint8_t* d, int place) {
    return (place & 1) ? (d[place >> 1] & 0x0F) : (d[place >> 1] >> 4);
}
inline void set_digit(uint8_t* d, int place, int value) {
    uint8_t& b = d[place >> 1];
    b = (place & 1) ? static_cast<uint8_t>((b & 0xF0) | value)
                    : static_cast<uint8_t>((b & 0x0F) | (value << 4));
}

// out = a + b over n bytes; returns the carry out of byte 0. out may alias a or b.
bool digits_add(uint8_t* out, const uint8_t* a, const uint8_t* b, int n);
// out = a - b over n bytes; returns the borrow out of byte 0 (out then holds the ten's
// complement). out may alias a or b.
bool digits_sub(uint8_t* out, const uint8_t* a, const uint8_t* b, int n);
// Adds value (0..9) at digit place `place` and carries towards the front; returns the carry
// out of byte 0.
bool digits_add_digit(uint8_t* d, int n, int place, int value);
// -1, 0, 1 as a is below, equal to or above b (n bytes, unsigned).
int digits_cmp(const uint8_t* a, const uint8_t* b, int n);
bool digits_is_zero(const uint8_t* d, int n);
int digits_leading_zeros(const uint8_t* d, int n);  // 2n when all zero
// One place towards the front (times ten): the first digit is lost, a zero enters last.
void shift_digits_left(uint8_t* d, int n);
// One place towards the end (divided by ten): a zero enters first, the last digit is lost.
void shift_digits_right(uint8_t* d, int n);
// The same by k places (k >= 0; k >= 2n clears the string).
void shift_digits_left_by(uint8_t* d, int n, int k);
void shift_digits_right_by(uint8_t* d, int n, int k);
// Copies `count` digits from src (starting at src_place) to dst (starting at dst_place).
// The two ranges must not overlap.
void digits_copy(uint8_t* dst, int dst_place, const uint8_t* src, int src_place, int count);
// Sets digit places from..to-1 to zero.
void digits_clear(uint8_t* d, int from, int to);
// Halves the string: bytes from first to last, each shifted right by one bit with the bit
// lost by the previous byte entering at the top, then corrected through bcd_half_table.
// The bit leaving the last byte is lost.
void digits_halve(uint8_t* d, int n);

// ---------------------------------------------------------------------------------------
// Record helpers.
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

// ExpDiff = E of RegX + E of RegY (magnitudes, signs ignored).
void exp_add();
// ExpDiff = |E of RegX - E of RegY| (magnitudes); returns true when RegY's magnitude was larger.
bool exp_sub();
// Exchanges the 32 bytes of RegX and RegY.
void swap_xy();

// ---------------------------------------------------------------------------------------
// Register-level routines of the arithmetic core.
void reg_add();         // RegZ = RegX + RegY (truncated); RegX and RegY may come back exchanged
int reg_cmp();          // -1, 0, 1 as RegX <, =, > RegY; RegZ = RegX - RegY
void reg_mul();         // RegZ = RegX * RegY (rounded half away from zero)
void reg_div();         // RegZ = RegY / RegX
void reg_mod();         // RegZ = RegX - trunc(RegX / RegY) * RegY, exact
void reg_round(int n);  // RegZ = RegX rounded to n significant digits
void reg_int();         // RegZ = integer part of RegX
void reg_frac();        // RegZ = fraction part of RegX
void reg_sqrt();        // RegZ = sqrt(RegX), truncated
void reg_hypot();       // RegZ = sqrt(RegX^2 + RegY^2)

// Register-level routines of the function families (argument in RegX, result in RegZ; they
// overwrite RegX, RegY and all shared storage).
void reg_sin();
void reg_cos();
void reg_tan();
void reg_atan();
void reg_asin();
void reg_ln();
void reg_exponent();  // RegZ = decimal exponent of RegX as a signed integer record
void reg_exp();
void reg_pow();  // RegZ = RegX ^ RegY
void reg_sinh();
void reg_cosh();
void reg_tanh();
void reg_poly(const BcdNumber* table, int n);  // RegZ = table[0] + ... + table[n] * RegX^n
void reg_lngamma();

// The one series evaluator. With u = v*v and coefficients a_0 ... a_(n-1) (a_j carries
// FLAG_NEG toggled for odd j when `alternate` is set), 2 <= n:
//   P = a_(n-1) * u; for j = n-2 ... 1: P = (a_j + P) * u; then
//   SERIES_ODD:       RegZ = v * (1 + P)
//   SERIES_EVEN:      RegZ = 1 + P
//   SERIES_COTANGENT: RegZ = 1/v - v * (a_0 + P)
// Each step is one rounded register-level operation.
enum SeriesKind { SERIES_ODD, SERIES_EVEN, SERIES_COTANGENT };
void reg_series(const BcdNumber* v, int n, const BcdNumber* table, SeriesKind kind,
                bool alternate = false);

// ---------------------------------------------------------------------------------------
// Constant tables (generated by tools/gen_tables.py).
// atan(10^-k), k = 0..63: one integer digit and 63 fraction digits, 32 packed bytes.
extern const uint8_t atan_step_table[64][32];
// ln(1 + 10^-k), k = 0..64: 64 fraction digits, 32 packed bytes.
extern const uint8_t ln_step_table[65][32];
extern const BcdNumber odd_reciprocal_table[20];  // 1/(2k + 1)
extern const BcdNumber sin_coef_table[7];         // (-1)^k / (2k + 1)!
extern const BcdNumber cos_coef_table[8];         // (-1)^k / (2k)!
extern const BcdNumber tan_coef_table[8];         // coefficients of x^(2k+1) in tan x
extern const BcdNumber cot_coef_table[7];         // coefficients of x^(2k+1) in 1/x - cot x
extern const BcdNumber sinh_coef_table[12];       // 1 / (2k + 1)!
extern const BcdNumber asinh_coef_table[12];      // (-1)^k (2k)! / (4^k (k!)^2 (2k + 1))
extern const BcdNumber factorial_table[54];       // factorial_table[n - 1] = (n - 1)!
extern const BcdNumber gamma_p_coeffs[19];
extern const BcdNumber gamma_q_coeffs[19];
extern const BcdNumber stirling_coeffs[28];  // B(2k+2) / ((2k+2)(2k+1))

#endif
