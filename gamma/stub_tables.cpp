// Placeholder tables until the generator output lands.
#include "bcd/bcd_internal.h"

const BcdNumber factorial_table[54] = {};
const BcdNumber gamma_p_coeffs[19] = {};
const BcdNumber gamma_q_coeffs[19] = {};
const BcdNumber stirling_coeffs[28] = {};
