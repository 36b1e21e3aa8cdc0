// Natural and base-10 logarithm, and a number's decimal exponent as a number.
//
// ln x for x = m * 10^e is N * ln 10 + ln(m * 10^(e - N)) with N = e or e + 1. A mantissa
// within a tenth of 1 or of 10 goes to a short odd series; every other one to a digit-by-digit
// pseudo-division against ln_step_table, which needs only decimal additions, the subtraction of
// 10 and one-digit shifts.
#include <cassert>
#include <cstring>

#include "explog/explog_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
// Fixed-point registers of the pseudo-division. A, B and T hold two integer digits and 59
// fraction digits: digit place 0 is a zero pad, place 1 the tens, place 2 the units and places
// 3 ... 61 fraction digits 1 ... 59. S holds two integer digits and 64 fraction digits: place 0
// the tens, place 1 the units, places 2 ... 65 fraction digits 1 ... 64.
constexpr int kFixBytes = 31;
constexpr int kFixTens = 1;
constexpr int kFixUnits = 2;
constexpr int kSumBytes = 33;
constexpr int kSumUnits = 1;
constexpr int kLnSteps = 59;  // entries 0 ... 58 of ln_step_table

alignas(32) thread_local uint8_t
    LnA[kFixBytes];  // remainder 10^k * (10 - m * product of the factors so far)
alignas(32) thread_local uint8_t LnB[kFixBytes];  // trial sum A + T
alignas(32) thread_local uint8_t LnT[kFixBytes];  // A shifted right by k
alignas(32) thread_local uint8_t LnS[kSumBytes];  // the sum of the logarithms of the factors taken
alignas(32) thread_local uint8_t LnStep[kSumBytes];  // entry k of ln_step_table aligned to S

alignas(32) thread_local BcdNumber LnArg;      // the saved argument
alignas(32) thread_local BcdNumber LnK;        // N * ln 10
alignas(32) thread_local BcdNumber LnSeriesU;  // 1 + X'
alignas(32) thread_local BcdNumber LnSeriesZ;  // z = (1 - X') / (1 + X')

const BcdNumber kMinusTen = {{FLAG_NEG, 0x00, 0x01, 0x10}};

// RegZ = exponent of `x` plus `increment` (0 or 1) as an exact signed integer record.
void exponent_record(const BcdNumber* x, int increment) {
    RegX = *x;
    reg_exponent();
    if (increment == 0) return;
    RegX = RegZ;
    RegY = K_ONE;
    reg_add();  // |N| <= 10000: exact
}

// LnK = N * ln 10 for the integer record N in RegZ.
void keep_exponent_part() {
    if (rec_is_zero(&RegZ)) {
        LnK = K_ZERO;
        return;
    }
    RegX = RegZ;
    RegY = K_LN10;
    reg_mul();
    LnK = RegZ;
}

// S = ln(10/m) for 1.1 <= m < 9.9 (m = the mantissa of LnArg), by pseudo-division; leaves
// -S cut to 58 digits in RegZ.
void ln_pseudo_division() {
    RegX = LnArg;
    RegX.bytes[0] = 0;
    RegX.bytes[1] = 0;
    RegX.bytes[2] = 0;
    RegY = kMinusTen;
    reg_add();  // m - 10, exact; its magnitude lies between 0.1 and 8.9

    std::memset(LnA, 0, sizeof LnA);
    std::memset(LnB, 0, sizeof LnB);
    std::memset(LnT, 0, sizeof LnT);
    std::memset(LnS, 0, sizeof LnS);
    int e = rec_exp(&RegZ);
    assert(e == 0 || e == -1);
    digits_copy(LnA, kFixUnits - e, rec_mant(&RegZ), 0, 58);

    for (int k = 0; k < kLnSteps; ++k) {
        std::memset(LnStep, 0, sizeof LnStep);
        digits_copy(LnStep, kSumUnits + 1, ln_step_table[k], 0, 64);
        for (;;) {
            // here A < 100 and A = 10^k * (10 - m * product), which is not negative
            std::memcpy(LnT, LnA, sizeof LnT);
            shift_digits_right_by(LnT, kFixBytes, k);
            digits_add(LnB, LnA, LnT, kFixBytes);
            int tens = digit_at(LnB, kFixTens);
            if (tens == 0) {
                // the factor 1 + 10^-k would take the product above 10
                shift_digits_left(LnA, kFixBytes);
                break;
            }
            std::memcpy(LnA, LnB, sizeof LnA);
            set_digit(LnA, kFixTens, tens - 1);
            digits_add(LnS, LnS, LnStep, kSumBytes);
        }
    }

    // here 0.01 < S < 2.21: cut to 58 significant digits, negated
    RegZ = K_ZERO;
    int lead = digits_leading_zeros(LnS, kSumBytes);  // 1, 2 or 3
    assert(lead >= 1 && lead <= 3);
    int count = 2 * kSumBytes - lead < 58 ? 2 * kSumBytes - lead : 58;
    digits_copy(rec_mant(&RegZ), 0, LnS, lead, count);
    RegZ.bytes[0] = FLAG_NEG;
    rec_set_exp(&RegZ, kSumUnits - lead);
}
}  // namespace

// ln_series: see explog_internal.h.
void ln_series() {
    BcdNumber x = RegX;
    RegY = K_ONE;
    reg_add();
    LnSeriesU = RegZ;  // u = X' + 1
    RegX = x;
    RegX.bytes[0] ^= FLAG_NEG;
    RegY = K_ONE;
    reg_add();  // v = 1 - X'
    if (rec_is_zero(&RegZ)) {
        RegZ = K_ZERO;
        return;
    }
    RegY = RegZ;
    RegX = LnSeriesU;
    reg_div();
    LnSeriesZ = RegZ;                                              // z = v / u
    reg_series(&LnSeriesZ, 17, odd_reciprocal_table, SERIES_ODD);  // z * (1 + P)
    RegX = RegZ;
    RegY = RegZ;
    reg_add();
    RegZ.bytes[0] ^= FLAG_NEG;  // -2z(1 + P); z is not zero here
}

// reg_ln: RegZ = ln RegX.
// A negative argument (also a zero carrying FLAG_NEG) gives zero with FLAG_ERROR; zero gives
// -MAX without FLAG_ERROR; the record one gives zero. FLAG_OVERFLOW and FLAG_ERROR of a
// positive argument play no part: its digits and exponent are used as they stand.
// First mantissa digits 10 and 99 take ln_series (N = e, X' = m; N = e + 1, X' = m/10); 11 to
// 98 take the pseudo-division (N = e + 1). The result is N * ln 10 (rounded) plus the part from
// the mantissa (series rounding, or -ln(10/m) cut after its 58th digit), added with truncation.
// Overwrites RegX, RegY and all shared working storage.
void reg_ln() {
    if (rec_is_neg(&RegX)) {
        RegZ = K_ZERO;
        RegZ.bytes[0] = FLAG_ERROR;
        return;
    }
    if (rec_is_zero(&RegX)) {
        RegZ = K_NEG_MAX;
        return;
    }
    if (std::memcmp(RegX.bytes, K_ONE.bytes, sizeof RegX.bytes) == 0) {
        RegZ = K_ZERO;
        return;
    }
    LnArg = RegX;
    uint8_t lead = rec_mant(&LnArg)[0];
    bool series = lead == 0x10 || lead == 0x99;
    exponent_record(&LnArg, lead == 0x10 ? 0 : 1);
    keep_exponent_part();

    if (series) {
        RegX = LnArg;
        RegX.bytes[0] = 0;
        rec_set_exp(&RegX, lead == 0x99 ? -1 : 0);
        ln_series();
        RegX = RegZ;
        RegY = LnK;
    } else {
        ln_pseudo_division();
        RegY = RegZ;
        RegX = LnK;
    }
    reg_add();
}

// reg_exponent: RegZ = the signed decimal exponent of RegX as an integer record (zero for an
// exponent of zero). Reads RegX only.
void reg_exponent() {
    RegZ = K_ZERO;
    int e = rec_exp(&RegX);
    if (e == 0) return;
    uint8_t* m = rec_mant(&RegZ);
    m[0] = RegX.bytes[1];  // the four exponent digits, thousands first
    m[1] = RegX.bytes[2];
    int lead = digits_leading_zeros(m, 2);  // 0 ... 3
    shift_digits_left_by(m, 2, lead);
    rec_set_exp(&RegZ, 3 - lead);
    if (e < 0) RegZ.bytes[0] |= FLAG_NEG;
}

}  // namespace bcd58::detail

void bcd_exponent(const BcdNumber* x, BcdNumber* result) {
    RegX = *x;
    reg_exponent();
    *result = RegZ;
}

void bcd_ln(const BcdNumber* x, BcdNumber* result) {
    RegX = *x;
    reg_ln();
    *result = RegZ;
}

// bcd_log10: ln x / ln 10. A logarithm carrying FLAG_OVERFLOW or FLAG_ERROR (x zero or
// negative) is the result unchanged. ln(10^n) = n * ln 10 divides back to n exactly.
void bcd_log10(const BcdNumber* x, BcdNumber* result) {
    RegX = *x;
    reg_ln();
    if ((RegZ.bytes[0] & (FLAG_OVERFLOW | FLAG_ERROR)) == 0) {
        RegY = RegZ;
        RegX = K_LN10;
        reg_div();
    }
    *result = RegZ;
}
