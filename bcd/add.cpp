// Addition, subtraction and comparison: the sum of two records, reg_add, reg_cmp and their
// public wrappers.
//
// The two mantissas meet in fields of 64 packed digits held in four words. The field of the
// operand with the larger exponent holds its mantissa, the other field the other mantissa
// moved towards the end by the exponent difference d; the result is their sum or difference
// cut to its first 58 digits. A difference is formed in a 62-digit field (58 digits and four
// guard digits); a sum needs no guard digits, since none of them can carry.

#include "bcd/arith_internal.h"
#include "bcd/bcd_internal.h"
#include "bcd/packed_words.h"

using namespace bcd58::detail;

namespace bcd58::detail {

thread_local bool DifferenceUnderflowed = false;

namespace {
// The field of a difference: the 58 digits of the larger operand and four guard digits.
constexpr int FIELD_DIGITS = 62;
// An operand at least this many places smaller does not reach the 58 kept digits.
constexpr int IGNORED_DIFFERENCE = MANTISSA_DIGITS;

// The record r with the flag byte `flags`: an operand passed through unchanged but for the
// sign of a subtrahend.
void copy_with_flags(const BcdNumber* r, uint8_t flags, BcdNumber* z) {
    BcdNumber t = *r;
    t.bytes[0] = flags;
    *z = t;
}

// The two operands of a sum in their order: a has the larger signed exponent e, b lies d >= 0
// places below it; the flag bytes have the sign of a subtrahend toggled already, and
// `exchanged` tells that a is the second operand as passed.
struct Ordered {
    const BcdNumber* a;
    const BcdNumber* b;
    uint8_t a_flags, b_flags;
    int e, d;
    bool exchanged;
};

// Orders x and y by their signed exponents: the larger goes first; of two equal ones the first
// stays first unless x's exponent is flagged negative (equal negative exponents, and -0 beside
// +0, are exchanged).
Ordered order_by_exponent(const BcdNumber* x, uint8_t x_flags, const BcdNumber* y,
                          uint8_t y_flags) {
    const int ex = signed_exponent(*x), ey = signed_exponent(*y);
    const bool swap = ey > ex || (ey == ex && (x_flags & FLAG_EXP_NEG) != 0);
    if (swap) return Ordered{y, x, y_flags, x_flags, ey, ey - ex, true};
    return Ordered{x, y, x_flags, y_flags, ex, ex - ey, false};
}

// The sum of two operands of the same sign: the fields hold the mantissas as the last 58 of 64
// places, b's moved d places towards the end without the digits that fall off. Those digits
// cannot change the first 58 of the exact field sum: a's digits after its 58th are zero, so the
// places behind them never carry. A carry out of the mantissa lands in the place before it and
// the whole moves one place back, raising the exponent *e. Returns the places moved, 0 or 1.
int sum_fields(const Field& fa, const Field& fb, Field* z, int* e) {
    bool carry_out;  // never: the first six places are zero
    *z = add_fields(fa, fb, &carry_out);
    if ((z->w0 >> 40) == 0) return 0;
    *z = shift_right(*z, 1);
    ++*e;
    return 1;
}

// The difference |a| - |b| of two operands of different signs, in the 62-digit field: a's 58
// digits in places 2 ... 59 of the 64, four guard digits after them, b moved d places towards
// the end in the same frame, its digits beyond the field dropped. When b is the larger in
// magnitude the fields are exchanged (and a's flag byte becomes b's). The result moves to the
// last 58 of 64 places with its first digit leading, *e falling by the places it moved forward
// in the field. Returns those places, FIELD_DIGITS or more for an exact zero.
// The most frequent counts, 0 and 1, move the result by constants: the branch that picks such
// a move is predicted, so the move need not wait for the count.
int difference_fields(Ordered* o, const Field& a, const Field& b, Field* z, int* e) {
    constexpr int kGuard = FIELD_DIGITS - MANTISSA_DIGITS;
    const Field fa = shift_left(a, kGuard);
    const Field fb = o->d >= kGuard ? shift_right(b, o->d - kGuard) : shift_left(b, kGuard - o->d);
    bool borrow;
    *z = sub_fields(fa, fb, &borrow);
    if (borrow) {
        *z = sub_fields(fb, fa, &borrow);  // the exponent stays: both are in the frame of a
        o->exchanged = !o->exchanged;
        o->a_flags = o->b_flags;
    }
    const int n = leading_zero_digits(*z) - (64 - FIELD_DIGITS);
    if (n >= FIELD_DIGITS) return n;
    if (n <= 1)
        *z = n == 0 ? shift_right(*z, kGuard) : shift_right(*z, kGuard - 1);
    else
        *z = n <= kGuard ? shift_right(*z, kGuard - n) : shift_left(*z, n - kGuard);
    *e -= n;
    return n;
}

// The same for d <= 1, where no digit of b falls beyond the field, so the difference is exact in
// the frame of the mantissas themselves: a moved one place forward for d = 1 (into the first of
// the six free places), b as it is. No guard digit then needs a place of its own, and the most
// frequent results (a first digit in place 5 or 6, or 7 for d = 0) take one constant move or
// none. Returns what difference_fields returns.
int near_difference(Ordered* o, const Field& a, const Field& b, Field* z, int* e) {
    constexpr int kFirst = 64 - MANTISSA_DIGITS;  // the place of a mantissa's first digit
    const Field fa = o->d == 0 ? a : shift_left(a, 1);
    bool borrow;
    *z = sub_fields(fa, b, &borrow);
    if (borrow) {
        *z = sub_fields(b, fa, &borrow);
        o->exchanged = !o->exchanged;
        o->a_flags = o->b_flags;
    }
    const int zeros = leading_zero_digits(*z);
    if (zeros == 64) return FIELD_DIGITS;
    // n = zeros - (kFirst - d). The frequent counts each take their n from d alone, so that the
    // exponent and the head made from it need not wait for the difference (the branch that
    // picks the arm is predicted).
    int n;
    if (zeros == kFirst) {
        n = o->d;
    } else if (zeros == kFirst - 1) {
        *z = shift_right(*z, 1);  // d = 1 and no cancellation: b's last digit is cut
        n = 0;                    // d - 1
    } else if (zeros == kFirst + 1) {
        *z = shift_left(*z, 1);
        n = o->d + 1;
    } else {
        *z = shift_left(*z, zeros - kFirst);
        n = zeros - (kFirst - o->d);
    }
    *e -= n;
    return n;
}

// The head of a result whose exponent is a's own: a's flag byte as the sum has it and a's
// exponent bytes, FLAG_EXP_NEG cleared for the exponent 0 (as record_head gives it).
uint32_t head_of(const BcdNumber* a, uint8_t a_flags) {
    const uint32_t exponent = static_cast<uint32_t>(a->bytes[1]) << 8 | a->bytes[2];
    const uint8_t flags = exponent == 0 ? static_cast<uint8_t>(a_flags & ~FLAG_EXP_NEG) : a_flags;
    return static_cast<uint32_t>(flags) << 16 | exponent;
}
// The head of a difference whose exponent is b's own, one that moved forward by d places (the
// most frequent result of d = 1): the flag byte `flags` with b's exponent sign, then b's
// exponent bytes; FLAG_EXP_NEG cleared for the exponent 0. Taken from the operand's bytes, the
// head need not wait for the difference and a conversion of its exponent.
uint32_t head_with_exponent_of(const BcdNumber* r, uint8_t flags) {
    const uint32_t exponent = static_cast<uint32_t>(r->bytes[1]) << 8 | r->bytes[2];
    const uint32_t sign = exponent == 0 ? 0 : r->bytes[0] & FLAG_EXP_NEG;
    return (static_cast<uint32_t>(flags & ~FLAG_EXP_NEG) | sign) << 16 | exponent;
}

// z = x + y, where y's flag byte is taken as y->bytes[0] ^ y_toggle (FLAG_NEG for a
// difference), truncated to 58 digits, by the rules of reg_add below. Every operand byte is
// read before z is written, so z may be x or y. The routines that call it take it and its
// helpers inline (flatten): the public operations, which need no outcome, then lose the work of
// forming it, and no field passes through memory between the steps. It stays one routine of a
// few lines over sixty: taking its zero operands into a helper of their own made the sum 20 %
// slower on the benchmark's operands (about the same instructions, laid out differently).
// With kNonZero the caller has made sure that neither operand is zero.
template <bool kNonZero = false>
SumOutcome sum_of(const BcdNumber* x, const BcdNumber* y, uint8_t y_toggle, BcdNumber* z) {
    SumOutcome out{false, false, -1, -1};
    const uint8_t y_flags = static_cast<uint8_t>(y->bytes[0] ^ y_toggle);
    if (!kNonZero && rec_is_zero(x)) {
        copy_with_flags(y, y_flags, z);
        return out;
    }
    if (!kNonZero && rec_is_zero(y)) {
        *z = *x;
        return out;
    }
    Ordered o = order_by_exponent(x, x->bytes[0], y, y_flags);
    out.exp_diff = o.d;
    out.exchanged = o.exchanged;
    if (o.d >= IGNORED_DIFFERENCE) {
        copy_with_flags(o.a, o.a_flags, z);
        return out;
    }
    int e = o.e;
    const Field fa = record_field(o.a->bytes), fb = record_field(o.b->bytes);
    Field sum;
    uint32_t head;
    if (((o.a_flags ^ o.b_flags) & FLAG_NEG) == 0) {
        // d = 1, the most frequent distance of a sum that moves b, by a constant move.
        out.shift = sum_fields(fa, o.d == 1 ? shift_right(fb, 1) : shift_right(fb, o.d), &sum, &e);
        if (out.shift == 0) {
            head = head_of(o.a, o.a_flags);
        } else if (e > EXPONENT_LIMIT) {
            *z = (o.a_flags & FLAG_NEG) ? K_NEG_MAX : K_POS_MAX;
            return out;
        } else {
            head = record_head(o.a_flags, e);
        }
    } else {
        const int n = o.d <= 1 ? near_difference(&o, fa, fb, &sum, &e)
                               : difference_fields(&o, fa, fb, &sum, &e);
        out.exchanged = o.exchanged;  // a is now the operand of larger magnitude
        if (n >= FIELD_DIGITS) {
            *z = K_ZERO;
            return out;
        }
        out.shift = n;
        // A result that moved by 0 or d places has a's or b's exponent, which lies in range.
        if (n == 0) {
            head = head_of(o.a, o.a_flags);
        } else if (n == o.d) {
            head = head_with_exponent_of(o.b, o.a_flags);
        } else if (e < -EXPONENT_LIMIT) {
            *z = K_ZERO;
            out.underflowed = true;
            return out;
        } else {
            head = record_head(o.a_flags, e);
        }
    }
    // A result whose byte 3 would be zero is the all-zero record.
    if (((sum.w0 >> 32) & 0xFF) == 0) {
        *z = K_ZERO;
        return out;
    }
    store_record_field(z->bytes, head, sum);
    return out;
}

}  // namespace

__attribute__((flatten)) SumOutcome add_records(const BcdNumber* x, const BcdNumber* y,
                                                uint8_t y_toggle, BcdNumber* z) {
    return sum_of(x, y, y_toggle, z);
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
__attribute__((flatten)) int compare_records(const BcdNumber* a, const BcdNumber* b) {
    BcdNumber difference;
    const SumOutcome out = sum_of(a, b, FLAG_NEG, &difference);
    if (out.underflowed) {
        const uint8_t larger = out.exchanged ? b->bytes[0] ^ FLAG_NEG : a->bytes[0];
        return (larger & FLAG_NEG) ? -1 : 1;
    }
    if (rec_is_zero(&difference)) return 0;
    return rec_is_neg(&difference) ? -1 : 1;
}
}  // namespace

namespace {
// The public sum (or difference) of arguments that are not both plain and non-zero: a malformed
// one gives the error zero, a zero-led one is taken as its normalized value, a zero gives the
// other operand. Out of line and reached by a tail call, so that the common way keeps no
// register across a call. A difference toggles the sign of b unless b is zero, so 0 - 0 is the
// all-zero record.
__attribute__((noinline)) void checked_sum(const BcdNumber* a, const BcdNumber* b, bool difference,
                                           BcdNumber* result) {
    if (rejects_malformed(result, a, b)) return;
    sum_of(a, b, difference && !rec_is_zero(b) ? FLAG_NEG : 0, result);
}

// True when a and b are well formed and neither is zero nor zero-led.
inline bool plain_non_zero(const BcdNumber* a, const BcdNumber* b) {
    const bool lead_nonzero = rec_both_lead_nonzero(a, b);
    return rec_digits_valid(a, b) && lead_nonzero;
}
}  // namespace

__attribute__((flatten)) void bcd_add(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    if (!rec_plain(a, b)) return checked_sum(a, b, false, result);
    sum_of(a, b, 0, result);
}

// a - b. Zeros and zero-led arguments go with the malformed ones to checked_sum, so that the
// difference of two plain non-zero records tests no zero; bcd_add keeps its zero tests in
// sum_of, where taking them out made the sum slower on the benchmark's operands.
__attribute__((flatten)) void bcd_sub(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    if (__builtin_expect(!plain_non_zero(a, b), 0)) return checked_sum(a, b, true, result);
    sum_of<true>(a, b, FLAG_NEG, result);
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
