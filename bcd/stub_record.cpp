// Placeholder operations until the real ones land: each yields zero with FLAG_ERROR.
#include "bcd/bcd_internal.h"

// Supplies the record and text entry points, the numeric constants and the stream operator with
// bodies that ignore their input. Functions that produce a record clear it and then store
// FLAG_ERROR in byte 0, in that order because the loop clears byte 0 too. Functions that produce
// text store just a terminating NUL, which leaves an empty string.
void bcd_zero(BcdNumber* dst) {
    (void)dst;
    for (auto& byte : dst->bytes) byte = 0;
    dst->bytes[0] = FLAG_ERROR;
}

void bcd_copy(const BcdNumber* src, BcdNumber* dst) {
    (void)src;
    (void)dst;
    for (auto& byte : dst->bytes) byte = 0;
    dst->bytes[0] = FLAG_ERROR;
}

void bcd_abs(const BcdNumber* src, BcdNumber* dst) {
    (void)src;
    (void)dst;
    for (auto& byte : dst->bytes) byte = 0;
    dst->bytes[0] = FLAG_ERROR;
}

void bcd_neg(const BcdNumber* src, BcdNumber* dst) {
    (void)src;
    (void)dst;
    for (auto& byte : dst->bytes) byte = 0;
    dst->bytes[0] = FLAG_ERROR;
}

void bcd_chs(const BcdNumber* src, BcdNumber* dst) {
    (void)src;
    (void)dst;
    for (auto& byte : dst->bytes) byte = 0;
    dst->bytes[0] = FLAG_ERROR;
}

void bcd_from_text(const char* text, BcdNumber* dst) {
    (void)text;
    (void)dst;
    for (auto& byte : dst->bytes) byte = 0;
    dst->bytes[0] = FLAG_ERROR;
}

// Only text[0] is written; bytes after it keep their old contents.
void bcd_to_text(char* text, const BcdNumber* src) {
    (void)text;
    (void)src;
    text[0] = 0;
}

// Standard input is not touched, so no token is consumed.
void bcd_read(BcdNumber* dst) {
    (void)dst;
    for (auto& byte : dst->bytes) byte = 0;
    dst->bytes[0] = FLAG_ERROR;
}

void bcd_read_text(char* text) {
    (void)text;
    text[0] = 0;
}

// length is not consulted, so a zero or negative value behaves like any other.
void bcd_text_normalize(const char* chars, int length, char* text) {
    (void)chars;
    (void)length;
    (void)text;
    text[0] = 0;
}

void bcd_text_pack(const char* text, BcdNumber* dst) {
    (void)text;
    (void)dst;
    for (auto& byte : dst->bytes) byte = 0;
    dst->bytes[0] = FLAG_ERROR;
}
// A const object at namespace scope has internal linkage unless an earlier extern declaration is
// visible, so other source files can link to these constants only through such a declaration.
const BcdNumber K_ZERO = {};
const BcdNumber K_ONE = {};
const BcdNumber K_MINUS_ONE = {};
const BcdNumber K_TWO = {};
const BcdNumber K_HALF = {};
const BcdNumber K_POS_MAX = {};
const BcdNumber K_NEG_MAX = {};
const BcdNumber K_NINES_E999 = {};
const BcdNumber K_SQRT2 = {};
const BcdNumber K_PI = {};
const BcdNumber K_TWO_PI = {};
const BcdNumber K_HALF_PI = {};
const BcdNumber K_QUARTER_PI = {};
const BcdNumber K_TWO_OVER_PI = {};
const BcdNumber K_PI_OVER_180 = {};
const BcdNumber K_180_OVER_PI = {};
const BcdNumber K_E = {};
const BcdNumber K_LN2 = {};
const BcdNumber K_LN10 = {};
const BcdNumber K_LN10_E4 = {};
const BcdNumber K_SQRT_TWO_PI = {};
const BcdNumber K_LN_SQRT_TWO_PI = {};
const BcdNumber GAMMA_OVERFLOW_BOUND = {};
const BcdNumber K_EULER = {};
const BcdNumber K_SQRT_PI = {};

#include <ostream>
// Inserts nothing, but returns the same stream so that chained output continues.
std::ostream& operator<<(std::ostream& out, BcdNumber number) {
    (void)number;
    return out;
}
