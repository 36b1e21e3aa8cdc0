// Plain and fixed result forms, built from the 66-character text of a value.
#include "frontend/format.h"

namespace {

// The parts of a value: its sign, its 58 digits d0 ... d57 and the exponent of d0.
struct Parts {
    bool negative;
    bool zero;
    std::string digits;
    int exponent;
};

Parts parts_of(const BcdNumber& x) {
    char text[BCD_TEXT_SIZE];
    bcd_to_text(text, &x);
    Parts p;
    p.negative = text[0] == '-';
    p.digits = std::string(1, text[1]) + std::string(text + 3, 57);
    p.zero = p.digits[0] == '0';
    int e = 0;
    for (int k = 62; k < 66; ++k) e = e * 10 + (text[k] - '0');
    p.exponent = text[61] == '-' ? -e : e;
    return p;
}

constexpr int kPlainLow = -10;  // |x| >= 1E-10
constexpr int kPlainHigh = 19;  // |x| < 1E+20

}  // namespace

std::string format_plain(const BcdNumber& x) {
    const Parts p = parts_of(x);
    if (p.zero) return "0";
    std::string d = p.digits;
    d.erase(d.find_last_not_of('0') + 1);
    const int e = p.exponent;
    std::string out = p.negative ? "-" : "";
    if (e < kPlainLow || e > kPlainHigh) {
        out += d[0];
        if (d.size() > 1) out += "." + d.substr(1);
        return out + "E" + (e < 0 ? "-" : "+") + std::to_string(e < 0 ? -e : e);
    }
    if (e < 0) return out + "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + d;
    const std::size_t whole = static_cast<std::size_t>(e) + 1;
    if (d.size() <= whole) return out + d + std::string(whole - d.size(), '0');
    return out + d.substr(0, whole) + "." + d.substr(whole);
}

std::string format_fixed(const BcdNumber& x, int n) {
    if (n < 0) n = 0;
    const Parts p = parts_of(x);
    // r = round(|x| * 10^n) as a decimal digit string: the digits down to the place 10^-n,
    // rounded by the digit after them.
    std::string r;
    if (!p.zero) {
        const long long keep = static_cast<long long>(p.exponent) + n + 1;
        if (keep >= 58) {
            r = p.digits + std::string(static_cast<std::size_t>(keep - 58), '0');
        } else if (keep >= 0) {
            r = p.digits.substr(0, static_cast<std::size_t>(keep));
            if (p.digits[static_cast<std::size_t>(keep)] >= '5') {
                std::size_t i = r.size();
                while (i > 0 && r[i - 1] == '9') r[--i] = '0';
                if (i == 0)
                    r.insert(r.begin(), '1');
                else
                    ++r[i - 1];
            }
        }
    }
    const std::size_t decimals = static_cast<std::size_t>(n);
    r.erase(0, r.find_first_not_of('0') == std::string::npos ? r.size() : r.find_first_not_of('0'));
    if (r.size() < decimals + 1) r.insert(0, decimals + 1 - r.size(), '0');
    std::string out = p.negative ? "-" : "+";
    out += r.substr(0, r.size() - decimals);
    if (decimals > 0) out += "." + r.substr(r.size() - decimals);
    return out;
}
