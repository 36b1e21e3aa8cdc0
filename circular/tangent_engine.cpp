// The tangent engine: tan r for 1E-3 <= r < 10 by decimal pseudo-division of the angle over
// the table of atan(10^-k) and pseudo-multiplication of a fixed-point vector. No
// multiplication or division inside the loop: each step is one trial subtraction, one
// byte-aligned copy, one addition and one subtraction of packed digits.
#include <cassert>

#include "circular/circular_internal.h"

namespace bcd58::detail {

namespace {
// The angle still to be removed: one integer digit (place 0) and 65 fraction digits.
constexpr int ANGLE_BYTES = 33;
// The cosine side G and the temporary T: two integer digits (places 0, 1; the units digit at
// place 1) and 62 fraction digits.
constexpr int VECTOR_BYTES = 32;
// The sine side: a 128-digit register holding H * 10^k during level k, with the units digit
// of H at place 63 - k. G * 10^-k then always lands at places 62 ... 125 (bytes 31 ... 62),
// and the register keeps 64 + k fraction digits of H, enough for every addition: H is exact.
constexpr int SINE_BYTES = 64;
constexpr int SINE_G_BYTE = 31;  // byte of the register that receives byte 0 of G
// After the last level the units digit of H stands at place 4, and places 0 ... 65 (down to
// the 61st fraction digit) are the part of the register that the result is cut from.
constexpr int SINE_UNITS_PLACE = 4;
constexpr int SINE_READ_PLACES = 66;
constexpr int LAST_LEVEL = 58;  // levels 0 ... 58 of atan_step_table

alignas(32) thread_local uint8_t TanAngle[ANGLE_BYTES];
alignas(32) thread_local uint8_t TanCosine[VECTOR_BYTES];
alignas(32) thread_local uint8_t TanSine[SINE_BYTES];
alignas(32) thread_local uint8_t TanTemp[VECTOR_BYTES];
thread_local int TanLevel;

// TanTemp = H * 10^-k cut to 62 fraction digits, read from the register at level k. Byte j of
// T is byte 31 - k + j of the register; bytes before the register (k > 31) are zeros, since
// the register holds nothing above 10^63.
void copy_scaled_sine(int k) {
    int lead = k > SINE_G_BYTE ? k - SINE_G_BYTE : 0;  // leading zero bytes of T
    digits_clear(TanTemp, 0, 2 * lead);
    digits_copy(TanTemp, 2 * lead, TanSine, 2 * (SINE_G_BYTE - k + lead),
                2 * (VECTOR_BYTES - lead));
}

// A positive record from a fixed-point string of `places` digits whose units digit is at
// `units_place`: the first 58 significant digits, cut, digits beyond the string reading as
// zeros. An all-zero string gives the zero record.
void cut_to_record(const uint8_t* d, int places, int units_place, BcdNumber* out) {
    *out = K_ZERO;
    int first = digits_leading_zeros(d, places / 2);
    if (first >= places) return;
    int count = places - first < 58 ? places - first : 58;
    digits_copy(rec_mant(out), 0, d, first, count);
    rec_set_exp(out, units_place - first);
}
}  // namespace

// tan_engine: H and G of the vector (1, 0) turned through r (see circular_internal.h).
// Method: for k = 0 ... 58, while A >= E_k = atan(10^-k): A -= E_k; T = H * 10^-k cut to 62
// fraction digits (H before the step); H += G * 10^-k exactly; G -= T. Each step turns
// (G, H) by atan(10^-k) and lengthens it by sqrt(1 + 10^-2k); the lengths cancel in H / G.
// The angle left after level 58 (below atan(10^-58)) is dropped. H and G are then cut (not
// rounded) to 58 significant digits; only digits inside the registers are read, so where r is
// so near pi/2 that G has fewer than 58 digits within its 62 fraction digits, the digits
// beyond read as zeros. Reads r only; overwrites nothing but the engine's own registers.
void tan_engine(const BcdNumber* r, BcdNumber* h, BcdNumber* g) {
    int e = rec_exp(r);
    assert(!rec_is_zero(r) && e <= 0 && e >= -3);

    // A = r exactly: its first digit lies at place -e <= 3, its last at place 57 - e <= 60.
    digits_clear(TanAngle, 0, 2 * ANGLE_BYTES);
    digits_copy(TanAngle, -e, rec_mant(r), 0, 58);
    digits_clear(TanCosine, 0, 2 * VECTOR_BYTES);
    set_digit(TanCosine, 1, 1);  // G = 1
    digits_clear(TanSine, 0, 2 * SINE_BYTES);

    for (TanLevel = 0; TanLevel <= LAST_LEVEL; ++TanLevel) {
        const uint8_t* step = atan_step_table[TanLevel];
        // A < E_k when its first 64 digits are below the 64 digits of E_k; on equality A is
        // not below E_k whatever its last two digits hold.
        while (digits_cmp(TanAngle, step, 32) >= 0) {
            digits_sub(TanAngle, TanAngle, step, 32);  // no borrow: A >= E_k
            copy_scaled_sine(TanLevel);
            if (digits_add(TanSine + SINE_G_BYTE, TanSine + SINE_G_BYTE, TanCosine, VECTOR_BYTES))
                digits_add_digit(TanSine, SINE_G_BYTE, 2 * SINE_G_BYTE - 1, 1);
            bool borrow = digits_sub(TanCosine, TanCosine, TanTemp, VECTOR_BYTES);
            assert(!borrow);  // G stays positive: the angle turned is below pi/2
            (void)borrow;
        }
        // Here H < 2 and its digits lie at places 63 - k onwards; the leading digit shifted
        // out is a zero.
        assert(digit_at(TanSine, 0) == 0);
        shift_digits_left(TanSine, SINE_BYTES);
    }

    cut_to_record(TanSine, SINE_READ_PLACES, SINE_UNITS_PLACE, h);
    cut_to_record(TanCosine, 2 * VECTOR_BYTES, 1, g);
}

}  // namespace bcd58::detail
