// Placeholder operations until the real ones land: each yields zero with FLAG_ERROR.
#include "bcd/bcd_internal.h"

// Gives the arithmetic entry points bodies that never read their operands. The bcd_ functions with
// a result pointer clear the caller's record and then store FLAG_ERROR in byte 0; the reg_
// functions do the same to the calling thread's RegZ and leave RegX and RegY as they were. The
// flag has to be stored after the loop, because byte 0 is among the bytes the loop clears. The two
// comparisons return 0.
void bcd_add(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    (void)a;
    (void)b;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_sub(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    (void)a;
    (void)b;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

// There is no result record here, so no FLAG_ERROR is reported: the caller sees only 0, whatever
// the operands hold.
int bcd_cmp(const BcdNumber* a, const BcdNumber* b) {
    (void)a;
    (void)b;
    return 0;
}

void bcd_max(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    (void)a;
    (void)b;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_min(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    (void)a;
    (void)b;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_mul(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    (void)a;
    (void)b;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

// The divisor is not examined, so a zero divisor gives the same record as any other.
void bcd_div(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    (void)a;
    (void)b;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_mod(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    (void)a;
    (void)b;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

// The digit count has no effect: n = 1 and n = 58 give the same record.
void bcd_round(const BcdNumber* x, BcdNumber* result, int n) {
    (void)x;
    (void)result;
    (void)n;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_int(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_frac(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_sqrt(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_hypot(const BcdNumber* a, const BcdNumber* b, BcdNumber* result) {
    (void)a;
    (void)b;
    (void)result;
    // When result is the same record as a or b, that operand is lost here.
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void reg_add() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

// Unlike bcd_cmp, this also overwrites RegZ, so a value the caller still needs from there must be
// saved before the call.
int reg_cmp() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
    return 0;
}

void reg_mul() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

void reg_div() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

void reg_mod() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

void reg_round(int n) {
    (void)n;
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

void reg_int() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

void reg_frac() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

void reg_sqrt() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

// Writes RegZ directly instead of going through reg_mul, reg_add and reg_sqrt, so RegX and RegY
// survive the call.
void reg_hypot() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}
