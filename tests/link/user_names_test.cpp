// A user program may define, at global scope, the names that the library uses inside for its
// working storage and routines: the library keeps them in a namespace of its own, so the
// program links, and the library's calls neither read nor write the program's variables.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "bcd/bcd.h"
#include "common/test_util.h"

int LoopCount;
BcdNumber RegX;
BcdNumber RegZ;
uint8_t WorkA[64];
int Scanner;
int reg_add_calls = 0;
void reg_add() {
    ++reg_add_calls;
}

namespace {

TEST(UserNames, ProgramVariablesOfTheLibrarysNamesStayTheProgramsOwn) {
    LoopCount = 12345;
    RegX = K_E;
    RegZ = K_LN2;
    std::memset(WorkA, 0xA5, sizeof WorkA);
    Scanner = 7;

    BcdNumber root, quotient, sine;
    bcd_sqrt(&K_TWO, &root);  // runs the digit loop (LoopCount) over the work areas
    bcd_div(&K_ONE, &K_PI, &quotient);
    bcd_sin(&K_HALF, &sine);
    reg_add();

    EXPECT_BCD(root, "1.414213562373095048801688724209698078569671875376948073176");
    EXPECT_BCD(quotient, "3.183098861837906715377675267450287240689192914809128974953E-1");
    EXPECT_BCD(sine, "4.794255386042030002732879352155713880818033679406006751889E-1");
    EXPECT_EQ(LoopCount, 12345);
    EXPECT_EQ(std::memcmp(RegX.bytes, K_E.bytes, sizeof RegX.bytes), 0);
    EXPECT_EQ(std::memcmp(RegZ.bytes, K_LN2.bytes, sizeof RegZ.bytes), 0);
    for (uint8_t b : WorkA) ASSERT_EQ(b, 0xA5);
    EXPECT_EQ(Scanner, 7);
    EXPECT_EQ(reg_add_calls, 1);
}

}  // namespace
