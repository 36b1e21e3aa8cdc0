// The tables that the exact products of the exponential and the logarithm share
// (explog/exp_product.cpp, explog/ln_product.cpp): the multiples of the first levels' entries of
// ln_step_table and the powers of their factors 1 + 10^-k on binary fixed point. Built on
// first use.
#ifndef BCD58_EXPLOG_STEP_TABLES_H
#define BCD58_EXPLOG_STEP_TABLES_H

#include <cstdint>

#include "bcd/binary_fixed.h"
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

}  // namespace bcd58::detail

#endif
