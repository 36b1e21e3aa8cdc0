// Polynomial evaluation by Horner's rule over a coefficient table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_util.h"
#include "gamma/gamma_internal.h"

using namespace bcd58::detail;

namespace {
std::vector<BcdNumber> table_of(std::initializer_list<const char*> literals) {
    std::vector<BcdNumber> t;
    for (const char* c : literals) t.push_back(num(c));
    return t;
}

TEST(Polynomial, HornerOnExactIntegersAndSigns) {
    struct Case {
        std::vector<const char*> coeffs;  // c0 first
        const char* x;
        const char* value;
    };
    const Case cases[] = {
        {{"1", "2", "3"}, "2", "17"},
        {{"7", "1"}, "5", "12"},                      // degree 1: x*c1 + c0
        {{"-5", "0", "3", "2"}, "-1.5", "-5"},        // 6.75 - 6.75 cancels to c0
        {{"0", "0", "0", "1"}, "-0.2", "-0.008"},     // zero coefficients keep the power
        {{"1", "-1", "1", "-1", "1"}, "10", "9091"},  // alternating signs
        {{"2.5", "4"}, "0", "2.5"},                   // at x = 0 only c0 remains
    };
    for (const Case& c : cases) {
        std::vector<BcdNumber> t;
        for (const char* s : c.coeffs) t.push_back(num(s));
        BcdNumber x = num(c.x), r;
        bcd_poly(t.data(), &x, &r, static_cast<int>(t.size()) - 1);
        EXPECT_BCD(r, c.value) << "x = " << c.x << ", degree " << t.size() - 1;
    }
}

// n = 0 and negative n read table[0] alone (a one-entry table shows any read beyond it under
// the address sanitizer) and return it unchanged, digits and flags.
TEST(Polynomial, DegreeZeroAndNegativeDegreeReturnTheConstantTerm) {
    const BcdNumber only[1] = {num("-3.25")};
    BcdNumber x = num("7"), r;
    for (int n : {0, -1, -100}) {
        bcd_poly(only, &x, &r, n);
        EXPECT_BCD(r, "-3.25") << "n = " << n;
    }
}

TEST(Polynomial, ResultMayBeTheArgumentRecord) {
    const std::vector<BcdNumber> t = table_of({"1", "1", "1"});
    BcdNumber x = num("3");
    bcd_poly(t.data(), &x, &x, 2);
    EXPECT_BCD(x, "13");
}

// Each step rounds: the product x*c1 of two 58-digit numbers is rounded half away from zero
// to 58 digits before c0 is added, and the sum is then cut after 58 digits.
TEST(Polynomial, EachStepCarriesTheRoundingOfItsOperation) {
    const std::vector<BcdNumber> t =
        table_of({"6E-58", "1.000000000000000000000000000000000000000000000000000000001"});
    BcdNumber x = num("1.000000000000000000000000000000000000000000000000000000001"), r;
    bcd_poly(t.data(), &x, &r, 1);
    // the exact product 1.000...002 000...001 (115 digits) rounds to 1.000...002; the sum with
    // 6E-58 is cut after the 58th digit, so no carry of a rounded sum reaches it
    EXPECT_BCD(r, "1.000000000000000000000000000000000000000000000000000000002");
}

// reg_poly leaves the registers and state cells as the steps of Horner's rule by reg_mul and
// reg_add leave them: the last sum's operands (exchanged where the coefficient c0 is the larger),
// its cells and its flag of an underflowed difference.
TEST(Polynomial, LeavesTheStateOfItsLastSum) {
    const std::vector<BcdNumber> tables[] = {
        table_of({"1E+40", "2", "3"}),          // c0 the larger: the last sum exchanges
        table_of({"-1.5", "0.25", "-7", "2"}),  // the accumulator the larger
        table_of({"5", "0"}),                   // a zero product
    };
    for (const std::vector<BcdNumber>& t : tables) {
        const std::string what = describe(t[0]);
        const int n = static_cast<int>(t.size()) - 1;
        const BcdNumber x = num("-3.7");
        RegX = x;
        ExpDiff = 4321;
        ShiftCount = 9;
        reg_poly(t.data(), n);
        const BcdNumber got[3] = {RegX, RegY, RegZ};
        const int cells[3] = {ExpDiff, ShiftCount, DifferenceUnderflowed ? 1 : 0};

        RegX = x;
        ExpDiff = 4321;
        ShiftCount = 9;
        RegY = t[static_cast<size_t>(n)];
        reg_mul();
        for (int k = n - 1; k > 0; --k) {
            RegX = RegZ;
            RegY = t[static_cast<size_t>(k)];
            reg_add();
            RegX = RegZ;
            RegY = x;
            reg_mul();
        }
        RegX = RegZ;
        RegY = t[0];
        reg_add();
        EXPECT_BCD_SAME(got[0], RegX) << what;
        EXPECT_BCD_SAME(got[1], RegY) << what;
        EXPECT_BCD_SAME(got[2], RegZ) << what;
        EXPECT_EQ(cells[0], ExpDiff) << what;
        EXPECT_EQ(cells[1], ShiftCount) << what;
        EXPECT_EQ(cells[2], DifferenceUnderflowed ? 1 : 0) << what;
    }
}

// The degree-18 numerator and denominator of Gamma on [2, 3] at t = 2.5, against the exact
// value of the printed coefficients (computed at 100 digits). Measured: 2.4 and 1.1 units.
TEST(Polynomial, GammaNumeratorAndDenominatorAtTwoAndAHalf) {
    BcdNumber t = num("2.5"), p, q;
    bcd_poly(gamma_p_coeffs, &t, &p, 18);
    bcd_poly(gamma_q_coeffs, &t, &q, 18);
    EXPECT_BCD_NEAR(p, "-5892872383947501359.5414641533768512850052845521919148213734433797", 4);
    EXPECT_BCD_NEAR(q, "-4432929621599219443.2287897513014485634227259929646304659490724675", 4);
}
}  // namespace
