/*
 * Runs the decimal library's operations over reproducible arguments and condenses each operation's
 * results into a count, a running hash and a few readable samples. An argument builder mixes fixed
 * edge cases with draws from a generator seeded by the operation's name, the run functions feed
 * the arguments through the operation, and a collector folds in the results in call order. The
 * digests are then written as text lines that the parser at the end can read back. Because hash
 * and generator are both sequential, adding, removing or reordering a draw or a case changes the
 * digest of the operation concerned.
 */
#include "golden/golden_cases.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include "bcd/bcd.h"
#include "eval/eval.h"

namespace golden {
namespace {

// ---- Deterministic generator (splitmix64: the same sequence on every platform) ----
struct Rng {
    // The whole generator is this one word, so a copied Rng would replay the same numbers. The
    // helpers therefore take it by reference and advance the caller's sequence.
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Takes one draw and reduces it modulo n, so n must be at least 1; the result lies in 0 ... n
    // - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // Both ends are included and lo must not exceed hi: range(-3, 3) is -3 + below(7), giving -3
    // ... 3.
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool coin() { return (next() & 1) != 0; }
};

// FNV-1a over the bytes of s. Passing an earlier hash as h continues it, which is how a digest
// chains its results. Reading the characters as unsigned keeps bytes from 0x80 up the same whether
// or not the target's char is signed.
uint64_t fnv1a(const std::string& s, uint64_t h = 0xCBF29CE484222325ull) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

BcdNumber lit(const char* s) {
    BcdNumber x;
    bcd_from_text(s, &x);
    return x;
}

// Writes the high nibble of each byte first, so the 64 characters show the sign and flag byte,
// four exponent digits and then the 58 mantissa digits in reading order.
std::string hex(const BcdNumber& x) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < 32; ++i) {
        s += digits[x.bytes[i] >> 4];
        s += digits[x.bytes[i] & 15];
    }
    return s;
}

// The explicit length keeps zero bytes, so a whole record or buffer can be hashed, including what
// follows a text's terminator.
std::string bytes_of(const void* p, size_t n) {
    return std::string(static_cast<const char*>(p), n);
}

// The bytes of an integer result, least significant first whatever the target's byte order, so
// that a big-endian target folds the same bytes as a little-endian one.
std::string le_bytes_of(uint64_t v, size_t n) {
    std::string s;
    // For v = 0x0102 and n = 4 this appends 02 01 00 00.
    for (size_t i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
std::string le_bytes_of(int v) {
    return le_bytes_of(static_cast<uint32_t>(v), 4);  // as a 32-bit int
}
std::string le_bytes_of(double d) {
    // Hashing the bit pattern rather than a printed value keeps results apart that compare equal,
    // such as 0 and -0.
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return le_bytes_of(bits, sizeof bits);
}

// A record with 58 random digits (d0 != 0), exponent e and a random sign.
BcdNumber full(Rng& r, int e) {
    // The record must start as zeros because the digits are ORed into it nibble by nibble.
    BcdNumber x{};
    for (int i = 0; i < 58; ++i) {
        int d = i == 0 ? r.range(1, 9) : r.below(10);
        // Even digit positions go to the high nibble and odd ones to the low: digit 0 lands in the
        // high half of byte 3, digit 57 in the low half of byte 31.
        x.bytes[3 + i / 2] |= static_cast<uint8_t>(i % 2 ? d : d << 4);
    }
    // The exponent is stored as a magnitude of four BCD digits with its sign apart, so e must stay
    // within -9999 ... 9999. For e = -1234, byte 1 becomes 0x12, byte 2 becomes 0x34 and byte 0
    // gets 0x40; a negative number adds 0x80.
    int m = e < 0 ? -e : e;
    x.bytes[1] = static_cast<uint8_t>((m / 1000) << 4 | (m / 100) % 10);
    x.bytes[2] = static_cast<uint8_t>(((m / 10) % 10) << 4 | m % 10);
    x.bytes[0] = static_cast<uint8_t>((e < 0 ? 0x40 : 0) | (r.coin() ? 0x80 : 0));
    return x;
}

// A record with few significant digits: integers, halves and short decimals, where the exact
// cases of the methods live.
BcdNumber short_value(Rng& r) {
    char buf[64];
    switch (r.below(4)) {
        case 0:
            std::snprintf(buf, sizeof buf, "%d", r.range(-200, 200));
            break;
        case 1:
            std::snprintf(buf, sizeof buf, "%d.5", r.range(-60, 60));
            break;
        case 2: {
            // one draw a statement: the order of a call's arguments is the compiler's choice
            int fraction = r.below(1000);
            // The fraction is padded to three digits, so whole = -3 with fraction = 7 gives
            // "-3.007".
            int whole = r.range(-20, 20);
            std::snprintf(buf, sizeof buf, "%d.%03d", whole, fraction);
        } break;
        default: {
            int exponent = r.range(-80, 80);
            int mantissa = r.range(1, 99);
            std::snprintf(buf, sizeof buf, "%dE%d", mantissa, exponent);
        } break;
    }
    return lit(buf);
}

// The fixed arguments every unary operation sees: special records, the edges of the
// methods' ranges and bands, neighbours of the poles and exact cases.
std::vector<BcdNumber> edge_values() {
    // The list is built partly with bcd_from_text, bcd_add and bcd_sub. A change in the results of
    // those three can therefore alter the arguments, and so the digests, of operations that did
    // not change themselves.
    std::vector<BcdNumber> v;
    const char* fixed[] = {
        "0",
        "1",
        "-1",
        "2",
        "-2",
        "0.5",
        "-0.5",
        "3",
        "-3",
        "10",
        "0.1",
        "-0.1",
        "0.99",
        "1.1",
        "0.999",
        "1.001",
        "1E-3",
        "1E-4",
        "9.99E-4",
        "1E-12",
        "1E-20",
        "1E-29",
        "1E-30",
        "1E-50",
        "1E-57",
        "1E-58",
        "1E-59",
        "-1E-57",
        "1E-100",
        "1E-1000",
        "1E-9999",
        "9.999999999999999999999999999999999999999999999999999999999E+9999",
        "1E+9999",
        "1E+22",
        "1E+57",
        "1E+58",
        "1E+100",
        "1E+1000",
        "-1E+1000",
        "7.3",
        "150.5",
        "30",
        "30.5",
        "31",
        "29.999",
        "30.0000000000000000000000000000000000000000000000000000001",
        "54",
        "55",
        "53.5",
        "3.0000000000000000000000000000000000000000000000000000000001",
        "2.9999999999999999999999999999999999999999999999999999999999",
        "171",
        "1000",
        "3260.5",
        "-3260.5",
        "-0.5",
        "-1.5",
        "-10.5",
        "-49.5",
        "22026",
        "23025.85",
        "23026",
        "-23026",
        "230.26",
        "0.4",
        "0.6",
        "0.7",
        "0.8",
        "1.5",
        "5",
        "-5",
        "100",
        "0.7853981633974483096156608458198757210492923498437764552437",
        "1.570796326794896619231321691639751442098584699687552910487",
        "3.141592653589793238462643383279502884197169399375105820975",
        "6.283185307179586476925286766559005768394338798750211641950",
        "2.718281828459045235360287471352662497757247093699959574967",
        "0.6931471805599453094172321214581765680755001343602552541206",
        "2.302585092994045684017991454684364207601101488628772976033",
    };
    for (const char* s : fixed) {
        BcdNumber x = lit(s);
        v.push_back(x);
        // Each nonzero value is also added with its sign bit flipped. The test looks at the first
        // two mantissa digits, which are both 0 for zero; a negative zero is added separately at
        // the end.
        if (!(x.bytes[3] == 0)) {
            BcdNumber n = x;
            n.bytes[0] ^= 0x80;
            v.push_back(n);
        }
    }
    // 1 +- 10^-k, 9 * 10^-k, and integers where tables and recurrences switch.
    char buf[80];
    // For k = 1 the five values are 1.1, 0.9, -1.1, 0.9 and -0.95. At k = 58 and 59 the small term
    // lies below the last of the 58 digits of 1, so the sums also show what an addition does with
    // a term it cannot hold.
    for (int k = 1; k <= 59; ++k) {
        std::snprintf(buf, sizeof buf, "1E-%d", k);
        BcdNumber t = lit(buf), s;
        bcd_add(&K_ONE, &t, &s);
        v.push_back(s);
        bcd_sub(&K_ONE, &t, &s);
        v.push_back(s);
        bcd_sub(&K_MINUS_ONE, &t, &s);
        v.push_back(s);
        std::snprintf(buf, sizeof buf, "9E-%d", k);
        v.push_back(lit(buf));
        std::snprintf(buf, sizeof buf, "-9.5E-%d", k);
        v.push_back(lit(buf));
    }
    for (int n = -60; n <= 60; ++n) {
        std::snprintf(buf, sizeof buf, "%d", n);
        v.push_back(lit(buf));
        // negative integers plus and minus a small d, the neighbourhood of Gamma's poles
        if (n < 0 && n >= -50 && n % 7 == 0) {
            // For n = -7 the two texts are -7.00000000000000000001 and -6.99999999999999999999,
            // just below and just above the integer. Since n is at most -7 here, n + 1 never
            // reaches 0 and the minus sign is not lost.
            std::snprintf(buf, sizeof buf, "%d.00000000000000000001", n);
            v.push_back(lit(buf));
            std::snprintf(buf, sizeof buf, "%d.99999999999999999999", n + 1);
            v.push_back(lit(buf));
        }
    }
    // k * pi/2 rounded to 58 digits for k = 1 ... 100, and its neighbours.
    BcdNumber m = K_ZERO;
    for (int k = 1; k <= 100; ++k) {
        // The multiples come from repeated addition, so each value carries the effect of the
        // additions before it. Kept are k = 1 ... 12 and then 18, 27, ... 99, which makes 22
        // multiples with one neighbour each.
        bcd_add(&m, &K_HALF_PI, &m);
        if (k <= 12 || k % 9 == 0) {
            v.push_back(m);
            BcdNumber t = m;
            // Flipping the lowest bit moves the last digit by one and keeps it a decimal digit: 8
            // becomes 9 and 9 becomes 8, with no carry to handle.
            t.bytes[31] = static_cast<uint8_t>(t.bytes[31] ^ 0x01);
            v.push_back(t);
        }
    }
    v.push_back(K_POS_MAX);
    v.push_back(K_NEG_MAX);
    v.push_back(K_NINES_E999);
    // Well-formed but unusual records: flags on ordinary values and on zero, an exponent sign
    // on exponent 0, a zero with stray digits behind its first mantissa byte.
    BcdNumber x = lit("1.5");
    x.bytes[0] |= 0x02;
    v.push_back(x);
    x = lit("-2.5");
    x.bytes[0] |= 0x20;
    v.push_back(x);
    x = lit("4");
    x.bytes[0] |= 0x40;
    v.push_back(x);
    x = K_ZERO;
    x.bytes[0] = 0x02;
    v.push_back(x);
    x = K_ZERO;
    x.bytes[0] = 0x22;
    v.push_back(x);
    x = K_ZERO;
    x.bytes[10] = 0x45;
    v.push_back(x);
    x = K_ZERO;
    x.bytes[0] = 0x80;
    v.push_back(x);
    return v;
}

// Arguments of a unary operation: the edges, an exponent sweep over -70 ... 70 (every band
// edge of every method), full mantissas over the whole exponent range, near the unit
// exponents, and short values; `extra` more random ones in the long mode.
std::vector<BcdNumber> unary_args(Rng& r, long extra) {
    // The fixed values come first and the extra ones last, so a longer run begins with the same
    // arguments as a short one. Between them stand 141 * 3 = 423 sweep values and 1100 further
    // random ones.
    std::vector<BcdNumber> v = edge_values();
    for (int e = -70; e <= 70; ++e)
        for (int i = 0; i < 3; ++i) v.push_back(full(r, e));
    for (int i = 0; i < 300; ++i) v.push_back(full(r, r.range(-9999, 9999)));
    for (int i = 0; i < 500; ++i) v.push_back(full(r, r.range(-3, 3)));
    for (int i = 0; i < 300; ++i) v.push_back(short_value(r));
    // With extra = 0 this loop draws nothing. Each pass spends one draw on the kind of value and
    // the rest on the value itself.
    for (long i = 0; i < extra; ++i) {
        switch (r.below(4)) {
            case 0:
                v.push_back(full(r, r.range(-9999, 9999)));
                break;
            case 1:
                v.push_back(full(r, r.range(-70, 70)));
                break;
            case 2:
                v.push_back(full(r, r.range(-3, 3)));
                break;
            default:
                v.push_back(short_value(r));
                break;
        }
    }
    return v;
}

// Pairs for a binary operation: a grid of edge values, full mantissas whose exponents differ by
// 0 ... 61 (every alignment of the two mantissas), equal and opposite operands, and random pairs.
std::vector<std::pair<BcdNumber, BcdNumber>> binary_args(Rng& r, long extra) {
    std::vector<std::pair<BcdNumber, BcdNumber>> v;
    std::vector<BcdNumber> e = edge_values();
    // The strides of 7 and 11 thin the square of all edge pairs to about one in 77, while the two
    // sides still step through different parts of the list.
    for (size_t i = 0; i < e.size(); i += 7)
        for (size_t j = 0; j < e.size(); j += 11) v.push_back({e[i], e[j]});
    for (int d = 0; d <= 61; ++d)
        for (int i = 0; i < 6; ++i) {
            int base = r.range(-40, 40);
            // The braces matter: elements of a braced list are evaluated from left to right, so
            // the first operand takes its draws before the second on every compiler. Arguments of
            // an ordinary call have no such fixed order.
            v.push_back({full(r, base), full(r, base - d)});
            // The same exponent gap with the smaller operand first, so that both orders of
            // alignment occur. With d = 61 the two mantissas of 58 digits no longer overlap.
            v.push_back({full(r, base - d), full(r, base)});
        }
    for (int i = 0; i < 100; ++i) {
        // Each a yields three pairs: with itself, with its negative, and with a copy whose last
        // digit is redrawn. In the third the leading 57 digits agree, so a subtraction cancels
        // nearly everything; one time in ten the redrawn digit is the old one.
        BcdNumber a = full(r, r.range(-30, 30)), b = a;
        v.push_back({a, b});
        b.bytes[0] ^= 0x80;
        v.push_back({a, b});
        b = a;
        b.bytes[31] = static_cast<uint8_t>((b.bytes[31] & 0xF0) | r.below(10));
        v.push_back({a, b});
    }
    for (int i = 0; i < 300; ++i)
        v.push_back({full(r, r.range(-9999, 9999)), full(r, r.range(-9999, 9999))});
    for (int i = 0; i < 300; ++i) v.push_back({short_value(r), short_value(r)});
    for (int i = 0; i < 300; ++i) v.push_back({full(r, r.range(-3, 3)), short_value(r)});
    for (long i = 0; i < extra; ++i) {
        // Drawn on every pass although only the first case uses it. Moving it into that case would
        // shift the sequence for all later pairs.
        int ea = r.range(-60, 60);
        switch (r.below(3)) {
            case 0:
                v.push_back({full(r, ea), full(r, ea - r.range(-62, 62))});
                break;
            case 1:
                v.push_back({full(r, r.range(-9999, 9999)), full(r, r.range(-9999, 9999))});
                break;
            default:
                v.push_back({full(r, r.range(-3, 3)), short_value(r)});
                break;
        }
    }
    return v;
}

// Collects the results of one operation into its digest and samples.
struct Collector {
    OpDigest d;
    explicit Collector(const char* name) {
        d.name = name;
        // Starting from the name gives two operations different hashes even when their results are
        // identical.
        d.hash = fnv1a(name);
    }
    void add(const std::string& argument, const std::string& result_bytes,
             const std::string& result_text) {
        // The size is mixed in before the bytes so that the boundaries between results count: "ab"
        // then "c" does not fold like "a" then "bc". The argument is left out of the hash and
        // serves only the samples.
        d.hash = fnv1a(result_bytes, d.hash ^ static_cast<uint64_t>(result_bytes.size()));
        // Only the first kSampleCount results are kept as text, under their zero-based index;
        // later ones show up in the hash and the count alone.
        if (d.count < kSampleCount)
            d.samples.push_back({static_cast<int>(d.count), argument, result_text});
        ++d.count;
    }
    void add(const std::string& argument, const BcdNumber& result) {
        // All 32 bytes are hashed, so a difference in a flag or in the sign of a zero changes the
        // digest even where the numeric value is the same.
        add(argument, bytes_of(result.bytes, 32), hex(result));
    }
};

// Each operation gets its own sequence, so adding or reordering operations leaves the arguments of
// the others as they were. Renaming one changes both its arguments and its starting hash.
uint64_t seed_of(const char* name) {
    return fnv1a(name) ^ 0x5EEDull;
}

using Unary = void (*)(const BcdNumber*, BcdNumber*);
using Binary = void (*)(const BcdNumber*, const BcdNumber*, BcdNumber*);

void run_unary(std::vector<OpDigest>& out, const char* name, Unary f, long extra) {
    Rng r(seed_of(name));
    Collector c(name);
    // The argument list is complete before the first call, so the results of f cannot influence
    // what is drawn.
    for (const BcdNumber& x : unary_args(r, extra)) {
        BcdNumber y;
        f(&x, &y);
        c.add(hex(x), y);
    }
    out.push_back(c.d);
}

void run_binary(std::vector<OpDigest>& out, const char* name, Binary f, long extra) {
    Rng r(seed_of(name));
    Collector c(name);
    for (const auto& p : binary_args(r, extra)) {
        BcdNumber y;
        f(&p.first, &p.second, &y);
        c.add(hex(p.first) + "," + hex(p.second), y);
    }
    out.push_back(c.d);
}

// Powers also see integral, half-integral and short exponents on every kind of base.
void run_pow(std::vector<OpDigest>& out, long extra) {
    Rng r(seed_of("pow"));
    Collector c("pow");
    // Shared by the random pairs and the grid below, so both go into one digest in that order.
    auto one = [&](const BcdNumber& a, const BcdNumber& b) {
        BcdNumber y;
        bcd_pow(&a, &b, &y);
        c.add(hex(a) + "," + hex(b), y);
    };
    for (const auto& p : binary_args(r, extra)) one(p.first, p.second);
    const char* bases[] = {"2",   "-2",  "10",   "-10", "1.5", "0.1", "-0.1", "3",
                           "0.5", "7.3", "-7.3", "1",   "-1",  "0",   "1E-5", "1E+5"};
    const char* exps[] = {"3",   "10",   "190",  "7",      "53",     "-1",    "-2",  "0",
                          "0.5", "-0.5", "1E+5", "-99999", "-10001", "10001", "2.5", "1E-60"};
    // The 16 bases by 16 exponents give 256 pairs, among them 0 to the 0, 0 to a negative power
    // and a negative base with a fractional exponent.
    for (const char* b : bases)
        for (const char* e : exps) one(lit(b), lit(e));
    out.push_back(c.d);
}

// Operations with a digit count: every n from below the range to above it.
void run_counted(std::vector<OpDigest>& out, long extra) {
    {
        Rng r(seed_of("round"));
        Collector c("round");
        // Only an eighth of the extra arguments are used because each is run with several digit
        // counts.
        std::vector<BcdNumber> xs = unary_args(r, extra / 8);
        // Every fifth argument gets all 62 counts from -1 to 60; the others step by 13 and get -1,
        // 12, 25, 38 and 51.
        for (size_t i = 0; i < xs.size(); ++i)
            for (int n = -1; n <= 60; n += (i % 5 == 0 ? 1 : 13)) {
                BcdNumber y;
                bcd_round(&xs[i], &y, n);
                c.add(hex(xs[i]) + " n=" + std::to_string(n), y);
            }
        out.push_back(c.d);
    }
    {
        Rng r(seed_of("format_sci"));
        Collector c("format_sci");
        std::vector<BcdNumber> xs = unary_args(r, extra / 8);
        char buf[BCD_SCI_SIZE];
        for (size_t i = 0; i < xs.size(); ++i)
            for (int n = -1; n <= 60; n += (i % 5 == 0 ? 1 : 17)) {
                // The whole buffer is hashed, so bytes left from the previous, possibly longer
                // text must be cleared first.
                std::memset(buf, 0, sizeof buf);
                bcd_format_sci(buf, &xs[i], n);
                c.add(hex(xs[i]) + " n=" + std::to_string(n), bytes_of(buf, sizeof buf), buf);
            }
        out.push_back(c.d);
    }
    {
        Rng r(seed_of("format_fixed"));
        Collector c("format_fixed");
        std::vector<BcdNumber> xs = unary_args(r, extra / 8);
        const int big[] = {62, 63, 64, 100, 1000, 9999, 10056, 10057, 20000};
        std::vector<char> buf;
        for (size_t i = 0; i < xs.size(); ++i) {
            std::vector<int> ns;
            for (int n = -1; n <= 61; n += (i % 5 == 0 ? 1 : 11)) ns.push_back(n);
            // The very large counts make long strings, so only every 23rd argument gets them.
            if (i % 23 == 0) ns.insert(ns.end(), std::begin(big), std::end(big));
            for (int n : ns) {
                // The buffer is sized anew for each n by the library's own size function, and
                // assign also clears what an earlier text left in it.
                buf.assign(static_cast<size_t>(bcd_format_fixed_size(n)), '\0');
                bcd_format_fixed(buf.data(), &xs[i], n);
                std::string s(buf.data());
                // The hash covers the full text; only the sample is shortened to "long" once the
                // text exceeds 90 characters.
                c.add(hex(xs[i]) + " n=" + std::to_string(n), s, s.size() > 90 ? "long" : s);
            }
        }
        out.push_back(c.d);
    }
}

// Random literals: digits, points, exponents, signs, blanks and stray characters.
std::string random_literal(Rng& r) {
    // The repeated digits set the odds: 40 of the 49 characters are digits. The draw further down
    // uses the size less one so that the terminating zero is never picked.
    static const char alphabet[] = "0123456789012345678901234567890123456789..eE+-  x";
    std::string s;
    // Drawn before the branch, so the well-formed case spends this draw too without using it.
    int len = r.range(0, 80);
    if (r.below(3) == 0) {
        // a well-formed number with many digits and an exponent near the limits
        s = r.coin() ? "-" : "";
        int digits = r.range(1, 75);
        for (int i = 0; i < digits; ++i) s += static_cast<char>('0' + r.below(10));
        // At least one digit is present, so the position works out to half the length: "12345"
        // becomes "12.345" and "-12" becomes "-.12".
        if (r.coin()) s.insert(s.size() / 2 + (s.empty() ? 0 : 1) - 1, ".");
        // The limits reach past 9999, the largest exponent four digits can hold, so that overflow
        // and underflow occur as well as values just inside.
        if (r.coin()) s += "E" + std::to_string(r.range(-10080, 10080));
        return s;
    }
    for (int i = 0; i < len; ++i) s += alphabet[r.below(sizeof alphabet - 1)];
    return s;
}

void run_text(std::vector<OpDigest>& out, long extra) {
    {
        Rng r(seed_of("from_text"));
        Collector c("from_text");
        for (long i = 0; i < 3000 + extra; ++i) {
            std::string s = random_literal(r);
            BcdNumber y;
            bcd_from_text(s.c_str(), &y);
            c.add(s, y);
        }
        out.push_back(c.d);
    }
    {
        Rng r(seed_of("text_normalize"));
        Collector c("text_normalize");
        for (long i = 0; i < 2000 + extra; ++i) {
            std::string s = random_literal(r);
            char buf[BCD_TEXT_SIZE];
            bcd_text_normalize(s.data(), static_cast<int>(s.size()), buf);
            c.add(s, bytes_of(buf, BCD_TEXT_SIZE), buf);
        }
        out.push_back(c.d);
    }
    {
        Rng r(seed_of("to_text"));
        // One loop feeds three digests. text_pack reads the text bcd_to_text has just written, so
        // a change in that text can show up in both.
        Collector c("to_text"), p("text_pack"), s("stream_insert");
        for (const BcdNumber& x : unary_args(r, extra)) {
            char buf[BCD_TEXT_SIZE];
            bcd_to_text(buf, &x);
            c.add(hex(x), bytes_of(buf, BCD_TEXT_SIZE), buf);
            BcdNumber y;
            bcd_text_pack(buf, &y);
            p.add(buf, y);
            // A new stream for each value, so no width, precision or flag carries over from one
            // insertion to the next.
            std::ostringstream os;
            os << x;
            s.add(hex(x), os.str(), os.str());
        }
        out.push_back(c.d);
        out.push_back(p.d);
        out.push_back(s.d);
    }
    {
        // The stream readers, on a stream of random tokens behind std::cin.
        Rng r(seed_of("read"));
        std::string input;
        for (long i = 0; i < 1500 + extra / 4; ++i)
            input += random_literal(r) + (r.coin() ? "\n" : " ");
        // Two streams over the same text let both readers start from identical input.
        std::istringstream in1(input), in2(input);
        // From here on std::cin reads from a local stream. The saved buffer has to be put back
        // before the block ends, because in1 and in2 are destroyed there.
        std::streambuf* saved = std::cin.rdbuf(in1.rdbuf());
        Collector c("read"), t("read_text");
        for (long i = 0; i < 1500 + extra / 4; ++i) {
            BcdNumber y;
            bcd_read(&y);
            // The index of the read stands in for the argument, since a literal may be empty or
            // contain blanks and a read need not match one literal.
            c.add(std::to_string(i), y);
        }
        // An end-of-file or failure state left by the first reader must not carry over to the
        // second.
        std::cin.clear();
        std::cin.rdbuf(in2.rdbuf());
        for (long i = 0; i < 1500 + extra / 4; ++i) {
            char buf[BCD_TEXT_SIZE];
            // Cleared on every pass because all BCD_TEXT_SIZE bytes are hashed, whatever the
            // length of the text read.
            std::memset(buf, 0, sizeof buf);
            bcd_read_text(buf);
            t.add(std::to_string(i), bytes_of(buf, BCD_TEXT_SIZE), buf);
        }
        std::cin.clear();
        std::cin.rdbuf(saved);
        out.push_back(c.d);
        out.push_back(t.d);
    }
}

void run_doubles(std::vector<OpDigest>& out, long extra) {
    {
        Rng r(seed_of("to_double"));
        Collector c("to_double");
        for (const BcdNumber& x : unary_args(r, extra)) {
            double d = bcd_to_double(&x);
            char buf[40];
            // Seventeen significant digits are enough to tell any two different finite doubles
            // apart; the hash uses the bits themselves.
            std::snprintf(buf, sizeof buf, "%.17g", d);
            c.add(hex(x), le_bytes_of(d), buf);
        }
        out.push_back(c.d);
    }
    {
        Rng r(seed_of("from_double"));
        Collector c("from_double");
        for (long i = 0; i < 3000 + extra; ++i) {
            double d;
            // Every third value is a raw 64-bit pattern, which spreads over the whole exponent
            // range and can also be an infinity, a NaN or a subnormal.
            if (i % 3 == 0) {
                uint64_t bits = r.next();
                std::memcpy(&d, &bits, sizeof d);
            } else {
                // The shift leaves 53 bits, which a double holds exactly, and the scale is a power
                // of two, so the division is exact too: m = 5 with scale 4 gives 1.25 or -1.25.
                double m = static_cast<double>(static_cast<int64_t>(r.next() >> 11));
                double scale = static_cast<double>(1ull << r.below(60));
                int sign = r.coin() ? 1 : -1;
                d = m / scale * sign;
            }
            BcdNumber y;
            bcd_from_double(&d, &y);
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.17g", d);
            c.add(buf, y);
        }
        out.push_back(c.d);
    }
}

void run_misc(std::vector<OpDigest>& out, long extra) {
    {
        Rng r(seed_of("cmp"));
        Collector c("cmp");
        for (const auto& p : binary_args(r, extra)) {
            int k = bcd_cmp(&p.first, &p.second);
            // The returned integer is hashed as it is, not just its sign, so returning 2 where 1
            // was returned before would change the digest.
            c.add(hex(p.first) + "," + hex(p.second), le_bytes_of(k), std::to_string(k));
        }
        out.push_back(c.d);
    }
    {
        Rng r(seed_of("poly"));
        Collector c("poly");
        for (long i = 0; i < 1500 + extra; ++i) {
            BcdNumber table[12];
            int n = r.range(-1, 11);
            // All 12 entries are filled whatever n is, so the number of table entries drawn does
            // not depend on the degree. The highest degree, 11, uses the whole table.
            for (BcdNumber& t : table) t = r.coin() ? full(r, r.range(-5, 5)) : short_value(r);
            BcdNumber x = r.coin() ? full(r, r.range(-4, 2)) : short_value(r), y;
            bcd_poly(table, &x, &y, n);
            c.add(hex(x) + " n=" + std::to_string(n) + " t0=" + hex(table[0]), y);
        }
        out.push_back(c.d);
    }
    {
        Collector c("constants");
        // No random draws here: the digest depends only on the stored bytes and on the order of
        // this list, so a constant inserted in the middle changes it as much as a changed value.
        const BcdNumber* ks[] = {&K_ZERO,
                                 &K_ONE,
                                 &K_MINUS_ONE,
                                 &K_TWO,
                                 &K_HALF,
                                 &K_POS_MAX,
                                 &K_NEG_MAX,
                                 &K_NINES_E999,
                                 &K_SQRT2,
                                 &K_PI,
                                 &K_TWO_PI,
                                 &K_HALF_PI,
                                 &K_QUARTER_PI,
                                 &K_TWO_OVER_PI,
                                 &K_PI_OVER_180,
                                 &K_180_OVER_PI,
                                 &K_E,
                                 &K_LN2,
                                 &K_LN10,
                                 &K_LN10_E4,
                                 &K_SQRT_TWO_PI,
                                 &K_LN_SQRT_TWO_PI,
                                 &GAMMA_OVERFLOW_BOUND,
                                 &K_EULER,
                                 &K_SQRT_PI};
        for (const BcdNumber* k : ks) c.add("", *k);
        out.push_back(c.d);
    }
}

// Random expression texts over every operator, name and function of the evaluator, with
// assignments and deletions, so that variables and "ans" carry from line to line.
std::string random_expression(Rng& r, int depth) {
    static const char* const names[] = {"x", "y", "ans", "Pi", "Log2", "z1", "Undefined"};
    static const char* const ops[] = {"+", "-", "*", "/", "%", "^"};
    // Past depth 3 a leaf is forced, which bounds the recursion; above that, one call in three
    // ends in a leaf.
    if (depth > 3 || r.below(3) == 0) {
        switch (r.below(5)) {
            case 0:
                return names[r.below(7)];
            case 1:
                return std::to_string(r.range(0, 99));
            case 2: {
                // Drawn in its own statement because the operands of + may be evaluated in either
                // order. The number is not padded, so a draw of 5 after a whole part of 3 gives
                // "3.5".
                std::string fraction = std::to_string(r.range(0, 999999));
                return std::to_string(r.range(0, 9)) + "." + fraction;
            }
            case 3: {
                std::string exponent = std::to_string(r.range(-70, 70));
                return std::to_string(r.range(1, 9)) + "e" + exponent;
            }
            default:
                return std::to_string(r.range(0, 20)) + "!";
        }
    }
    switch (r.below(5)) {
        case 0:
        case 1: {
            // The right operand is drawn first, then the operator, then the left one. No
            // parentheses are added, so the evaluator's precedence is exercised: "1+2" joined by *
            // to "3" reads "1+2*3".
            std::string right = random_expression(r, depth + 1);
            const char* op = ops[r.below(6)];
            return random_expression(r, depth + 1) + op + right;
        }
        case 2:
            return "(" + random_expression(r, depth + 1) + ")";
        case 3: {
            std::string operand = random_expression(r, depth + 1);
            return (r.coin() ? "-" : "+") + operand;
        }
        default: {
            const char* f = function_name_at(r.below(FUNCTION_COUNT));
            std::string s = std::string(f) + "(" + random_expression(r, depth + 1);
            // These two names get a second argument after a comma; all others are called with one.
            if (std::strcmp(f, "ATan2") == 0 || std::strcmp(f, "Hypot") == 0)
                s += "," + random_expression(r, depth + 1);
            return s + ")";
        }
    }
}

void run_eval(std::vector<OpDigest>& out, long extra) {
    Rng r(seed_of("eval"));
    Collector c("eval");
    BcdNumber y;
    int pos = 0;
    // Variables and "ans" live in the evaluator between calls. Evaluating "0" and deleting the
    // three variables gives the run the same starting state whatever was evaluated before it.
    eval_expression("0", &y, &pos);
    const char* resets[] = {"x =", "y =", "z1 ="};
    for (const char* s : resets) eval_expression(s, &y, &pos);
    for (long i = 0; i < 2000 + extra / 4; ++i) {
        std::string s = random_expression(r, 0);
        // Of ten values, 0 and 1 turn the expression into an assignment, 2 replaces it by a
        // deletion half of the time, and 3 inserts a blank anywhere from the front to the end,
        // possibly inside a number or a name. The rest leave it as it is.
        int k = r.below(10);
        if (k == 0) s = "x = " + s;
        if (k == 1) s = "y=" + s;
        if (k == 2 && r.coin()) s = r.coin() ? "x =" : "y =";
        if (k == 3) s.insert(static_cast<size_t>(r.below(static_cast<int>(s.size()) + 1)), " ");
        // Reset before each call, so a position the evaluator does not set shows up as -7 rather
        // than as the value of the line before.
        pos = -7;
        int status = eval_expression(s.c_str(), &y, &pos);
        // Status and position are hashed together with the value. Since y is declared outside the
        // loop, a call that does not write it leaves the previous result to be hashed again.
        std::string res = bytes_of(y.bytes, 32) + le_bytes_of(status) + le_bytes_of(pos);
        c.add(s, res, hex(y) + " status=" + std::to_string(status) + " pos=" + std::to_string(pos));
    }
    out.push_back(c.d);
}

}  // namespace

// The order of the calls and tables below is the order of the digests in the result. Since extra
// changes the number of cases, only runs made with the same extra can be compared.
std::vector<OpDigest> run_all(long extra) {
    std::vector<OpDigest> out;
    struct U {
        const char* name;
        Unary f;
    };
    // The name is more than a label, as it seeds the arguments and starts the hash. The first
    // entry zeroes the target before copying into it, so its result is whatever the copy leaves
    // over a zero.
    const U unary[] = {
        {"zero_copy",
         [](const BcdNumber* x, BcdNumber* y) {
             bcd_zero(y);
             bcd_copy(x, y);
         }},
        {"abs", bcd_abs},
        {"neg", bcd_neg},
        {"chs", bcd_chs},
        {"int", bcd_int},
        {"frac", bcd_frac},
        {"sqrt", bcd_sqrt},
        {"sin", bcd_sin},
        {"cos", bcd_cos},
        {"tan", bcd_tan},
        {"csc", bcd_csc},
        {"sec", bcd_sec},
        {"cot", bcd_cot},
        {"abs_sin", bcd_abs_sin},
        {"asin", bcd_asin},
        {"acos", bcd_acos},
        {"atan", bcd_atan},
        {"acot", bcd_acot},
        {"acsc", bcd_acsc},
        {"asec", bcd_asec},
        {"ln", bcd_ln},
        {"log10", bcd_log10},
        {"exponent", bcd_exponent},
        {"exp", bcd_exp},
        {"exp10", bcd_exp10},
        {"sinh", bcd_sinh},
        {"cosh", bcd_cosh},
        {"tanh", bcd_tanh},
        {"csch", bcd_csch},
        {"sech", bcd_sech},
        {"coth", bcd_coth},
        {"asinh", bcd_asinh},
        {"acosh", bcd_acosh},
        {"atanh", bcd_atanh},
        {"acsch", bcd_acsch},
        {"asech", bcd_asech},
        {"acoth", bcd_acoth},
        {"gamma", bcd_gamma},
        {"lngamma", bcd_lngamma},
        {"fact", bcd_fact},
    };
    for (const U& u : unary) run_unary(out, u.name, u.f, extra);
    struct B {
        const char* name;
        Binary f;
    };
    const B binary[] = {{"add", bcd_add}, {"sub", bcd_sub},     {"mul", bcd_mul},
                        {"div", bcd_div}, {"mod", bcd_mod},     {"max", bcd_max},
                        {"min", bcd_min}, {"hypot", bcd_hypot}, {"atan2", bcd_atan2}};
    for (const B& b : binary) run_binary(out, b.name, b.f, extra);
    run_pow(out, extra);
    run_counted(out, extra);
    run_text(out, extra);
    run_doubles(out, extra);
    run_misc(out, extra);
    run_eval(out, extra);
    return out;
}

std::string format_digests(const std::vector<OpDigest>& digests) {
    std::string s;
    char buf[64];
    for (const OpDigest& d : digests) {
        // The hash is padded to 16 hexadecimal digits, so the lines keep one form even when it has
        // leading zeros.
        std::snprintf(buf, sizeof buf, " %ld %016llx\n", d.count,
                      static_cast<unsigned long long>(d.hash));
        s += "op " + d.name + buf;
        for (const Sample& m : d.samples) {
            std::string arg = m.argument;
            // A newline would split the sample line and a bar could be taken for the separator, so
            // both become question marks. This affects only the printed argument, as the hash is
            // already complete.
            for (char& ch : arg)
                if (ch == '\n' || ch == '|') ch = '?';
            s += "sample " + d.name + " " + std::to_string(m.index) + " " + arg + " | " + m.result +
                 "\n";
        }
    }
    return s;
}

// Appends to *digests line by line and returns false at the first line it cannot use, leaving the
// entries read up to then in place. Empty lines and lines starting with # are skipped.
bool parse_digests(const std::string& text, std::vector<OpDigest>* digests) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string kind, name;
        ls >> kind >> name;
        if (kind == "op") {
            OpDigest d;
            d.name = name;
            std::string h;
            if (!(ls >> d.count >> h)) return false;
            d.hash = std::stoull(h, nullptr, 16);
            digests->push_back(d);
        } else if (kind == "sample") {
            // A sample belongs to the op line before it, so it is refused when no operation has
            // been read yet or when the name differs from the latest one.
            if (digests->empty() || digests->back().name != name) return false;
            Sample m;
            ls >> m.index;
            std::string rest;
            std::getline(ls, rest);
            // The last separator is taken, so the split lies directly before the result even if
            // the argument holds the same characters.
            size_t bar = rest.rfind(" | ");
            if (bar == std::string::npos) return false;
            // The rest of the line still begins with the blank after the index, hence the start at
            // 1. In " 1.5 | AB" the bar position is 4, so the argument is the three characters
            // "1.5" and the result starts at 7; an empty argument gives position 1 and length 0.
            m.argument = rest.substr(1, bar - 1);
            m.result = rest.substr(bar + 3);
            digests->back().samples.push_back(m);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace golden
