// A check shared by the engines' product tests: the count of a level from the remainder's
// digit (fixed::digit_level_count) against the binary search of its multiples
// (fixed::level_count), with the same count and remainder.
#ifndef BCD58_TESTS_COMMON_LEVEL_COUNTS_H
#define BCD58_TESTS_COMMON_LEVEL_COUNTS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bcd/binary_fixed.h"
#include "bcd/decimal_words.h"

// Remainders below `above` (the entry of the level before): `randoms` of them with random
// digits below 10^(place + 1) units from the sequence in *seed, `above` less one unit, and
// each multiple of the level's entry below `above` and one unit below it; for each the two
// counts agree. The first Z words of every remainder are zero.
template <int Z>
void expect_digit_counts_match(const uint64_t* above, const uint64_t (*multiple)[4], int place,
                               int randoms, uint64_t* seed) {
    using namespace bcd58::detail;
    std::vector<std::vector<uint64_t>> cases;
    const uint64_t one[4] = {0, 0, 0, 1};
    for (int i = 0; i < randoms; ++i) {
        std::vector<uint64_t> a(4, 0);
        for (int d = 0; d <= place; ++d) {
            *seed = *seed * 6364136223846793005ull + 1442695040888963407ull;
            uint64_t v = (*seed >> 33) % 10;
            for (int p = 0; p < d % 18; ++p) v *= 10;
            a[3 - d / 18] += v;
        }
        if (!fixed::words_less<4>(a.data(), above)) words_sub<4>(a.data(), above);
        cases.push_back(a);
    }
    std::vector<uint64_t> top(above, above + 4);
    words_sub<4>(top.data(), one);
    cases.push_back(top);
    for (int q = 1; q <= 9; ++q) {
        std::vector<uint64_t> a(multiple[q], multiple[q] + 4);
        if (!fixed::words_less<4>(a.data(), above)) continue;
        cases.push_back(a);
        words_sub<4>(a.data(), one);
        cases.push_back(a);
    }
    for (const auto& c : cases) {
        uint64_t by_digit[4], by_search[4];
        for (int i = 0; i < 4; ++i) by_digit[i] = by_search[i] = c[i];
        const int q = fixed::digit_level_count<Z>(by_digit, multiple, place);
        ASSERT_EQ(q, fixed::level_count<Z>(by_search, multiple)) << "place " << place;
        for (int i = 0; i < 4; ++i) ASSERT_EQ(by_digit[i], by_search[i]) << "place " << place;
    }
}

#endif
