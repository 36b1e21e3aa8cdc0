// Moves of whole records and the sign operations. Each copies all 32 bytes first, so the
// source and the destination may be the same record, and changes at most FLAG_NEG: the
// exponent, the digits and FLAG_EXP_NEG, FLAG_OVERFLOW and FLAG_ERROR pass through unchanged.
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

// dst = src, all 32 bytes (memmove: the two may be the same record).
void bcd_copy(const BcdNumber* src, BcdNumber* dst) {
    if (rejects_malformed(dst, src)) return;
    std::memmove(dst->bytes, src->bytes, sizeof dst->bytes);
}

// dst = |src|: FLAG_NEG cleared, also on a record that counts as zero.
void bcd_abs(const BcdNumber* src, BcdNumber* dst) {
    if (rejects_malformed(dst, src)) return;
    bcd_copy(src, dst);
    rec_clear_neg(dst);
}

// dst = -|src|: FLAG_NEG forced on unless the record counts as zero (byte 3 zero), which
// stays as it is. This forces the sign; bcd_chs toggles it.
void bcd_neg(const BcdNumber* src, BcdNumber* dst) {
    if (rejects_malformed(dst, src)) return;
    bcd_copy(src, dst);
    rec_set_neg(dst);
}

// dst = -src: FLAG_NEG toggled unless the record counts as zero, which stays as it is.
void bcd_chs(const BcdNumber* src, BcdNumber* dst) {
    if (rejects_malformed(dst, src)) return;
    bcd_copy(src, dst);
    rec_toggle_neg(dst);
}

// Inserts the 66-character text form (FLAG_OVERFLOW and FLAG_ERROR do not show).
std::ostream& operator<<(std::ostream& out, BcdNumber number) {
    char text[BCD_TEXT_SIZE];
    bcd_to_text(text, &number);
    return out << text;
}
