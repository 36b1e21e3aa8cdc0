// The fixed-point registers of the digit engines (words of 18 decimal digits) against the
// packed-digit primitives, which do the same operations digit by digit: quotients of a word by
// every power of ten, additions and subtractions with carry and borrow chains (words at 0 and
// 10^18 - 1), shifts right (truncating) and left by every number of places, the conversions
// from and to packed digits and the cut to a record. Seeded; a mismatch prints the operands.
#include "bcd/decimal_words.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

using namespace bcd58::detail;

namespace {

constexpr int kRounds = 20000;
constexpr int kWords = 4;                      // the width of most engine registers
constexpr int kDigits = kWords * WORD_DIGITS;  // 72 digits, 36 packed bytes
constexpr int kBytes = kDigits / 2;

// A register whose words are random, all nines, zero or one below a power of ten, so that
// carries and borrows run through several words and shifts meet digit runs.
void random_words(std::mt19937_64& rng, uint64_t* w, int n) {
    for (int i = 0; i < n; ++i) {
        switch (rng() % 5) {
            case 0:
                w[i] = WORD_BASE - 1;
                break;
            case 1:
                w[i] = 0;
                break;
            case 2:
                w[i] = POW10_DIVISORS.by_places[rng() % WORD_DIGITS].pow - 1;
                break;
            default:
                w[i] = rng() % WORD_BASE;
                break;
        }
    }
}

void to_packed(const uint64_t* w, uint8_t* packed) {
    std::memset(packed, 0, kBytes);
    words_to_digits<kWords>(packed, 0, kDigits, w);
}

std::string text(const uint8_t* packed) {
    std::string s;
    for (int p = 0; p < kDigits; ++p) s += static_cast<char>('0' + digit_at(packed, p));
    return s;
}

std::string text(const uint64_t* w) {
    uint8_t packed[kBytes];
    to_packed(w, packed);
    return text(packed);
}

TEST(DecimalWords, QuotientByEveryPowerOfTenIsExactUpToTwoToThe61) {
    std::mt19937_64 rng(11);
    const uint64_t limit = uint64_t{1} << 61;
    for (int s = 0; s < WORD_DIGITS; ++s) {
        const Pow10Divisor& d = POW10_DIVISORS.by_places[s];
        for (int i = 0; i < kRounds; ++i) {
            uint64_t q = rng() % (limit / d.pow);
            uint64_t x = q * d.pow + (i % 3 == 0 ? d.pow - 1 : rng() % d.pow);
            if (i % 3 == 1) x = q * d.pow;
            if (x >= limit) continue;
            ASSERT_EQ(word_div(x, d), x / d.pow) << "x = " << x << ", s = " << s;
        }
        ASSERT_EQ(word_div(limit - 1, d), (limit - 1) / d.pow) << "s = " << s;
    }
}

// The digit count of a word from its bit length, on both sides of every power of ten and at
// the bit-length steps between them.
TEST(DecimalWords, DigitCountOfAWordAtEveryPowerOfTen) {
    for (int k = 0; k < WORD_DIGITS; ++k) {
        const uint64_t p = POW10_DIVISORS.by_places[k].pow;
        EXPECT_EQ(word_digit_count(p), k + 1) << "10^" << k;
        EXPECT_EQ(word_digit_count(p * 10 - 1), k + 1) << "10^" << k + 1 << " - 1";
        if (k > 0) {
            EXPECT_EQ(word_digit_count(p - 1), k) << "10^" << k << " - 1";
        }
    }
    for (int b = 0; b < 59; ++b) {  // 2^59 < 10^18 < 2^60
        const uint64_t x = uint64_t{1} << b;
        EXPECT_EQ(word_digit_count(x), static_cast<int>(std::to_string(x).size())) << "2^" << b;
        EXPECT_EQ(word_digit_count(2 * x - 1), static_cast<int>(std::to_string(2 * x - 1).size()));
    }
}

TEST(DecimalWords, AdditionAndSubtractionMatchPackedDigits) {
    std::mt19937_64 rng(12);
    for (int i = 0; i < kRounds; ++i) {
        uint64_t a[kWords], b[kWords];
        random_words(rng, a, kWords);
        random_words(rng, b, kWords);
        uint8_t pa[kBytes], pb[kBytes], expected[kBytes], got[kBytes];
        to_packed(a, pa);
        to_packed(b, pb);

        uint64_t sum[kWords];
        std::memcpy(sum, a, sizeof sum);
        bool carry = words_add<kWords>(sum, b);
        bool expected_carry = digits_add(expected, pa, pb, kBytes);
        to_packed(sum, got);
        ASSERT_EQ(carry, expected_carry) << text(pa) << " + " << text(pb);
        ASSERT_EQ(text(got), text(expected)) << text(pa) << " + " << text(pb);

        uint64_t diff[kWords];
        std::memcpy(diff, a, sizeof diff);
        bool borrow = words_sub<kWords>(diff, b);
        bool expected_borrow = digits_sub(expected, pa, pb, kBytes);
        to_packed(diff, got);
        ASSERT_EQ(borrow, expected_borrow) << text(pa) << " - " << text(pb);
        ASSERT_EQ(text(got), text(expected)) << text(pa) << " - " << text(pb);

        uint64_t trial[kWords];
        std::memcpy(trial, a, sizeof trial);
        bool taken = words_sub_if_ge<kWords>(trial, b);
        ASSERT_EQ(taken, !expected_borrow) << text(pa) << " - " << text(pb);
        ASSERT_EQ(text(trial), taken ? text(expected) : text(pa));
    }
}

// Adding a small multiple of b in one pass is adding b that many times.
TEST(DecimalWords, AddingAMultipleIsRepeatedAddition) {
    std::mt19937_64 rng(16);
    for (int i = 0; i < kRounds; ++i) {
        uint64_t a[kWords], b[kWords];
        random_words(rng, a, kWords);
        random_words(rng, b, kWords);
        uint64_t count = rng() % 18;
        uint64_t once[kWords], repeated[kWords];
        std::memcpy(once, a, sizeof a);
        std::memcpy(repeated, a, sizeof a);
        uint64_t carry = words_add_multiple<kWords>(once, b, count);
        uint64_t carries = 0;
        for (uint64_t j = 0; j < count; ++j) carries += words_add<kWords>(repeated, b);
        ASSERT_EQ(carry, carries) << text(a) << " + " << count << " * " << text(b);
        ASSERT_EQ(text(once), text(repeated)) << text(a) << " + " << count << " * " << text(b);
    }
}

// b occupies the last M words of a: the carry or borrow runs on into the words above it.
TEST(DecimalWords, AdditionIntoTheLastWordsCarriesOnAbove) {
    std::mt19937_64 rng(13);
    for (int i = 0; i < kRounds; ++i) {
        uint64_t a[kWords], b[kWords] = {0, 0, 0, 0};
        random_words(rng, a, kWords);
        random_words(rng, b + 2, 2);
        uint64_t low_sum[kWords], full_sum[kWords], low_diff[kWords], full_diff[kWords];
        std::memcpy(low_sum, a, sizeof a);
        std::memcpy(full_sum, a, sizeof a);
        std::memcpy(low_diff, a, sizeof a);
        std::memcpy(full_diff, a, sizeof a);
        ASSERT_EQ((words_add_low<kWords, 2>(low_sum, b + 2)), words_add<kWords>(full_sum, b));
        ASSERT_EQ(text(low_sum), text(full_sum)) << text(a) << " + " << text(b);
        ASSERT_EQ((words_sub_low<kWords, 2>(low_diff, b + 2)), words_sub<kWords>(full_diff, b));
        ASSERT_EQ(text(low_diff), text(full_diff)) << text(a) << " - " << text(b);
    }
}

// The fixed-shift forms: all words, and the last M words, of a shift by 18 W + s places
// (1 <= s <= 18), against the general shift's result.
template <int W, int M>
void check_fixed_shift(const uint64_t* a, int s, const uint64_t* expected) {
    const Pow10Divisor& d = POW10_DIVISORS.by_places[s];
    uint64_t all[kWords], low[M];
    words_shift_right_by<kWords, W>(all, a, d);
    words_shift_right_low<kWords, W, M>(low, a, d);
    for (int i = 0; i < kWords; ++i)
        ASSERT_EQ(all[i], expected[i]) << text(a) << " >> " << W * WORD_DIGITS + s;
    for (int i = 0; i < M; ++i)
        ASSERT_EQ(low[i], expected[kWords - M + i]) << text(a) << " >> " << W * WORD_DIGITS + s;
}

TEST(DecimalWords, ShiftsMatchPackedDigitShifts) {
    std::mt19937_64 rng(14);
    for (int i = 0; i < kRounds; ++i) {
        uint64_t a[kWords];
        random_words(rng, a, kWords);
        uint8_t pa[kBytes], expected[kBytes], got[kBytes];
        to_packed(a, pa);
        int places = static_cast<int>(rng() % (kDigits + 2));

        uint64_t right[kWords];
        words_shift_right<kWords>(right, a, digit_shift(places));
        std::memcpy(expected, pa, kBytes);
        shift_digits_right_by(expected, kBytes, places);
        to_packed(right, got);
        ASSERT_EQ(text(got), text(expected)) << text(pa) << " >> " << places;

        uint64_t left[kWords];
        words_shift_left<kWords>(left, a, places);
        std::memcpy(expected, pa, kBytes);
        shift_digits_left_by(expected, kBytes, places);
        to_packed(left, got);
        ASSERT_EQ(text(got), text(expected)) << text(pa) << " << " << places;

        if (places >= kDigits) continue;
        FixedShift fs = fixed_shift(places);
        switch (fs.words) {
            case -1:
                check_fixed_shift<-1, 4>(a, fs.places, right);
                break;
            case 0:
                check_fixed_shift<0, 3>(a, fs.places, right);
                break;
            case 1:
                check_fixed_shift<1, 3>(a, fs.places, right);
                break;
            case 2:
                check_fixed_shift<2, 2>(a, fs.places, right);
                break;
            default:
                check_fixed_shift<3, 1>(a, fs.places, right);
                break;
        }
    }
}

TEST(DecimalWords, PackedDigitsRoundTripAtEveryOffset) {
    std::mt19937_64 rng(15);
    for (int i = 0; i < kRounds; ++i) {
        uint8_t packed[40];
        for (uint8_t& byte : packed) byte = static_cast<uint8_t>((rng() % 10) << 4 | rng() % 10);
        int from = static_cast<int>(rng() % 8);
        int places = 1 + static_cast<int>(rng() % kDigits);
        uint64_t w[kWords];
        words_from_digits<kWords>(w, packed, from, places);
        uint8_t back[40];
        std::memset(back, 0, sizeof back);
        words_to_digits<kWords>(back, from, places, w);
        for (int p = from; p < from + places; ++p)
            ASSERT_EQ(digit_at(back, p), digit_at(packed, p)) << "place " << p;
        // the value has as many digits as the string once its leading zeros are dropped
        int lead = 0;
        while (lead < places && digit_at(packed, from + lead) == 0) ++lead;
        ASSERT_EQ(words_digit_count<kWords>(w), places - lead);
    }
}

// The cut to a record: the first 58 significant digits, not rounded, digits beyond the value
// reading as zeros, the exponent from the place of the first digit.
TEST(DecimalWords, RecordIsTheCutValue) {
    struct Case {
        const char* digits;  // the register's digits, most significant first (at most 72)
        int fraction_digits;
        const char* expected;
    };
    const Case cases[] = {
        {"1", 0, "1"},
        {"25", 3, "2.5E-2"},
        {"9999999999999999999999999999999999999999999999999999999999999999", 63,
         "9.999999999999999999999999999999999999999999999999999999999"},
        {"123456789012345678901234567890123456789012345678901234567890123", 62,
         "1.234567890123456789012345678901234567890123456789012345678"},
        {"100000000000000000000000000000000000000000000000000000000000000000000000", 70, "10"},
    };
    for (const Case& c : cases) {
        uint8_t packed[kBytes];
        std::memset(packed, 0, sizeof packed);
        int n = static_cast<int>(std::strlen(c.digits));
        for (int p = 0; p < n; ++p) set_digit(packed, kDigits - n + p, c.digits[p] - '0');
        uint64_t w[kWords];
        words_from_digits<kWords>(w, packed, 0, kDigits);
        BcdNumber got, expected;
        words_to_record<kWords>(w, c.fraction_digits, &got);
        bcd_from_text(c.expected, &expected);
        EXPECT_EQ(std::memcmp(got.bytes, expected.bytes, sizeof got.bytes), 0) << c.digits;
    }
    uint64_t zero[kWords] = {0, 0, 0, 0};
    BcdNumber got;
    words_to_record<kWords>(zero, 10, &got);
    EXPECT_EQ(std::memcmp(got.bytes, K_ZERO.bytes, sizeof got.bytes), 0);
}

// Base-10^9 limbs, little-endian, for the reference product below.
constexpr uint32_t kDecimalLimbBase = 1000000000u;

// out[0 ... a_count + b_count - 1] = a * b by schoolbook rows, each carried at once.
void decimal_limbs_multiply(uint32_t* out, const uint32_t* a, int a_count, const uint32_t* b,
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

// The exact product in words against the product in base-10^9 limbs, a different method, for
// operands of random, all-nine and zero words (columns of 10^36 - 2 10^18
// + 1 at most, carries of every size), in full and cut to its last words; and the split of a
// column next to the largest sum allowed.
template <int NA, int NB, int M>
void expect_product_matches_limbs(std::mt19937_64& rng) {
    for (int round = 0; round < kRounds / 10; ++round) {
        uint64_t a[NA], b[NB], got[M];
        random_words(rng, a, NA);
        random_words(rng, b, NB);
        words_multiply_low<NA, NB, M>(got, a, b);
        uint32_t la[2 * NA], lb[2 * NB], lp[2 * (NA + NB)];
        for (int i = 0; i < NA; ++i) {
            la[2 * (NA - 1 - i) + 1] = static_cast<uint32_t>(a[i] / kDecimalLimbBase);
            la[2 * (NA - 1 - i)] = static_cast<uint32_t>(a[i] % kDecimalLimbBase);
        }
        for (int i = 0; i < NB; ++i) {
            lb[2 * (NB - 1 - i) + 1] = static_cast<uint32_t>(b[i] / kDecimalLimbBase);
            lb[2 * (NB - 1 - i)] = static_cast<uint32_t>(b[i] % kDecimalLimbBase);
        }
        decimal_limbs_multiply(lp, la, 2 * NA, lb, 2 * NB);
        for (int c = 0; c < M; ++c) {
            const uint64_t expected = uint64_t{lp[2 * c + 1]} * kDecimalLimbBase + lp[2 * c];
            ASSERT_EQ(got[M - 1 - c], expected)
                << NA << " x " << NB << " words, word " << c << " from the end, round " << round;
        }
    }
}

TEST(DecimalWords, ProductMatchesTheProductInLimbs) {
    std::mt19937_64 rng(17);
    expect_product_matches_limbs<4, 4, 8>(rng);
    expect_product_matches_limbs<4, 4, 7>(rng);
    expect_product_matches_limbs<5, 12, 13>(rng);
    expect_product_matches_limbs<5, 12, 17>(rng);
    expect_product_matches_limbs<1, 3, 2>(rng);

    const u128 largest = static_cast<u128>(WORD_BASE) * ~uint64_t{0};
    const u128 sums[] = {largest,
                         largest - 1,
                         largest - WORD_BASE,
                         static_cast<u128>(WORD_BASE) * WORD_BASE - 1,
                         WORD_BASE,
                         0};
    for (u128 s : sums) {
        uint64_t high;
        const uint64_t low = word_split(s, &high);
        EXPECT_TRUE(low < WORD_BASE && static_cast<u128>(high) * WORD_BASE + low == s)
            << static_cast<uint64_t>(s >> 64) << ":" << static_cast<uint64_t>(s);
    }
}

// The byte paths (nine bytes of a word in lanes, or a byte at a time for a short first word)
// against the digit paths of an odd start place, on words of nines, zeros and 10^s - 1, both
// ways.
TEST(DecimalWords, BytePathMatchesDigitPath) {
    std::mt19937_64 rng(16);
    for (int i = 0; i < kRounds; ++i) {
        uint64_t w[kWords];
        random_words(rng, w, kWords);
        const int places = 2 * (1 + static_cast<int>(rng() % (kDigits / 2)));
        uint8_t bytes[kBytes + 1] = {}, digits[kBytes + 1] = {};
        words_to_digits<kWords>(bytes, 0, places, w);
        words_to_digits<kWords>(digits, 1, places, w);
        for (int p = 0; p < places; ++p)
            ASSERT_EQ(digit_at(bytes, p), digit_at(digits, p + 1))
                << "place " << p << " of " << places;
        uint64_t from_bytes[kWords], from_digits[kWords];
        words_from_digits<kWords>(from_bytes, bytes, 0, places);
        words_from_digits<kWords>(from_digits, digits, 1, places);
        for (int j = 0; j < kWords; ++j) ASSERT_EQ(from_bytes[j], from_digits[j]) << places;
    }
}

// The digits of a group of eight one a byte, on 0, 10^s - 1, 10^s and random groups.
TEST(DecimalWords, EightDigitsOneAByte) {
    std::mt19937_64 rng(17);
    for (int i = 0; i < kRounds; ++i) {
        const uint64_t pow = POW10_DIVISORS.by_places[i % 9].pow;
        const uint64_t x = i % 3 == 0 ? pow - 1 : i % 3 == 1 ? pow % 100000000 : rng() % 100000000;
        uint8_t d[8];
        eight_digits_to_bytes(d, x);
        uint64_t rest = x;
        for (int p = 7; p >= 0; --p, rest /= 10) ASSERT_EQ(d[p], rest % 10) << x << " place " << p;
    }
}

}  // namespace
