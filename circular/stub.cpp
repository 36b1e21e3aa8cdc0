// Placeholder operations until the real ones land: each yields zero with FLAG_ERROR.
#include "bcd/bcd_internal.h"

// Gives the circular functions and their inverses one fixed answer, whatever the argument. The
// bcd_ forms write it through the caller's result pointer, the reg_ forms into the shared register
// RegZ. No form reads its operands or calls another, so there is no order of calls to keep, and an
// operand may be the same record as the result.
void bcd_sin(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    // Must follow the loop, which would wipe the flag. Plain assignment leaves FLAG_ERROR alone in
    // byte 0, so no sign or exponent sign survives from the old contents.
    result->bytes[0] = FLAG_ERROR;
}

void bcd_cos(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_tan(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_csc(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_sec(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

// A zero x gets no pole value here, just the same flagged zero.
void bcd_cot(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_abs_sin(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_asin(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_acos(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_atan(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

// Neither operand is read, so signs and the pair (0, 0) make no difference.
void bcd_atan2(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    (void)a;
    (void)b;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_acot(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_acsc(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_asec(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

// Takes no operand from RegX; a caller finds the outcome in RegZ, whose previous value is lost.
void reg_sin() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

void reg_cos() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

void reg_tan() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

void reg_atan() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

void reg_asin() {
    for (auto& byte : RegZ.bytes) byte = 0;
    // Set last, as the loop clears byte 0 too.
    RegZ.bytes[0] = FLAG_ERROR;
}
