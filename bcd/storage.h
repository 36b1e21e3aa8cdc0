// The library's working storage and its byte lookup tables. The working storage is static
// storage with one copy per thread (thread_local): zero when the thread starts and shared by
// every routine the thread runs; nothing that uses it is reentrant. Every scratch record, work
// area and counter of the function families is thread_local in the same way. The lookup tables
// are read-only.
#ifndef BCD58_BCD_STORAGE_H
#define BCD58_BCD_STORAGE_H

#include <cstdint>

#include "bcd/bcd.h"
#include "bcd/thread_storage.h"

namespace bcd58::detail {

// The working registers: by convention RegX holds the first operand, RegY the second, and RegZ
// receives the result.
BCD_TLS_EXTERN BcdNumber RegX, RegY, RegZ;
BCD_TLS_EXTERN uint8_t WorkA[64];  // 128 packed digits
BCD_TLS_EXTERN uint8_t WorkB[64];
BCD_TLS_EXTERN int ExpDiff;        // exponent sum or difference, 0 ... 19998
BCD_TLS_EXTERN int ShiftCount;     // normalization shift / exponent increment / rounding carry
BCD_TLS_EXTERN int LoopCount;      // digit loop counter of division, square root, fraction part
BCD_TLS_EXTERN int QuotientDigit;  // current digit of a division

// Lookup tables. bcd_to_bin_table and bcd_half_table cover all 256 byte values (zero where a
// nibble exceeds what the table is defined for).
extern const uint8_t bcd_to_bin_table[256];  // packed byte 0x00..0x99 -> 0..99
extern const uint8_t bin_to_bcd_table[100];  // 0..99 -> packed byte
extern const uint8_t bcd_half_table[256];    // each nibble v >= 8 replaced by v - 3

}  // namespace bcd58::detail

#endif
