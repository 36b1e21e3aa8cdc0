// The register-level routines of the arithmetic core and the helpers they share.
//
// Register convention: a register-level routine takes its operands in RegX (and RegY) and
// leaves its result in RegZ. reg_div is the exception in operand roles: it divides RegY
// (dividend) by RegX (divisor). Every register-level routine may overwrite WorkA, WorkB and
// the state cells; a caller keeps in storage of its own whatever it needs after the call.
#ifndef BCD58_BCD_REGISTERS_H
#define BCD58_BCD_REGISTERS_H

#include "bcd/bcd.h"
#include "bcd/record.h"
#include "bcd/storage.h"

namespace bcd58::detail {

// The record forms of the sum and the product, and what they leave for the register forms
// (the rest are in bcd/arith_internal.h).
// What add_records leaves for the register form: whether the operands ended exchanged (the
// first place holding the second operand), whether a non-zero difference underflowed, and the
// values of ExpDiff and ShiftCount (-1 where the sum did not set them).
struct SumOutcome {
    bool exchanged;
    bool underflowed;
    int exp_diff;
    int shift;
};
// The state cells that the product leaves (where `cells` is not null).
struct ProductCells {
    int exp_diff;
    int shift;
    int quotient_digit;
};
SumOutcome add_records(const BcdNumber* x, const BcdNumber* y, uint8_t y_toggle, BcdNumber* z);
void mul_records(const BcdNumber* x, const BcdNumber* y, BcdNumber* z, ProductCells* cells);

// Set by reg_add when a difference is not zero but lies below 1E-9999 and was replaced by
// zero; reg_cmp then decides the order from the operands.
BCD_TLS_EXTERN bool DifferenceUnderflowed;

// ExpDiff = E of RegX + E of RegY (magnitudes, signs ignored).
void exp_add();
// ExpDiff = |E of RegX - E of RegY| (magnitudes); returns true when RegY's magnitude was larger.
bool exp_sub();
// Exchanges the 32 bytes of RegX and RegY.
inline void swap_xy() {
    BcdNumber t = RegX;
    RegX = RegY;
    RegY = t;
}

// swap_xy, reg_add and reg_mul are inline: the long routines call them many times each, and
// where the library is loaded as a shared object every function that touches the thread-local
// registers looks up their block once, so a call of its own would cost such a look-up per use.
// RegZ = RegX + RegY (truncated); RegX and RegY may come back exchanged. The full rules are at
// add_records (bcd/add.cpp). Overwrites ExpDiff, ShiftCount, DifferenceUnderflowed.
inline void reg_add() {
    const SumOutcome out = add_records(&RegX, &RegY, 0, &RegZ);
    DifferenceUnderflowed = out.underflowed;
    if (out.exchanged) swap_xy();
    if (out.exp_diff >= 0) ExpDiff = out.exp_diff;
    if (out.shift >= 0) ShiftCount = out.shift;
}
int reg_cmp();  // -1, 0, 1 as RegX <, =, > RegY; RegZ = RegX - RegY
// RegZ = RegX * RegY (rounded half away from zero), by the rules at mul_records (bcd/mul.cpp).
// Reads RegX, RegY (unchanged); overwrites ExpDiff (|eX + eY|), ShiftCount (the carry).
inline void reg_mul() {
    ProductCells cells{ExpDiff, ShiftCount, QuotientDigit};
    mul_records(&RegX, &RegY, &RegZ, &cells);
    ExpDiff = cells.exp_diff;
    ShiftCount = cells.shift;
}

// A routine's own copy of the registers and of the state cells that reg_add and reg_mul read
// and leave. A routine that runs a loop of sums and products works on such a copy, taken once
// and stored back once: where the library is a loaded shared object, every touch of the
// thread-local registers after a call looks their block up again, and a loop would pay that
// at each step. The steps are the register forms' own (the same record forms, the same cells),
// so the digits and the state left behind are the same.
struct HeldRegisters {
    BcdNumber x, y, z;
    ProductCells cells;
    bool underflowed;
};
inline HeldRegisters hold_registers() {
    return {RegX, RegY, RegZ, {ExpDiff, ShiftCount, QuotientDigit}, DifferenceUnderflowed};
}
inline void release_registers(const HeldRegisters& r) {
    RegX = r.x;
    RegY = r.y;
    RegZ = r.z;
    ExpDiff = r.cells.exp_diff;
    ShiftCount = r.cells.shift;
    DifferenceUnderflowed = r.underflowed;
}
// reg_add on a held copy: z = x + y (truncated), x and y possibly exchanged, the cells as
// reg_add leaves them.
inline void reg_add(HeldRegisters& r) {
    const SumOutcome out = add_records(&r.x, &r.y, 0, &r.z);
    r.underflowed = out.underflowed;
    if (out.exchanged) {
        const BcdNumber t = r.x;
        r.x = r.y;
        r.y = t;
    }
    if (out.exp_diff >= 0) r.cells.exp_diff = out.exp_diff;
    if (out.shift >= 0) r.cells.shift = out.shift;
}
// reg_mul on a held copy: z = x * y (rounded), the cells as reg_mul leaves them.
inline void reg_mul(HeldRegisters& r) {
    mul_records(&r.x, &r.y, &r.z, &r.cells);
}
void reg_div();         // RegZ = RegY / RegX
void reg_mod();         // RegZ = RegX - trunc(RegX / RegY) * RegY, exact
void reg_round(int n);  // RegZ = RegX rounded to n significant digits
void reg_int();         // RegZ = integer part of RegX
void reg_frac();        // RegZ = fraction part of RegX
void reg_sqrt();        // RegZ = sqrt(RegX), truncated
void reg_hypot();       // RegZ = sqrt(RegX^2 + RegY^2)

// Compositions for the function families, in the written order of their operands. Each
// copies its operands before loading the registers, so an operand may be a register itself.
// RegZ = dividend / divisor by reg_div (which takes the divisor in RegX).
void reg_quotient(const BcdNumber* dividend, const BcdNumber* divisor);
// RegZ = 1 / x by reg_div: a zero x gives +MAX with FLAG_ERROR.
void reg_reciprocal(const BcdNumber* x);
// -1, 0, 1 as |x| is below, equal to or above c >= 0 (exact), by reg_cmp.
int compare_magnitude(const BcdNumber* x, const BcdNumber* c);

// The calling pattern of a public operation: an ill-formed argument gives the error zero;
// otherwise the arguments go into RegX (and RegY), the register-level routine runs, and RegZ
// is the result. Every argument is read before the result is written, so the result may be an
// argument's own record.
inline void call_unary(void (*routine)(), const BcdNumber* x, BcdNumber* result) {
    if (rejects_malformed(result, x)) return;
    RegX = *x;
    routine();
    *result = RegZ;
}
inline void call_binary(void (*routine)(), const BcdNumber* a, const BcdNumber* b,
                        BcdNumber* result) {
    if (rejects_malformed(result, a, b)) return;
    RegX = *a;
    RegY = *b;
    routine();
    *result = RegZ;
}

}  // namespace bcd58::detail

#endif
