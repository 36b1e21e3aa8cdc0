// Placeholder tables until the generator output lands.
#include "bcd/bcd_internal.h"

const uint8_t atan_step_table[64][32] = {};
const BcdNumber sin_coef_table[7] = {};
const BcdNumber cos_coef_table[8] = {};
const BcdNumber tan_coef_table[8] = {};
const BcdNumber cot_coef_table[7] = {};
