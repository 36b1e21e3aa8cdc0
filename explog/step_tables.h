// The tables that the exact products of the exponential and the logarithm share
// (explog/exp_product.cpp, explog/ln_product.cpp): the multiples of the first levels' entries of
// ln_step_table and the powers of their factors 1 + 10^-k on binary fixed point. Built on
// first use.
#ifndef BCD58_EXPLOG_STEP_TABLES_H
#define BCD58_EXPLOG_STEP_TABLES_H

#include <cassert>
#include <cstdint>

#include "bcd/binary_fixed.h"
#include "bcd/decimal_words.h"
#include "explog/explog_internal.h"

namespace bcd58::detail {

constexpr int STEP_TRIAL_LEVELS = 33;  // levels 0 ... 32 by trials, 33 ... 58 from the digits
constexpr int STEP_TABLE_LEVELS = 11;  // levels 1 ... 10 from the powers
static_assert(fixed::SUM_FIRST == STEP_TABLE_LEVELS,
              "the power sums take the levels after the table");

struct StepTables {
    uint64_t multiple[STEP_TRIAL_LEVELS][10][LN_STEP_WORDS];  // q L_k * 10^64 in words of 18
    fixed::Fixed power[STEP_TABLE_LEVELS][10];                // (1 + 10^-k)^q, k = 1 ... 10
    fixed::Fixed pair[5][10][10];        // the levels 2j + 1 and 2j + 2 together
    uint64_t inverse_e58[fixed::LIMBS];  // floor(2^447 / 10^58)
};

const StepTables& step_tables();

// The steps of level k >= 1 as fixed::level_count takes them (the largest q <= 9 with
// q T_k <= A, then A -= q T_k), from the digit d of A at the place of 10^-k: A lies below
// 10^(1-k) there, so d <= 9, and T_k <= 10^-k gives d T_k <= A. With T_k >= 10^-k (1 - u),
// u < 1/11 for every k >= 1 (u = 0.047 at k = 1), and A < (d + 1) 10^-k, (d + 2) T_k exceeds
// A: so q is d or d + 1, which one comparison tells. The caller knows that the first Z words
// of A and of every multiple are zero.
template <int Z>
inline uint8_t step_count(uint64_t* a, const uint64_t (*multiple)[LN_STEP_WORDS], int k) {
    assert(k >= 1 && words_is_zero<Z>(a) && words_is_zero<Z>(multiple[9]));
    const int place = 64 - k;  // 10^-k in units of 10^-64
    const int word = LN_STEP_WORDS - 1 - place / WORD_DIGITS;
    int q = static_cast<int>(word_div(a[word], POW10_DIVISORS.by_places[place % WORD_DIGITS]));
    assert(q <= 9);
    if (q < 9 && !fixed::words_less<LN_STEP_WORDS - Z>(a + Z, multiple[q + 1] + Z)) ++q;
    words_sub<LN_STEP_WORDS - Z>(a + Z, multiple[q] + Z);
    return static_cast<uint8_t>(q);
}

}  // namespace bcd58::detail

#endif
