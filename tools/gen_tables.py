#!/usr/bin/env python3
"""Writes the constant tables of the bcd58 library as C++ source.

    python3 tools/gen_tables.py            # from the repository root: rewrites the files
    python3 tools/gen_tables.py --check    # only recomputes and compares with the files on disk

Outputs:
    bcd/constants.cpp             the constant records K_ZERO ... K_SQRT_PI, GAMMA_OVERFLOW_BOUND
    bcd/series_tables.cpp         odd_reciprocal_table
    circular/circular_tables.cpp  atan_step_table, sin/cos/tan/cot_coef_table
    explog/explog_tables.cpp      ln_step_table, sinh/asinh_coef_table
    gamma/gamma_tables.cpp        factorial_table, gamma_p/q_coeffs, stirling_coeffs
    circular/reduction_tables.cpp two_over_pi_digits, half_pi_digits and their word forms
                                  two_over_pi_words, half_pi_words (argument reduction)

Method. Rational entries (series coefficients, factorials, Stirling coefficients from exact
Bernoulli numbers) are computed exactly with fractions.Fraction and rounded to nearest in the
58th significant digit by integer arithmetic. The fixed-point step tables, atan(10^-k) and
ln(1 + 10^-k), are summed with decimal at PREC digits from series written out below and rounded
to nearest in their last stored digit.

Checks, all run before anything is written (the script stops on the first failure):
  * every transcendental value is computed twice, by two different series, and the two must
    agree to within 10^-(PREC - 10); no value may lie within 10^-(PREC - 30) of a rounding
    midpoint of the stored digit, so the rounding is decided;
  * the Bernoulli numbers come from two independent recurrences, which must agree exactly;
  * each transcendental constant (pi, e, ln 2, ln 10, the roots, ln sqrt(2 pi), Euler's
    constant) likewise by two different methods, and GAMMA_OVERFLOW_BOUND, kept as its printed
    literal, must lie within 100 units of its 58th digit of the root of ln Gamma(x) = 10000 ln 10;
  * every factorial entry must be exact in 58 digits;
  * each gamma coefficient string must be a normalized 58-digit literal and survive the
    round trip through the record encoding;
  * pi for the reduction tables comes from Machin's formula with integers and again from
    Gauss's three-term formula, which must agree in every digit kept, and 2/pi times pi must
    give 2 to within the last digit;
  * the rows printed with the tables' description (the first atan and ln rows, the exact
    10^-k rows, 1/7 and 1/15 truncated, sine entry 1, tangent entry 3, 53!, c1 and c27)
    must come out digit for digit.
Python standard library only.
"""

import decimal
import math
import os
import sys
from decimal import Decimal
from fractions import Fraction

PREC = 150  # decimal digits of the working precision for atan and ln
DIGITS = 58  # significant digits of a record

SCRIPT = "tools/gen_tables.py"

decimal.getcontext().prec = PREC + 10
decimal.getcontext().rounding = decimal.ROUND_HALF_EVEN


def fail(message):
    sys.stderr.write("gen_tables.py: check failed: " + message + "\n")
    sys.exit(1)


# ---------------------------------------------------------------------------------------------
# Transcendental values at PREC digits, each by two series.

EPS = Decimal(10) ** -(PREC + 5)


def atan_taylor(x):
    """atan x = x - x^3/3 + x^5/5 - ..., for |x| < 1."""
    total = Decimal(0)
    power = x
    x2 = x * x
    n = 0
    while True:
        term = power / (2 * n + 1)
        if abs(term) < EPS:
            return total
        total += -term if n % 2 else term
        power *= x2
        n += 1


def atan_euler(x):
    """Euler's series: atan x = sum 2^(2n) (n!)^2 / (2n+1)! * x^(2n+1) / (1 + x^2)^(n+1)."""
    y = x * x / (1 + x * x)
    term = x / (1 + x * x)
    total = Decimal(0)
    n = 0
    while abs(term) >= EPS:
        total += term
        # ratio of consecutive coefficients: (2n+2) / (2n+3), times y
        term = term * y * (2 * n + 2) / (2 * n + 3)
        n += 1
    return total


def atan_step(k):
    """atan(10^-k) by the Taylor series (k >= 1) or Machin's formula for pi/4 (k = 0)."""
    if k == 0:
        return 4 * atan_taylor(Decimal(1) / 5) - atan_taylor(Decimal(1) / 239)
    return atan_taylor(Decimal(10) ** -k)


def atan_step_check(k):
    return atan_euler(Decimal(10) ** -k)


def atanh_series(y):
    """atanh y = y + y^3/3 + y^5/5 + ..., for |y| < 1."""
    total = Decimal(0)
    power = y
    y2 = y * y
    n = 0
    while True:
        term = power / (2 * n + 1)
        if abs(term) < EPS:
            return total
        total += term
        power *= y2
        n += 1


def ln_step(k):
    """ln(1 + x) = 2 atanh(x / (2 + x)) with x = 10^-k."""
    x = Decimal(10) ** -k
    return 2 * atanh_series(x / (2 + x))


def ln_step_check(k):
    """ln 2 = sum 1/(n 2^n); ln(1 + x) = x - x^2/2 + x^3/3 - ... for x = 10^-k, k >= 1."""
    total = Decimal(0)
    if k == 0:
        n = 1
        power = Decimal(1) / 2
        while power / n >= EPS:
            total += power / n
            power /= 2
            n += 1
        return total
    x = Decimal(10) ** -k
    power = x
    n = 1
    while power / n >= EPS:
        total += power / n if n % 2 else -(power / n)
        power *= x
        n += 1
    return total


def fixed_point_digits(value, fraction_digits, check_value, name):
    """The digits of value (0 <= value < 10) rounded to nearest at 10^-fraction_digits, as a
    string of the integer digit followed by fraction_digits digits."""
    if abs(value - check_value) > Decimal(10) ** -(PREC - 10):
        fail("%s: the two series disagree: %s vs %s" % (name, value, check_value))
    scaled = value * (Decimal(10) ** fraction_digits)
    whole = int(scaled.to_integral_value(rounding=decimal.ROUND_FLOOR))
    rest = scaled - whole
    if abs(rest - Decimal("0.5")) < Decimal(10) ** -(PREC - 30 - fraction_digits):
        fail("%s: too close to a rounding midpoint" % name)
    if rest > Decimal("0.5"):
        whole += 1
    text = str(whole).rjust(fraction_digits + 1, "0")
    if len(text) != fraction_digits + 1:
        fail("%s: value out of range" % name)
    return text


# ---------------------------------------------------------------------------------------------
# Records: sign, 58 digits and a signed exponent, from exact rationals or printed literals.


class Record:
    def __init__(self, negative, digits, exponent, label):
        if len(digits) != DIGITS or not digits.isdigit():
            fail("%s: not 58 digits" % label)
        if digits[0] == "0":
            if digits != "0" * DIGITS:
                fail("%s: not normalized" % label)
            negative, exponent = False, 0
        if not -9999 <= exponent <= 9999:
            fail("%s: exponent out of range" % label)
        self.negative = negative
        self.digits = digits
        self.exponent = exponent
        self.label = label

    def text(self):
        """The 66-character text form of the library."""
        return "%s%s.%sE%+05d" % ("-" if self.negative else "+", self.digits[0], self.digits[1:],
                                  self.exponent)

    def value(self):
        v = Fraction(int(self.digits), 10 ** (DIGITS - 1)) * Fraction(10) ** self.exponent
        return -v if self.negative else v

    def packed(self):
        flags = (0x80 if self.negative else 0) | (0x40 if self.exponent < 0 else 0)
        e = "%04d" % abs(self.exponent)
        out = [flags, int(e[0:2], 16), int(e[2:4], 16)]
        out += [int(self.digits[i:i + 2], 16) for i in range(0, DIGITS, 2)]
        return out


def round_rational(q, label, truncate=False):
    """q rounded to nearest (half away from zero) in its 58th significant digit, or cut there."""
    if q == 0:
        return Record(False, "0" * DIGITS, 0, label)
    negative = q < 0
    a = abs(q)
    # exponent e with 10^e <= a < 10^(e+1)
    e = math.floor(math.log10(a.numerator) - math.log10(a.denominator))
    while Fraction(10) ** e > a:
        e -= 1
    while Fraction(10) ** (e + 1) <= a:
        e += 1
    scaled = a * Fraction(10) ** (DIGITS - 1 - e)
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if not truncate and rest >= Fraction(1, 2):
        whole += 1
        if whole == 10 ** DIGITS:
            whole //= 10
            e += 1
    return Record(negative, str(whole), e, label)


def parse_literal(text, label):
    """A printed 58-digit literal "-5.912...E+17" as a record, checked to be exactly that."""
    t = text.replace("\u2212", "-")
    mantissa, exponent = t.split("E")
    negative = mantissa.startswith("-")
    mantissa = mantissa.lstrip("+-")
    whole, point, fraction = mantissa.partition(".")
    if len(whole) != 1 or whole == "0" or not point:
        fail("%s: literal not in scientific form: %s" % (label, text))
    digits = whole + fraction
    if len(digits) != DIGITS:
        fail("%s: literal has %d digits, not 58: %s" % (label, len(digits), text))
    r = Record(negative, digits, int(exponent), label)
    if round_rational(r.value(), label).packed() != r.packed():
        fail("%s: literal does not survive the record encoding" % label)
    return r


# ---------------------------------------------------------------------------------------------
# The tables.


def bernoulli_by_recurrence(count):
    """B_0 ... B_(count-1) from sum_{j=0}^{m} C(m+1, j) B_j = 0 (B_1 = -1/2)."""
    b = [Fraction(1)]
    for m in range(1, count):
        s = sum(Fraction(math.comb(m + 1, j)) * b[j] for j in range(m))
        b.append(-s / (m + 1))
    return b


def bernoulli_by_akiyama_tanigawa(count):
    """B_0 ... B_(count-1) by the Akiyama-Tanigawa triangle (B_1 = +1/2)."""
    out = []
    a = [Fraction(0)] * count
    for m in range(count):
        a[m] = Fraction(1, m + 1)
        for j in range(m, 0, -1):
            a[j - 1] = j * (a[j - 1] - a[j])
        out.append(a[0])
    return out


def exp_series(x):
    """e^x = sum x^n / n!."""
    total = Decimal(0)
    term = Decimal(1)
    n = 0
    while abs(term) >= EPS:
        total += term
        n += 1
        term = term * x / n
    return total


def ln_atanh(x):
    """ln x = 2 atanh((x - 1) / (x + 1)), for x > 0."""
    return 2 * atanh_series((x - 1) / (x + 1))


def pi_value():
    return 4 * atan_step(0)


def pi_check():
    """Machin-like formula of Euler's kind: pi/4 = atan(1/2) + atan(1/3), by Euler's series."""
    return 4 * (atan_euler(Decimal(1) / 2) + atan_euler(Decimal(1) / 3))


def euler_maclaurin_gamma(bern):
    """Euler's constant: H_N - ln N - 1/(2N) + sum B_2k / (2k N^2k), N = 1000."""
    n = 1000
    h = sum(Decimal(1) / k for k in range(1, n + 1))
    total = h - Decimal(n).ln() - Decimal(1) / (2 * n)
    nn = Decimal(n) * n
    power = nn
    for k in range(1, len(bern) // 2):
        b = bern[2 * k]
        term = Decimal(b.numerator) / Decimal(b.denominator) / (2 * k) / power
        total += term
        if abs(term) < EPS:
            break
        power *= nn
    return total


def brent_mcmillan_gamma():
    """Euler's constant by Brent and McMillan: A(n) / B(n) - ln n, error about e^(-4n)."""
    n = 100
    u = -Decimal(n).ln()  # the k = 0 term of A - B ln n (H_0 = 0)
    v = Decimal(1)  # the k = 0 term of B
    a, b = u, v
    k = 1
    while True:
        f = Decimal(n * n) / (k * k)
        u = u * f + v * f / k
        v = v * f
        a += u
        b += v
        if v < EPS * b and k > n:
            return a / b
        k += 1


def check_agree(value, check, name):
    if abs(value - check) > Decimal(10) ** -(PREC - 10):
        fail("%s: the two methods disagree: %s vs %s" % (name, value, check))
    return value


def round_decimal(value, label):
    """A Decimal rounded to nearest in its 58th significant digit, the rounding decided."""
    if value == 0:
        return Record(False, "0" * DIGITS, 0, label)
    negative = value < 0
    a = abs(value)
    e = a.adjusted()
    scaled = a.scaleb(DIGITS - 1 - e)
    whole = int(scaled.to_integral_value(rounding=decimal.ROUND_FLOOR))
    rest = scaled - whole
    if abs(rest - Decimal("0.5")) < Decimal(10) ** -(PREC - 30 - DIGITS):
        fail("%s: too close to a rounding midpoint" % label)
    if rest > Decimal("0.5"):
        whole += 1
        if whole == 10 ** DIGITS:
            whole //= 10
            e += 1
    return Record(negative, str(whole), e, label)


def ln_gamma_stirling(x, bern):
    """ln Gamma(x) for large x by the Stirling series with exact Bernoulli numbers."""
    total = (x - Decimal("0.5")) * x.ln() - x + (2 * pi_value()).ln() / 2
    power = x
    for k in range(1, len(bern) // 2):
        b = bern[2 * k]
        term = Decimal(b.numerator) / Decimal(b.denominator) / (2 * k * (2 * k - 1)) / power
        total += term
        if abs(term) < EPS:
            break
        power *= x * x
    return total


# GAMMA_OVERFLOW_BOUND keeps these established digits, 76 units of the 58th digit below the
# root of ln Gamma(x) = 10000 ln 10 (...85102941537630...).
GAMMA_OVERFLOW_BOUND = "3.249770198726401746409498998923177591727265760851029415300E+3"


def build_constants(bern):
    """The constant records in the order of the public header, as (name, comment, record)."""
    pi = check_agree(pi_value(), pi_check(), "pi")
    e = check_agree(exp_series(Decimal(1)), Decimal(1).exp(), "e")
    ln2 = check_agree(ln_step(0), ln_step_check(0), "ln 2")
    ln10 = check_agree(3 * ln2 + ln_atanh(Decimal("1.25")), Decimal(10).ln(), "ln 10")
    sqrt2 = check_agree(Decimal(2).sqrt(), exp_series(ln2 / 2), "sqrt 2")
    sqrt_pi = check_agree(pi.sqrt(), exp_series(ln_atanh(pi) / 2), "sqrt pi")
    sqrt_two_pi = check_agree((2 * pi).sqrt(), sqrt2 * sqrt_pi, "sqrt(2 pi)")
    ln_sqrt_two_pi = check_agree((ln2 + ln_atanh(pi)) / 2, (2 * pi).ln() / 2, "ln sqrt(2 pi)")
    euler = check_agree(euler_maclaurin_gamma(bern), brent_mcmillan_gamma(), "Euler's constant")

    bound = parse_literal(GAMMA_OVERFLOW_BOUND, "GAMMA_OVERFLOW_BOUND")
    target = 10000 * ln10
    root = Decimal(int(bound.digits)).scaleb(bound.exponent - DIGITS + 1)
    for _ in range(6):  # Newton's method with psi(x) = ln x - 1/(2x) + ...
        root -= (ln_gamma_stirling(root, bern) - target) / (root.ln() - 1 / (2 * root))
    units = (root - Decimal(int(bound.digits)).scaleb(bound.exponent - DIGITS + 1)).scaleb(
        DIGITS - 1 - bound.exponent)
    if not 0 < units < 100:
        fail("GAMMA_OVERFLOW_BOUND lies %s units from the root" % units)

    nines = "9" * DIGITS
    one = "1" + "0" * (DIGITS - 1)
    out = [
        ("K_ZERO", "0, the all-zero record", Record(False, "0" * DIGITS, 0, "0")),
        ("K_ONE", "1", Record(False, one, 0, "1")),
        ("K_MINUS_ONE", "-1", Record(True, one, 0, "-1")),
        ("K_TWO", "2", Record(False, "2" + one[1:], 0, "2")),
        ("K_HALF", "0.5", Record(False, "5" + one[1:], -1, "0.5")),
        ("K_POS_MAX", "+MAX", Record(False, nines, 9999, "+MAX")),
        ("K_NEG_MAX", "-MAX", Record(True, nines, 9999, "-MAX")),
        ("K_NINES_E999", "9.99...9E+999", Record(False, nines, 999, "nines")),
        ("K_SQRT2", "sqrt 2", round_decimal(sqrt2, "sqrt 2")),
        ("K_PI", "pi", round_decimal(pi, "pi")),
        ("K_TWO_PI", "2 pi", round_decimal(2 * pi, "2 pi")),
        ("K_HALF_PI", "pi / 2", round_decimal(pi / 2, "pi / 2")),
        ("K_QUARTER_PI", "pi / 4", round_decimal(pi / 4, "pi / 4")),
        ("K_TWO_OVER_PI", "2 / pi", round_decimal(2 / pi, "2 / pi")),
        ("K_PI_OVER_180", "pi / 180", round_decimal(pi / 180, "pi / 180")),
        ("K_180_OVER_PI", "180 / pi", round_decimal(180 / pi, "180 / pi")),
        ("K_E", "e", round_decimal(e, "e")),
        ("K_LN2", "ln 2", round_decimal(ln2, "ln 2")),
        ("K_LN10", "ln 10", round_decimal(ln10, "ln 10")),
        ("K_LN10_E4", "10000 ln 10", round_decimal(10000 * ln10, "10000 ln 10")),
        ("K_SQRT_TWO_PI", "sqrt(2 pi)", round_decimal(sqrt_two_pi, "sqrt(2 pi)")),
        ("K_LN_SQRT_TWO_PI", "ln sqrt(2 pi)", round_decimal(ln_sqrt_two_pi, "ln sqrt(2 pi)")),
        ("GAMMA_OVERFLOW_BOUND", "the x at which Gamma(x) reaches 10^10000 (its established "
         "digits)", bound),
        ("K_EULER", "Euler's constant", round_decimal(euler, "Euler's constant")),
        ("K_SQRT_PI", "sqrt pi", round_decimal(sqrt_pi, "sqrt pi")),
    ]
    flags = {"K_POS_MAX": 0x20, "K_NEG_MAX": 0x20}
    return [(name, comment, record, flags.get(name, 0)) for name, comment, record in out]


def build_tables():
    t = {}
    t["two_over_pi"], t["half_pi"] = reduction_digits()

    # ---- atan(10^-k), k = 0..63: one integer digit, 63 fraction digits.
    t["atan_step"] = [fixed_point_digits(atan_step(k), 63, atan_step_check(k), "atan(1E-%d)" % k)
                      for k in range(64)]
    # ---- ln(1 + 10^-k), k = 0..64: 64 fraction digits (the integer digit is 0 and not stored).
    ln_rows = []
    for k in range(65):
        d = fixed_point_digits(ln_step(k), 64, ln_step_check(k), "ln(1 + 1E-%d)" % k)
        if d[0] != "0":
            fail("ln row %d has an integer digit" % k)
        ln_rows.append(d[1:])
    t["ln_step"] = ln_rows

    f = math.factorial
    t["sin_coef"] = [round_rational(Fraction((-1) ** k, f(2 * k + 1)), "sin %d" % k)
                     for k in range(7)]
    t["cos_coef"] = [round_rational(Fraction((-1) ** k, f(2 * k)), "cos %d" % k)
                     for k in range(8)]
    tan = [Fraction(1), Fraction(1, 3), Fraction(2, 15), Fraction(17, 315), Fraction(62, 2835),
           Fraction(1382, 155925), Fraction(21844, 6081075), Fraction(929569, 638512875)]
    cot = [Fraction(1, 3), Fraction(1, 45), Fraction(2, 945), Fraction(1, 4725),
           Fraction(2, 93555), Fraction(1382, 638512875), Fraction(4, 18243225)]
    # The listed coefficients against the Bernoulli numbers: the x^(2k+1) coefficient of tan x is
    # (-1)^k 2^(2k+2) (2^(2k+2) - 1) B(2k+2) / (2k+2)!, that of 1/x - cot x is
    # (-1)^k 2^(2k+2) B(2k+2) / (2k+2)! (sign so that every one is positive).
    bern = bernoulli_by_recurrence(60)
    if bern[:58] != [b if i != 1 else -b for i, b in
                     enumerate(bernoulli_by_akiyama_tanigawa(58))]:
        fail("the two Bernoulli recurrences disagree")
    for k in range(8):
        m = 2 * k + 2
        if tan[k] != (-1) ** k * 2 ** m * (2 ** m - 1) * bern[m] / f(m):
            fail("tan coefficient %d" % k)
    for k in range(7):
        m = 2 * k + 2
        if cot[k] != (-1) ** k * 2 ** m * bern[m] / f(m):
            fail("cot coefficient %d" % k)
    t["tan_coef"] = [round_rational(q, "tan %d" % k) for k, q in enumerate(tan)]
    t["cot_coef"] = [round_rational(q, "cot %d" % k) for k, q in enumerate(cot)]

    # ---- 1/(2k+1), k = 0..19: rounded to nearest except 1/7 and 1/15, which are cut.
    t["odd_reciprocal"] = [round_rational(Fraction(1, 2 * k + 1), "1/%d" % (2 * k + 1),
                                          truncate=(2 * k + 1) in (7, 15)) for k in range(20)]
    t["sinh_coef"] = [round_rational(Fraction(1, f(2 * k + 1)), "sinh %d" % k) for k in range(12)]
    t["asinh_coef"] = [round_rational(Fraction((-1) ** k * f(2 * k),
                                               4 ** k * f(k) ** 2 * (2 * k + 1)), "asinh %d" % k)
                       for k in range(12)]

    # ---- (n-1)!, n = 1..54, exact.
    fact = []
    for n in range(1, 55):
        r = round_rational(Fraction(f(n - 1)), "%d!" % (n - 1))
        if r.value() != f(n - 1):
            fail("%d! is not exact in 58 digits" % (n - 1))
        fact.append(r)
    t["factorial"] = fact

    t["gamma_p"] = [parse_literal(s, "p%d" % k) for k, s in enumerate(GAMMA_P)]
    t["gamma_q"] = [parse_literal(s, "q%d" % k) for k, s in enumerate(GAMMA_Q)]

    # ---- Stirling: B(2k+2) / ((2k+2)(2k+1)), k = 0..27.
    t["stirling"] = [round_rational(bern[2 * k + 2] / ((2 * k + 2) * (2 * k + 1)), "c%d" % k)
                     for k in range(28)]
    t["constants"] = build_constants(bernoulli_by_recurrence(120))
    return t


# The rational approximation of Gamma on [2, 3]: Gamma(t) = P(t) / Q(t), coefficients as printed.
GAMMA_P = [
    "-5.912481763964296085364537921121894469286197251647395096717E+17",
    "-4.717058497892335483086034710979431317604224226308462064192E+17",
    "-2.246450986345258839732527610988410761487743604047809365929E+17",
    "-7.557004695979861464231205079299421368150950498030419784953E+16",
    "-2.011969131217222232739801916043254717277224433917567308304E+16",
    "-4.398226745871515983416304653020428391562665832294162379585E+15",
    "-8.206906937281109401102572452549169896374021239224650451670E+14",
    "-1.322789888165502141941937823221262048933480230171064878785E+14",
    "-1.880067782876276606826787817315405999622742345402888940563E+13",
    "-2.356977184410569560019576350127682398452176846214326522603E+12",
    "-2.647193145842608886809448290640148008609163111624557002577E+11",
    "-2.633003131816446422625036348888003905814109117305307956749E+10",
    "-2.365071303430437803402432884631785032308620906491574721362E+9",
    "-1.851499176119348404312860698833527284923010854446138880266E+8",
    "-1.320729329836046259525551646676198994505279342985184008277E+7",
    "-7.700752568747209909209402763775218469392648579096164103549E+5",
    "-4.260189904557020895783283113474548704722401047214730819804E+4",
    "-1.492886468015406225665207105640893697129525299239987919572E+3",
    "-6.256702272349488810634358456931208373961403600035109996410E+1",
]
GAMMA_Q = [
    "1.000000000000000000000000000000000000000000000000000000000E+0",
    "-5.912481763964296242685773901692391354247348992404864760058E+17",
    "-8.129835590497173313333425178257297405793198138579345089334E+17",
    "-1.091343906338043679126668419786427479136410617690322585477E+17",
    "1.289767875173439127302339755126998018808956479807227807631E+17",
    "4.947126226942919970689461905417461368169762203025840704046E+15",
    "-1.061910859017119828786834645392646463118346130311646226347E+16",
    "1.192597946579221792046477141541284866053971570305548073361E+15",
    "2.885227988520668283267186589966916018684269388835280162773E+14",
    "-8.875051258377661059698907254870904343601734861845542184668E+13",
    "6.862094325633383969762074706304033106304146575407299341270E+12",
    "8.059973506596536453658161347386074481006805807236217002583E+11",
    "-2.577450612839621771386583465149011686306287298720975038315E+11",
    "3.185587008230475825147436695178996318403991660420393940776E+10",
    "-2.415941710815636440490728476206158982952988634390247392032E+9",
    "1.211556169468558145416568212752681384245347130903005352321E+8",
    "-3.965570083735674285546403039788093398942016318960468546441E+6",
    "7.756435211927706464806005175606905995208729423344478078016E+4",
    "-6.933249099448989285945401288334852393791033828791924047361E+2",
]

# Rows printed with the tables' description; the generated values must match them.
TELLING = {
    ("atan_step", 0): "0785398163397448309615660845819875721049292349843776455243736148",
    ("atan_step", 1): "0099668652491162027378446119878020590243278322504314648015508777",
    ("atan_step", 2): "0009999666686665238206340116209279548561369352544376639627939418",
    ("atan_step", 3): "0000999999666666866666523809634920544011620934554268013091431048",
    ("ln_step", 0): "6931471805599453094172321214581765680755001343602552541206800095",
    ("ln_step", 1): "0953101798043248600439521232807650922206053653086441991852398082",
    ("ln_step", 2): "0099503308531680828482153575442607416886796099400587978646095598",
    ("odd_reciprocal", 3): "+1.428571428571428571428571428571428571428571428571428571428E-0001",
    ("odd_reciprocal", 7): "+6.666666666666666666666666666666666666666666666666666666666E-0002",
    ("sin_coef", 1): "-1.666666666666666666666666666666666666666666666666666666667E-0001",
    ("tan_coef", 3): "+5.396825396825396825396825396825396825396825396825396825397E-0002",
    ("factorial", 53): "+4.274883284060025564298013753389399649690343788366813724672E+0069",
    ("stirling", 1): "-2.777777777777777777777777777777777777777777777777777777778E-0003",
    ("stirling", 27): "-9.252847176120416307230242348347622779519331243469174503657E+0026",
}


# Constants printed with the description of the constant table.
TELLING_CONSTANTS = {
    "K_PI": "+3.141592653589793238462643383279502884197169399375105820975E+0000",
    "K_LN2": "+6.931471805599453094172321214581765680755001343602552541207E-0001",
    "K_QUARTER_PI": "+7.853981633974483096156608458198757210492923498437764552437E-0001",
    "K_EULER": "+5.772156649015328606065120900824024310421593359399235988058E-0001",
    "K_LN_SQRT_TWO_PI": "+9.189385332046727417803297364056176398613974736377834128172E-0001",
    "GAMMA_OVERFLOW_BOUND": "+3.249770198726401746409498998923177591727265760851029415300E+0003",
}


def check_telling(t):
    for name, comment, record, flags in t["constants"]:
        if name in TELLING_CONSTANTS and record.text() != TELLING_CONSTANTS[name]:
            fail("%s is %s, expected %s" % (name, record.text(), TELLING_CONSTANTS[name]))
    for (name, k), expected in TELLING.items():
        got = t[name][k]
        got = got.text() if isinstance(got, Record) else got
        if got != expected:
            fail("%s[%d] is %s, expected %s" % (name, k, got, expected))
    for k in range(21, 64):
        if t["atan_step"][k] != "0" * k + "1" + "0" * (63 - k):
            fail("atan row %d is not exactly 10^-%d" % (k, k))
    for k in range(32, 65):
        if t["ln_step"][k] != "0" * (k - 1) + "1" + "0" * (64 - k):
            fail("ln row %d is not exactly 10^-%d" % (k, k))
    for k in (20, 31):  # the last rows that still carry a correction
        if k == 20 and t["atan_step"][k] == "0" * k + "1" + "0" * (63 - k):
            fail("atan row 20 should differ from 10^-20")
        if k == 31 and t["ln_step"][k] == "0" * (k - 1) + "1" + "0" * (64 - k):
            fail("ln row 31 should differ from 10^-31")


# ---------------------------------------------------------------------------------------------
# Digits of 2/pi and pi/2 for the argument reduction of the circular functions.
#
# The reduction multiplies the 58-digit mantissa M of x = M * 10^s (s = e - 57) by a window of
# the digits of 2/pi: digits s - 1 ... s + REDUCTION_FRACTION of 2/pi after the point, so that
# the fraction of x * 2/pi keeps REDUCTION_FRACTION digits, wrong by less than 10^58 * 10^-189.
# The largest s is 9999 - 57, so the table holds 9942 + 189 digits.

REDUCTION_FRACTION = 189
TWO_OVER_PI_DIGITS = 9999 - 57 + REDUCTION_FRACTION
HALF_PI_DIGITS = 64  # the units digit and 63 fraction digits of pi/2, cut
WORD_DIGITS = 18  # the digits of a word of the reduction's word tables
HALF_PI_WORD_DIGITS = 63  # pi/2 in words: the units digit and 62 fraction digits, cut


def arccot_scaled(n, unity):
    """atan(1/n) * unity by its Taylor series in integers (each term cut)."""
    total = 0
    power = unity // n
    n2 = n * n
    k = 0
    while power:
        term = power // (2 * k + 1)
        total += -term if k % 2 else term
        power //= n2
        k += 1
    return total


def pi_digits_machin(digits):
    """floor(pi * 10^digits), from pi = 16 atan(1/5) - 4 atan(1/239) with 20 guard digits."""
    guard = 20
    unity = 10 ** (digits + guard)
    value = 16 * arccot_scaled(5, unity) - 4 * arccot_scaled(239, unity)
    return value // 10 ** guard


def pi_digits_gauss(digits):
    """floor(pi * 10^digits), from pi = 48 atan(1/18) + 32 atan(1/57) - 20 atan(1/239)."""
    guard = 20
    unity = 10 ** (digits + guard)
    value = 48 * arccot_scaled(18, unity) + 32 * arccot_scaled(57, unity) - \
        20 * arccot_scaled(239, unity)
    return value // 10 ** guard


def reduction_digits():
    """The fraction digits of 2/pi (TWO_OVER_PI_DIGITS, cut) and pi/2 (HALF_PI_DIGITS, cut)."""
    extra = 40
    digits = TWO_OVER_PI_DIGITS + extra
    if hasattr(sys, "set_int_max_str_digits"):
        sys.set_int_max_str_digits(2 * digits + 100)
    pi1 = pi_digits_machin(digits)
    pi2 = pi_digits_gauss(digits)
    # the two cut values may differ by a unit of the last digit, not more
    if abs(pi1 - pi2) > 1:
        fail("pi by Machin's and Gauss's formulas disagree")
    # 2/pi * 10^digits, cut; pi1 <= pi * 10^digits < pi1 + 1
    two_over_pi = 2 * 10 ** (2 * digits) // pi1
    if str(2 * 10 ** (2 * digits) // pi2)[:TWO_OVER_PI_DIGITS] != str(two_over_pi)[:TWO_OVER_PI_DIGITS]:
        fail("2/pi from the two values of pi disagree")
    # 2/pi times pi is 2: the product of the two cut values lies within their last units
    if not 0 <= 2 * 10 ** (2 * digits) - two_over_pi * pi1 < pi1 + two_over_pi + 1:
        fail("2/pi times pi is not 2")
    text = str(two_over_pi)
    if len(text) != digits or not text.startswith("6366197723675813430755350534900574"):
        fail("2/pi does not start 0.63661977236758134307553505349005744...")
    # the last `extra` digits absorb the error of pi1 (a unit in its last digit moves 2/pi by
    # less than 10^-digits); the kept digits are the cut value unless a run of nines or zeros
    # reaches into them, which is checked here
    tail = text[TWO_OVER_PI_DIGITS:TWO_OVER_PI_DIGITS + 10]
    if tail in ("9" * 10, "0" * 10):
        fail("2/pi: the cut of the kept digits is not decided")
    half_pi = str(pi1 * 5)[:HALF_PI_DIGITS]  # pi/2 = pi * 5 / 10
    if not half_pi.startswith("15707963267948966192313216916397514420985846996875529104874722"):
        fail("pi/2 does not start 1.5707963267948966192313216916397514420985846996875529104874722")
    return text[:TWO_OVER_PI_DIGITS], half_pi


def decimal_words(digits, count):
    """The digit string cut into `count` words of WORD_DIGITS digits, the first word from the
    first digits; the last word is filled up with zeros at its end."""
    padded = digits.ljust(count * WORD_DIGITS, "0")
    if len(padded) != count * WORD_DIGITS:
        fail("%d digits do not fit in %d words" % (len(digits), count))
    return [int(padded[i:i + WORD_DIGITS]) for i in range(0, len(padded), WORD_DIGITS)]


def emit_words(name, words, comment):
    """A table of 64-bit words, four a line."""
    lines = ["// %s" % comment, "// clang-format off", "const uint64_t %s[%d] = {" % (name, len(words))]
    for i in range(0, len(words), 4):
        lines.append("    %s," % ", ".join("%dULL" % w for w in words[i:i + 4]))
    lines.append("};")
    lines.append("// clang-format on")
    return "\n".join(lines) + "\n"


TWO_OVER_PI_WORDS = (TWO_OVER_PI_DIGITS + WORD_DIGITS - 1) // WORD_DIGITS
HALF_PI_WORDS = (HALF_PI_WORD_DIGITS + WORD_DIGITS - 1) // WORD_DIGITS


def half_pi_words(half_pi):
    """The integer of the first HALF_PI_WORD_DIGITS digits of pi/2 in HALF_PI_WORDS words."""
    value = int(half_pi[:HALF_PI_WORD_DIGITS])
    words = []
    for _ in range(HALF_PI_WORDS):
        value, word = divmod(value, 10 ** WORD_DIGITS)
        words.insert(0, word)
    if value:
        fail("pi/2 does not fit in its words")
    return words


SHORT_WINDOW_EXPONENTS = range(-1, 5)  # the exponents of the reduction's short windows
SHORT_WINDOW_WORDS = 6


def short_windows(two_over_pi):
    """For each exponent e of SHORT_WINDOW_EXPONENTS, floor(2/pi * 10^(87 + e)) in
    SHORT_WINDOW_WORDS words: the first 87 + e fraction digits of 2/pi as an integer."""
    rows = []
    for e in SHORT_WINDOW_EXPONENTS:
        value = int(two_over_pi[:87 + e])
        words = []
        for _ in range(SHORT_WINDOW_WORDS):
            value, word = divmod(value, 10 ** WORD_DIGITS)
            words.insert(0, word)
        if value or (e < 4 and words[0]):
            fail("a short window does not fit in its words")
        rows.append(words)
    return rows


def emit_word_rows(name, rows, comment):
    """A table of rows of 64-bit words, a row a line."""
    lines = ["// %s" % comment, "// clang-format off",
             "const uint64_t %s[%d][%d] = {" % (name, len(rows), len(rows[0]))]
    for row in rows:
        lines.append("    {%s}," % ", ".join("%dULL" % w for w in row))
    lines.append("};")
    lines.append("// clang-format on")
    return "\n".join(lines) + "\n"


PAIR_DIGITS = 16  # the digits of a pair of base-10^8 limbs


def half_pi_pairs(half_pi):
    """The integer of the first HALF_PI_WORD_DIGITS digits of pi/2, times 10, in four pairs."""
    text = half_pi[:HALF_PI_WORD_DIGITS] + "0"
    if len(text) != 4 * PAIR_DIGITS:
        fail("pi/2 does not fill four pairs")
    return [int(text[i:i + PAIR_DIGITS]) for i in range(0, len(text), PAIR_DIGITS)]


def emit_digit_string(name, digits, comment):
    """A packed digit string, two digits a byte, 16 bytes a line."""
    if len(digits) % 2:
        digits += "0"
    packed = [int(digits[i:i + 2], 16) for i in range(0, len(digits), 2)]
    lines = ["// %s" % comment, "// clang-format off", "const uint8_t %s[%d] = {" % (name, len(packed))]
    for i in range(0, len(packed), 16):
        lines.append("    %s," % hex_bytes(packed[i:i + 16]))
    lines.append("};")
    lines.append("// clang-format on")
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------------------------
# C++ output.


TABLES_TAIL = ["When first generated, every entry was also compared with an independent 120-digit",
               "evaluation; tests/*/tables_test.cpp check the telling rows again."]


def banner(what, checks, tail=TABLES_TAIL):
    """The file banner: the method lines `what`, the check lines `checks` and the `tail`."""
    lines = ["Generated by %s; do not edit. To regenerate, run `python3 %s`" % (SCRIPT, SCRIPT),
             "from the repository root (tools/README.md).", ""] + what + [
             "", "Checked by the generator before writing:"] + checks + [
             "- the rows printed with the tables' description come out digit for digit."] + tail
    return "".join(("// " + line).rstrip() + "\n" for line in lines)


TWO_SERIES = ["- each %s entry by two different series, agreeing to 10^-%d;",
              "- no entry within 10^-%d of a rounding midpoint of its last stored digit;"]


def two_series(name):
    return [TWO_SERIES[0] % (name, PREC - 10), TWO_SERIES[1] % (PREC - 30)]


def hex_bytes(values):
    return ", ".join("0x%02X" % v for v in values)


def emit_fixed(name, rows, comment):
    lines = ["// %s" % comment, "// clang-format off", "const uint8_t %s = {" % name]
    for k, digits in enumerate(rows):
        packed = [int(digits[i:i + 2], 16) for i in range(0, 64, 2)]
        lines.append("    // k = %d: %s" % (k, digits))
        lines.append("    {%s," % hex_bytes(packed[:11]))
        lines.append("     %s," % hex_bytes(packed[11:22]))
        lines.append("     %s}," % hex_bytes(packed[22:]))
    lines.append("};")
    lines.append("// clang-format on")
    return "\n".join(lines) + "\n"


def emit_records(name, records, comment):
    lines = ["// %s" % comment, "// clang-format off", "const BcdNumber %s = {" % name]
    for k, r in enumerate(records):
        b = r.packed()
        lines.append("    // %d: %s" % (k, r.text()))
        lines.append("    {{%s," % hex_bytes(b[:3]))
        lines.append("      %s," % hex_bytes(b[3:18]))
        lines.append("      %s}}," % hex_bytes(b[18:]))
    lines.append("};")
    lines.append("// clang-format on")
    return "\n".join(lines) + "\n"


def emit_constants(constants):
    lines = ["// clang-format off"]
    for name, comment, record, flags in constants:
        b = record.packed()
        b[0] |= flags
        lines.append("")
        lines.append("// %s: %s" % (comment, record.text()))
        lines.append("const BcdNumber %s = {{%s," % (name, hex_bytes(b[:3])))
        lines.append("    %s," % hex_bytes(b[3:18]))
        lines.append("    %s}};" % hex_bytes(b[18:]))
    lines.append("// clang-format on")
    return "\n".join(lines) + "\n"


def in_namespace(parts):
    """The table definitions, inside the library's internal namespace."""
    return "\n".join(["namespace bcd58::detail {\n"] + parts + ["}  // namespace bcd58::detail\n"])


def render(t):
    files = {}
    files["bcd/constants.cpp"] = "\n".join([
        banner(["The library's constant records: the flag byte, the exponent magnitude as four",
                "packed digits (thousands first), then the 58 mantissa digits d0 ... d57, two per",
                "byte. Each is the value rounded to nearest in its 58th digit (pi, e, ln 2, ln 10",
                "and the roots summed with decimal at %d digits; Euler's constant likewise), except" % PREC,
                "that 0, 1, -1, 2, 1/2 and the nines are exact and GAMMA_OVERFLOW_BOUND keeps its",
                "established digits ...851029415300: the root of ln Gamma(x) = 10000 ln 10",
                "continues ...85102941537630, 76 units of the 58th digit higher."],
               ["- each transcendental constant by two different methods, agreeing to 10^-%d;" % (PREC - 10),
                "- no constant within 10^-%d of a rounding midpoint of its 58th digit;" % (PREC - 30),
                "- GAMMA_OVERFLOW_BOUND within 100 units of its 58th digit below that root;"],
               ["tests/bcd/constants_test.cpp checks every record against its digit string."]),
        '#include "bcd/bcd.h"',
        emit_constants(t["constants"]),
    ])
    files["bcd/series_tables.cpp"] = "\n".join([
        banner(["odd_reciprocal_table: exact rationals (fractions) rounded to nearest in the 58th",
                "significant digit, except 1/7 and 1/15, which are cut after it."], []),
        '#include "bcd/series.h"\n',
        in_namespace([
            emit_records("odd_reciprocal_table[20]", t["odd_reciprocal"],
                         "1/(2k + 1), k = 0 ... 19; 1/7 and 1/15 truncated, the others rounded."),
        ]),
    ])
    files["circular/circular_tables.cpp"] = "\n".join([
        banner(["atan_step_table: atan(10^-k) summed with decimal at %d digits (Machin's formula" % PREC,
                "for k = 0), rounded to nearest in the 63rd fraction digit. Series coefficients:",
                "exact rationals (fractions) rounded to nearest in the 58th significant digit."],
               two_series("atan_step_table") +
               ["- the tangent and cotangent coefficients equal their Bernoulli-number forms;"]),
        '#include "circular/circular_internal.h"\n',
        in_namespace([
            emit_fixed("atan_step_table[64][32]", t["atan_step"],
                       "atan(10^-k), k = 0 ... 63: the integer digit (0) in the high nibble of byte "
                       "0,\n// then 63 fraction digits. Rows 21 ... 63 are exactly 10^-k."),
            emit_records("sin_coef_table[7]", t["sin_coef"], "(-1)^k / (2k + 1)!, k = 0 ... 6."),
            emit_records("cos_coef_table[8]", t["cos_coef"], "(-1)^k / (2k)!, k = 0 ... 7."),
            emit_records("tan_coef_table[8]", t["tan_coef"],
                         "The coefficient of x^(2k+1) in tan x, k = 0 ... 7."),
            emit_records("cot_coef_table[7]", t["cot_coef"],
                         "The coefficient of x^(2k+1) in 1/x - cot x, k = 0 ... 6."),
        ]),
    ])
    files["explog/explog_tables.cpp"] = "\n".join([
        banner(["ln_step_table: ln(1 + 10^-k) = 2 atanh(10^-k / (2 + 10^-k)) summed with decimal",
                "at %d digits, rounded to nearest in the 64th fraction digit. The record tables:" % PREC,
                "exact rationals (fractions) rounded to nearest in the 58th significant digit."],
               two_series("ln_step_table")),
        '#include "explog/explog_internal.h"\n',
        in_namespace([
            emit_fixed("ln_step_table[65][32]", t["ln_step"],
                       "ln(1 + 10^-k), k = 0 ... 64: 64 fraction digits, the first two in byte 0.\n"
                       "// Rows 32 ... 64 are exactly 10^-k."),
            emit_records("sinh_coef_table[12]", t["sinh_coef"], "1 / (2k + 1)!, k = 0 ... 11."),
            emit_records("asinh_coef_table[12]", t["asinh_coef"],
                         "(-1)^k (2k)! / (4^k (k!)^2 (2k + 1)), k = 0 ... 11."),
        ]),
    ])
    files["gamma/gamma_tables.cpp"] = "\n".join([
        banner(["factorial_table: exact integers. gamma_p_coeffs and gamma_q_coeffs: the 58-digit",
                "coefficients of the rational approximation, copied from their printed literals.",
                "stirling_coeffs: B(2k+2) / ((2k+2)(2k+1)) from exact Bernoulli numbers (fractions),",
                "rounded to nearest in the 58th significant digit."],
               ["- the Bernoulli numbers from two independent recurrences agree exactly;",
                "- every factorial is exact in 58 digits;",
                "- every p/q literal has 58 digits, normalized, and survives the record encoding;"]),
        '#include "gamma/gamma_internal.h"\n',
        in_namespace([
            emit_records("factorial_table[54]", t["factorial"],
                         "factorial_table[n - 1] = (n - 1)!, n = 1 ... 54, exact."),
            emit_records("gamma_p_coeffs[19]", t["gamma_p"],
                         "p0 ... p18: Gamma(t) = P(t) / Q(t) for 2 <= t <= 3."),
            emit_records("gamma_q_coeffs[19]", t["gamma_q"], "q0 ... q18."),
            emit_records("stirling_coeffs[28]", t["stirling"],
                         "c_k = B(2k+2) / ((2k+2)(2k+1)), k = 0 ... 27."),
        ]),
    ])
    files["circular/reduction_tables.cpp"] = "\n".join([
        banner(["two_over_pi_digits: the first %d fraction digits of 2/pi, cut; half_pi_digits:" % TWO_OVER_PI_DIGITS,
                "pi/2 to %d digits, cut; two_over_pi_words and half_pi_words: the same digits in" % HALF_PI_DIGITS,
                "words of %d (pi/2 to %d digits). pi in integers by Machin's formula" % (WORD_DIGITS, HALF_PI_WORD_DIGITS),
                "16 atan(1/5) - 4 atan(1/239) with guard digits; 2/pi by integer division."],
               ["- pi by Gauss's formula 48 atan(1/18) + 32 atan(1/57) - 20 atan(1/239) agrees,",
                "  and so does 2/pi divided from it;",
                "- 2/pi times pi gives 2, and the cut of the last kept digit is decided;"]),
        '#include "circular/circular_internal.h"\n',
        in_namespace([
            emit_digit_string("two_over_pi_digits", t["two_over_pi"],
                              "2/pi = 0.636619..., fraction digits 1 ... %d; digit i (counting from 1) "
                              "is digit place\n// i - 1 of the packed string." % TWO_OVER_PI_DIGITS),
            emit_digit_string("half_pi_digits", t["half_pi"],
                              "pi/2 = 1.570796..., the units digit at place 0 and %d fraction digits."
                              % (HALF_PI_DIGITS - 1)),
            emit_words("two_over_pi_words", decimal_words(t["two_over_pi"], TWO_OVER_PI_WORDS),
                       "The digits of two_over_pi_digits in words of %d: word j holds fraction digits\n"
                       "// %d j + 1 ... %d j + %d of 2/pi, the first of them the most significant; the last word\n"
                       "// ends in %d zeros." % (WORD_DIGITS, WORD_DIGITS, WORD_DIGITS, WORD_DIGITS,
                                                 TWO_OVER_PI_WORDS * WORD_DIGITS - TWO_OVER_PI_DIGITS)),
            emit_word_rows("two_over_pi_short_windows", short_windows(t["two_over_pi"]),
                           "Row e + 1 (e = -1 ... 4): floor(2/pi * 10^(87 + e)), the first 87 + e digits of\n"
                           "// two_over_pi_digits as an integer in %d words of %d, the most significant first\n"
                           "// (the first word is zero but for e = 4)." % (SHORT_WINDOW_WORDS, WORD_DIGITS)),
            emit_words("half_pi_pairs", half_pi_pairs(t["half_pi"]),
                       "floor(pi/2 * 10^%d) * 10: the first %d digits of half_pi_digits and a zero, in four\n"
                       "// pairs of %d digits, the most significant first." % (HALF_PI_WORD_DIGITS - 1, HALF_PI_WORD_DIGITS, PAIR_DIGITS)),
            emit_words("half_pi_words", half_pi_words(t["half_pi"]),
                       "floor(pi/2 * 10^%d): the first %d digits of half_pi_digits as an integer in words of\n"
                       "// %d, the most significant first." % (HALF_PI_WORD_DIGITS - 1, HALF_PI_WORD_DIGITS, WORD_DIGITS)),
        ]),
    ])
    return files


def main():
    check_only = "--check" in sys.argv[1:]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    tables = build_tables()
    check_telling(tables)
    stale = []
    for path, content in render(tables).items():
        full = os.path.join(root, path)
        if check_only:
            try:
                with open(full, encoding="ascii") as f:
                    if f.read() != content:
                        stale.append(path)
            except OSError:
                stale.append(path)
        else:
            with open(full, "w", encoding="ascii") as f:
                f.write(content)
            print("wrote", path)
    if stale:
        fail("out of date: " + ", ".join(stale))


if __name__ == "__main__":
    main()
