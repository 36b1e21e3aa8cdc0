// Placeholder operations until the real ones land: each yields zero with FLAG_ERROR.
#include "bcd/bcd_internal.h"

// Stands in for the logarithm, exponential, power and hyperbolic operations without computing
// anything: no operand is read, so every input gives the same outcome. The functions come in two
// forms that do not call each other: the bcd_ ones write through the result pointer, the reg_ ones
// write the shared RegZ. None returns a status, so the flag in byte 0 is the only sign of failure;
// flag_message turns it into "Domain error".
void bcd_ln(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    // Byte 0 holds the flags, so this also wipes a FLAG_NEG or FLAG_OVERFLOW left from an earlier
    // value. The flag must be stored after the loop, which would otherwise erase it.
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_log10(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_exponent(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_exp(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

// Even cases with a fixed answer, such as x^0 = 1 in explog/pow.cpp, end as errors here. A program
// can link just one definition of bcd_pow, so this one and the one in that file exclude each
// other.
void bcd_pow(const BcdNumber* x, const BcdNumber* y, BcdNumber* result) {
    (void)x;
    (void)y;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_exp10(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_sinh(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_cosh(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_tanh(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_csch(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_sech(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_coth(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

// x and result may be the same record, since the operand is not needed.
void bcd_asinh(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_acosh(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_atanh(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_acsch(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_asech(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

void bcd_acoth(const BcdNumber* x, BcdNumber* result) {
    (void)x;
    (void)result;
    for (auto& byte : result->bytes) byte = 0;
    result->bytes[0] = FLAG_ERROR;
}

// RegX and RegY keep their values; only RegZ changes.
void reg_ln() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

// exact_decimal_exponent copies RegZ after its reg_exponent call and returns true either way, so
// an error shows only in the copied record.
void reg_exponent() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

void reg_exp() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

void reg_pow() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

void reg_sinh() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

void reg_cosh() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}

void reg_tanh() {
    for (auto& byte : RegZ.bytes) byte = 0;
    RegZ.bytes[0] = FLAG_ERROR;
}
