// Moves of whole records and the sign operations. Each copies all 32 bytes first, so the
// source and the destination may be the same record, and changes at most FLAG_NEG: the
// exponent, the digits and FLAG_EXP_NEG, FLAG_OVERFLOW and FLAG_ERROR pass through unchanged.
#include <cassert>
#include <cstring>
#include <ostream>

#include "bcd/bcd_internal.h"

using namespace bcd58::detail;

// dst = the all-zero record.
int bcd_is_well_formed(const BcdNumber* x) {
    return rec_digits_valid(x) ? 1 : 0;
}

void bcd_zero(BcdNumber* dst) {
    std::memset(dst->bytes, 0, sizeof dst->bytes);
}

namespace bcd58::detail {

namespace {
alignas(32) thread_local BcdNumber NormalizedArguments[2];

// The moves copy the bytes of a number as they stand (a first digit of zero too); only a
// malformed record becomes the error zero.
bool move_rejects(BcdNumber* dst, const BcdNumber* src) {
    if (rec_digits_valid(src)) return false;
    set_domain_error(dst);
    return true;
}
}  // namespace

void normalize_record(const BcdNumber* x, BcdNumber* out) {
    assert(rec_is_unnormalized(x));
    *out = *x;
    const int e = rec_exp(x) - 1;
    if (e < -EXPONENT_LIMIT) return;
    shift_digits_left(rec_mant(out), MANTISSA_BYTES);
    rec_set_exp(out, e);
}

const BcdNumber* checked_argument(BcdNumber* result, const BcdNumber* x) {
    if (!rec_digits_valid(x)) {
        set_domain_error(result);
        return nullptr;
    }
    normalize_record(x, &NormalizedArguments[0]);
    return &NormalizedArguments[0];
}

CheckedArguments checked_arguments(BcdNumber* result, const BcdNumber* a, const BcdNumber* b) {
    if (!rec_digits_valid(a, b)) {
        set_domain_error(result);
        return CheckedArguments{nullptr, nullptr};
    }
    CheckedArguments checked{a, b};
    if (rec_is_unnormalized(a)) {
        normalize_record(a, &NormalizedArguments[0]);
        checked.a = &NormalizedArguments[0];
    }
    if (rec_is_unnormalized(b)) {
        normalize_record(b, &NormalizedArguments[1]);
        checked.b = &NormalizedArguments[1];
    }
    return checked;
}

}  // namespace bcd58::detail

// dst = src, all 32 bytes (memmove: the two may be the same record).
void bcd_copy(const BcdNumber* src, BcdNumber* dst) {
    if (move_rejects(dst, src)) return;
    std::memmove(dst->bytes, src->bytes, sizeof dst->bytes);
}

// dst = |src|: FLAG_NEG cleared, also on a record that counts as zero.
void bcd_abs(const BcdNumber* src, BcdNumber* dst) {
    if (move_rejects(dst, src)) return;
    bcd_copy(src, dst);
    rec_clear_neg(dst);
}

// dst = -|src|: FLAG_NEG forced on unless the record counts as zero (byte 3 zero), which
// stays as it is. This forces the sign; bcd_chs toggles it.
void bcd_neg(const BcdNumber* src, BcdNumber* dst) {
    if (move_rejects(dst, src)) return;
    bcd_copy(src, dst);
    rec_set_neg(dst);
}

// dst = -src: FLAG_NEG toggled unless the record counts as zero, which stays as it is.
void bcd_chs(const BcdNumber* src, BcdNumber* dst) {
    if (move_rejects(dst, src)) return;
    bcd_copy(src, dst);
    rec_toggle_neg(dst);
}

// Inserts the 66-character text form (FLAG_OVERFLOW and FLAG_ERROR do not show).
std::ostream& operator<<(std::ostream& out, BcdNumber number) {
    char text[BCD_TEXT_SIZE];
    bcd_to_text(text, &number);
    return out << text;
}
