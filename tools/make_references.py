#!/usr/bin/python3
"""Writes the data files of the family tests: seeded random arguments of every public function
of the circular, logarithmic, exponential, hyperbolic and Gamma families with their true values,
and rows on both sides of every method boundary.

    /usr/bin/python3 tools/make_references.py --check      # recompute, fail on any difference
    /usr/bin/python3 tools/make_references.py --write --library build/tests/bcd58_family_eval
    /usr/bin/python3 tools/make_references.py --measure --library build/tests/bcd58_family_eval

Outputs (from the repository root):
    tests/data/family_random.txt      name range argument(s) reference tolerance
    tests/data/family_boundaries.txt  name argument expected flags reference tolerance

The references are mpmath values at 130 significant digits, rounded to 64. A tolerance is in
units of the 58th significant digit of the reference and is what the accuracy notes of the
function state for that range: a bound on the distance from the true value, so it keeps
holding when a result moves towards the true value. The expected column of a boundary row
is the 66-character text form that the library gives now, or "-" where only the tolerance is
checked (arguments whose digits may still move towards the true value); --write reads those
digits through the evaluator program named by --library, and --check verifies that each one
lies within its tolerance of the recomputed reference. Arguments come from random.Random
seeded by the name and label of the range, so the files are the same on every run.

--measure prints, for every range, the largest error of the library against the references
(in units of the 58th digit) next to the tolerance; it writes nothing.

Needs mpmath (Debian's python3-mpmath); the tests themselves read only the data files.
"""

import argparse
import os
import random
import subprocess
import sys
from decimal import Decimal, getcontext

import mpmath
from mpmath import mp

mp.dps = 130
getcontext().prec = 200
getcontext().Emax = 10**9
getcontext().Emin = -10**9

DIGITS = 58
REF_DIGITS = 64
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RANDOM_FILE = os.path.join(ROOT, "tests", "data", "family_random.txt")
BOUNDARY_FILE = os.path.join(ROOT, "tests", "data", "family_boundaries.txt")

# ---------------------------------------------------------------------------------------------
# True values.


def lngamma_true(x):
    return mp.log(abs(mp.gamma(x))) if x < 0 else mp.loggamma(x)


def fact_true(x):
    return mp.gamma(mp.floor(x + 1))


TRUE = {
    "sin": mp.sin,
    "cos": mp.cos,
    "tan": mp.tan,
    "csc": mp.csc,
    "sec": mp.sec,
    "cot": mp.cot,
    "abssin": lambda x: abs(mp.sin(x)),
    "asin": mp.asin,
    "acos": mp.acos,
    "atan": mp.atan,
    # the angle of the point (a, b) in [0, 2 pi)
    "atan2": lambda a, b: mp.atan2(b, a) + (2 * mp.pi if b < 0 else 0),
    "acot": lambda x: mp.pi / 2 - mp.atan(x),
    "acsc": mp.acsc,
    "asec": mp.asec,
    "ln": mp.log,
    "log10": mp.log10,
    "exp": mp.exp,
    "exp10": lambda x: mp.power(10, x),
    "pow": mp.power,
    "sinh": mp.sinh,
    "cosh": mp.cosh,
    "tanh": mp.tanh,
    "csch": mp.csch,
    "sech": mp.sech,
    "coth": mp.coth,
    "asinh": mp.asinh,
    "acosh": mp.acosh,
    "atanh": mp.atanh,
    "acsch": mp.acsch,
    "asech": mp.asech,
    "acoth": mp.acoth,
    "gamma": mp.gamma,
    "lngamma": lngamma_true,
    "fact": fact_true,
}

BINARY = {"atan2", "pow"}


def value(name, args, functions=TRUE):
    """The true value of the function at the decimal arguments. A circular function of a huge
    argument is evaluated with as many more digits as the argument has integer digits, so that
    the reduction by pi keeps 130 of them."""
    extra = 0
    if name in ("sin", "cos", "tan", "csc", "sec", "cot", "abssin"):
        extra = max(0, Decimal(args[0]).adjusted()) + 10
    with mp.workdps(mp.dps + extra):
        v = functions[name](*[mp.mpf(a) for a in args])
        return +v if extra == 0 else mp.mpf(v)


def decimal_text(v, digits=REF_DIGITS):
    """v rounded to `digits` significant digits, as d.ddd...E+n."""
    if v == 0:
        return "0"
    d = Decimal(mpmath.nstr(v, digits + 6, min_fixed=1, max_fixed=0))
    return "{:.{}E}".format(d, digits - 1)


def exponent(v):
    """The decimal exponent of a non-zero value: v = m * 10^e, 1 <= |m| < 10."""
    return Decimal(decimal_text(v, 20)).adjusted()


def mantissa(v):
    return abs(Decimal(decimal_text(v, 20)).scaleb(-exponent(v)))


def ulps(text, reference_text):
    """|text - reference| in units of the 58th digit of the reference."""
    r = Decimal(reference_text)
    if r == 0:
        return 0.0 if Decimal(text) == 0 else float("inf")
    unit = Decimal(1).scaleb(r.adjusted() - (DIGITS - 1))
    return float(abs(Decimal(text) - r) / unit)


# ---------------------------------------------------------------------------------------------
# Seeded arguments with full 58-digit mantissas.


def full_mantissa(rng, v):
    """v cut to 15 significant digits, followed by 43 random digits."""
    lead = Decimal(decimal_text(v, 20))
    e = lead.adjusted()
    digits = str(abs(lead.scaleb(-e)).quantize(Decimal("1.00000000000000"), rounding="ROUND_DOWN"))
    digits = digits.replace(".", "")[:15]
    digits += "".join(str(rng.getrandbits(8) % 10) for _ in range(DIGITS - 15))
    sign = "-" if lead < 0 else ""
    return "{}{}.{}E{:+d}".format(sign, digits[0], digits[1:], e)


def draw(rng, lo, hi, scale):
    """A 58-digit argument in [lo, hi): uniform in log|x| ("log", same sign at both ends) or
    uniform in x ("lin")."""
    lo, hi = mp.mpf(lo), mp.mpf(hi)
    while True:
        u = mp.mpf(rng.getrandbits(60)) / 2**60
        if scale == "log":
            sign = -1 if lo < 0 else 1
            a, b = sorted([abs(lo), abs(hi)])
            v = sign * a * (b / a) ** u
        else:
            v = lo + (hi - lo) * u
        if v == 0:
            continue
        text = full_mantissa(rng, v)
        if lo <= mp.mpf(text) < hi:
            return text


def near(center, dmin, dmax, side=0):
    """Arguments center(rng) + d, the sum rounded to 58 digits, with |d| uniform in log between
    dmin and dmax; d of either sign, or of the sign of `side`."""

    def generate(rng):
        c = center(rng)
        u = mp.mpf(rng.getrandbits(60)) / 2**60
        d = mp.mpf(dmin) * (mp.mpf(dmax) / mp.mpf(dmin)) ** u
        sign = side or (1 if rng.getrandbits(1) else -1)
        return decimal_text(c + sign * d, DIGITS)

    return generate


def negative_integer(largest):
    return lambda rng: -mp.mpf(1 + rng.getrandbits(16) % largest)


def multiple_of_half_pi(largest):
    return lambda rng: (1 + rng.getrandbits(16) % largest) * mp.pi / 2


def exact_power(rng):
    """An integral power x^y with at most 58 digits: x a short decimal of either sign."""
    while True:
        x = Decimal(1 + rng.getrandbits(16) % 999).scaleb(-(rng.getrandbits(8) % 3))
        if x == 1:
            continue
        y = 1 + rng.getrandbits(8) % 60
        if rng.getrandbits(1):
            x = -x
        p = x ** y
        if len(p.normalize().as_tuple().digits) <= DIGITS and abs(p.adjusted()) < 9999:
            return [str(x), str(y)]


def away_from_integers(margin):
    """Excludes arguments within `margin` of an integer."""

    def keep(args):
        x = mp.mpf(args[0])
        return abs(x - mp.nint(x)) >= margin

    return keep


# Tolerance rules: a number, or a function of (arguments, reference value).


def by_exponent_n(base, negative_extra=1):
    """The exponential's bound: `base` units for N = Int(|t| / ln 10) = 0, then 25, 250, 2500,
    25000 for N of 1 to 4 digits; a negative t (the reciprocal) doubles the N = 0 bound."""

    def rule(t, value):
        n = int(abs(t) / mp.log(10))
        if n == 0:
            return base * (negative_extra if t < 0 else 1)
        return 25 * 10 ** (len(str(n)) - 1)

    return rule


def exp_rule(base):
    rule = by_exponent_n(base, 2)
    return lambda args, v: rule(mp.mpf(args[0]), v)


def hyperbolic_rule(base, scale):
    """sinh, cosh and their reciprocals: the exponential's bound of N = Int(|x| / ln 10), `base`
    where N = 0. The bound is a relative one: halving e^x, or taking its reciprocal, moves the
    same relative error to a mantissa up to `scale` times larger, hence as many more units."""
    rule = by_exponent_n(base, 1)
    return lambda args, v: max(base, scale * rule(abs(mp.mpf(args[0])), v))


LNGAMMA_UNITS = 15  # lnGamma above 30, in units of its 58th digit


def exp_of_lngamma_rule(args, v):
    """Gamma above 30 is exp(lnGamma): the bound of lnGamma (LNGAMMA_UNITS in its last place)
    and the rounding of lnGamma to 58 digits, as a relative error of Gamma in units of its 58th
    digit, plus 100 for the exponential."""
    x = mp.mpf(args[0])
    if x < 0:
        x = 1 - x
    lg = mp.loggamma(x)
    return int((LNGAMMA_UNITS + 1) * 10 ** exponent(lg) * float(mantissa(v)) + 100) + 1


def reflection_rule(args, v):
    """Negative non-integers: the bound of Gamma(1 - x) plus the rounding of (1 - x) pi, which
    counts relative to sin(pi x); 600 units where 1 - x lies below 31."""
    x = mp.mpf(args[0])
    z = 1 - x
    base = 600 if z <= 31 else exp_of_lngamma_rule([str(z)], mp.gamma(z))
    distance = abs(x - mp.nint(x))
    return int(base + 10 * abs(z) / distance) + 1


# One range: (name, label, count, [argument ranges], tolerance, filter)
# An argument range is (lo, hi, "log" | "lin").
PI4 = "0.7853"

def ln_arguments(name, args):
    """The values whose logarithm the function takes (the closed forms' last step, the base of a
    power, the argument of Stirling's series)."""
    x = mp.mpf(args[0])
    if name in ("ln", "log10", "pow", "lngamma") or (name == "gamma" and x > 30):
        return [x]
    if name == "fact":
        return [mp.floor(x) + 1]
    if name in ("asinh", "acosh", "acsch", "asech"):
        v = abs(x) if name in ("asinh", "acosh") else 1 / abs(x)
        c = -1 if name in ("acosh", "asech") else 1
        return [v, v + mp.sqrt(v * v + c)]
    if name in ("atanh", "acoth"):
        return [abs((1 + x) / (1 - x))]
    return []


def outside_log_series_limit(name, args):
    """False where a logarithm of the function meets a mantissa from 1.05 to 1.1, where its
    17-term series keeps only 46 to 52 digits (a stated limit, with a range of its own)."""
    return not any(Decimal("1.05") <= mantissa(v) < Decimal("1.1")
                   for v in ln_arguments(name, args) if v != 0)


def takes_series(name, x):
    """Whether ASinh, ATanh, ACsch or ACoth of x goes by its odd series (the argument of the
    series below 1E-3) instead of the logarithmic closed form."""
    x = abs(x)
    if name == "acsch":
        x = 1 / x
    if name == "acoth":
        return x >= 10000
    return x < mp.mpf("1E-3")


def closed_form_rule(base):
    """The closed forms of the inverse hyperbolic functions next to zero take the logarithm of
    an argument next to one: its absolute error of about 1E-57 is worth 2 * 10^-e units of a
    result of exponent e. Their series keep `base`."""

    def rule(args, v):
        e = exponent(v)
        if e >= 0 or takes_series(RULE_NAME[0], mp.mpf(args[0])):
            return base
        return base + 2 * 10 ** -e

    return rule


RULE_NAME = [""]  # the function whose row a tolerance rule is asked about


def exp10_rule(args, v):
    """The exponential's bound for t = x ln 10, and the rounding of that product."""
    t = mp.mpf(args[0]) * mp.log(10)
    return by_exponent_n(5, 2)(t, v) + 5 * 10 ** max(0, exponent(t))


LN_UNITS = 30  # the logarithm's bound, in units of its 58th digit


def pow_rule(args, v):
    """The exponential's bound for t = y ln x, the rounding of that product, and the last
    place of ln x (LN_UNITS of them) times y."""
    x, y = mp.mpf(args[0]), mp.mpf(args[1])
    t = y * mp.log(x)
    if t == 0:
        return 5
    lnx = mp.log(x)
    return (by_exponent_n(5, 2)(t, v) + 5 * 10 ** max(0, exponent(t)) +
            int(LN_UNITS * abs(y) * 10 ** exponent(lnx) * float(mantissa(v))))


# One range: (name, label, count, [argument ranges], tolerance, filter). An argument range is
# (lo, hi, "log" | "lin"). Every range also leaves out the arguments that
# outside_log_series_limit rejects, except the one range made of them.
PI4 = "0.7853"

RANGES = [
    # Circular functions, first octant (the reduction does not move the angle there).
    ("sin", "identity", 40, [("1E-300", "1E-100", "log")], 3, None),
    ("sin", "series -99..-5", 120, [("1E-99", "1E-4", "log")], 10, None),
    ("sin", "series -4", 40, [("1E-4", "1E-3", "log")], 2e12, None),
    ("sin", "engine", 150, [("1E-3", PI4, "log")], 120, None),
    ("sin", "engine negative", 40, [("-" + PI4, "-1E-3", "log")], 120, None),
    ("cos", "small", 60, [("1E-60", "1E-4", "log")], 20, None),
    ("cos", "complement series -4", 30, [("1E-4", "1E-3", "log")], 3e13, None),
    ("cos", "engine", 100, [("1E-3", PI4, "log")], 15, None),
    ("tan", "identity", 40, [("1E-300", "1E-29", "log")], 3, None),
    ("tan", "series -29..-7", 120, [("1E-29", "1E-6", "log")], 500, None),
    ("tan", "series -6", 30, [("1E-6", "1E-5", "log")], 1e6, None),
    ("tan", "series -5", 30, [("1E-5", "1E-4", "log")], 4e7, None),
    ("tan", "series -4", 30, [("1E-4", "1E-3", "log")], 1.3e13, None),
    ("tan", "engine", 150, [("1E-3", PI4, "log")], 120, None),
    ("csc", "series", 60, [("1E-60", "1E-4", "log")], 12, None),
    ("csc", "engine", 60, [("1E-3", PI4, "log")], 1300, None),
    ("sec", "engine", 60, [("1E-3", PI4, "log")], 10, None),
    ("cot", "series", 60, [("1E-29", "1E-6", "log")], 500, None),
    ("cot", "engine", 60, [("1E-3", PI4, "log")], 1300, None),
    ("abssin", "engine", 60, [("1E-3", PI4, "log")], 130, None),
    # Beyond the first octant the reduction by multiples of pi/2 is exact: within 1000 units
    # of the true value, up to the largest argument and next to the zeros and poles.
    ("sin", "beyond the first octant", 100, [(PI4, "1E+10", "log")], 1000, None),
    ("sin", "huge", 60, [("1E+10", "9.9E+9999", "log")], 1000, None),
    ("sin", "next to k pi/2", 60, [near(multiple_of_half_pi(100), "1E-50", "1E-12")], 1000,
     None),
    ("cos", "beyond the first octant", 100, [(PI4, "1E+10", "log")], 1000, None),
    ("cos", "huge", 60, [("-9.9E+9999", "-1E+10", "log")], 1000, None),
    ("cos", "next to k pi/2", 60, [near(multiple_of_half_pi(100), "1E-50", "1E-12")], 1000,
     None),
    ("tan", "beyond the first octant", 100, [(PI4, "1E+10", "log")], 1000, None),
    ("tan", "huge", 60, [("1E+10", "9.9E+9999", "log")], 1000, None),
    ("tan", "next to k pi/2", 60, [near(multiple_of_half_pi(100), "1E-50", "1E-12")], 1000,
     None),
    ("csc", "beyond the first octant", 60, [("-1E+10", "-" + PI4, "log")], 1000, None),
    ("sec", "beyond the first octant", 60, [(PI4, "1E+300", "log")], 1000, None),
    ("sec", "next to k pi/2", 40, [near(multiple_of_half_pi(100), "1E-50", "1E-12")], 1000,
     None),
    ("cot", "beyond the first octant", 60, [(PI4, "1E+300", "log")], 1000, None),
    ("cot", "next to k pi/2", 40, [near(multiple_of_half_pi(100), "1E-50", "1E-12")], 1000,
     None),
    # Inverse circular functions, away from +-1 and from ACot on [10, 1E+30].
    ("atan", "identity", 30, [("1E-300", "1E-57", "log")], 1, None),
    ("atan", "series", 80, [("1E-57", "1E-2", "log")], 6, None),
    # the angle that the engine leaves out, below about 1E-58, is up to 100 units of a result
    # below 0.1 (the design leaves the last one or two of the 58 digits to the engine)
    ("atan", "engine below 0.1", 60, [("1E-2", "1E-1", "log")], 100, None),
    ("atan", "engine", 120, [("1E-1", "10", "log")], 12, None),
    ("atan", "reciprocal", 80, [("10", "1E+300", "log")], 3, None),
    ("atan", "negative", 60, [("-1E+10", "-1E-10", "log")], 100, None),
    ("asin", "series", 40, [("1E-60", "1E-2", "log")], 8, None),
    ("asin", "engine below 0.1", 40, [("1E-2", "1E-1", "log")], 100, None),
    ("asin", "engine", 60, [("1E-1", "0.9", "log")], 8, None),
    ("asin", "negative", 40, [("-0.9", "-1E-20", "log")], 100, None),
    ("acos", "away from one", 100, [("-0.9", "0.9", "lin")], 8, None),
    ("acot", "below ten", 100, [("-10", "10", "lin")], 25, None),
    ("acot", "large negative", 40, [("-1E+30", "-10", "log")], 3, None),
    ("acsc", "away from one", 80, [("1.2", "1E+30", "log")], 15, None),
    ("acsc", "negative", 40, [("-1E+30", "-1.2", "log")], 15, None),
    ("asec", "away from one", 80, [("1.2", "1E+30", "log")], 8, None),
    ("asec", "negative", 40, [("-1E+30", "-1.2", "log")], 8, None),
    ("atan2", "four quadrants", 120, [("-10", "10", "lin"), ("-10", "10", "lin")], 12, None),
    # Next to +-1 the differences 1 - |x| and |x| - 1 are exact: 55 digits and more.
    ("asin", "next to one", 40, [near(lambda rng: mp.mpf(1), "1E-50", "1E-12", -1)], 1000, None),
    ("asin", "next to minus one", 30, [near(lambda rng: mp.mpf(-1), "1E-50", "1E-12", 1)], 1000,
     None),
    ("acos", "next to one", 40, [near(lambda rng: mp.mpf(1), "1E-50", "1E-12", -1)], 1000, None),
    ("acos", "next to minus one", 30, [near(lambda rng: mp.mpf(-1), "1E-50", "1E-12", 1)], 1000,
     None),
    ("acsc", "next to one", 30, [near(lambda rng: mp.mpf(1), "1E-50", "1E-12", 1)], 1000, None),
    ("asec", "next to one", 30, [near(lambda rng: mp.mpf(1), "1E-50", "1E-12", 1)], 1000, None),
    ("asec", "next to minus one", 30, [near(lambda rng: mp.mpf(-1), "1E-50", "1E-12", -1)], 1000,
     None),
    ("acot", "ten and above", 60, [("10", "1E+30", "log")], 100, None),
    # Logarithms over the whole exponent range.
    ("ln", "any exponent", 200, [("1E-9999", "9.999E+9999", "log")], LN_UNITS, None),
    ("ln", "series 10 side", 60, [("1", "1.05", "log")], 30, None),
    ("ln", "series 99 side", 60, [("0.99", "1", "log")], 10, None),
    ("ln", "series 1.05 to 1.1", 30, [("1.05", "1.1", "log")], 3e12, None),
    ("ln", "pseudo-division, N = 0", 60, [("0.11", "0.99", "log")], 15, None),
    ("log10", "any exponent", 120, [("1E-9999", "9.999E+9999", "log")], 30, None),
    ("log10", "powers of ten", 40, [lambda rng: "1E%d" % (rng.getrandbits(16) % 19999 - 9999)],
     0, lambda a: a[0] != "1E0"),
    # Exponential, power, ten to the power.
    ("exp", "N = 0", 100, [("-2.3", "2.3", "lin")], exp_rule(5), None),
    ("exp", "small", 40, [("1E-60", "1E-3", "log")], 5, None),
    ("exp", "N up to 9999", 150, [("2.31", "23025", "log")], exp_rule(5), None),
    ("exp", "negative, N up to 9998", 100, [("-23020", "-2.31", "log")], exp_rule(5), None),
    ("exp10", "non-integral", 120, [("-300", "300", "lin")], exp10_rule,
     lambda a: mp.mpf(a[0]) != mp.nint(mp.mpf(a[0]))),
    ("pow", "positive base", 150, [("0.1", "10", "log"), ("-50", "50", "lin")], pow_rule, None),
    # Exact decimal cases: integral powers of at most 58 digits, ten to an integer.
    ("pow", "exact integral powers", 100, [exact_power], 0, None),
    ("exp10", "integers", 60, [lambda rng: str(rng.getrandbits(16) % 19999 - 9999)], 0, None),
    # Hyperbolic functions.
    ("sinh", "series", 80, [("1E-60", "1E-3", "log")], 10, None),
    ("sinh", "definition next to the series", 40, [("1E-3", "1E-1", "log")], 1000, None),
    ("sinh", "definition", 120, [("1E-1", "23000", "log")], hyperbolic_rule(10, 5), None),
    ("sinh", "negative", 40, [("-23000", "-1E-3", "log")], hyperbolic_rule(1000, 5), None),
    ("cosh", "any", 120, [("-23000", "23000", "lin"), ], hyperbolic_rule(10, 5), None),
    ("cosh", "small", 40, [("1E-60", "1", "log")], 10, None),
    ("tanh", "series", 60, [("1E-60", "1E-3", "log")], 10, None),
    ("tanh", "definition next to the series", 40, [("1E-3", "1E-1", "log")], 5000, None),
    ("tanh", "definition", 100, [("1E-1", "200", "log")], 20, None),
    ("csch", "series", 40, [("1E-60", "1E-3", "log")], 20, None),
    ("csch", "definition next to the series", 40, [("1E-3", "1E-1", "log")], 5000, None),
    ("csch", "definition", 100, [("1E-1", "23000", "log")], hyperbolic_rule(50, 10), None),
    ("sech", "any", 100, [("1E-60", "23000", "log")], hyperbolic_rule(20, 10), None),
    ("coth", "series", 40, [("1E-60", "1E-3", "log")], 20, None),
    ("coth", "definition next to the series", 40, [("1E-3", "1E-1", "log")], 5000, None),
    ("coth", "definition", 100, [("1E-1", "200", "log")], 40, None),
    # Inverse hyperbolic functions, away from +-1.
    ("asinh", "series", 80, [("1E-60", "1E-3", "log")], 12, None),
    ("asinh", "closed form", 120, [("1E-3", "1E+9000", "log")], closed_form_rule(5), None),
    ("asinh", "negative", 60, [("-1E+20", "-1E-20", "log")], closed_form_rule(12), None),
    ("acosh", "away from one", 100, [("1.2", "1E+9000", "log")], 5, None),
    ("acosh", "next to one", 40, [near(lambda rng: mp.mpf(1), "1E-50", "1E-12", 1)], 1000, None),
    ("asech", "next to one", 40, [near(lambda rng: mp.mpf(1), "1E-50", "1E-12", -1)], 1000, None),
    ("atanh", "series", 60, [("1E-60", "1E-3", "log")], 12, None),
    ("atanh", "closed form", 100, [("1E-3", "0.99", "log")], closed_form_rule(5), None),
    ("atanh", "negative", 40, [("-0.99", "-1E-20", "log")], closed_form_rule(12), None),
    ("acsch", "any", 100, [("1E-9000", "1E+60", "log")], closed_form_rule(20), None),
    ("asech", "away from one", 100, [("1E-9000", "0.8", "log")], 20, None),
    ("acoth", "closed form", 80, [("1.2", "9999", "log")], closed_form_rule(20), None),
    ("acoth", "series", 60, [("1E+4", "1E+60", "log")], 12, None),
    ("acoth", "negative", 40, [("-1E+30", "-1.2", "log")], closed_form_rule(20), None),
    # Gamma, log-gamma, factorial.
    ("gamma", "(0, 1]", 60, [("1E-50", "1", "log")], 130, None),
    ("gamma", "(1, 2]", 60, [("1", "2", "lin")], 130, None),
    ("gamma", "(2, 3]", 60, [("2", "3", "lin")], 25, None),
    ("gamma", "(3, 30] recurrence", 100, [("3", "30", "lin")], 150, None),
    ("gamma", "(30, 3249] Stirling", 120, [("30", "3249.7", "log")], exp_of_lngamma_rule, None),
    ("gamma", "negative, away from the integers", 80, [("-30", "-1E-20", "lin")],
     reflection_rule, away_from_integers(mp.mpf("0.05"))),
    ("gamma", "next to the negative integers", 60,
     [near(negative_integer(50), "1E-50", "1E-20")], 1e8, None),
    ("lngamma", "next to the negative integers", 40,
     [near(negative_integer(50), "1E-50", "1E-20")], 1e8, None),
    ("lngamma", "Stirling", 100, [("30", "1E+9000", "log")], LNGAMMA_UNITS, None),
    ("fact", "Stirling", 40, [("54.5", "3248", "lin")], exp_of_lngamma_rule, None),
]

# ---------------------------------------------------------------------------------------------
# Rows at the method boundaries. (name, argument, tolerance, exact): exact rows carry the
# library's digits, the others only the tolerance.

def just_below(n):
    """The largest 58-digit number below the integer n (n >= 2)."""
    s = str(n - 1)
    return s + "." + "9" * (DIGITS - len(s))


def just_above(n):
    s = str(n)
    return s + "." + "0" * (DIGITS - len(s) - 1) + "1"


def top_of_exponent(e):
    """A 58-digit argument near the top of the band of exponent e."""
    lead = "987654321" + "0123456789" * 5
    return lead[0] + "." + lead[1:DIGITS] + "E" + str(e)


BOUNDARIES = []


def boundary(name, arg, tol, exact=True):
    BOUNDARIES.append((name, arg, tol, exact))


# Gamma: the switch to the Stirling series above 30 (the double of the argument decides), the
# integer table up to 54, the recurrence down to (2, 3] above 3, the upward steps below 2 and
# 1, and the reciprocal for exponents -58 and below.
for a in [just_below(30), "29.5", "30", just_above(30), "30.000001", "30.5", "30.99999",
          just_below(31), "31", just_above(31), "31.5"]:
    boundary("gamma", a, 600)
for a in ["54", just_above(54), "54.5", "55"]:
    boundary("gamma", a, 1100)
for a in [just_below(3), "3", just_above(3), "3.5", just_below(2), just_above(2),
          just_below(1), just_above(1)]:
    boundary("gamma", a, 130)
for a in ["1E-56", "9.99E-57", "1E-57", "1.5E-57", "9.99999999999999E-58", "5E-58", "1E-58",
          "-1E-57", "-1E-58", "-9.99E-58"]:
    boundary("gamma", a, 130)
boundary("gamma", "-29.5", 600)
boundary("gamma", "-30.5", 700)
for a in [just_below(30), "30", just_above(30), "30.5", just_below(31), "31", just_above(31),
          "31.5", "1000.5"]:
    boundary("lngamma", a, 10)
for a in ["29", "30", "53"]:
    boundary("fact", a, 1)
boundary("fact", "54", 1100)
# ASinh, ATanh and ASinh's reciprocal ACsch: the series bands by exponent (10, 8, 6, 5, 4, 3,
# 2 terms down to exponent -29, then the argument itself), the closed form from 1E-3 up; ACoth
# by atanh(1/x) from 1E+4 on.
for e in [-3, -4, -5, -6, -7, -8, -9, -10, -11, -15, -16, -29, -30, -31]:
    boundary("asinh", top_of_exponent(e), closed_form_rule(12))
    boundary("atanh", top_of_exponent(e), closed_form_rule(12))
for a in ["9E-29", "9E-30", "-9E-29", "1E-3", "9.999999E-4"]:
    boundary("asinh", a, closed_form_rule(12))
    boundary("atanh", a, closed_form_rule(12))
for a in ["1E+3", "9.99999E+3", "1E+4", "1.0001E+4", "1.1111E+29", "1.1111E+30"]:
    boundary("acsch", a, closed_form_rule(20))
    boundary("acoth", a, closed_form_rule(20))
# Sinh: its own bands (8, 7, 6, 5, 4, 3, 2 terms, then the argument itself).
for e in [-3, -4, -5, -6, -7, -8, -10, -11, -15, -16, -29, -30]:
    boundary("sinh", top_of_exponent(e), 1000 if e == -3 else 10)
# The logarithm: first digits 10 and 99 take the 17-term series, 11 to 98 the pseudo-division.
for e in [0, -1, 1, 57, -58, 9999, -9999]:
    for m in ["1.0999999999", "1.1", "1.1000000001", "9.8999999999", "9.9", "9.9000000001",
              "1.000000000000000000001", "9.999999999999999999999"]:
        tol = 3e12 if m.startswith("1.09") else 30
        boundary("ln", m + "E" + str(e), tol)
# The circular functions: the series bands of the sine (6, 5, 4, 3, 2 terms, the argument
# itself from exponent -100 down) and the tangent (7, 6, 5, 4, 3, 2 terms, the argument
# itself from -30 down), the engines from 1E-3 up. Their reduction may still move the last
# digits towards the true value, so these rows check the tolerance only, which is tight
# enough that a band taking a term too few shows.
SIN_TOL = {-3: 120, -4: 2e12, -5: 5, -6: 5, -7: 5}
for e in [-3, -4, -5, -6, -7, -9, -10, -15, -16, -19, -20, -99, -100]:
    boundary("sin", top_of_exponent(e), SIN_TOL.get(e, 3), False)
TAN_TOL = {-3: 120, -4: 1.3e13, -5: 4e7, -6: 1e6, -7: 500, -8: 500, -9: 500, -10: 500, -15: 20}
for e in [-3, -4, -5, -6, -7, -8, -9, -10, -14, -15, -29, -30]:
    boundary("tan", top_of_exponent(e), TAN_TOL.get(e, 12), False)
COT_TOL = {-3: 1300, -4: 1.3e13}
for e in [-3, -4, -10, -15, -29, -30]:
    boundary("cot", top_of_exponent(e), COT_TOL.get(e, 500), False)
# The arctangent: the 14-term series below 0.01, the engine up to 10, the reciprocal beyond.
for a in ["9.9999999E-3", "1E-2", "1.0000001E-2", "9.99999999", "10", "10.000001", "1E-57",
          "9.9E-58", "1E-58"]:
    boundary("atan", a, 100 if a.startswith("1.0000001E-2") else 12, False)

# ---------------------------------------------------------------------------------------------


def evaluate(library, queries):
    """The library's results of (name, args) through the evaluator: (text, flag byte)."""
    lines = "".join("{} {}\n".format(n, " ".join(a)) for n, a in queries)
    out = subprocess.run([library], input=lines, capture_output=True, text=True, check=True)
    results = []
    for line in out.stdout.splitlines():
        text, flags = line.split()
        results.append((text, int(flags, 16)))
    if len(results) != len(queries):
        sys.exit("make_references.py: the evaluator answered %d of %d lines" %
                 (len(results), len(queries)))
    return results


def random_rows():
    rows = []
    for name, label, count, ranges, tol, keep in RANGES:
        rng = random.Random("%s|%s" % (name, label))
        made = 0
        while made < count:
            args = []
            for r in ranges:
                if callable(r):
                    made_args = r(rng)
                    args += made_args if isinstance(made_args, list) else [made_args]
                else:
                    args.append(draw(rng, *r))
            if keep and not keep(args):
                continue
            if "1.05 to 1.1" not in label and not outside_log_series_limit(name, args):
                continue
            v = value(name, args)
            RULE_NAME[0] = name
            t = tol(args, v) if callable(tol) else tol
            rows.append((name, label, args, decimal_text(v), t))
            made += 1
    return rows


def tol_text(t):
    return "{:g}".format(t) if t < 1e6 else "{:.2g}".format(t)


def random_lines(rows):
    out = ["# Seeded random arguments of the family functions and their true values (mpmath,",
           "# 130 digits, rounded to 64), written by tools/make_references.py; do not edit.",
           "# name|range|argument[|argument]|reference|tolerance in units of the 58th digit"]
    for name, label, args, ref, t in rows:
        out.append("|".join([name, label] + args + [ref, tol_text(t)]))
    return out


def boundary_lines(exact):
    out = ["# Arguments on both sides of the method boundaries, written by",
           "# tools/make_references.py; do not edit. The expected text is the library's result",
           "# (\"-\": tolerance only), the reference mpmath's at 130 digits, rounded to 64.",
           "# name|argument|expected|flag byte|reference|tolerance in units of the 58th digit"]
    for (name, arg, tol, _), (text, flags) in zip(BOUNDARIES, exact):
        v = value(name, [arg])
        ref = decimal_text(v)
        RULE_NAME[0] = name
        tol = tol([arg], v) if callable(tol) else tol
        out.append("|".join([name, arg, text, "%02X" % flags if text != "-" else "-", ref,
                             tol_text(tol)]))
    return out


def read(path):
    with open(path) as f:
        return [line.rstrip("\n") for line in f]


def committed_exact():
    """The expected columns of the committed boundary file, by (name, argument)."""
    exact = {}
    if os.path.exists(BOUNDARY_FILE):
        for line in read(BOUNDARY_FILE):
            if line.startswith("#"):
                continue
            f = line.split("|")
            exact[(f[0], f[1])] = (f[2], int(f[3], 16) if f[3] != "-" else 0)
    return exact


def check_exact(lines):
    """Every expected text lies within its tolerance of the reference."""
    bad = 0
    for line in lines:
        if line.startswith("#"):
            continue
        name, arg, text, _, ref, tol = line.split("|")
        if text != "-" and ulps(text, ref) > float(tol):
            print("  %s(%s) = %s is %.3g units from %s (allowed %s)" %
                  (name, arg, text, ulps(text, ref), ref, tol))
            bad += 1
    return bad


def compare(path, lines):
    old = read(path) if os.path.exists(path) else []
    if old == lines:
        return 0
    print("make_references.py: %s differs from the recomputed rows:" % os.path.relpath(path, ROOT))
    shown = 0
    for i in range(max(len(old), len(lines))):
        a = old[i] if i < len(old) else "(missing)"
        b = lines[i] if i < len(lines) else "(missing)"
        if a != b and shown < 5:
            print("  line %d\n    file:       %s\n    recomputed: %s" % (i + 1, a, b))
            shown += 1
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--write", action="store_true")
    parser.add_argument("--measure", action="store_true")
    parser.add_argument("--library", help="the evaluator program, bcd58_family_eval")
    opts = parser.parse_args()
    if not (opts.check or opts.write or opts.measure):
        parser.error("one of --check, --write, --measure")

    rows = random_rows()
    if opts.measure:
        results = evaluate(opts.library, [(r[0], r[2]) for r in rows])
        worst = {}
        for (name, label, args, ref, t), (text, flags) in zip(rows, results):
            e = ulps(text, ref)
            key = (name, label)
            ratio = lambda e, t: e / t if t else (float("inf") if e else 0.0)
            if key not in worst or ratio(e, t) >= ratio(worst[key][0], worst[key][2]):
                worst[key] = (e, args, t)
        for (name, label), (e, args, t) in worst.items():
            mark = "  FAIL" if e > t else ""
            print("%-8s %-34s %-10.3g of %-8s at %s%s" %
                  (name, label, e, tol_text(t), " ".join(args), mark))
        return 0

    if opts.write:
        if opts.library:
            exact = evaluate(opts.library, [(n, [a]) for n, a, _, _ in BOUNDARIES])
        else:
            known = committed_exact()
            exact = [known.get((n, a), ("-", 0)) for n, a, _, _ in BOUNDARIES]
        exact = [e if b[3] else ("-", 0) for e, b in zip(exact, BOUNDARIES)]
        blines = boundary_lines(exact)
        if check_exact(blines):
            sys.exit("make_references.py: library digits outside their tolerance; nothing written")
        with open(RANDOM_FILE, "w") as f:
            f.write("\n".join(random_lines(rows)) + "\n")
        with open(BOUNDARY_FILE, "w") as f:
            f.write("\n".join(blines) + "\n")
        print("wrote %d random rows and %d boundary rows" % (len(rows), len(blines) - 4))
        return 0

    # --check: recompute every argument and reference; the expected digits stay those of the
    # file and must lie within their tolerance of the recomputed references.
    known = committed_exact()
    exact = [known.get((n, a), ("?", 0)) if ex else ("-", 0) for n, a, _, ex in BOUNDARIES]
    blines = boundary_lines(exact)
    failures = compare(RANDOM_FILE, random_lines(rows)) + compare(BOUNDARY_FILE, blines)
    failures += check_exact(read(BOUNDARY_FILE))
    if failures:
        return 1
    print("make_references.py: %d random rows and %d boundary rows agree" %
          (len(rows), len(BOUNDARIES)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
