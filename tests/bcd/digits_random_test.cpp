// The word-at-a-time digit primitives against plain byte-at-a-time models of the same
// operations (addition, subtraction, comparison, shifts by one and by many places), on every
// length from 1 to 64 bytes, every alignment of the strings, aliased and separate outputs,
// and operands built to exercise carry and borrow chains.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>

#include "bcd/bcd_internal.h"

using namespace bcd58::detail;

namespace {

// ---- Byte-at-a-time models: one byte per step, low digit first, a branch per digit. ----

bool model_add(uint8_t* out, const uint8_t* a, const uint8_t* b, int n) {
    int carry = 0;
    for (int i = n - 1; i >= 0; --i) {
        int lo = (a[i] & 0x0F) + (b[i] & 0x0F) + carry;
        int hi = (a[i] >> 4) + (b[i] >> 4);
        if (lo > 9) {
            lo -= 10;
            ++hi;
        }
        carry = 0;
        if (hi > 9) {
            hi -= 10;
            carry = 1;
        }
        out[i] = static_cast<uint8_t>((hi << 4) | lo);
    }
    return carry != 0;
}

bool model_sub(uint8_t* out, const uint8_t* a, const uint8_t* b, int n) {
    int borrow = 0;
    for (int i = n - 1; i >= 0; --i) {
        int lo = (a[i] & 0x0F) - (b[i] & 0x0F) - borrow;
        int hi = (a[i] >> 4) - (b[i] >> 4);
        if (lo < 0) {
            lo += 10;
            --hi;
        }
        borrow = 0;
        if (hi < 0) {
            hi += 10;
            borrow = 1;
        }
        out[i] = static_cast<uint8_t>((hi << 4) | lo);
    }
    return borrow != 0;
}

void model_shift_left(uint8_t* d, int n) {
    for (int i = 0; i < n - 1; ++i) d[i] = static_cast<uint8_t>((d[i] << 4) | (d[i + 1] >> 4));
    d[n - 1] = static_cast<uint8_t>(d[n - 1] << 4);
}

void model_shift_right(uint8_t* d, int n) {
    for (int i = n - 1; i > 0; --i) d[i] = static_cast<uint8_t>((d[i] >> 4) | (d[i - 1] << 4));
    d[0] = static_cast<uint8_t>(d[0] >> 4);
}

// ---- Operands ----

constexpr int MAX_BYTES = 64;
constexpr int GUARD = 8;                               // bytes checked untouched on either side
constexpr int BUFFER = GUARD + 8 + MAX_BYTES + GUARD;  // room for any of eight alignments
constexpr uint8_t GUARD_BYTE = 0xA5;

std::string hex(const uint8_t* d, int n) {
    std::string s;
    char byte[3];
    for (int i = 0; i < n; ++i) {
        std::snprintf(byte, sizeof byte, "%02X", d[i]);
        s += byte;
    }
    return s;
}

// A packed digit string of n bytes in one of several shapes: uniform digits, long runs of
// nines or zeros with a few other digits, or alternating runs.
class Digits {
public:
    explicit Digits(unsigned seed) : rng_(seed) {}

    int below(int k) { return static_cast<int>(rng_() % static_cast<unsigned>(k)); }

    void fill(uint8_t* d, int n) {
        const int shape = below(5);
        int run_digit = below(2) ? 9 : 0, run_left = 0;
        for (int p = 0; p < 2 * n; ++p) {
            int v = below(10);
            switch (shape) {
                case 1:  // mostly nines
                    if (below(16)) v = 9;
                    break;
                case 2:  // mostly zeros
                    if (below(16)) v = 0;
                    break;
                case 3:  // runs of nines and zeros between random digits
                    if (run_left == 0) {
                        run_left = 1 + below(40);
                        run_digit = below(3) == 0 ? -1 : (below(2) ? 9 : 0);
                    }
                    --run_left;
                    if (run_digit >= 0) v = run_digit;
                    break;
                case 4:  // only the extreme digits
                    v = below(2) ? 9 : 0;
                    break;
                default:
                    break;
            }
            set_digit(d, p, v);
        }
    }

    // b as a partner of a: independent, the nines' complement of a (a + b = 99...9, so one
    // more unit at the end carries all the way), a itself, or a with one digit changed (the
    // difference is a single digit and its borrow runs over zeros).
    void partner(uint8_t* b, const uint8_t* a, int n) {
        switch (below(5)) {
            case 0:
            case 1:
                fill(b, n);
                break;
            case 2:
                for (int p = 0; p < 2 * n; ++p) set_digit(b, p, 9 - digit_at(a, p));
                if (below(2))
                    set_digit(b, 2 * n - 1,
                              digit_at(b, 2 * n - 1) < 9 ? digit_at(b, 2 * n - 1) + 1 : 9);
                break;
            case 3:
                std::memcpy(b, a, static_cast<size_t>(n));
                break;
            default: {
                std::memcpy(b, a, static_cast<size_t>(n));
                const int p = below(2 * n);
                set_digit(b, p, below(10));
                break;
            }
        }
    }

private:
    std::mt19937 rng_;
};

void guard(uint8_t* buf) {
    std::memset(buf, GUARD_BYTE, BUFFER);
}

bool guards_intact(const uint8_t* buf, const uint8_t* d, int n) {
    for (const uint8_t* p = buf; p < d; ++p)
        if (*p != GUARD_BYTE) return false;
    for (const uint8_t* p = d + n; p < buf + BUFFER; ++p)
        if (*p != GUARD_BYTE) return false;
    return true;
}

using Binary = bool (*)(uint8_t*, const uint8_t*, const uint8_t*, int);

// Runs op and model on the same operands for every length and alignment, with the result in
// a separate string, over a, and over b; compares the flag returned, every byte of the
// result, and the bytes around it.
void check_binary(const char* name, Binary op, Binary model, unsigned seed) {
    Digits gen(seed);
    uint8_t bufa[BUFFER], bufb[BUFFER], bufo[BUFFER];
    uint8_t want[MAX_BYTES], a0[MAX_BYTES], b0[MAX_BYTES];
    int failures = 0;
    for (int n = 1; n <= MAX_BYTES; ++n) {
        for (int trial = 0; trial < 400 && failures < 5; ++trial) {
            uint8_t* a = bufa + GUARD + gen.below(8);
            uint8_t* b = bufb + GUARD + gen.below(8);
            uint8_t* o = bufo + GUARD + gen.below(8);
            gen.fill(a0, n);
            gen.partner(b0, a0, n);
            if (gen.below(2)) std::swap(a0, b0);
            const bool want_flag = model(want, a0, b0, n);
            const int alias = trial % 3;  // 0: separate output, 1: out = a, 2: out = b
            guard(bufa);
            guard(bufb);
            guard(bufo);
            std::memcpy(a, a0, static_cast<size_t>(n));
            std::memcpy(b, b0, static_cast<size_t>(n));
            uint8_t* out = alias == 1 ? a : (alias == 2 ? b : o);
            uint8_t* outbuf = alias == 1 ? bufa : (alias == 2 ? bufb : bufo);
            const bool got_flag = op(out, a, b, n);
            const bool same = got_flag == want_flag && std::memcmp(out, want, n) == 0 &&
                              guards_intact(outbuf, out, n);
            if (!same) {
                ++failures;
                ADD_FAILURE() << name << " n=" << n << " alias=" << alias << "\n a=" << hex(a0, n)
                              << "\n b=" << hex(b0, n) << "\n got " << got_flag << " "
                              << hex(out, n) << "\nwant " << want_flag << " " << hex(want, n);
            }
            if (alias != 1) {
                EXPECT_EQ(0, std::memcmp(a, a0, n)) << name << ": a changed";
            }
            if (alias != 2) {
                EXPECT_EQ(0, std::memcmp(b, b0, n)) << name << ": b changed";
            }
        }
    }
}

TEST(DigitsRandom, AdditionMatchesTheByteModel) {
    check_binary("add", digits_add, model_add, 1);
}

TEST(DigitsRandom, SubtractionMatchesTheByteModel) {
    check_binary("sub", digits_sub, model_sub, 2);
}

// The same string as both operands and the output: 2a and a - a = 0.
TEST(DigitsRandom, AllThreeOperandsTheSameString) {
    Digits gen(3);
    uint8_t d[MAX_BYTES], want[MAX_BYTES], a0[MAX_BYTES];
    for (int n = 1; n <= MAX_BYTES; ++n) {
        for (int trial = 0; trial < 50; ++trial) {
            gen.fill(a0, n);
            std::memcpy(d, a0, static_cast<size_t>(n));
            const bool want_carry = model_add(want, a0, a0, n);
            EXPECT_EQ(want_carry, digits_add(d, d, d, n)) << "n=" << n << " " << hex(a0, n);
            EXPECT_EQ(0, std::memcmp(d, want, n)) << "n=" << n << " " << hex(a0, n);
            std::memcpy(d, a0, static_cast<size_t>(n));
            EXPECT_FALSE(digits_sub(d, d, d, n));
            EXPECT_TRUE(digits_is_zero(d, n)) << "n=" << n << " " << hex(a0, n);
        }
    }
}

// Carry and borrow chains over the whole string, at every length: 99...9 + 00...01 and
// 00...0 - 00...01, whose chain crosses every word boundary and the short head word.
TEST(DigitsRandom, ChainsRunThroughEveryWordAndTheHead) {
    uint8_t a[MAX_BYTES], b[MAX_BYTES], out[MAX_BYTES];
    for (int n = 1; n <= MAX_BYTES; ++n) {
        std::memset(a, 0x99, static_cast<size_t>(n));
        std::memset(b, 0x00, static_cast<size_t>(n));
        b[n - 1] = 0x01;
        EXPECT_TRUE(digits_add(out, a, b, n)) << "n=" << n;
        EXPECT_TRUE(digits_is_zero(out, n)) << "n=" << n << " " << hex(out, n);
        std::memset(a, 0x00, static_cast<size_t>(n));
        EXPECT_TRUE(digits_sub(out, a, b, n)) << "n=" << n;
        std::memset(a, 0x99, static_cast<size_t>(n));
        EXPECT_EQ(0, std::memcmp(out, a, n)) << "n=" << n << " " << hex(out, n);
        // 99...9 - 99...9 and 99...9 + 0: no flag, no change.
        EXPECT_FALSE(digits_sub(out, a, a, n)) << "n=" << n;
        EXPECT_TRUE(digits_is_zero(out, n)) << "n=" << n;
        std::memset(b, 0x00, static_cast<size_t>(n));
        EXPECT_FALSE(digits_add(out, a, b, n)) << "n=" << n;
        EXPECT_EQ(0, std::memcmp(out, a, n)) << "n=" << n;
    }
}

// The order of two strings is the order of their bytes read as unsigned numbers, first byte
// first; equal strings, strings differing in one digit anywhere, and unrelated ones.
TEST(DigitsRandom, ComparisonMatchesTheOrderOfTheBytes) {
    Digits gen(7);
    uint8_t bufa[BUFFER], bufb[BUFFER], a0[MAX_BYTES], b0[MAX_BYTES];
    for (int n = 1; n <= MAX_BYTES; ++n) {
        for (int trial = 0; trial < 200; ++trial) {
            uint8_t* a = bufa + GUARD + gen.below(8);
            uint8_t* b = bufb + GUARD + gen.below(8);
            gen.fill(a0, n);
            gen.partner(b0, a0, n);
            // Different bytes around the two strings, so that a read past either end shows.
            guard(bufa);
            std::memset(bufb, 0x00, BUFFER);
            std::memcpy(a, a0, static_cast<size_t>(n));
            std::memcpy(b, b0, static_cast<size_t>(n));
            const int c = std::memcmp(a0, b0, static_cast<size_t>(n));
            const int want = c < 0 ? -1 : (c > 0 ? 1 : 0);
            ASSERT_EQ(want, digits_cmp(a, b, n))
                << "n=" << n << "\n a=" << hex(a0, n) << "\n b=" << hex(b0, n);
            ASSERT_EQ(-want, digits_cmp(b, a, n)) << "n=" << n;
        }
    }
}

using Unary = void (*)(uint8_t*, int);

void check_shift(const char* name, Unary op, Unary model, unsigned seed) {
    Digits gen(seed);
    uint8_t buf[BUFFER], want[MAX_BYTES], d0[MAX_BYTES];
    int failures = 0;
    for (int n = 1; n <= MAX_BYTES; ++n) {
        for (int trial = 0; trial < 200 && failures < 5; ++trial) {
            uint8_t* d = buf + GUARD + gen.below(8);
            gen.fill(d0, n);
            std::memcpy(want, d0, static_cast<size_t>(n));
            model(want, n);
            guard(buf);
            std::memcpy(d, d0, static_cast<size_t>(n));
            op(d, n);
            if (std::memcmp(d, want, n) != 0 || !guards_intact(buf, d, n)) {
                ++failures;
                ADD_FAILURE() << name << " n=" << n << "\n  d=" << hex(d0, n) << "\n got "
                              << hex(d, n) << "\nwant " << hex(want, n);
            }
        }
    }
}

TEST(DigitsRandom, ShiftLeftByOneMatchesTheByteModel) {
    check_shift("shift left", shift_digits_left, model_shift_left, 4);
}

TEST(DigitsRandom, ShiftRightByOneMatchesTheByteModel) {
    check_shift("shift right", shift_digits_right, model_shift_right, 5);
}

// Shifts by k places against k single-place model shifts, for every k up to past the end.
TEST(DigitsRandom, ShiftsByManyPlacesMatchRepeatedSingleShifts) {
    Digits gen(6);
    uint8_t d[MAX_BYTES], want[MAX_BYTES], d0[MAX_BYTES];
    for (int n = 1; n <= MAX_BYTES; n += (n < 12 ? 1 : 7)) {
        gen.fill(d0, n);
        for (int k = 0; k <= 2 * n + 1; ++k) {
            std::memcpy(want, d0, static_cast<size_t>(n));
            for (int j = 0; j < k; ++j) model_shift_left(want, n);
            std::memcpy(d, d0, static_cast<size_t>(n));
            shift_digits_left_by(d, n, k);
            EXPECT_EQ(0, std::memcmp(d, want, n)) << "left n=" << n << " k=" << k;
            std::memcpy(want, d0, static_cast<size_t>(n));
            for (int j = 0; j < k; ++j) model_shift_right(want, n);
            std::memcpy(d, d0, static_cast<size_t>(n));
            shift_digits_right_by(d, n, k);
            EXPECT_EQ(0, std::memcmp(d, want, n)) << "right n=" << n << " k=" << k;
        }
    }
}

}  // namespace
