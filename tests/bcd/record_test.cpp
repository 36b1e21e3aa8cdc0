// Moves of whole records and the sign operations: they change FLAG_NEG at most and keep
// every other bit of the record, including FLAG_OVERFLOW and FLAG_ERROR.
#include <sstream>
#include <type_traits>

#include "common/test_util.h"

namespace {

using Move = void (*)(const BcdNumber*, BcdNumber*);

// The operation is held as a function pointer, so one loop can run neg, chs, abs and copy; both
// texts are literals that num() turns into records.
struct SignCase {
    const char* what;
    Move move;
    const char* input;
    const char* expected;
};

// bcd_neg sets the sign and does not flip it: -3 stays -3, while bcd_chs turns -3 into 3. The zero
// rows require that neither of them gives zero a sign.
const SignCase kSignCases[] = {
    {"neg forces negative", bcd_neg, "3", "-3"},
    {"neg keeps negative", bcd_neg, "-3", "-3"},
    {"neg of zero", bcd_neg, "0", "0"},
    {"chs of negative", bcd_chs, "-3", "3"},
    {"chs of positive", bcd_chs, "2.5e-7", "-2.5e-7"},
    {"chs of zero", bcd_chs, "0", "0"},
    {"abs of negative", bcd_abs, "-3", "3"},
    {"abs of positive", bcd_abs, "3e100", "3e100"},
    {"abs of zero", bcd_abs, "0", "0"},
    {"copy", bcd_copy, "-1.5e-20", "-1.5e-20"},
};

TEST(SignMoves, GiveTheStatedSign) {
    for (const SignCase& c : kSignCases) {
        SCOPED_TRACE(c.what);
        BcdNumber in = num(c.input), out;
        c.move(&in, &out);
        EXPECT_BCD(out, c.expected);
        // The first call wrote to a separate record, so in still holds the input here. Passing it
        // as source and destination catches a move that overwrites bytes before reading them.
        c.move(&in, &in);  // in place
        EXPECT_BCD(in, c.expected);
    }
}

// Whole records are compared against the saturated constants, so a move that rebuilt the flag byte
// from the sign alone would fail even with the right digits.
TEST(SignMoves, KeepOverflowAndErrorFlags) {
    BcdNumber out;
    bcd_abs(&K_NEG_MAX, &out);
    EXPECT_BCD_SAME(out, K_POS_MAX);
    bcd_chs(&K_POS_MAX, &out);
    EXPECT_BCD_SAME(out, K_NEG_MAX);
    bcd_neg(&K_POS_MAX, &out);
    EXPECT_BCD_SAME(out, K_NEG_MAX);
    BcdNumber err = flagged(num("-3"), FLAG_ERROR);
    bcd_abs(&err, &out);
    EXPECT_BCD(out, "3", FLAG_ERROR);
    bcd_copy(&err, &out);
    EXPECT_BCD(out, "-3", FLAG_ERROR);
}

TEST(SignMoves, LeaveARecordThatCountsAsZeroUnsigned) {
    // Zero with FLAG_ERROR (the root of a negative number) keeps its flag and gains no sign.
    BcdNumber err = flagged(K_ZERO, FLAG_ERROR), out;
    bcd_neg(&err, &out);
    EXPECT_BCD_SAME(out, err);
    bcd_chs(&err, &out);
    EXPECT_BCD_SAME(out, err);
}

TEST(SignMoves, AbsClearsTheSignOfAZeroToo) {
    // The negative zero has to be flagged by hand, because num("-0") already yields the all-zero
    // record.
    BcdNumber z = flagged(K_ZERO, FLAG_NEG), out;
    bcd_abs(&z, &out);
    EXPECT_BCD_SAME(out, K_ZERO);
}

TEST(Record, ZeroAndCopyMoveAllBytes) {
    // Starting from a record full of nines makes any byte that bcd_zero skips show up in the
    // comparison.
    BcdNumber x = K_NEG_MAX;
    bcd_zero(&x);
    EXPECT_BCD_SAME(x, K_ZERO);
    BcdNumber a = flagged(num("-12.5e-3"), FLAG_ERROR), b;
    bcd_copy(&a, &b);
    EXPECT_BCD_SAME(b, a);
    // b was copied before this self-copy, so it serves as the reference for what a must still
    // hold.
    bcd_copy(&a, &a);
    EXPECT_BCD_SAME(a, b);
}

TEST(Record, StreamInsertionWritesTheTextForm) {
    std::ostringstream out;
    out << K_HALF << '|' << K_NEG_MAX;
    EXPECT_EQ(
        "+5.000000000000000000000000000000000000000000000000000000000E-0001|"
        "-9.999999999999999999999999999999999999999999999999999999999E+9999",
        out.str());
}

TEST(Record, IsATriviallyCopyableValue) {
    static_assert(std::is_trivially_copyable<BcdNumber>::value, "copied as bytes");
    BcdNumber copy = K_PI;
    EXPECT_BCD_SAME(copy, K_PI);
}

}  // namespace
