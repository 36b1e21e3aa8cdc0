/*
 * Unpacks BCD bytes into text through digit_at and judges a record's form, with record_text also
 * serving the failure message for stray flags.
 */
#include "common/table_check.h"

#include "bcd/bcd_internal.h"

using namespace bcd58::detail;

std::string record_text(const BcdNumber& x) {
    const uint8_t* m = rec_mant(&x);
    std::string s = rec_is_neg(&x) ? "-" : "+";
    s += static_cast<char>('0' + digit_at(m, 0));
    s += '.';
    for (int place = 1; place < 58; ++place) s += static_cast<char>('0' + digit_at(m, place));
    s += (x.bytes[0] & FLAG_EXP_NEG) ? "E-" : "E+";
    // The four exponent digits lie in bytes 1 and 2.
    for (int place = 0; place < 4; ++place)
        s += static_cast<char>('0' + digit_at(x.bytes + 1, place));
    return s;
}

std::string row_digits(const uint8_t* row) {
    std::string s;
    for (int place = 0; place < 64; ++place) s += static_cast<char>('0' + digit_at(row, place));
    return s;
}

::testing::AssertionResult WellFormed(const BcdNumber& x) {
    if ((x.bytes[0] & ~(FLAG_NEG | FLAG_EXP_NEG)) != 0)
        return ::testing::AssertionFailure() << "stray flag bits in " << record_text(x);
    // 62 places are the 4 exponent digits and the 58 mantissa digits, which fill bytes 1 to 31.
    for (int place = 0; place < 62; ++place)
        if (digit_at(x.bytes + 1, place) > 9)
            return ::testing::AssertionFailure() << "nibble above 9 at place " << place;
    // The high nibble holds the leading digit, so an all-zero record fails here too.
    if (rec_mant(&x)[0] < 0x10) return ::testing::AssertionFailure() << "not normalized";
    return ::testing::AssertionSuccess();
}
