// A routine's held copy of the registers: its sum and product leave in the copy what reg_add
// and reg_mul leave in the registers (digits, the exchange of the operands, the state cells),
// and storing it back gives the registers that state.
#include <gtest/gtest.h>

#include <string>

#include "bcd/registers.h"
#include "common/test_util.h"

using namespace bcd58::detail;

namespace {
const std::string NINES = "9." + std::string(57, '9');

struct Step {
    std::string x, y;
};
// An exchange (the larger exponent, or magnitude, ends in x), a zero operand (the cells stay
// as they were), a difference that underflows, a product that carries to a power of ten, and
// a saturating and a vanishing product.
const Step STEPS[] = {
    {"1", "-2E+3"},
    {"2", "-3"},
    {"0", "7.5"},
    {"7.5", "0"},
    {"5E-9999", "-4." + std::string(57, '9') + "E-9999"},
    {NINES, NINES},
    {NINES + "E+9999", "10"},
    {"1E-5000", "-1E-5000"},
    {"-3.25E+17", "4.000000000000000000000000000000000000000000000000000000001"},
};

// Loads the registers with the step's operands and state cells that no step would leave.
void load(const Step& s) {
    RegX = num(s.x);
    RegY = num(s.y);
    RegZ = num("-1.5E+77");
    ExpDiff = 12345;
    ShiftCount = 77;
    QuotientDigit = 6;
    DifferenceUnderflowed = true;
}

void expect_registers_hold(const HeldRegisters& h, const std::string& what) {
    EXPECT_BCD_SAME(h.x, RegX) << what;
    EXPECT_BCD_SAME(h.y, RegY) << what;
    EXPECT_BCD_SAME(h.z, RegZ) << what;
    EXPECT_EQ(h.cells.exp_diff, ExpDiff) << what;
    EXPECT_EQ(h.cells.shift, ShiftCount) << what;
    EXPECT_EQ(h.underflowed, DifferenceUnderflowed) << what;
}

TEST(HeldRegisters, SumAndProductLeaveWhatTheRegisterFormsLeave) {
    for (const Step& s : STEPS) {
        for (const bool product : {false, true}) {
            const std::string what = s.x + (product ? " * " : " + ") + s.y;
            load(s);
            HeldRegisters h = hold_registers();
            if (product) {
                reg_mul(h);
                reg_mul();
            } else {
                reg_add(h);
                reg_add();
            }
            expect_registers_hold(h, what);
            // Stored back over other contents, the copy is the registers' state again.
            const HeldRegisters after = h;
            load(s);
            release_registers(after);
            expect_registers_hold(after, what + ", stored back");
        }
    }
}
}  // namespace
