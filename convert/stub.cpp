// Placeholder operations until the real ones land: each yields zero with FLAG_ERROR.
#include "bcd/bcd_internal.h"

double bcd_to_double(const BcdNumber* x) {
    (void)x;
    return 0.0;
}

void bcd_from_double(const double* value, BcdNumber* result) {
    (void)value;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_format_sci(char* out, const BcdNumber* x, int n) {
    (void)out;
    (void)x;
    (void)n;
    out[0] = 0;
}

void bcd_format_fixed(char* out, const BcdNumber* x, int n) {
    (void)out;
    (void)x;
    (void)n;
    out[0] = 0;
}
