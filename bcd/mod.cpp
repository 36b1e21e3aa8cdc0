// Exact remainder: reg_mod, bcd_mod (the operator "%").
#include <cstring>

#include "bcd/bcd_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {
constexpr int MULTIPLE_BYTES = 32;
// Multiples 1 ... 99 of the divisor's mantissa, so that the remainder takes two digit places
// (one byte shift) per step; each a 32-byte string with the units digit in the high nibble of
// byte 2, like MultipleTable. 99 * 9.99... < 1000, so byte 0 stays zero.
constexpr int MULTIPLES = 99;
alignas(32) thread_local uint8_t RemainderMultiples[MULTIPLES][MULTIPLE_BYTES];

// Bytes 0 ... 3 of a digit string as one unsigned big-endian number (eight digits); packed BCD
// keeps the numeric order under this reading.
uint32_t prefix(const uint8_t* d) {
    return (static_cast<uint32_t>(d[0]) << 24) | (static_cast<uint32_t>(d[1]) << 16) |
           (static_cast<uint32_t>(d[2]) << 8) | static_cast<uint32_t>(d[3]);
}

void build_multiples(const uint8_t* mantissa) {
    uint8_t* first = RemainderMultiples[0];
    std::memset(first, 0, MULTIPLE_BYTES);
    std::memcpy(first + 2, mantissa, MANTISSA_BYTES);
    for (int k = 1; k < MULTIPLES; ++k)
        digits_add(RemainderMultiples[k], RemainderMultiples[k - 1], first, MULTIPLE_BYTES);
}

// Subtracts from the remainder in WorkA the largest multiple q * b (q <= limit) that it holds.
// The candidate is the largest q whose eight-digit prefix does not exceed the remainder's
// (the prefixes grow with q, so a binary search finds it); when the full subtraction borrows,
// b is added back once: equal prefixes leave a shortfall below one unit of the eighth digit,
// less than b >= 1.
void reduce(int limit) {
    // The thread's storage located once, outside the search loop.
    uint8_t* const remainder = WorkA;
    const uint8_t(*const multiples)[MULTIPLE_BYTES] = RemainderMultiples;
    const uint32_t p = prefix(remainder);
    int lo = 0, hi = limit;  // here prefix(q * b) <= p for q <= lo, > p for q > hi
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (prefix(multiples[mid - 1]) <= p)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo == 0) return;
    if (digits_sub(remainder, remainder, multiples[lo - 1], MULTIPLE_BYTES))
        digits_add(remainder, remainder, multiples[0], MULTIPLE_BYTES);
}
}  // namespace

// reg_mod: RegZ = RegX - n * RegY, n = RegX / RegY truncated toward zero, exact, with the sign
// of RegX.
// With mantissas a, b and exponents ea >= eb, the remainder is (a * 10^(ea - eb)) mod b times
// 10^eb: long division of a by b keeping only the remainder, which is an integer multiple of
// the last place of b and so always fits in 58 digits. After a first reduction (and one more
// single-digit step for an odd exponent difference) the remainder is multiplied by 100 and
// reduced by one of the 99 multiples of b per step: (ea - eb) / 2 steps, at most 9999. It
// stops early once the remainder is zero. When ea < eb, |RegX| < |RegY| and the remainder is
// RegX itself.
// Special cases: a zero RegY gives zero with FLAG_ERROR (flag byte 0x02); a zero RegX or an
// exact zero remainder gives K_ZERO; a remainder below 1E-9999 (possible only when RegY lies
// within 57 places of the bottom of the range) underflows to K_ZERO. The flag byte is rebuilt
// from the sign, so FLAG_OVERFLOW and FLAG_ERROR of the operands are dropped.
// Reads RegX, RegY (unchanged); overwrites WorkA, ExpDiff, ShiftCount, LoopCount.
void reg_mod() {
    if (rec_is_zero(&RegY)) {
        set_domain_error(&RegZ);
        return;
    }
    if (rec_is_zero(&RegX)) {
        RegZ = K_ZERO;
        return;
    }
    const int ex = rec_exp(&RegX);
    const int ey = rec_exp(&RegY);
    const uint8_t sign = RegX.bytes[0] & FLAG_NEG;
    if (ex < ey) {
        RegZ = RegX;
        RegZ.bytes[0] = sign;
        rec_set_exp(&RegZ, ex);
        return;
    }
    ExpDiff = ex - ey;

    std::memset(WorkA, 0, sizeof WorkA);
    std::memcpy(WorkA + 2, rec_mant(&RegX), MANTISSA_BYTES);
    build_multiples(rec_mant(&RegY));
    // Here the remainder (WorkA, units digit in the high nibble of byte 2) is below 10 * b:
    // one multiple up to 9 * b brings it below b. Its last digit never lies past place 57.
    reduce(9);
    LoopCount = ExpDiff;
    if ((LoopCount & 1) && !digits_is_zero(WorkA + 2, MANTISSA_BYTES)) {
        shift_digits_left(WorkA, 33);
        reduce(9);
    }
    LoopCount &= ~1;
    for (; LoopCount > 0 && !digits_is_zero(WorkA + 2, MANTISSA_BYTES); LoopCount -= 2) {
        // The remainder times 100 (below 100 * b) by a shift of one byte.
        shift_digits_left_by(WorkA, 33, 2);
        reduce(MULTIPLES);
    }

    ShiftCount = digits_leading_zeros(WorkA + 2, MANTISSA_BYTES);
    if (ShiftCount >= MANTISSA_DIGITS || ey - ShiftCount < -EXPONENT_LIMIT) {
        RegZ = K_ZERO;
        return;
    }
    shift_digits_left_by(WorkA + 2, MANTISSA_BYTES, ShiftCount);
    RegZ.bytes[0] = sign;
    rec_set_exp(&RegZ, ey - ShiftCount);
    std::memcpy(rec_mant(&RegZ), WorkA + 2, MANTISSA_BYTES);
}

}  // namespace bcd58::detail

void bcd_mod(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    call_binary(reg_mod, a, b, result);
}
