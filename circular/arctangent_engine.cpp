// The arctangent engine: atan u for 0.01 <= u < 10 by decimal pseudo-division, turning the
// vector (1, u) towards the axis by the angles atan(10^-k) and adding up the angles used. No
// multiplication or division: each step is one trial comparison, one subtraction, one
// byte-aligned copy and two additions of packed digits.
#include <cassert>

#include "circular/circular_internal.h"

namespace bcd58::detail {

namespace {
// The angle sum: one integer digit (place 0) and 63 fraction digits, the form of E_k.
constexpr int THETA_BYTES = 32;
// The abscissa G and the temporary T: two integer digits and 65 fraction digits, stored with
// the units digit at place 4 so that they line up with the ordinate register. Places 0 ... 2
// stay zero; G' (G cut to 63 fraction digits) is places 2 ... 67, bytes 1 ... 33.
constexpr int VECTOR_BYTES = 35;  // places 0 ... 69
constexpr int UNITS_PLACE = 4;
constexpr int CUT_BYTES = 33;    // bytes 1 ... 33: places 2 ... 67, the digits of G'
constexpr int VECTOR_TAIL = 34;  // bytes 1 ... 34: places 2 ... 69, the digits of G
// The ordinate: a 128-digit register holding H * 10^k during level k, the units digit of
// H * 10^k at place 4 and 123 fraction digits. G' then always meets it at places 2 ... 67.
// H * 10^k stays below 1000, so places 0 and 1 are zeros; H is exact, because every
// subtraction of G' stays within places 2 ... 67 and the register only moves towards the front.
constexpr int ORDINATE_BYTES = 64;
constexpr int COPY_BYTES = 32;  // bytes 1 ... 32 of the register (places 2 ... 65) form T
constexpr int LAST_LEVEL = 58;

alignas(32) thread_local uint8_t AtanTheta[THETA_BYTES];
alignas(32) thread_local uint8_t AtanAbscissa[VECTOR_BYTES];
alignas(32) thread_local uint8_t AtanOrdinate[ORDINATE_BYTES];
alignas(32) thread_local uint8_t AtanTemp[VECTOR_BYTES];
thread_local int AtanLevel;

// AtanTemp = H * 10^-k: places 2 ... 65 of the register moved 2k places towards the end (a
// whole-byte move), cut at place 69. So T keeps 61 + 2k fraction digits of H * 10^-k at
// levels 0 and 1 and 65 from level 2 on.
void copy_scaled_ordinate(int k) {
    digits_clear(AtanTemp, 0, 2 * VECTOR_BYTES);
    int bytes = VECTOR_BYTES - 1 - k;  // room from byte 1 + k to the last byte
    if (bytes > COPY_BYTES) bytes = COPY_BYTES;
    if (bytes > 0) digits_copy(AtanTemp, 2 * (1 + k), AtanOrdinate, 2, 2 * bytes);
}
}  // namespace

// atan_engine: the angle sum Theta for the vector (1, u) (see circular_internal.h).
// Method: for k = 0 ... 58, while H >= G' * 10^-k (G' = G cut to 63 fraction digits):
// T = H * 10^-k cut as above (H before the step); H -= G' * 10^-k exactly; G += T;
// Theta += E_k. Theta + atan(H / G) stays atan u; the angle left after level 58 (below about
// 1E-58) is dropped, and Theta is cut (not rounded) to 58 significant digits. At most one
// step is taken at level 0, and G stays below 100. A zero u gives zero. Reads u only;
// overwrites nothing but the engine's own registers.
void atan_engine(const BcdNumber* u, BcdNumber* theta) {
    int e = rec_exp(u);
    assert(rec_is_zero(u) || (e <= 0 && e >= -2));

    digits_clear(AtanTheta, 0, 2 * THETA_BYTES);
    digits_clear(AtanAbscissa, 0, 2 * VECTOR_BYTES);
    set_digit(AtanAbscissa, UNITS_PLACE, 1);  // G = 1
    // H = u exactly: its first digit at place 4 - e <= 6, its last at place 61 - e <= 63.
    digits_clear(AtanOrdinate, 0, 2 * ORDINATE_BYTES);
    if (!rec_is_zero(u)) digits_copy(AtanOrdinate, UNITS_PLACE - e, rec_mant(u), 0, 58);

    for (AtanLevel = 0; AtanLevel <= LAST_LEVEL; ++AtanLevel) {
        // H * 10^k < G' exactly when its places 2 ... 67 are below those of G': places 0, 1 of
        // both are zeros, and digits of H after place 67 (there are none) could only add.
        while (digits_cmp(AtanOrdinate + 1, AtanAbscissa + 1, CUT_BYTES) >= 0) {
            copy_scaled_ordinate(AtanLevel);
            digits_sub(AtanOrdinate + 1, AtanOrdinate + 1, AtanAbscissa + 1, CUT_BYTES);
            bool carry = digits_add(AtanAbscissa + 1, AtanAbscissa + 1, AtanTemp + 1, VECTOR_TAIL);
            assert(!carry);  // G < 100
            (void)carry;
            digits_add(AtanTheta, AtanTheta, atan_step_table[AtanLevel], THETA_BYTES);
        }
        // Here H * 10^k < G' < 100, so the digit shifted out at place 0 is a zero.
        assert(digit_at(AtanOrdinate, 0) == 0 && digit_at(AtanOrdinate, 1) == 0);
        shift_digits_left(AtanOrdinate, ORDINATE_BYTES);
    }

    *theta = K_ZERO;
    int first = digits_leading_zeros(AtanTheta, THETA_BYTES);
    if (first >= 2 * THETA_BYTES) return;
    int count = 2 * THETA_BYTES - first < 58 ? 2 * THETA_BYTES - first : 58;
    digits_copy(rec_mant(theta), 0, AtanTheta, first, count);
    rec_set_exp(theta, -first);
}

}  // namespace bcd58::detail
