// Placeholder operations until the real ones land: each yields zero with FLAG_ERROR.
#include "bcd/bcd_internal.h"

// Each function here leaves its operands unread and writes one fixed record, the bcd_ ones through
// result and the reg_ ones into the shared RegZ, so result may be the same record as x.
void bcd_gamma(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    // Must follow the loop, which clears this flag byte too.
    result->bytes[0] = FLAG_ERROR;
}

void bcd_lngamma(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_fact(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

// No coefficient is fetched, whatever n is.
void bcd_poly(const BcdNumber* table, const BcdNumber* x, BcdNumber* result, int n) {
    (void)table;
    (void)x;
    (void)result;
    (void)n;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void reg_poly(const BcdNumber* table, int n) {
    (void)table;
    (void)n;
    // The previous RegZ is lost; RegX and RegY keep their values.
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

void reg_lngamma() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}
