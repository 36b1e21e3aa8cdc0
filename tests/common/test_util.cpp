/*
 * Builds records from literals, runs operations on them and judges the results for the test
 * programs. Exact checks compare whole records byte by byte. Checks with a tolerance turn the
 * result into text, parse that and the reference into digit strings, bring both to one scale and
 * subtract them digit by digit, so only the finished difference is rounded to a double. Two
 * further helpers work on decimal words of 18 digits, most significant first; the seeded one
 * carries its state in the caller's seed.
 */
#include "common/test_util.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

BcdNumber num(const char* literal) {
    BcdNumber x;
    bcd_from_text(literal, &x);
    return x;
}

BcdNumber flagged(BcdNumber x, uint8_t flags) {
    x.bytes[0] = static_cast<uint8_t>(x.bytes[0] | flags);
    return x;
}

std::string text(const BcdNumber& x) {
    char buf[BCD_TEXT_SIZE + 16];
    bcd_to_text(buf, &x);
    return buf;
}

// Prints the flag byte and then all 32 bytes, so that records with the same text but different
// bytes can be told apart in a failure message.
std::string describe(const BcdNumber& x) {
    char flags[16];
    std::snprintf(flags, sizeof flags, " [0x%02X]", x.bytes[0]);
    std::string hex;
    char b[4];
    for (int i = 0; i < 32; ++i) {
        std::snprintf(b, sizeof b, "%02X", x.bytes[i]);
        hex += b;
    }
    return text(x) + flags + " bytes " + hex;
}

::testing::AssertionResult BcdSame(const BcdNumber& got, const BcdNumber& expected) {
    // Flags count as well, since byte 0 is part of the comparison.
    if (std::memcmp(got.bytes, expected.bytes, 32) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\n     got " << describe(got) << "\nexpected " << describe(expected);
}

::testing::AssertionResult BcdIs(const BcdNumber& got, const char* literal, uint8_t extra_flags) {
    return BcdSame(got, flagged(num(literal), extra_flags));
}

namespace {
// A decimal value as sign, digit string without leading zeros and the exponent of its first
// digit. Zero has no digits.
struct Decimal {
    bool neg = false;
    std::string digits;
    long exp = 0;
};

Decimal parse_decimal(const char* s) {
    Decimal d;
    const char* p = s;
    if (*p == '+' || *p == '-') d.neg = *p++ == '-';
    // Here -1 means not seen yet; count numbers the digits from the left, leading zeros included.
    long point = -1, count = 0, first = -1;
    for (; *p && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            point = count;
            continue;
        }
        if (*p < '0' || *p > '9') continue;
        if (first < 0 && *p != '0') first = count;
        if (first >= 0) d.digits += *p;
        ++count;
    }
    if (point < 0) point = count;
    long e = (*p == 'e' || *p == 'E') ? std::strtol(p + 1, nullptr, 10) : 0;
    // A zero loses its sign and exponent here, so -0 and 0E+5 parse alike.
    if (first < 0) return Decimal{};
    // For "0.05", point is 1 and first is 2, which gives exponent -2, the place of the 5.
    d.exp = e + (point - first) - 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Digits of |value| scaled so that the last digit is worth 10^scale (scale <= every digit's).
std::vector<int> scaled(const Decimal& d, long scale) {
    std::vector<int> v;
    for (char c : d.digits) v.push_back(c - '0');
    // The place of the last digit held: digits 12 with exponent 0 end at -1, so scale -3 appends
    // two zeros and gives 1200.
    long last = d.exp - static_cast<long>(d.digits.size()) + 1;
    for (long i = scale; i < last; ++i) v.push_back(0);
    return v;
}

// Signed difference a - b of big decimal digit vectors, as a double times 10^0.
double difference(std::vector<int> a, bool aneg, std::vector<int> b, bool bneg) {
    // The extra leading zero leaves room for a carry, and equal lengths make the vector comparison
    // below a numeric one.
    size_t n = std::max(a.size(), b.size()) + 1;
    a.insert(a.begin(), n - a.size(), 0);
    b.insert(b.begin(), n - b.size(), 0);
    std::vector<int> r(n, 0);
    bool neg;
    // With equal signs the smaller magnitude is taken from the larger, so the final borrow is
    // zero; the sign flips when b is the larger.
    if (aneg == bneg) {
        bool a_ge_b = a >= b;
        const std::vector<int>& big = a_ge_b ? a : b;
        const std::vector<int>& small = a_ge_b ? b : a;
        int borrow = 0;
        for (size_t i = n; i-- > 0;) {
            int v = big[i] - small[i] - borrow;
            borrow = v < 0;
            r[i] = v + (borrow ? 10 : 0);
        }
        neg = a_ge_b ? aneg : !aneg;
    } else {
        int carry = 0;
        for (size_t i = n; i-- > 0;) {
            int v = a[i] + b[i] + carry;
            carry = v / 10;
            r[i] = v % 10;
        }
        neg = aneg;
    }
    double value = 0;
    for (int digit : r) value = value * 10 + digit;
    return neg ? -value : value;
}
}  // namespace

double ulp_error(const BcdNumber& got, const char* reference) {
    Decimal g = parse_decimal(text(got).c_str());
    Decimal r = parse_decimal(reference);
    // One unit is the 58th digit of the reference, or of the result when the reference is zero.
    long unit = (r.digits.empty() ? g.exp : r.exp) - 57;
    if (g.digits.empty() && r.digits.empty()) return 0;
    long scale = unit;
    if (!g.digits.empty()) scale = std::min(scale, g.exp - static_cast<long>(g.digits.size()) + 1);
    if (!r.digits.empty()) scale = std::min(scale, r.exp - static_cast<long>(r.digits.size()) + 1);
    if (unit - scale > 300) {
        // Far more reference digits than a double can weigh: cut the reference.
        r.digits.resize(static_cast<size_t>(std::max(0L, r.exp - (unit - 200) + 1)));
        scale = std::max(scale, unit - 200);
        // A result reaching below the cut scale cannot be lined up with it, so it counts as
        // infinitely wrong.
        if (!g.digits.empty() && g.exp - static_cast<long>(g.digits.size()) + 1 < scale)
            return HUGE_VAL;
    }
    double diff = difference(scaled(g, scale), g.neg, scaled(r, scale), r.neg);
    return std::fabs(diff) * std::pow(10.0, static_cast<double>(scale - unit));
}

::testing::AssertionResult BcdNear(const BcdNumber& got, const char* reference, double max_ulps) {
    double e = ulp_error(got, reference);
    if (e <= max_ulps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\n      got " << describe(got) << "\nreference " << reference << "\n    error " << e
           << " units of the 58th digit (allowed " << max_ulps << ")";
}

BcdNumber apply(UnaryOp f, const BcdNumber& x) {
    BcdNumber r;
    f(&x, &r);
    return r;
}

BcdNumber apply(UnaryOp f, const char* literal) {
    return apply(f, num(literal));
}

void expect_near_all(UnaryOp f, const char* name, const AccuracyCase* cases, size_t n) {
    for (size_t i = 0; i < n; ++i)
        EXPECT_BCD_NEAR(apply(f, cases[i].x), cases[i].reference, cases[i].ulps)
            << name << "(" << cases[i].x << ")";
}

// Place 20 in four words expects 100 in word 2 and zeros elsewhere; place must be below 18 * n.
bool words_hold_power_of_ten(const uint64_t* words, int n, int place) {
    for (int i = 0; i < n; ++i) {
        uint64_t expected = 0;
        if (i == n - 1 - place / 18) {
            expected = 1;
            for (int p = 0; p < place % 18; ++p) expected *= 10;
        }
        if (words[i] != expected) return false;
    }
    return true;
}

// The seed advances 58 times whatever digits is, so later draws do not depend on it. Word 0
// receives only the top four digits, places 57 to 54, and is then folded into lowest..highest;
// lowest must not exceed highest.
void seeded_mantissa_words(uint64_t* seed, int digits, uint64_t lowest, uint64_t highest,
                           uint64_t* m) {
    for (int i = 0; i < 4; ++i) m[i] = 0;
    for (int d = 0; d < 58; ++d) {
        *seed = *seed * 6364136223846793005ull + 1442695040888963407ull;
        uint64_t v = d < digits ? (*seed >> 33) % 10 : 0;
        const int place = 57 - d;  // the digit's place in M
        for (int p = 0; p < place % 18; ++p) v *= 10;
        m[3 - place / 18] += v;
    }
    m[0] = lowest + m[0] % (highest - lowest + 1);
}
