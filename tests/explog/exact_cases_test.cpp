// Exact decimal cases: integral powers by binary powering, ten to an integral power and the
// base-10 logarithm of an exact power of ten give the exact value, digit for digit. The values
// come from tools/accuracy_references.py (exact rationals), which --check recomputes.
#include <gtest/gtest.h>

#include <string>

#include "common/test_util.h"

namespace {

enum Operation { POW, EXP10, LOG10 };

struct ExactCase {
    Operation operation;
    const char* x;
    const char* y;  // the exponent of a power, else nullptr
    const char* value;
};

const ExactCase kExactCases[] = {
    {POW, "2", "3", "8.000000000000000000000000000000000000000000000000000000000000000E+0"},
    {POW, "2", "10", "1.024000000000000000000000000000000000000000000000000000000000000E+3"},
    {POW, "2", "190", "1.569275433846670190958947355801916604025588861116008628224000000E+57"},
    {POW, "1.5", "7", "1.708593750000000000000000000000000000000000000000000000000000000E+1"},
    {POW, "-2", "3", "-8.000000000000000000000000000000000000000000000000000000000000000E+0"},
    {POW, "10", "53", "1.000000000000000000000000000000000000000000000000000000000000000E+53"},
    {POW, "2", "-3", "1.250000000000000000000000000000000000000000000000000000000000000E-1"},
    {POW, "-0.5", "-5", "-3.200000000000000000000000000000000000000000000000000000000000000E+1"},
    {EXP10, "53", nullptr, "1.000000000000000000000000000000000000000000000000000000000000000E+53"},
    {EXP10, "-7", nullptr, "1.000000000000000000000000000000000000000000000000000000000000000E-7"},
    {EXP10, "9999", nullptr,
     "1.000000000000000000000000000000000000000000000000000000000000000E+9999"},
    {LOG10, "1E-7", nullptr,
     "-7.000000000000000000000000000000000000000000000000000000000000000E+0"},
    {LOG10, "1E+53", nullptr,
     "5.300000000000000000000000000000000000000000000000000000000000000E+1"},
    {LOG10, "1", nullptr, "0"},
};

TEST(ExactDecimalCases, AreExact) {
    for (const ExactCase& c : kExactCases) {
        BcdNumber x = num(c.x), r;
        const char* op = c.operation == POW ? "pow" : c.operation == EXP10 ? "exp10" : "log10";
        if (c.operation == POW) {
            BcdNumber y = num(c.y);
            bcd_pow(&x, &y, &r);
        } else if (c.operation == EXP10) {
            bcd_exp10(&x, &r);
        } else {
            bcd_log10(&x, &r);
        }
        EXPECT_BCD(r, c.value) << op << "(" << c.x << (c.y ? std::string(", ") + c.y : "") << ")";
    }
}

// A power of ten written with "^" and as ten-to-the-power are the same record.
TEST(ExactDecimalCases, PowerAndTenToThePowerAgree) {
    BcdNumber ten = num("10"), n = num("53"), a, b;
    bcd_pow(&ten, &n, &a);
    bcd_exp10(&n, &b);
    EXPECT_BCD_SAME(a, b);
}

// Beyond the exponent range the powering saturates or vanishes with the flags of the other
// routes: +MAX for an overflowing power, zero for one below the range, either way for the
// reciprocal of a negative exponent.
TEST(ExactDecimalCases, PoweringAtTheEndsOfTheRange) {
    BcdNumber x = num("0.1"), y = num("-20000"), r;
    bcd_pow(&x, &y, &r);
    EXPECT_BCD_SAME(r, K_POS_MAX);
    y = num("20000");
    bcd_pow(&x, &y, &r);
    EXPECT_BCD(r, "0");
    x = num("-2");
    y = num("99999");
    bcd_pow(&x, &y, &r);
    EXPECT_BCD_SAME(r, K_NEG_MAX);
    y = num("-99999");
    bcd_pow(&x, &y, &r);
    EXPECT_BCD(r, "0");
}

}  // namespace
