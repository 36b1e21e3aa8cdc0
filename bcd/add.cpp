// Addition, subtraction and comparison: the sum of two records, reg_add, reg_cmp and their
// public wrappers.
//
// The two mantissas meet in a 62-digit field (58 digits and four guard digits), held in four
// words of 16 packed digits (the last two digits of the 64 stay zero). The field of the
// operand with the larger exponent holds its mantissa, the other field the other mantissa
// moved towards the end by the exponent difference d; the result is their sum or difference
// cut to its first 58 digits.

#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"
#include "bcd/packed_words.h"

using namespace bcd58::detail;

namespace bcd58::detail {

thread_local bool DifferenceUnderflowed = false;

namespace {
// The field: the 58 digits of the larger operand and four guard digits.
constexpr int FIELD_DIGITS = 62;
// An operand at least this many places smaller does not reach the 58 kept digits.
constexpr int IGNORED_DIFFERENCE = MANTISSA_DIGITS;

// One operand of a sum: its field and flag byte (the sign of a subtrahend already toggled),
// its exponent's sign and magnitude, and whether it is the second operand as passed.
struct Addend {
    uint64_t field[4];
    uint8_t flags;
    bool exp_neg;
    int magnitude;
    bool second;
};

Addend read_addend(const BcdNumber* r, uint8_t flags, bool second) {
    Addend a;
    mantissa_words(r->bytes, a.field);
    a.flags = flags;
    a.exp_neg = (r->bytes[0] & FLAG_EXP_NEG) != 0;
    a.magnitude = exponent_magnitude(*r);
    a.second = second;
    return a;
}

void exchange(Addend* a, Addend* b) {
    const Addend t = *a;
    *a = *b;
    *b = t;
}

// The record r with the flag byte `flags`: an operand passed through unchanged but for the
// sign of a subtrahend.
void copy_with_flags(const BcdNumber* r, uint8_t flags, BcdNumber* z) {
    BcdNumber t = *r;
    t.bytes[0] = flags;
    *z = t;
}

// Orders the operands by exponent: afterwards a has the larger signed exponent, and the
// distance d >= 0 is returned. With equal signs of the exponents d is the difference of the
// magnitudes, and the operands are exchanged when b's exponent is the larger, or equal and
// negative; with different signs d is their sum and the operand with the negative exponent goes
// second.
int order_by_exponent(Addend* a, Addend* b) {
    bool swap;
    int d;
    if (a->exp_neg == b->exp_neg) {
        d = a->magnitude > b->magnitude ? a->magnitude - b->magnitude : b->magnitude - a->magnitude;
        swap = a->exp_neg ? a->magnitude >= b->magnitude : b->magnitude > a->magnitude;
    } else {
        d = a->magnitude + b->magnitude;
        swap = a->exp_neg;
    }
    if (swap) exchange(a, b);
    return d;
}

// z = the sum of the fields of x (first, the larger exponent) and y (moved already); a carry
// out of place 0 becomes the first digit and raises the exponent *e. Returns the places the
// result moved (0 or 1).
int sum_fields(const Addend& x, const Addend& y, uint64_t* z, int* e) {
    bool carry = false;
    for (int i = 3; i >= 0; --i) z[i] = add_word(x.field[i], y.field[i], &carry);
    if (!carry) return 0;
    shift_words_right(z, 1);
    z[0] |= static_cast<uint64_t>(1) << 60;
    ++*e;
    return 1;
}

// z = |x| - |y| for the fields of x and y (moved already), exchanged first when y is the larger
// in magnitude (which happens only with d = 0, so the exponent stays), then moved to the
// front. Returns the places it moved, FIELD_DIGITS or more for an exact zero.
int difference_fields(Addend* x, Addend* y, uint64_t* z, int* e) {
    bool borrow = false;
    for (int i = 3; i >= 0; --i) z[i] = sub_word(x->field[i], y->field[i], &borrow);
    if (borrow) {
        exchange(x, y);  // the exponents are equal
        borrow = false;
        for (int i = 3; i >= 0; --i) z[i] = sub_word(x->field[i], y->field[i], &borrow);
    }
    const int n = leading_zero_digits(z);
    if (n >= FIELD_DIGITS) return n;
    if (n == 1)
        shift_words_left(z, 1);  // the common case, with constant shifts
    else if (n > 1)
        shift_words_left(z, n);
    *e -= n;
    return n;
}

}  // namespace

// z = x + y, where y's flag byte is taken as y->bytes[0] ^ y_toggle (FLAG_NEG for a
// difference), truncated to 58 digits, by the rules of reg_add below. Every operand byte is
// read before z is written, so z may be x or y.
SumOutcome add_records(const BcdNumber* x, const BcdNumber* y, uint8_t y_toggle, BcdNumber* z) {
    SumOutcome out{false, false, -1, -1};
    const uint8_t y_flags = static_cast<uint8_t>(y->bytes[0] ^ y_toggle);
    if (rec_is_zero(x)) {
        copy_with_flags(y, y_flags, z);
        return out;
    }
    if (rec_is_zero(y)) {
        *z = *x;
        return out;
    }
    Addend a = read_addend(x, x->bytes[0], false);
    Addend b = read_addend(y, y_flags, true);
    const int d = order_by_exponent(&a, &b);
    out.exp_diff = d;
    if (d >= IGNORED_DIFFERENCE) {
        out.exchanged = a.second;
        copy_with_flags(a.second ? y : x, a.flags, z);
        return out;
    }
    int e = a.exp_neg ? -a.magnitude : a.magnitude;
    // b moved d places towards the end, without its digits beyond place 61 (the last two of
    // the 64).
    shift_words_right(b.field, d);
    b.field[3] &= ~static_cast<uint64_t>(0xFF);
    uint64_t sum[4];
    if (((a.flags ^ b.flags) & FLAG_NEG) == 0) {
        out.shift = sum_fields(a, b, sum, &e);
        out.exchanged = a.second;
        if (e > EXPONENT_LIMIT) {
            *z = (a.flags & FLAG_NEG) ? K_NEG_MAX : K_POS_MAX;
            return out;
        }
    } else {
        const int n = difference_fields(&a, &b, sum, &e);
        out.exchanged = a.second;  // a is now the operand of larger magnitude
        if (n >= FIELD_DIGITS) {
            *z = K_ZERO;
            return out;
        }
        out.shift = n;
        if (e < -EXPONENT_LIMIT) {
            *z = K_ZERO;
            out.underflowed = true;
            return out;
        }
    }
    // The flag byte of a with the sign of e, the exponent |e| and the first 58 digits. A
    // result whose byte 3 would be zero is the all-zero record.
    if ((sum[0] >> 56) == 0) {
        *z = K_ZERO;
        return out;
    }
    store_record_words(z->bytes, record_head(a.flags, e), sum);
    return out;
}

// reg_add: RegZ = RegX + RegY, truncated to 58 digits.
// The operand with the larger exponent is moved into RegX (equal non-negative exponents keep
// their order, equal negative exponents are exchanged); with equal exponents and different
// signs the larger magnitude is moved into RegX. The result takes the flag byte of RegX, so its
// FLAG_ERROR and FLAG_OVERFLOW travel and those of the other operand are lost.
// Special cases: a zero operand gives the other one unchanged in all 32 bytes; d >= 58 gives
// RegX unchanged; a carry past +9999 gives K_POS_MAX or K_NEG_MAX; a difference below 1E-9999
// gives K_ZERO; an exact zero is the all-zero record.
// Exact before the cut when d <= 4; otherwise the smaller operand loses its digits beyond the
// 62nd place first. Never rounds.
// Reads RegX, RegY (they may come back exchanged); overwrites ExpDiff, ShiftCount. Defined
// inline in bcd/registers.h.

// reg_cmp: returns -1, 0 or 1 as RegX is below, equal to or above RegY; RegZ = RegX - RegY.
// Toggles FLAG_NEG of RegY (even for a zero) and adds. The order is exact: where the difference
// is not zero but underflows to K_ZERO, the sign of the operand of larger magnitude (left in
// RegX by reg_add) decides.
// Reads RegX, RegY (left as reg_add leaves them, the second operand with its sign toggled);
// overwrites ExpDiff, ShiftCount.
int reg_cmp() {
    RegY.bytes[0] ^= FLAG_NEG;
    reg_add();
    if (DifferenceUnderflowed) return rec_is_neg(&RegX) ? -1 : 1;
    if (rec_is_zero(&RegZ)) return 0;
    return rec_is_neg(&RegZ) ? -1 : 1;
}

}  // namespace bcd58::detail

namespace {
// -1, 0, 1 as a is below, equal to or above b, as reg_cmp orders them.
int compare_records(const BcdNumber* a, const BcdNumber* b) {
    BcdNumber difference;
    const SumOutcome out = add_records(a, b, FLAG_NEG, &difference);
    if (out.underflowed) {
        const uint8_t larger = out.exchanged ? b->bytes[0] ^ FLAG_NEG : a->bytes[0];
        return (larger & FLAG_NEG) ? -1 : 1;
    }
    if (rec_is_zero(&difference)) return 0;
    return rec_is_neg(&difference) ? -1 : 1;
}
}  // namespace

void bcd_add(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    if (rejects_malformed(result, a, b)) return;
    add_records(a, b, 0, result);
}

// a - b: the sign of b is toggled unless b is zero, so 0 - 0 is the all-zero record.
void bcd_sub(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    if (rejects_malformed(result, a, b)) return;
    add_records(a, b, rec_is_zero(b) ? 0 : FLAG_NEG, result);
}

int bcd_cmp(const BcdNumber* a, const BcdNumber* b) {
    BcdNumber error_a, error_b;
    return compare_records(valid_or_error_zero(a, &error_a), valid_or_error_zero(b, &error_b));
}

// The larger of a and b as passed (all 32 bytes); a on equality.
void bcd_max(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    if (rejects_malformed(result, a, b)) return;
    *result = *(compare_records(a, b) < 0 ? b : a);
}

// The smaller of a and b as passed (all 32 bytes); b on equality.
void bcd_min(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    if (rejects_malformed(result, a, b)) return;
    *result = *(compare_records(a, b) < 0 ? a : b);
}
