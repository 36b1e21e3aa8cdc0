// Strict parsing of decimal literals: the grammar is checked first, and only a text that is one
// well-formed number in range reaches the normalization shared with bcd_from_text, so both
// readers give the same digits for the same number.
#include <climits>

#include "bcd/bcd.h"
#include "bcd/record.h"

namespace {

using bcd58::detail::EXPONENT_LIMIT;
using bcd58::detail::MANTISSA_DIGITS;
// Exponent values and digit counts saturate here; far beyond any exponent in range, and small
// enough that their sums cannot overflow.
constexpr long long kSaturation = 1LL << 40;

inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
inline bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
inline bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// A character that would continue a number token, so that the number before it is malformed.
inline bool continues_number(char c) {
    return is_digit(c) || is_letter(c) || c == '_' || c == '.';
}
inline long long saturating_add(long long a, long long b) {
    long long s = a + b;
    return s > kSaturation ? kSaturation : (s < -kSaturation ? -kSaturation : s);
}

int fail(int status, const char* text, BcdNumber* result, const char** end) {
    bcd_zero(result);
    if (end != nullptr) *end = text;
    return status;
}

// What the mantissa of a literal holds. The decimal exponent of its first significant digit is
// tracked relative to the point: integer digits from the first significant one count up,
// fraction zeros before it count down.
struct Mantissa {
    // The exponent of the first significant digit, without "e": -1 until an integer digit
    // is significant, one less for each fraction zero before the first significant digit.
    long long lead_exponent = -1;
    long long significant = 0;  // significant digits seen (saturated)
    bool have_digit = false, have_significant = false, dropped_nonzero = false;

    // One digit; `fraction` for a digit after the point.
    void take(char c, bool fraction) {
        have_digit = true;
        if (!have_significant) {
            if (c == '0') {
                if (fraction) lead_exponent = saturating_add(lead_exponent, -1);
                return;
            }
            have_significant = true;
        }
        if (significant >= MANTISSA_DIGITS && c != '0') dropped_nonzero = true;
        significant = saturating_add(significant, 1);
        if (!fraction) lead_exponent = significant - 1;
    }
};

// Digits, an optional point, digits: the characters after them.
const char* scan_mantissa(const char* p, Mantissa* m) {
    for (; is_digit(*p); ++p) m->take(*p, false);
    if (*p != '.') return p;
    for (++p; is_digit(*p); ++p) m->take(*p, true);
    return p;
}

// The exponent part, "e" or "E", an optional sign and at least one digit, or nothing: the
// characters after it, or null when an "e" has no digit. The value saturates.
const char* scan_exponent(const char* p, long long* exponent) {
    *exponent = 0;
    if (*p != 'e' && *p != 'E') return p;
    ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!is_digit(*p)) return nullptr;
    for (; is_digit(*p); ++p) {
        *exponent = *exponent * 10 + (*p - '0');
        if (*exponent > kSaturation) *exponent = kSaturation;
    }
    if (negative) *exponent = -*exponent;
    return p;
}

}  // namespace

int bcd_parse(const char* text, BcdNumber* result, const char** end) {
    if (text == nullptr) return fail(BCD_PARSE_EMPTY, "", result, end);
    const char* p = text;
    while (is_space(*p)) ++p;
    if (*p == '\0') return fail(BCD_PARSE_EMPTY, text, result, end);
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    Mantissa m;
    p = scan_mantissa(p, &m);
    if (!m.have_digit) return fail(BCD_PARSE_SYNTAX, text, result, end);
    long long exponent = 0;
    p = scan_exponent(p, &exponent);
    if (p == nullptr || continues_number(*p)) return fail(BCD_PARSE_SYNTAX, text, result, end);
    const char* number_end = p;
    // A number text longer than INT_MAX characters is refused as out of range.
    if (number_end - start > INT_MAX) return fail(BCD_PARSE_RANGE, text, result, end);
    if (end == nullptr) {
        while (is_space(*p)) ++p;
        if (*p != '\0') return fail(BCD_PARSE_TRAILING, text, result, end);
    }
    if (m.have_significant) {
        long long e = saturating_add(exponent, m.lead_exponent);
        if (e > EXPONENT_LIMIT || e < -EXPONENT_LIMIT)
            return fail(BCD_PARSE_RANGE, text, result, end);
    }
    // In range and well formed: the normalization of bcd_from_text gives the record.
    bcd58::detail::text_literal(start, static_cast<std::size_t>(number_end - start), result);
    if (end != nullptr) *end = number_end;
    return m.dropped_nonzero ? BCD_PARSE_INEXACT : BCD_PARSE_OK;
}
