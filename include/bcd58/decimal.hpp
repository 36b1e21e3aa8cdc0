// bcd58::Decimal: a 58-digit decimal number as a C++ value type, header-only over the C
// library of bcd58/bcd.h.
//
//   using namespace bcd58::literals;
//   bcd58::Decimal rate = "0.05"_d, capital = 1000;
//   for (int year = 0; year < 10; ++year) capital *= 1 + rate;
//   std::cout << std::fixed << std::setprecision(2) << capital << '\n';  // +1628.89
//
// A Decimal is exactly one BcdNumber record (32 bytes, trivially copyable), so arrays and
// pointers convert both ways. Every operation is an inline call of the C function with the same
// rounding, flags and accuracy (see bcd58/bcd.h): no allocation, no exception, no check added.
// Failures show as flags in the value (is_error(), is_overflow()), never as exceptions.
// The functions are free functions in namespace bcd58, found by argument-dependent lookup:
// sin(x), gamma(x), pow(x, y).
//
// Construction:
//   Decimal()                 zero
//   Decimal(int), long, ...   every integer exactly (up to 20 digits)
//   Decimal(double)           explicit; the shortest decimal that reads back as the same double
//                             (at most 17 significant digits): Decimal(0.1) is exactly 0.1,
//                             Decimal(1.0 / 3) is 0.3333333333333333. The C function
//                             bcd_from_double keeps six digits instead.
//   Decimal(const char*)      explicit; lenient, as bcd_from_text: never fails ("abc" is 0)
//   Decimal::parse(text, out) strict, as bcd_parse: returns a BcdParseStatus
//   Decimal::from_string(t)   strict: std::optional, empty unless BCD_PARSE_OK
//   "0.1"_d, 0.1_d            literals, exact (the characters as written, never a double)
//
// Output: to_string() is the 66-character form. operator<< honours the stream's floatfield:
// std::fixed with precision p gives p decimals (bcd_format_fixed, which falls back to the
// 66-character form for values it cannot show), std::scientific gives p + 1 significant digits
// (bcd_format_sci, 1 ... 58), and the default floatfield the full 66-character form whatever
// the precision. The stream's width and fill apply as for a string.
#ifndef BCD58_DECIMAL_HPP
#define BCD58_DECIMAL_HPP

#include <charconv>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <type_traits>

#include "bcd58/bcd.h"

namespace bcd58 {

class Decimal {
public:
    // Zero.
    Decimal() noexcept : rec_() {}
    // The record as it stands, flags included.
    Decimal(const BcdNumber& record) noexcept : rec_(record) {}

    // Every integer exactly.
    template <class Int,
              typename std::enable_if<
                  std::is_integral<Int>::value && !std::is_same<Int, bool>::value, int>::type = 0>
    Decimal(Int value) noexcept {
        char text[24];  // a sign, 20 digits of a 64-bit integer, the NUL
        auto done = std::to_chars(text, text + sizeof text - 1, value);
        *done.ptr = '\0';
        bcd_from_text(text, &rec_);
    }
    // The shortest decimal that reads back as the same double (at most 17 digits). +inf and
    // -inf give +MAX and -MAX, a NaN the error zero, as bcd_from_double.
    explicit Decimal(double value) noexcept {
        char text[32];
        auto done = std::to_chars(text, text + sizeof text - 1, value);
        if (done.ec != std::errc() || !is_finite_text(text, done.ptr)) {
            bcd_from_double(&value, &rec_);
            return;
        }
        *done.ptr = '\0';
        bcd_from_text(text, &rec_);
    }
    // Lenient: bcd_from_text, silent ("abc" is zero, "1.2.3" is 123). A null text is zero.
    explicit Decimal(const char* text) noexcept { bcd_from_text(text, &rec_); }
    explicit Decimal(const std::string& text) noexcept { bcd_from_text(text.c_str(), &rec_); }

    // Strict: bcd_parse over the whole text (surrounding white space allowed). out is the number
    // on BCD_PARSE_OK and BCD_PARSE_INEXACT (first 58 digits), zero otherwise.
    static int parse(const char* text, Decimal& out) noexcept {
        return bcd_parse(text, &out.rec_, nullptr);
    }
    static int parse(const std::string& text, Decimal& out) noexcept {
        return parse(text.c_str(), out);
    }
    // Strict: the number, or nothing unless the text is exactly one number (BCD_PARSE_OK).
    static std::optional<Decimal> from_string(const char* text) noexcept {
        Decimal d;
        if (parse(text, d) != BCD_PARSE_OK) return std::nullopt;
        return d;
    }
    static std::optional<Decimal> from_string(const std::string& text) noexcept {
        return from_string(text.c_str());
    }

    // The underlying record, for calls of the C interface.
    const BcdNumber& record() const noexcept { return rec_; }
    BcdNumber& record() noexcept { return rec_; }
    const BcdNumber* c_ptr() const noexcept { return &rec_; }
    BcdNumber* c_ptr() noexcept { return &rec_; }

    // Flags of this value (not sticky: each result carries only its own).
    bool is_error() const noexcept { return (rec_.bytes[0] & FLAG_ERROR) != 0; }
    bool is_overflow() const noexcept { return (rec_.bytes[0] & FLAG_OVERFLOW) != 0; }
    bool is_negative() const noexcept { return (rec_.bytes[0] & FLAG_NEG) != 0; }
    bool is_zero() const noexcept { return rec_.bytes[3] == 0; }
    // The nearest double (bcd_to_double).
    explicit operator double() const noexcept { return bcd_to_double(&rec_); }
    double to_double() const noexcept { return bcd_to_double(&rec_); }

    // The 66-character form: sign, digit, ".", 57 digits, "E", sign, four exponent digits.
    std::string to_string() const {
        char text[BCD_TEXT_SIZE];
        bcd_to_text(text, &rec_);
        return std::string(text);
    }
    // n significant digits (1 ... 58), as bcd_format_sci: "+1.4142E+0000".
    std::string to_sci(int n) const {
        char text[BCD_SCI_SIZE];
        bcd_format_sci(text, &rec_, n);
        return std::string(text);
    }
    // n decimals, as bcd_format_fixed: "+1.41", or the 66-character form as its fall-back.
    std::string to_fixed(int n) const {
        std::string text(static_cast<size_t>(bcd_format_fixed_size(n)), '\0');
        bcd_format_fixed(&text[0], &rec_, n);
        text.resize(std::strlen(text.c_str()));
        return text;
    }

    Decimal& operator+=(const Decimal& b) noexcept {
        bcd_add(&rec_, &b.rec_, &rec_);
        return *this;
    }
    Decimal& operator-=(const Decimal& b) noexcept {
        bcd_sub(&rec_, &b.rec_, &rec_);
        return *this;
    }
    Decimal& operator*=(const Decimal& b) noexcept {
        bcd_mul(&rec_, &b.rec_, &rec_);
        return *this;
    }
    Decimal& operator/=(const Decimal& b) noexcept {
        bcd_div(&rec_, &b.rec_, &rec_);
        return *this;
    }
    Decimal& operator%=(const Decimal& b) noexcept {
        bcd_mod(&rec_, &b.rec_, &rec_);
        return *this;
    }

private:
    struct Uninitialized {};
    // The result slot of an operation, written by the C call before it is read.
    explicit Decimal(Uninitialized) noexcept {}

    static bool is_finite_text(const char* begin, const char* end) noexcept {
        for (const char* p = begin; p != end; ++p)
            if (*p >= '0' && *p <= '9') return true;
        return false;  // "inf", "-inf", "nan"
    }

    template <void (*op)(const BcdNumber*, BcdNumber*)>
    static Decimal unary(const Decimal& x) noexcept {
        Decimal r{Uninitialized{}};
        op(&x.rec_, &r.rec_);
        return r;
    }
    template <void (*op)(const BcdNumber*, const BcdNumber*, BcdNumber*)>
    static Decimal binary(const Decimal& a, const Decimal& b) noexcept {
        Decimal r{Uninitialized{}};
        op(&a.rec_, &b.rec_, &r.rec_);
        return r;
    }

    BcdNumber rec_;

    // Arithmetic: sums cut, products rounded, quotients as bcd_div; % is the exact remainder
    // with the sign of the dividend (bcd_mod).
    friend Decimal operator+(const Decimal& a, const Decimal& b) noexcept {
        return binary<bcd_add>(a, b);
    }
    friend Decimal operator-(const Decimal& a, const Decimal& b) noexcept {
        return binary<bcd_sub>(a, b);
    }
    friend Decimal operator*(const Decimal& a, const Decimal& b) noexcept {
        return binary<bcd_mul>(a, b);
    }
    friend Decimal operator/(const Decimal& a, const Decimal& b) noexcept {
        return binary<bcd_div>(a, b);
    }
    friend Decimal operator%(const Decimal& a, const Decimal& b) noexcept {
        return binary<bcd_mod>(a, b);
    }
    // -x toggles the sign (bcd_chs); zero stays zero.
    friend Decimal operator-(const Decimal& x) noexcept { return unary<bcd_chs>(x); }
    friend Decimal operator+(const Decimal& x) noexcept { return x; }

    // Comparisons by value (bcd_cmp): every zero equals every other, flags play no part.
    friend bool operator==(const Decimal& a, const Decimal& b) noexcept {
        return bcd_cmp(&a.rec_, &b.rec_) == 0;
    }
    friend bool operator!=(const Decimal& a, const Decimal& b) noexcept {
        return bcd_cmp(&a.rec_, &b.rec_) != 0;
    }
    friend bool operator<(const Decimal& a, const Decimal& b) noexcept {
        return bcd_cmp(&a.rec_, &b.rec_) < 0;
    }
    friend bool operator<=(const Decimal& a, const Decimal& b) noexcept {
        return bcd_cmp(&a.rec_, &b.rec_) <= 0;
    }
    friend bool operator>(const Decimal& a, const Decimal& b) noexcept {
        return bcd_cmp(&a.rec_, &b.rec_) > 0;
    }
    friend bool operator>=(const Decimal& a, const Decimal& b) noexcept {
        return bcd_cmp(&a.rec_, &b.rec_) >= 0;
    }

    // The library's functions, by their mathematical names (domains, special values and
    // accuracy as the C function of the same family states).
    friend Decimal abs(const Decimal& x) noexcept { return unary<bcd_abs>(x); }
    // -|x|: the sign forced negative (bcd_neg); unary minus toggles it instead.
    friend Decimal neg(const Decimal& x) noexcept { return unary<bcd_neg>(x); }
    // -1, 0, 1 as a is below, equal to or above b (bcd_cmp).
    friend int compare(const Decimal& a, const Decimal& b) noexcept {
        return bcd_cmp(&a.rec_, &b.rec_);
    }
    friend Decimal trunc(const Decimal& x) noexcept { return unary<bcd_int>(x); }  // Int
    friend Decimal frac(const Decimal& x) noexcept { return unary<bcd_frac>(x); }
    friend Decimal sqrt(const Decimal& x) noexcept { return unary<bcd_sqrt>(x); }
    friend Decimal hypot(const Decimal& a, const Decimal& b) noexcept {
        return binary<bcd_hypot>(a, b);
    }
    friend Decimal sin(const Decimal& x) noexcept { return unary<bcd_sin>(x); }
    friend Decimal cos(const Decimal& x) noexcept { return unary<bcd_cos>(x); }
    friend Decimal tan(const Decimal& x) noexcept { return unary<bcd_tan>(x); }
    friend Decimal csc(const Decimal& x) noexcept { return unary<bcd_csc>(x); }
    friend Decimal sec(const Decimal& x) noexcept { return unary<bcd_sec>(x); }
    friend Decimal cot(const Decimal& x) noexcept { return unary<bcd_cot>(x); }
    friend Decimal abs_sin(const Decimal& x) noexcept { return unary<bcd_abs_sin>(x); }
    friend Decimal asin(const Decimal& x) noexcept { return unary<bcd_asin>(x); }
    friend Decimal acos(const Decimal& x) noexcept { return unary<bcd_acos>(x); }
    friend Decimal atan(const Decimal& x) noexcept { return unary<bcd_atan>(x); }
    // The angle of the point with abscissa a and ordinate b, in [0, 2pi): the library's order,
    // not that of std::atan2(y, x).
    friend Decimal atan2(const Decimal& a, const Decimal& b) noexcept {
        return binary<bcd_atan2>(a, b);
    }
    friend Decimal acot(const Decimal& x) noexcept { return unary<bcd_acot>(x); }
    friend Decimal acsc(const Decimal& x) noexcept { return unary<bcd_acsc>(x); }
    friend Decimal asec(const Decimal& x) noexcept { return unary<bcd_asec>(x); }
    friend Decimal log(const Decimal& x) noexcept { return unary<bcd_ln>(x); }  // natural
    friend Decimal ln(const Decimal& x) noexcept { return unary<bcd_ln>(x); }
    friend Decimal log10(const Decimal& x) noexcept { return unary<bcd_log10>(x); }
    friend Decimal exponent(const Decimal& x) noexcept { return unary<bcd_exponent>(x); }
    friend Decimal exp(const Decimal& x) noexcept { return unary<bcd_exp>(x); }
    friend Decimal exp10(const Decimal& x) noexcept { return unary<bcd_exp10>(x); }
    friend Decimal pow(const Decimal& x, const Decimal& y) noexcept {
        return binary<bcd_pow>(x, y);
    }
    friend Decimal sinh(const Decimal& x) noexcept { return unary<bcd_sinh>(x); }
    friend Decimal cosh(const Decimal& x) noexcept { return unary<bcd_cosh>(x); }
    friend Decimal tanh(const Decimal& x) noexcept { return unary<bcd_tanh>(x); }
    friend Decimal csch(const Decimal& x) noexcept { return unary<bcd_csch>(x); }
    friend Decimal sech(const Decimal& x) noexcept { return unary<bcd_sech>(x); }
    friend Decimal coth(const Decimal& x) noexcept { return unary<bcd_coth>(x); }
    friend Decimal asinh(const Decimal& x) noexcept { return unary<bcd_asinh>(x); }
    friend Decimal acosh(const Decimal& x) noexcept { return unary<bcd_acosh>(x); }
    friend Decimal atanh(const Decimal& x) noexcept { return unary<bcd_atanh>(x); }
    friend Decimal acsch(const Decimal& x) noexcept { return unary<bcd_acsch>(x); }
    friend Decimal asech(const Decimal& x) noexcept { return unary<bcd_asech>(x); }
    friend Decimal acoth(const Decimal& x) noexcept { return unary<bcd_acoth>(x); }
    friend Decimal gamma(const Decimal& x) noexcept { return unary<bcd_gamma>(x); }
    friend Decimal lgamma(const Decimal& x) noexcept { return unary<bcd_lngamma>(x); }
    friend Decimal factorial(const Decimal& x) noexcept { return unary<bcd_fact>(x); }
    // The larger (smaller) as passed, flags included; a (b) on equality.
    friend Decimal max(const Decimal& a, const Decimal& b) noexcept {
        return binary<bcd_max>(a, b);
    }
    friend Decimal min(const Decimal& a, const Decimal& b) noexcept {
        return binary<bcd_min>(a, b);
    }
    // x rounded half away from zero to n significant digits.
    friend Decimal round(const Decimal& x, int n) noexcept {
        Decimal r{Uninitialized{}};
        bcd_round(&x.rec_, &r.rec_, n);
        return r;
    }
    // table[0] + table[1] x + ... + table[n] x^n.
    friend Decimal poly(const Decimal* table, int n, const Decimal& x) noexcept {
        Decimal r{Uninitialized{}};
        bcd_poly(&table->rec_, &x.rec_, &r.rec_, n);
        return r;
    }

    friend std::string to_string(const Decimal& x) { return x.to_string(); }
    friend std::ostream& operator<<(std::ostream& out, const Decimal& x) {
        const std::ios_base::fmtflags field = out.flags() & std::ios_base::floatfield;
        const int precision = out.precision() > 10000 ? 10000 : static_cast<int>(out.precision());
        if (field == std::ios_base::fixed) return out << x.to_fixed(precision);
        if (field == std::ios_base::scientific) return out << x.to_sci(precision + 1);
        return out << x.to_string();
    }
};

static_assert(sizeof(Decimal) == sizeof(BcdNumber), "a Decimal is one record");
static_assert(std::is_trivially_copyable<Decimal>::value, "copied as 32 bytes");
static_assert(std::is_standard_layout<Decimal>::value, "converts to and from BcdNumber");

// The library's constants.
inline Decimal pi() noexcept {
    return K_PI;
}
inline Decimal e() noexcept {
    return K_E;
}
inline Decimal ln2() noexcept {
    return K_LN2;
}
inline Decimal ln10() noexcept {
    return K_LN10;
}
inline Decimal max_value() noexcept {
    return K_POS_MAX;
}

namespace literals {
// "0.05"_d: the characters as written, through bcd_from_text (so a malformed literal is
// lenient; use Decimal::parse for text from outside).
inline Decimal operator""_d(const char* text, std::size_t) noexcept {
    return Decimal(text);
}
// 0.05_d, 42_d, 1'000_d: a decimal number literal's own characters, never a double; digit
// separators are left out.
inline Decimal operator""_d(const char* text) noexcept {
    if (std::strchr(text, '\'') == nullptr) return Decimal(text);
    char digits[256];  // a literal longer than this keeps its first 255 characters
    std::size_t n = 0;
    for (const char* p = text; *p != '\0' && n + 1 < sizeof digits; ++p)
        if (*p != '\'') digits[n++] = *p;
    digits[n] = '\0';
    return Decimal(digits);
}
}  // namespace literals

}  // namespace bcd58

#endif
