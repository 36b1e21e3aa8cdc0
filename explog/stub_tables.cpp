// Placeholder tables until the generator output lands.
#include "bcd/bcd_internal.h"

const uint8_t ln_step_table[65][32] = {};
const BcdNumber odd_reciprocal_table[20] = {};
const BcdNumber sinh_coef_table[12] = {};
const BcdNumber asinh_coef_table[12] = {};
