// The 66-character text form and the reading of decimal literals.
//
// Text form: position 0 the sign, 1 the digit d0, 2 the point, 3 ... 59 the digits d1 ... d57,
// 60 "E", 61 the exponent sign, 62 ... 65 the exponent digits (thousands first); a NUL at 66.
// Characters are classified by their ASCII codes, never through the locale.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "bcd/bcd_internal.h"

using namespace bcd58::detail;

namespace bcd58::detail {

namespace {

const char kZeroText[BCD_TEXT_SIZE] =
    "+0.000000000000000000000000000000000000000000000000000000000E+0000";
static_assert(sizeof kZeroText == 67, "66 characters and the NUL");

constexpr int kExponentSign = 61;    // position of the exponent sign
constexpr int kExponentDigits = 62;  // position of the thousands digit of the exponent
// Longest token bcd_read_text accepts; a longer one is consumed and refused.
constexpr std::size_t kMaxToken = 79;
// Bound of the exponent value and of position differences during normalization. Both stay
// within +-2^61, so their sum cannot overflow; it is exact for any text shorter than 2^61
// characters, which no address space holds.
constexpr long long kSaturation = 1LL << 61;

// Text position of mantissa digit k (d0 at 1, the point at 2, d1 at 3).
inline int digit_position(int k) {
    return k == 0 ? 1 : k + 2;
}

inline bool is_digit(int c) {
    return c >= '0' && c <= '9';
}
// The blanks of the C locale: space, tab, newline, vertical tab, form feed, carriage return.
inline bool is_blank(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A text position as a signed value within the bound. The comparison is made in 64 bits: where
// size_t is narrower no position reaches the bound, which the narrow type cannot even hold.
inline long long saturated(std::size_t position) {
    const unsigned long long p = position;
    return p > static_cast<unsigned long long>(kSaturation) ? kSaturation
                                                            : static_cast<long long>(p);
}

// The integer value of chars[0, length): leading blanks skipped, an optional sign, then
// decimal digits up to the first other character; no digits give 0. The magnitude saturates
// at kSaturation whatever the number of digits.
long long read_exponent_value(const char* chars, std::size_t length) {
    std::size_t i = 0;
    while (i < length && is_blank(chars[i])) ++i;
    bool negative = false;
    if (i < length && (chars[i] == '+' || chars[i] == '-')) negative = chars[i++] == '-';
    long long value = 0;
    for (; i < length && is_digit(chars[i]); ++i) {
        int digit = chars[i] - '0';
        if (value > (kSaturation - digit) / 10) {
            value = kSaturation;
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// What the walk of a literal finds: its used digits, its sign and the exponent of its first
// digit.
struct Literal {
    // The used digits as values 0 ... 9, zeros after them; one slot more takes the digits
    // beyond the 58th, which are dropped.
    uint8_t digit[64];
    int count;         // used digits, 0 ... 58
    bool significant;  // a digit 1 ... 9 was found; otherwise the literal is zero
    bool negative;
    int exponent;  // -9999 ... +9999, when significant
    bool clamped;  // the exponent lay beyond that range and was clamped
};

// The walk of bcd_text_normalize over any length of text.
//
// Digits "1" ... "9" and "0" after the first significant digit are collected (the first 58
// are used, the rest dropped, not rounded); "." marks the point (the last one counts); "-"
// before the exponent makes the number negative; every other character is skipped. Every
// character occupies its index, so the exponent of the first digit is the exponent value
// plus the distance from the first digit to the point, one less when the point follows it.
// The result exponent is clamped to -9999 ... +9999; no significant digit gives zero.
void walk(const char* chars, std::size_t length, Literal* lit) {
    std::memset(lit->digit, 0, sizeof lit->digit);
    bool negative = false;
    bool have_point = false, have_first = false;
    std::size_t point = 0, first = 0;
    int count = 0;
    std::size_t i = 0;
    for (; i < length; ++i) {
        const unsigned d = static_cast<unsigned char>(chars[i]) - static_cast<unsigned>('0');
        if (d <= 9) {
            if (!have_first) {
                if (d == 0) continue;  // a leading zero
                have_first = true;
                first = i;
            }
            // A run of digits: each goes into the next slot, the ones beyond the 58th all into
            // the last slot, which is cleared afterwards.
            std::size_t j = i;
            unsigned v = d;
            do {
                lit->digit[count] = static_cast<uint8_t>(v);
                count += count < MANTISSA_DIGITS ? 1 : 0;
                if (++j == length) break;
                v = static_cast<unsigned char>(chars[j]) - static_cast<unsigned>('0');
            } while (v <= 9);
            i = j - 1;
            continue;
        }
        const char c = chars[i];
        if (c == 'e' || c == 'E') break;
        if (c == '.') {
            have_point = true;
            point = i;
        } else if (c == '-') {
            negative = true;
        }
    }
    // Slot 58 holds the last dropped digit. The record takes digits 0 ... 57 only, so no result
    // depends on this clear; it stays so that the array keeps its rule, zeros after the used
    // digits, for whatever reads it whole (the packing reads slots 58 ... 63 and discards them).
    lit->digit[MANTISSA_DIGITS] = 0;
    lit->count = count;
    lit->significant = have_first;
    lit->negative = negative;
    lit->exponent = 0;
    lit->clamped = false;
    if (!have_first) return;
    long long value = i < length ? read_exponent_value(chars + i + 1, length - i - 1) : 0;
    if (!have_point) point = i;
    if (point > first) --point;
    long long e = value + (saturated(point) - saturated(first));
    lit->clamped = e > EXPONENT_LIMIT || e < -EXPONENT_LIMIT;
    if (e > EXPONENT_LIMIT) e = EXPONENT_LIMIT;
    if (e < -EXPONENT_LIMIT) e = -EXPONENT_LIMIT;
    lit->exponent = static_cast<int>(e);
}

// The 66-character form of text[0, length) and its NUL into text (67 bytes).
void normalize(const char* chars, std::size_t length, char* text) {
    std::memcpy(text, kZeroText, sizeof kZeroText);
    Literal lit;
    walk(chars, length, &lit);
    if (!lit.significant) return;  // zero, whatever the sign
    for (int k = 0; k < lit.count; ++k)
        text[digit_position(k)] = static_cast<char>('0' + lit.digit[k]);
    // The exponent as "%+05d" writes it: its sign, then four digits with leading zeros.
    const int e = lit.exponent;
    int magnitude = e < 0 ? -e : e;
    text[kExponentSign] = e < 0 ? '-' : '+';
    for (int p = kExponentDigits + 3; p >= kExponentDigits; --p) {
        text[p] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (lit.negative) text[0] = '-';
}

// The record of text[0, length): bcd_text_pack of its normalized form, built directly. The
// form always has a non-zero first digit when it has a significant digit at all, and its
// exponent carries a "-" exactly when it is negative.
// Returns whether the exponent was clamped.
bool literal_record(const char* chars, std::size_t length, BcdNumber* dst) {
    Literal lit;
    walk(chars, length, &lit);
    if (!lit.significant) {
        *dst = K_ZERO;
        return false;
    }
    BcdNumber r;
    const int e = lit.exponent;
    const int magnitude = e < 0 ? -e : e;
    r.bytes[0] = static_cast<uint8_t>((lit.negative ? FLAG_NEG : 0) | (e < 0 ? FLAG_EXP_NEG : 0));
    r.bytes[1] = bin_to_bcd_table[magnitude / 100];
    r.bytes[2] = bin_to_bcd_table[magnitude % 100];
    // Eight digit values at a time: in each 16-bit lane the first digit takes the high
    // nibble, and the four packed bytes are gathered. Only the groups that hold used digits
    // are packed; zeros follow them.
    uint8_t packed[32] = {};
    const int groups = (lit.count + 7) / 8;
    for (int g = 0; g < groups; ++g) {
        uint64_t w;
        std::memcpy(&w, lit.digit + 8 * g, sizeof w);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        w = __builtin_bswap64(w);
#endif
        // Here byte k of w (from the low end) is digit 8g + k.
        w = ((w & 0x00FF00FF00FF00FFULL) << 4) | ((w >> 8) & 0x00FF00FF00FF00FFULL);
        w = (w | (w >> 8)) & 0x0000FFFF0000FFFFULL;
        w = w | (w >> 16);
        for (int k = 0; k < 4; ++k) packed[4 * g + k] = static_cast<uint8_t>(w >> (8 * k));
    }
    std::memcpy(rec_mant(&r), packed, MANTISSA_BYTES);
    *dst = r;
    return lit.clamped;
}

// True when text is in the 66-character form: signs at 0 and 61, "." at 2, "E" at 60, digits
// everywhere else and the NUL at 66. The check stops at the first character out of place, so
// it never reads beyond a terminator.
bool well_formed(const char* text) {
    for (int p = 0; p <= 66; ++p) {
        char c = text[p];
        bool ok;
        if (p == 0 || p == kExponentSign)
            ok = c == '+' || c == '-';
        else if (p == 2)
            ok = c == '.';
        else if (p == 60)
            ok = c == 'E';
        else if (p == 66)
            ok = c == '\0';
        else
            ok = is_digit(c);
        if (!ok) return false;
    }
    return true;
}

// Reads one whitespace-delimited token of at most kMaxToken characters from standard input
// and writes its 66-character form. A longer token is consumed whole and refused; refusal and
// end of input leave the text of zero and return false. The blank that ends a token is left
// in the stream.
bool read_token(char* text) {
    char token[kMaxToken];
    std::size_t n = 0;
    int c;
    do c = std::getchar();
    while (c != EOF && is_blank(c));
    bool too_long = false;
    for (; c != EOF && !is_blank(c); c = std::getchar()) {
        if (n < kMaxToken)
            token[n++] = static_cast<char>(c);
        else
            too_long = true;
    }
    if (c != EOF) std::ungetc(c, stdin);
    if (n == 0 || too_long) {
        std::memcpy(text, kZeroText, sizeof kZeroText);
        return false;
    }
    normalize(token, n, text);
    return true;
}

}  // namespace

bool text_literal(const char* chars, std::size_t length, BcdNumber* dst) {
    return literal_record(chars, length, dst);
}

}  // namespace bcd58::detail

// text = the 66-character form of the first length characters of chars (see normalize);
// a negative length counts as zero. text holds BCD_TEXT_SIZE bytes.
void bcd_text_normalize(const char* chars, int length, char* text) {
    normalize(chars, length > 0 ? static_cast<std::size_t>(length) : 0, text);
}

// dst = the record of a 66-character form. A text not in that form (see well_formed), or one
// whose d0 is 0 while another digit is not, gives zero with FLAG_ERROR, so no nibble above 9
// and no unnormalized mantissa reaches a record. A text whose digits are all zero gives the
// all-zero record whatever its signs and exponent; an exponent of 0000 carries no sign.
void bcd_text_pack(const char* text, BcdNumber* dst) {
    BcdNumber r = K_ZERO;
    if (!well_formed(text)) {
        set_domain_error(dst);
        return;
    }
    for (int k = 0; k < MANTISSA_DIGITS; ++k)
        set_digit(rec_mant(&r), k, text[digit_position(k)] - '0');
    if (text[1] == '0') {
        // d0 is 0: the all-zero record when every digit is zero, otherwise unnormalized.
        bool all_zero = digits_is_zero(rec_mant(&r), MANTISSA_DIGITS / 2);
        if (all_zero)
            *dst = K_ZERO;
        else
            set_domain_error(dst);
        return;
    }
    for (int k = 0; k < 4; ++k) set_digit(r.bytes + 1, k, text[kExponentDigits + k] - '0');
    uint8_t flags = text[0] == '-' ? FLAG_NEG : 0;
    if (text[kExponentSign] == '-' && (r.bytes[1] | r.bytes[2]) != 0) flags |= FLAG_EXP_NEG;
    r.bytes[0] = flags;
    *dst = r;
}

// dst = the value of the longest prefix of text made of "+-.0123456789eE", however long.
// The text is read in place; no part of it is copied into a fixed buffer.
void bcd_from_text(const char* text, BcdNumber* dst) {
    std::size_t length = text ? std::strspn(text, "+-.0123456789eE") : 0;
    literal_record(text, length, dst);
}

// text = the 66-character form of src and a NUL (BCD_TEXT_SIZE bytes). Only FLAG_NEG and
// FLAG_EXP_NEG show; a record whose byte 3 is zero gives the digits it holds, for the
// all-zero record the zero template.
void bcd_to_text(char* text, const BcdNumber* src) {
    BcdNumber error_zero;
    src = valid_or_error_zero(src, &error_zero);
    std::memcpy(text, kZeroText, sizeof kZeroText);
    if (src->bytes[0] & FLAG_NEG) text[0] = '-';
    if (src->bytes[0] & FLAG_EXP_NEG) text[kExponentSign] = '-';
    for (int k = 0; k < 4; ++k)
        text[kExponentDigits + k] = static_cast<char>('0' + digit_at(src->bytes + 1, k));
    for (int k = 0; k < MANTISSA_DIGITS; ++k)
        text[digit_position(k)] = static_cast<char>('0' + digit_at(rec_mant(src), k));
}

// text = the 66-character form of one token from standard input (BCD_TEXT_SIZE bytes). A
// token of more than 79 characters is consumed and gives the text of zero, as does the end
// of input.
void bcd_read_text(char* text) {
    read_token(text);
}

// dst = the number of one token from standard input; a refused token or the end of input
// gives zero with FLAG_ERROR.
void bcd_read(BcdNumber* dst) {
    char text[BCD_TEXT_SIZE];
    if (read_token(text)) {
        bcd_text_pack(text, dst);
    } else {
        set_domain_error(dst);
    }
}
