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

// ExpDiff = E of RegX + E of RegY (magnitudes, signs ignored).
void exp_add();
// ExpDiff = |E of RegX - E of RegY| (magnitudes); returns true when RegY's magnitude was larger.
bool exp_sub();
// Exchanges the 32 bytes of RegX and RegY.
void swap_xy();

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
