// Compiled as C++11: the public header must not need a later standard.
#include "bcd/bcd.h"

static_assert(FLAG_ERROR == 0x02 && BCD_TEXT_SIZE == 67, "the names keep their values");
static_assert(bcd_format_fixed_size(100) == 104, "usable in constant expressions");

int header_cxx11_sqrt_is_flagged(const BcdNumber* x) {
    BcdNumber r;
    bcd_sqrt(x, &r);
    return r.bytes[0] & FLAG_ERROR;
}
