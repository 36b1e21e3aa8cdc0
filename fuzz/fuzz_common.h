// Shared by the fuzz targets: the invariants of a result record, and the report of a broken one.
#ifndef BCD58_FUZZ_FUZZ_COMMON_H
#define BCD58_FUZZ_FUZZ_COMMON_H

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bcd/bcd.h"

namespace fuzz {

// Stops the run with a message: libFuzzer records the input that got here as a finding.
[[noreturn]] inline void fail(const char* what, const char* op, const BcdNumber* r = nullptr) {
    std::fprintf(stderr, "invariant broken: %s (%s)", what, op);
    if (r != nullptr) {
        std::fprintf(stderr, " result");
        for (int i = 0; i < 32; ++i) std::fprintf(stderr, " %02X", r->bytes[i]);
    }
    std::fprintf(stderr, "\n");
    std::abort();
}

inline bool same(const BcdNumber& a, const BcdNumber& b) {
    return std::memcmp(a.bytes, b.bytes, 32) == 0;
}

// A record as the library produces it: only the four flag bits, decimal nibbles, a normalized
// mantissa or the zero with nothing behind it, and FLAG_EXP_NEG only with a non-zero exponent.
// A zero keeps neither sign (it may carry FLAG_ERROR or FLAG_OVERFLOW).
inline const char* canonical_fault(const BcdNumber& r) {
    constexpr uint8_t kKnownFlags = FLAG_NEG | FLAG_EXP_NEG | FLAG_OVERFLOW | FLAG_ERROR;
    if (r.bytes[0] & ~kKnownFlags) return "unused flag bit set";
    if (!bcd_is_well_formed(&r)) return "nibble above 9";
    const bool zero_exponent = r.bytes[1] == 0 && r.bytes[2] == 0;
    if (r.bytes[3] == 0) {
        for (int i = 1; i < 32; ++i)
            if (r.bytes[i] != 0) return "zero with stray digits";
        if (r.bytes[0] & (FLAG_NEG | FLAG_EXP_NEG)) return "zero with a sign flag";
        return nullptr;
    }
    if (r.bytes[3] < 0x10) return "mantissa not normalized";
    if ((r.bytes[0] & FLAG_EXP_NEG) && zero_exponent) return "FLAG_EXP_NEG with exponent 0";
    return nullptr;
}

inline void expect_canonical(const BcdNumber& r, const char* op) {
    if (const char* fault = canonical_fault(r)) fail(fault, op, &r);
}

// An argument for which the invariants hold of every result: canonical, and a zero only as the
// all-zero record (a zero carrying flags is itself outside "not a zero with flags").
inline bool canonical_argument(const BcdNumber& x) {
    if (canonical_fault(x) != nullptr) return false;
    if (x.bytes[3] == 0 && x.bytes[0] != 0) return false;
    return true;
}

}  // namespace fuzz

#endif
