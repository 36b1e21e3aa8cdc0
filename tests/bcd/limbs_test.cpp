// The conversions between packed digits and base-10^8 limbs, the limb product columns and the
// carrying of columns, and the product's first 64 digits from pairs of limbs, against
// digit-by-digit models and the exact limb products; the vector forms (where the target has
// them) against the scalar ones, which other targets use; and the moves of 64 digits held in
// four words against the byte-string shifts. Operands: random digits, all nines (the largest
// columns and carries) and sparse digits.
#include "bcd/limbs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "bcd/digits.h"
#include "bcd/packed_words.h"

using namespace bcd58::detail;

namespace {

constexpr int ROUNDS = 20000;

// A 32-byte record whose 58 mantissa digits (bytes 3 ... 31) are random, all nines, or mostly
// zeros; the bytes before the mantissa hold noise that must not reach the limbs.
void random_record(std::mt19937_64& rng, uint8_t* record) {
    const int kind = static_cast<int>(rng() % 4);
    for (int i = 0; i < 3; ++i) record[i] = static_cast<uint8_t>(rng());
    for (int i = 3; i < 32; ++i) {
        int hi = static_cast<int>(rng() % 10), lo = static_cast<int>(rng() % 10);
        if (kind == 1) hi = lo = 9;
        if (kind == 2 && rng() % 8 != 0) hi = lo = 0;
        record[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
}

// Limb k of a record: the value of mantissa digits 8k ... 8k + 7, zeros past digit 57.
uint32_t model_limb(const uint8_t* record, int k) {
    uint32_t v = 0;
    for (int place = 8 * k; place < 8 * k + 8; ++place) {
        int d = 0;
        if (place < 58) d = (place & 1) ? record[3 + place / 2] & 0x0F : record[3 + place / 2] >> 4;
        v = v * 10 + static_cast<uint32_t>(d);
    }
    return v;
}

TEST(Limbs, RecordToLimbsGivesTheValueOfEachEightDigitsAlsoOneDigitOn) {
    std::mt19937_64 rng(58);
    uint8_t record[32];
    for (int round = 0; round < ROUNDS; ++round) {
        random_record(rng, record);
        uint32_t got[8], scalar[8];
        limbs::record_to_limbs(record, got);
        limbs::mantissa_to_limbs_scalar(record + 3, scalar);
        uint32_t tenth[8], tenth_scalar[8];
        limbs::record_to_limbs_tenth(record, tenth);
        limbs::record_to_limbs_tenth_scalar(record, tenth_scalar);
        for (int k = 0; k < 8; ++k) {
            ASSERT_EQ(model_limb(record, k), got[k]) << "limb " << k << " round " << round;
            ASSERT_EQ(got[k], scalar[k]) << "limb " << k << " round " << round;
            // The mantissa one digit on: the last digit of the limb before comes first.
            const uint32_t carried = k == 0 ? 0 : model_limb(record, k - 1) % 10;
            ASSERT_EQ(carried * (limbs::BASE / 10) + model_limb(record, k) / 10, tenth[k])
                << "limb " << k << " round " << round;
            ASSERT_EQ(tenth[k], tenth_scalar[k]) << "limb " << k << " round " << round;
        }
    }
}

TEST(Limbs, LimbsToPackedRestoresTheDigits) {
    std::mt19937_64 rng(59);
    for (int round = 0; round < ROUNDS; ++round) {
        uint32_t limb[8];
        for (int k = 0; k < 8; ++k) {
            const int kind = static_cast<int>(rng() % 4);
            limb[k] = kind == 0 ? limbs::BASE - 1
                                : (kind == 1 ? static_cast<uint32_t>(rng() % 100)
                                             : static_cast<uint32_t>(rng() % limbs::BASE));
        }
        uint8_t got[32], scalar[32], expected[32];
        limbs::limbs_to_packed(limb, got);
        limbs::limbs_to_packed_scalar(limb, scalar);
        for (int k = 0; k < 8; ++k) {
            uint32_t v = limb[k];
            for (int byte = 3; byte >= 0; --byte) {
                expected[4 * k + byte] = static_cast<uint8_t>((v / 10 % 10) << 4 | v % 10);
                v /= 100;
            }
        }
        ASSERT_EQ(0, std::memcmp(expected, got, 32)) << "round " << round;
        ASSERT_EQ(0, std::memcmp(expected, scalar, 32)) << "round " << round;
    }
}

// Every group of four digits, in the first and in the second half of a limb and in every lane:
// the vector form splits a limb into its halves and takes each digit of a half from it apart.
TEST(Limbs, LimbsToPackedGivesEveryGroupOfFourDigits) {
    for (uint32_t u = 0; u < 10000; ++u) {
        uint32_t limb[8];
        for (int k = 0; k < 8; ++k) {
            const uint32_t other = (u * 7919 + 1234 * static_cast<uint32_t>(k)) % 10000;
            limb[k] = k % 2 == 0 ? u * 10000 + other : other * 10000 + u;
        }
        uint8_t got[32], scalar[32];
        limbs::limbs_to_packed(limb, got);
        limbs::limbs_to_packed_scalar(limb, scalar);
        for (int k = 0; k < 8; ++k) {
            uint32_t v = limb[k];
            for (int byte = 3; byte >= 0; --byte) {
                const auto want = static_cast<uint8_t>((v / 10 % 10) << 4 | v % 10);
                ASSERT_EQ(want, got[4 * k + byte]) << "limb " << limb[k] << " byte " << byte;
                ASSERT_EQ(want, scalar[4 * k + byte]) << "limb " << limb[k] << " byte " << byte;
                v /= 100;
            }
        }
    }
}

// The way products, quotients and roots reach their record: limbs to words, at most one
// leading digit dropped, the first 58 digits written after the head; and limbs_to_record, which
// does it in one step.
TEST(Limbs, LimbsToRecordKeepTheFirst58DigitsAfterZeroOrOneDropped) {
    const uint32_t limb[8] = {12345678, 90123456, 78901234, 56789012,
                              34567890, 99999999, 10000001, 98765432};
    uint8_t packed[32];
    limbs::limbs_to_packed(limb, packed);
    for (int lead = 0; lead <= 1; ++lead) {
        uint64_t w[4];
        limbs::limbs_to_words(limb, w);
        if (lead) bcd58::detail::shift_words_left(w, 1);
        uint8_t record[32];
        bcd58::detail::store_record_words(record, 0x804321, w);
        EXPECT_EQ(0x80, record[0]);
        EXPECT_EQ(0x43, record[1]);
        EXPECT_EQ(0x21, record[2]);
        for (int i = 0; i < 29; ++i) {
            const uint8_t want =
                lead ? static_cast<uint8_t>(packed[i] << 4 | packed[i + 1] >> 4) : packed[i];
            ASSERT_EQ(want, record[3 + i]) << "lead " << lead << " byte " << i;
        }
        // The direct way (in vectors where there are any) writes the same 32 bytes.
        uint8_t direct[32];
        limbs::limbs_to_record(limb, lead, 0x804321, direct);
        ASSERT_EQ(0, std::memcmp(record, direct, 32)) << "lead " << lead;
    }
    // The product's way, from the limbs two to a word: the same record as lead 0.
    uint64_t word[4];
    for (int i = 0; i < 4; ++i)
        word[i] = limb[2 * i] | static_cast<uint64_t>(limb[2 * i + 1]) << 32;
    uint8_t by_words[32], direct[32];
    limbs::limb_words_to_record(word, 0x804321, by_words);
    limbs::limbs_to_record(limb, 0, 0x804321, direct);
    EXPECT_EQ(0, std::memcmp(by_words, direct, 32));
}

// How far the eight limbs v lie below the eight limbs e, when that is 0 ... 9; -1 otherwise.
int limbs_below(const uint32_t* e, const uint32_t* v) {
    int64_t borrow = 0, diff[8];
    for (int k = 7; k >= 0; --k) {
        diff[k] = static_cast<int64_t>(e[k]) - v[k] - borrow;
        borrow = diff[k] < 0 ? 1 : 0;
        diff[k] += borrow * limbs::BASE;
    }
    for (int k = 0; k < 7; ++k)
        if (diff[k] != 0) return -1;
    return borrow || diff[7] > 9 ? -1 : static_cast<int>(diff[7]);
}

// The first eight limbs of the product of two numbers of four pairs, carried exactly.
void exact_top(const uint64_t* a, const uint64_t* b, uint32_t* top) {
    uint32_t x[8], y[8];
    limbs::pairs_to_limbs(a, x);
    limbs::pairs_to_limbs(b, y);
    uint64_t column[16];
    limbs::product_columns(x, y, column);
    limbs::carry_product_top(column, top);
}

// The pairs' product at its edges: all nines times all nines, 3 below the exact first 64
// digits (the most that is left out), and nines-heavy pairs whose second pair settles to
// 10^16 + 1, a carry rippled into the limbs before it.
TEST(Limbs, ProductTopByPairsAtItsEdges) {
    const uint64_t P = limbs::PAIR_BASE;
    const uint64_t nines[4] = {P - 1, P - 1, P - 1, P - 1};
    const uint64_t a[4] = {9999999999999967, 9999999999999483, 9999999999999439, 9999999999999064};
    const uint64_t b[4] = {9999999999999961, 9999999999999300, 9999999999999893, 9999999999999377};
    struct Edge {
        const uint64_t* x;
        const uint64_t* y;
        int below;
    };
    for (const Edge& edge : {Edge{nines, nines, 3}, Edge{a, b, 3}}) {
        uint32_t exact[8], got[8];
        exact_top(edge.x, edge.y, exact);
        limbs::product_top_by_pairs(edge.x, edge.y, got);
        EXPECT_TRUE(limbs::limbs_in_range(got, 8));
        EXPECT_EQ(edge.below, limbs_below(exact, got));
    }
}

TEST(Limbs, ProductColumnsAndCarriesGiveTheExactProduct) {
    std::mt19937_64 rng(60);
    uint8_t rx[32], ry[32];
    for (int round = 0; round < ROUNDS; ++round) {
        random_record(rng, rx);
        random_record(rng, ry);
        uint32_t x[8], y[8];
        limbs::record_to_limbs(rx, x);
        limbs::record_to_limbs(ry, y);
        uint64_t column[16], scalar[16];
        limbs::product_columns(x, y, column);
        limbs::product_columns_scalar(x, y, scalar);
        ASSERT_EQ(0, std::memcmp(column, scalar, sizeof column)) << "round " << round;
        uint32_t got[16];
        limbs::carry_columns(column, 16, got);
        // Model: the schoolbook product, one carry at a time from the last limb.
        uint64_t expected[16] = {};
        for (int i = 7; i >= 0; --i) {
            uint64_t carry = 0;
            for (int j = 7; j >= 0; --j) {
                const uint64_t v = expected[i + j + 1] + static_cast<uint64_t>(x[i]) * y[j] + carry;
                expected[i + j + 1] = v % limbs::BASE;
                carry = v / limbs::BASE;
            }
            expected[i] += carry;
        }
        for (int k = 0; k < 16; ++k) ASSERT_EQ(expected[k], got[k]) << "limb " << k;
        uint32_t top[8];
        limbs::carry_product_top(column, top);
        for (int k = 0; k < 8; ++k) ASSERT_EQ(expected[k], top[k]) << "top limb " << k;
        // The product's way from pairs: 0 ... 3 below the first 64 digits.
        uint64_t a[4], b[4];
        limbs::record_to_pairs(rx, a);
        limbs::record_to_pairs(ry, b);
        uint32_t by_pairs[8];
        limbs::product_top_by_pairs(a, b, by_pairs);
        const int below = limbs_below(top, by_pairs);
        ASSERT_TRUE(below >= 0 && below <= 3) << "round " << round;
    }
}

// Columns whose splitting leaves a limb of exactly 10^8 next to the carry it owes, so that
// the rippling pass is needed; and a wide last column whose carry spans two limbs.
TEST(Limbs, CarryColumnsRipplesAndSpreadsWideCarries) {
    const uint64_t B = limbs::BASE;
    const uint64_t nines[4] = {0, B - 1, B - 1, B};  // (B - 1) B^2 + (B - 1) B + B = B^3
    uint32_t limb[4];
    limbs::carry_columns(nines, 4, limb);
    EXPECT_EQ(1u, limb[0]);
    EXPECT_EQ(0u, limb[1]);
    EXPECT_EQ(0u, limb[2]);
    EXPECT_EQ(0u, limb[3]);
    const uint64_t wide[3] = {0, B - 2, 3 * B * B + 5};  // 3 B^2 + (B - 2) B + 5
    uint32_t out[3];
    limbs::carry_columns(wide, 3, out);
    EXPECT_EQ(3u, out[0]);
    EXPECT_EQ(B - 2, out[1]);
    EXPECT_EQ(5u, out[2]);
}

TEST(PackedWords, ShiftsMatchTheDigitStringShiftsByEveryCount) {
    std::mt19937_64 rng(61);
    for (int round = 0; round < 200; ++round) {
        uint8_t bytes[32];
        for (uint8_t& b : bytes) b = static_cast<uint8_t>((rng() % 10) << 4 | rng() % 10);
        if (round % 4 == 0) std::memset(bytes, 0x99, sizeof bytes);
        for (int n = 0; n < 64; ++n) {
            uint64_t w[4], v[4];
            for (int i = 0; i < 4; ++i) w[i] = v[i] = bcd58::detail::load_word(bytes + 8 * i);
            uint8_t right[32], left[32];
            std::memcpy(right, bytes, 32);
            std::memcpy(left, bytes, 32);
            bcd58::detail::shift_digits_right_by(right, 32, n);
            bcd58::detail::shift_digits_left_by(left, 32, n);
            bcd58::detail::shift_words_right(w, n);
            bcd58::detail::shift_words_left(v, n);
            for (int i = 0; i < 4; ++i) {
                ASSERT_EQ(bcd58::detail::load_word(right + 8 * i), w[i]) << "right by " << n;
                ASSERT_EQ(bcd58::detail::load_word(left + 8 * i), v[i]) << "left by " << n;
            }
            ASSERT_EQ(bcd58::detail::digits_leading_zeros(left, 32),
                      bcd58::detail::leading_zero_digits(v));
        }
    }
}

TEST(PackedWords, RecordWordsCarryTheMantissaAndTheHead) {
    std::mt19937_64 rng(62);
    for (int round = 0; round < 1000; ++round) {
        uint8_t record[32], out[32];
        random_record(rng, record);
        uint64_t m[4];
        bcd58::detail::mantissa_words(record, m);
        EXPECT_EQ(0u, m[3] & 0xFFFFFF);  // six zero digits after the 58
        const uint32_t head = static_cast<uint32_t>(record[0]) << 16 |
                              static_cast<uint32_t>(record[1]) << 8 | record[2];
        bcd58::detail::store_record_words(out, head, m);
        ASSERT_EQ(0, std::memcmp(record, out, 32)) << "round " << round;
    }
}

}  // namespace

namespace {
// Digit k (0 = first) of a field.
int field_digit(const Field& f, int k) {
    const uint64_t w[4] = {f.w0, f.w1, f.w2, f.w3};
    return static_cast<int>((w[k / 16] >> (60 - 4 * (k % 16))) & 0xF);
}
// A field of 64 digits, each drawn by `pick`.
template <class Pick>
Field make_field(Pick pick) {
    uint64_t w[4] = {0, 0, 0, 0};
    for (int k = 0; k < 64; ++k) w[k / 16] |= static_cast<uint64_t>(pick(k)) << (60 - 4 * (k % 16));
    return Field{w[0], w[1], w[2], w[3]};
}
}  // namespace

// The whole-field sum and difference against school arithmetic a digit at a time: random
// digits; nines plus a one in some place (a carry from there through every word boundary
// above); zero minus such a one (a borrow all the way); nines over random digits; and the carry
// or borrow out of the first digit.
TEST(PackedWords, FieldSumAndDifferenceMatchDigitArithmetic) {
    std::mt19937_64 rng(58);
    for (int round = 0; round < ROUNDS; ++round) {
        const int kind = round % 4;
        const int place = static_cast<int>(rng() % 64);
        const Field a = make_field([&](int) {
            if (kind == 1) return 9;
            if (kind == 2) return 0;
            return static_cast<int>(rng() % 10);
        });
        const Field b = make_field([&](int k) {
            if (kind == 1 || kind == 2) return k == place ? 1 : 0;
            if (kind == 3 && k < place) return 9;
            return static_cast<int>(rng() % 10);
        });
        bool carry = false, borrow = false;
        const Field sum = add_fields(a, b, &carry), difference = sub_fields(a, b, &borrow);
        int c = 0, d = 0;
        for (int k = 63; k >= 0; --k) {
            const int s = field_digit(a, k) + field_digit(b, k) + c;
            c = s >= 10;
            ASSERT_EQ(s % 10, field_digit(sum, k)) << "sum place " << k << " round " << round;
            const int t = field_digit(a, k) - field_digit(b, k) - d;
            d = t < 0;
            ASSERT_EQ((t + 10) % 10, field_digit(difference, k))
                << "difference place " << k << " round " << round;
        }
        ASSERT_EQ(c != 0, carry) << "round " << round;
        ASSERT_EQ(d != 0, borrow) << "round " << round;
    }
}

// The record's mantissa as the last 58 places of a field and back, with any head.
TEST(PackedWords, RecordFieldKeepsTheMantissaBehindSixZeroPlaces) {
    std::mt19937_64 rng(63);
    for (int round = 0; round < 1000; ++round) {
        uint8_t record[32], out[32];
        random_record(rng, record);
        const Field f = record_field(record);
        ASSERT_EQ(0u, f.w0 >> 40);
        for (int k = 6; k < 64; ++k)
            ASSERT_EQ(field_digit(f, k),
                      (k & 1) ? record[(k - 6) / 2 + 3] & 0x0F : record[(k - 6) / 2 + 3] >> 4);
        const uint32_t head = static_cast<uint32_t>(record[0]) << 16 |
                              static_cast<uint32_t>(record[1]) << 8 | record[2];
        store_record_field(out, head, f);
        ASSERT_EQ(0, std::memcmp(record, out, 32)) << "round " << round;
    }
}
