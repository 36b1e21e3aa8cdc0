// Batches: every operation over arrays gives, element by element, the record of the single call,
// also when the result array is an argument array; what is not an operation is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/test_util.h"

namespace {

// The tests hold the array calls bcd_map1 and bcd_map2 to the functions that work on one record. A
// table pairs each operation code with its name and its single-call function, and one sweep runs
// every row over a shared list of operands, first into a separate result array and then into the
// argument arrays themselves. The remaining tests cover the other outcomes: a code the call does
// not take returns -1 and leaves the results as they were, and a batch of length zero succeeds.
struct Expected {
    int op;
    const char* name;
    // Each row sets exactly one of the two pointers. The sweep takes a null unary to mean two
    // arguments, so a row with both null would crash in the binary branch.
    void (*unary)(const BcdNumber*, BcdNumber*);
    void (*binary)(const BcdNumber*, const BcdNumber*, BcdNumber*);
};

// Written out against the enumeration, apart from the library's own table.
const Expected kExpected[] = {
    {BCD_OP_COPY, "copy", bcd_copy, nullptr},
    {BCD_OP_ABS, "abs", bcd_abs, nullptr},
    {BCD_OP_NEG, "neg", bcd_neg, nullptr},
    {BCD_OP_CHS, "chs", bcd_chs, nullptr},
    {BCD_OP_INT, "int", bcd_int, nullptr},
    {BCD_OP_FRAC, "frac", bcd_frac, nullptr},
    {BCD_OP_SQRT, "sqrt", bcd_sqrt, nullptr},
    {BCD_OP_SIN, "sin", bcd_sin, nullptr},
    {BCD_OP_COS, "cos", bcd_cos, nullptr},
    {BCD_OP_TAN, "tan", bcd_tan, nullptr},
    {BCD_OP_CSC, "csc", bcd_csc, nullptr},
    {BCD_OP_SEC, "sec", bcd_sec, nullptr},
    {BCD_OP_COT, "cot", bcd_cot, nullptr},
    {BCD_OP_ABS_SIN, "abs_sin", bcd_abs_sin, nullptr},
    {BCD_OP_ASIN, "asin", bcd_asin, nullptr},
    {BCD_OP_ACOS, "acos", bcd_acos, nullptr},
    {BCD_OP_ATAN, "atan", bcd_atan, nullptr},
    {BCD_OP_ACOT, "acot", bcd_acot, nullptr},
    {BCD_OP_ACSC, "acsc", bcd_acsc, nullptr},
    {BCD_OP_ASEC, "asec", bcd_asec, nullptr},
    {BCD_OP_LN, "ln", bcd_ln, nullptr},
    {BCD_OP_LOG10, "log10", bcd_log10, nullptr},
    {BCD_OP_EXPONENT, "exponent", bcd_exponent, nullptr},
    {BCD_OP_EXP, "exp", bcd_exp, nullptr},
    {BCD_OP_EXP10, "exp10", bcd_exp10, nullptr},
    {BCD_OP_SINH, "sinh", bcd_sinh, nullptr},
    {BCD_OP_COSH, "cosh", bcd_cosh, nullptr},
    {BCD_OP_TANH, "tanh", bcd_tanh, nullptr},
    {BCD_OP_CSCH, "csch", bcd_csch, nullptr},
    {BCD_OP_SECH, "sech", bcd_sech, nullptr},
    {BCD_OP_COTH, "coth", bcd_coth, nullptr},
    {BCD_OP_ASINH, "asinh", bcd_asinh, nullptr},
    {BCD_OP_ACOSH, "acosh", bcd_acosh, nullptr},
    {BCD_OP_ATANH, "atanh", bcd_atanh, nullptr},
    {BCD_OP_ACSCH, "acsch", bcd_acsch, nullptr},
    {BCD_OP_ASECH, "asech", bcd_asech, nullptr},
    {BCD_OP_ACOTH, "acoth", bcd_acoth, nullptr},
    {BCD_OP_GAMMA, "gamma", bcd_gamma, nullptr},
    {BCD_OP_LNGAMMA, "lngamma", bcd_lngamma, nullptr},
    {BCD_OP_FACT, "fact", bcd_fact, nullptr},
    {BCD_OP_ADD, "add", nullptr, bcd_add},
    {BCD_OP_SUB, "sub", nullptr, bcd_sub},
    {BCD_OP_MUL, "mul", nullptr, bcd_mul},
    {BCD_OP_DIV, "div", nullptr, bcd_div},
    {BCD_OP_MOD, "mod", nullptr, bcd_mod},
    {BCD_OP_MAX, "max", nullptr, bcd_max},
    {BCD_OP_MIN, "min", nullptr, bcd_min},
    {BCD_OP_HYPOT, "hypot", nullptr, bcd_hypot},
    {BCD_OP_ATAN2, "atan2", nullptr, bcd_atan2},
    {BCD_OP_POW, "pow", nullptr, bcd_pow},
};

// Ordinary values, the domain edges and poles of the families, saturated and flagged records,
// a negative zero and a record that is not a number.
std::vector<BcdNumber> operands() {
    // The list ends up with 25 records, so a one-argument operation runs over 25 elements and a
    // two-argument one over 25 * 25 = 625. Each record added here lengthens the pair arrays by the
    // square.
    std::vector<BcdNumber> list;
    for (const char* literal :
         {"0", "1", "-1", "0.5", "-0.5", "2", "-3", "3.7", "-7.25", "1E-70", "-1E+70", "123456.789",
          "1E+5000", "0.9999999", "1.0000001", "25000", "-25000", "1E-9999"}) {
        list.push_back(num(literal));
    }
    list.push_back(K_PI);
    list.push_back(K_HALF_PI);
    list.push_back(K_POS_MAX);
    list.push_back(K_NEG_MAX);
    list.push_back(flagged(K_ZERO, FLAG_ERROR));
    list.push_back(flagged(K_ZERO, FLAG_NEG));
    BcdNumber malformed = num("2.5");
    // Both halves of 0xAB lie above 9, so this mantissa byte holds no decimal digits.
    malformed.bytes[7] = 0xAB;
    list.push_back(malformed);
    return list;
}

// For a two-argument operation the index counts pairs: with 25 operands, element 27 is a = x[27 /
// 25] = x[1], which is 1, and b = x[27 % 25] = x[2], which is -1.
std::string where(const Expected& e, size_t i) {
    return std::string(e.name) + " element " + std::to_string(i);
}

TEST(Batch, EveryOperationGivesTheSingleCallsRecords) {
    // An operation added to the enumeration without a row here stops the test before the sweep
    // starts.
    ASSERT_EQ(sizeof kExpected / sizeof kExpected[0], static_cast<size_t>(BCD_OP_COUNT));
    const std::vector<BcdNumber> x = operands();
    // Two-argument operations over every pair: a runs slowly through the list, b quickly.
    std::vector<BcdNumber> a, b;
    for (const BcdNumber& p : x) {
        for (const BcdNumber& q : x) a.push_back(p), b.push_back(q);
    }
    for (const Expected& e : kExpected) {
        EXPECT_STREQ(bcd_op_name(e.op), e.name);
        EXPECT_EQ(bcd_op_arity(e.op), e.unary ? 1 : 2) << e.name;
        if (e.unary) {
            std::vector<BcdNumber> out(x.size());
            ASSERT_EQ(bcd_map1(e.op, x.data(), out.data(), x.size()), 0) << e.name;
            for (size_t i = 0; i < x.size(); ++i) {
                BcdNumber single;
                e.unary(&x[i], &single);
                EXPECT_TRUE(BcdSame(out[i], single)) << where(e, i);
            }
            // The call overwrites its input, so it gets a copy and x stays intact for the rows
            // that follow. The reference is out, already compared with the single calls.
            std::vector<BcdNumber> in_place = x;
            ASSERT_EQ(bcd_map1(e.op, in_place.data(), in_place.data(), x.size()), 0);
            for (size_t i = 0; i < x.size(); ++i) {
                EXPECT_TRUE(BcdSame(in_place[i], out[i])) << where(e, i) << " in place";
            }
        } else {
            std::vector<BcdNumber> out(a.size());
            ASSERT_EQ(bcd_map2(e.op, a.data(), b.data(), out.data(), a.size()), 0) << e.name;
            for (size_t i = 0; i < a.size(); ++i) {
                BcdNumber single;
                e.binary(&a[i], &b[i], &single);
                EXPECT_TRUE(BcdSame(out[i], single)) << where(e, i);
            }
            // One copy for each way the result can overlap: over the first argument, over the
            // second, and over both at once. Storing a result before both operands of that element
            // are read would show up here.
            std::vector<BcdNumber> into_a = a, into_b = b, both = a;
            ASSERT_EQ(bcd_map2(e.op, into_a.data(), b.data(), into_a.data(), a.size()), 0);
            ASSERT_EQ(bcd_map2(e.op, a.data(), into_b.data(), into_b.data(), a.size()), 0);
            ASSERT_EQ(bcd_map2(e.op, both.data(), both.data(), both.data(), a.size()), 0);
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_TRUE(BcdSame(into_a[i], out[i])) << where(e, i) << " into a";
                EXPECT_TRUE(BcdSame(into_b[i], out[i])) << where(e, i) << " into b";
                // These elements hold a op a, so out cannot serve as the reference. For mul at
                // element 125, a is 2 and b is 0: out holds 0, but the square is 4.
                BcdNumber square;
                e.binary(&a[i], &a[i], &square);
                EXPECT_TRUE(BcdSame(both[i], square)) << where(e, i) << " a with itself";
            }
        }
    }
}

TEST(Batch, WhatIsNotAnOperationOfTheCallIsRefusedAndNothingWritten) {
    // Both values are ordinary operands, which leaves the operation code as the only ground for
    // refusal.
    const BcdNumber x[2] = {num("0.5"), num("2")};
    const struct {
        int op;
        bool unary;  // the call that refuses it
    } cases[] = {
        {BCD_OP_ADD, true}, {BCD_OP_POW, true}, {BCD_OP_SIN, false},  {BCD_OP_COPY, false},
        {-1, true},         {-1, false},        {BCD_OP_COUNT, true}, {BCD_OP_COUNT, false},
        {1000, true},       {1 << 30, false},
    };
    for (const auto& c : cases) {
        // The sevens are markers, set afresh for each case. Both are checked afterwards, so a
        // write to just one element is noticed too.
        BcdNumber out[2] = {num("7"), num("7")};
        const int status = c.unary ? bcd_map1(c.op, x, out, 2) : bcd_map2(c.op, x, x, out, 2);
        EXPECT_EQ(status, -1) << c.op;
        EXPECT_BCD(out[0], "7");
        EXPECT_BCD(out[1], "7");
    }
    // The cast gives the braced list a single element type, int, without which the loop would not
    // compile. Arity 0 is what tells these codes from real operations, which give 1 or 2.
    for (int op : {-1, static_cast<int>(BCD_OP_COUNT), 1000}) {
        EXPECT_EQ(bcd_op_arity(op), 0) << op;
        EXPECT_EQ(bcd_op_name(op), nullptr) << op;
    }
}

TEST(Batch, AnEmptyBatchTouchesNothing) {
    // With a count of zero there is no element to read or write, so null arrays are accepted and
    // the status is 0, not the -1 of a refused code.
    EXPECT_EQ(bcd_map1(BCD_OP_SIN, nullptr, nullptr, 0), 0);
    EXPECT_EQ(bcd_map2(BCD_OP_ADD, nullptr, nullptr, nullptr, 0), 0);
}

}  // namespace
