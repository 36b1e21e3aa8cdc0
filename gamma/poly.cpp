// Polynomial evaluation over a table of coefficients by Horner's rule.
#include "gamma/gamma_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// *out = the coefficient c, normalized where its first digit is zero (see rec_is_unnormalized).
void load_coefficient(const BcdNumber* c, BcdNumber* out) {
    if (rec_is_unnormalized(c))
        normalize_record(c, out);
    else
        *out = *c;
}
}  // namespace

// reg_poly: RegZ = c0 + c1*x + ... + cn*x^n with x in RegX and ck = table[k].
// Horner's rule, (...((cn*x + c(n-1))*x + c(n-2))*x + ... + c1)*x + c0: the accumulator starts
// as x*cn, each further step is one reg_add (truncated) and one reg_mul (rounded), and the last
// one adds c0. n = 0, and any negative n, gives c0 unchanged: table[0] is the only entry read.
// Reads RegX and table[0 ... n]; overwrites RegX, RegY and everything reg_add and reg_mul
// overwrite. The steps run on a held copy of the registers, two for each coefficient.
void reg_poly(const BcdNumber* table, int n) {
    if (n <= 0) {
        load_coefficient(&table[0], &RegZ);
        return;
    }
    HeldRegisters r = hold_registers();
    const BcdNumber x = r.x;
    load_coefficient(&table[n], &r.y);
    reg_mul(r);
    for (int k = n - 1; k > 0; --k) {
        r.x = r.z;
        load_coefficient(&table[k], &r.y);
        reg_add(r);
        r.x = r.z;
        r.y = x;
        reg_mul(r);
    }
    // here r.x = (...(cn*x + c(n-1))*x + ... + c1)*x
    r.x = r.z;
    load_coefficient(&table[0], &r.y);
    reg_add(r);
    release_registers(r);
}

}  // namespace bcd58::detail

// bcd_poly: result = table[0] + table[1]*x + ... + table[n]*x^n (n <= 0 gives table[0]).
void bcd_poly(const BcdNumber* table, const BcdNumber* x, BcdNumber* result, int n) {
    for (int k = 0; k <= (n > 0 ? n : 0); ++k) {
        if (!rec_digits_valid(&table[k])) {
            set_domain_error(result);
            return;
        }
    }
    if (rejects_malformed(result, x)) return;
    RegX = *x;
    reg_poly(table, n);
    *result = RegZ;
}
