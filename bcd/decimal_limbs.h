// Exact integer arithmetic on decimal digit strings in base-10^9 limbs, for the binary powering
// of integral powers (products carried to 81 digits). Limbs are little-endian uint32 values below
// 10^9; digit strings hold one decimal digit a byte, the most significant first.
#ifndef BCD58_BCD_DECIMAL_LIMBS_H
#define BCD58_BCD_DECIMAL_LIMBS_H

#include <cstdint>
#include <cstring>

namespace bcd58::detail {

constexpr uint32_t kDecimalLimbBase = 1000000000u;
constexpr int kDecimalLimbDigits = 9;

// limbs[0 ... count-1] = the integer whose decimal digits are digits[0 ... n-1] (n <= 9 count).
inline void decimal_limbs_from_digits(uint32_t* limbs, int count, const uint8_t* digits, int n) {
    std::memset(limbs, 0, sizeof(uint32_t) * count);
    for (int k = 0; k < n; ++k) {
        int from_end = n - 1 - k;
        uint32_t scale = 1;
        for (int j = 0; j < from_end % kDecimalLimbDigits; ++j) scale *= 10;
        limbs[from_end / kDecimalLimbDigits] += digits[k] * scale;
    }
}

// out[0 ... a_count + b_count - 1] = a * b, exact. a_count + b_count must not exceed 64.
inline void decimal_limbs_multiply(uint32_t* out, const uint32_t* a, int a_count, const uint32_t* b,
                                   int b_count) {
    uint64_t acc[64] = {};
    for (int i = 0; i < a_count; ++i) {
        uint64_t carry = 0;
        for (int j = 0; j < b_count; ++j) {
            uint64_t t = acc[i + j] + static_cast<uint64_t>(a[i]) * b[j] + carry;
            acc[i + j] = t % kDecimalLimbBase;
            carry = t / kDecimalLimbBase;
        }
        acc[i + b_count] += carry;
    }
    for (int k = 0; k < a_count + b_count; ++k) out[k] = static_cast<uint32_t>(acc[k]);
}

// digits[0 ... 9 count - 1] = the decimal digits of limbs[0 ... count-1], leading zeros kept.
inline void decimal_digits_from_limbs(uint8_t* digits, const uint32_t* limbs, int count) {
    for (int j = 0; j < count; ++j) {
        uint32_t v = limbs[j];
        for (int k = 0; k < kDecimalLimbDigits; ++k) {
            digits[kDecimalLimbDigits * (count - j) - 1 - k] = static_cast<uint8_t>(v % 10);
            v /= 10;
        }
    }
}

}  // namespace bcd58::detail

#endif
