#!/usr/bin/python3
"""The accuracy report of the bcd58 library: docs/accuracy.md and docs/accuracy.png.

    /usr/bin/python3 tools/accuracy.py [--library build/tests/bcd58_family_eval] [--samples N]
                                       [--seed S] [--out docs] [--check]

`make accuracy` runs it after building. For every public function of the families (circular,
inverse circular, logarithm, exponential and power, hyperbolic, inverse hyperbolic, Gamma) and
each of its ranges, ordinary ones and the hard ones (next to zeros and poles, next to +-1, large
arguments, exact cases), it draws seeded random arguments with full 58-digit mantissas, has the
library evaluate them through the small evaluator of the family tests (one "name argument
[argument]" line in, one result line out), and compares each result with mpmath at 120 digits
beyond the argument's integer digits (so that huge circular arguments are reduced exactly).

Per range the table shows the error in units of the 58th significant digit of the true value
(median, 99th percentile, maximum), the fewest correct significant digits (-log10 of the relative
error, at most 58), and the count of plainly wrong results: a relative error of 1E-10 or more,
the wrong sign, zero for a non-zero value, or a saturated or flagged result (+-MAX, FLAG_ERROR)
for a finite value inside the exponent range. Arguments whose true value lies outside the
exponent range are not counted. With --check nothing is written: the tables measured now must be
those of the committed docs/accuracy.md, so that the figures the documents state (held to that
report by tools/check_claims.py) are the library's. The picture plots the correct digits of every sample against its
range, one panel per family. Needs mpmath and matplotlib (Debian's python3-mpmath and
python3-matplotlib, for /usr/bin/python3).
"""

import argparse
import math
import os
import random
import subprocess
import sys

import mpmath
from mpmath import mp

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DIGITS = 58
MAX_EXP = 9999

# ---------------------------------------------------------------------------------------------
# Arguments: 58-digit decimal strings.


def digits58(rng):
    return str(rng.randint(1, 9)) + "".join(str(rng.randint(0, 9)) for _ in range(57))


def full(rng, e, sign=1):
    """A full-mantissa number d.ddd... * 10^e."""
    d = digits58(rng)
    return ("-" if sign < 0 else "") + d[0] + "." + d[1:] + "E%+d" % e


def uniform(lo, hi, signed=False):
    """Full-mantissa numbers uniform in [lo, hi) (by value), randomly signed if asked."""
    def gen(rng):
        mp.dps = 80
        v = mpmath.mpf(lo) + (mpmath.mpf(hi) - mpmath.mpf(lo)) * mpmath.mpf(rng.random())
        v += (mpmath.mpf(hi) - mpmath.mpf(lo)) * mpmath.mpf(rng.random()) * mpmath.mpf(10) ** -16
        s = mpmath.nstr(v, DIGITS, min_fixed=1, max_fixed=0, strip_zeros=False)
        if signed and rng.random() < 0.5:
            s = s[1:] if s.startswith("-") else "-" + s
        return s
    return gen


def log_uniform(e_lo, e_hi, signed=False, negative=False):
    """Full-mantissa numbers with exponents uniform in e_lo ... e_hi."""
    def gen(rng):
        sign = -1 if negative or (signed and rng.random() < 0.5) else 1
        return full(rng, rng.randint(e_lo, e_hi), sign)
    return gen


def near(center, d_lo=-50, d_hi=-12, side=0, signed=False):
    """The 58-digit numbers nearest center + d, |d| = 10^u for u uniform in d_lo ... d_hi;
    side +1 or -1 fixes the side, 0 takes both. center is a function of rng (an mpf)."""
    def gen(rng):
        mp.dps = 150
        c = center(rng)
        d = mpmath.mpf(10) ** (d_lo + (d_hi - d_lo) * rng.random()) * (1 + rng.random())
        s = side if side else (1 if rng.random() < 0.5 else -1)
        v = c + s * d
        if signed and rng.random() < 0.5:
            v = -v
        return mpmath.nstr(v, DIGITS, min_fixed=1, max_fixed=0, strip_zeros=False)
    return gen


def multiple_of_half_pi(rng):
    return rng.randint(1, 100) * mp.pi / 2


def integers(lo, hi):
    def gen(rng):
        return str(rng.randint(lo, hi))
    return gen


def pairs(gen_a, gen_b):
    def gen(rng):
        return gen_a(rng) + " " + gen_b(rng)
    return gen


def cancelling(rng):
    """A pair a, b whose sum cancels: b is the 58-digit number nearest -a(1 + d)."""
    a = uniform("1", "10", True)(rng)
    mp.dps = 150
    d = mpmath.mpf(10) ** (-50 + 48 * rng.random()) * (1 if rng.random() < 0.5 else -1)
    b = -mpmath.mpf(a) * (1 + d)
    return a + " " + mpmath.nstr(b, DIGITS, min_fixed=1, max_fixed=0, strip_zeros=False)


# ---------------------------------------------------------------------------------------------
# True values.


def acot(x):
    return mp.pi / 2 - mp.atan(x)


def atan2(a, b):
    t = mp.atan2(b, a)
    return t + 2 * mp.pi if t < 0 else t


def lngamma(x):
    return mp.re(mp.loggamma(x)) if x > 0 else mp.log(abs(mp.gamma(x)))


def fact(x):
    return mp.gamma(mp.floor(x + 1))


TRUE = {
    "sin": mp.sin, "cos": mp.cos, "tan": mp.tan, "csc": mp.csc, "sec": mp.sec, "cot": mp.cot,
    "abssin": lambda x: abs(mp.sin(x)),
    "asin": mp.asin, "acos": mp.acos, "atan": mp.atan, "acot": acot, "acsc": mp.acsc,
    "asec": mp.asec, "atan2": atan2,
    "ln": mp.log, "log10": mp.log10, "exp": mp.exp, "exp10": lambda x: mp.mpf(10) ** x,
    "pow": lambda x, y: mp.power(x, y) if x > 0 or y != int(y) else
    (-1) ** int(y) * mp.power(-x, y),
    "sinh": mp.sinh, "cosh": mp.cosh, "tanh": mp.tanh, "csch": mp.csch, "sech": mp.sech,
    "coth": mp.coth,
    "asinh": mp.asinh, "acosh": mp.acosh, "atanh": mp.atanh, "acsch": mp.acsch,
    "asech": mp.asech, "acoth": mp.acoth,
    "gamma": mp.gamma, "lngamma": lngamma, "fact": fact,
    "add": lambda a, b: a + b, "sub": lambda a, b: a - b, "mul": lambda a, b: a * b,
    "div": lambda a, b: a / b, "sqrt": mp.sqrt, "hypot": mp.hypot,
}

# ---------------------------------------------------------------------------------------------
# Families, functions and ranges: (label, argument description, generator, sample weight).

PI4 = "7.853981633974483096156608458198757210492923498437764552437E-1"

CIRCULAR_RANGES = [
    ("first octant", "0 < |x| <= pi/4", uniform("1E-3", PI4, True), 1),
    ("tiny", "1E-99 ... 1E-4", log_uniform(-99, -4, True), 1),
    ("ordinary", "pi/4 ... 100", uniform(PI4, "100", True), 1),
    ("1E+3 ... 1E+10", "exponent 3 ... 10", log_uniform(3, 10, True), 1),
    ("1E+20 ... 1E+60", "exponent 20 ... 60", log_uniform(20, 60, True), 1),
    ("1E+100 ... 1E+1000", "exponent 100 ... 1000", log_uniform(100, 1000, True), 0.25),
    ("up to 9.9E+9999", "exponent 1000 ... 9999", log_uniform(1000, 9999, True), 0.1),
    ("k pi/2 + d", "k <= 100, |d| in 1E-50 ... 1E-12",
     near(multiple_of_half_pi, -50, -12, signed=True), 1),
]

ABSOLUTE = "absolute"  # a range whose error is counted against 1, not against the true value

FAMILIES = [
    ("Circular", [(f, CIRCULAR_RANGES) for f in ("sin", "cos", "tan", "csc", "sec", "cot")] + [
        ("abssin", [CIRCULAR_RANGES[0], CIRCULAR_RANGES[2], CIRCULAR_RANGES[4],
                    CIRCULAR_RANGES[7]]),
    ]),
    ("Inverse circular", [
        ("asin", [("tiny", "1E-60 ... 1E-3", log_uniform(-60, -3, True), 1),
                  ("ordinary", "-1 < x < 1", uniform("-1", "1"), 1),
                  ("1 - d", "+-(1 - d), d in 1E-50 ... 1E-12",
                   near(lambda r: mpmath.mpf(1), side=-1, signed=True), 1)]),
        ("acos", [("ordinary", "-1 < x < 1", uniform("-1", "1"), 1),
                  ("1 - d", "1 - d, d in 1E-50 ... 1E-12", near(lambda r: mpmath.mpf(1), side=-1), 1),
                  ("-1 + d", "-1 + d, d in 1E-50 ... 1E-12", near(lambda r: mpmath.mpf(-1), side=1),
                   1)]),
        ("atan", [("tiny", "1E-60 ... 1E-2", log_uniform(-60, -3, True), 1),
                  ("ordinary", "0.01 ... 10", uniform("0.01", "10", True), 1),
                  ("large", "10 ... 1E+60", log_uniform(1, 60, True), 1)]),
        ("acot", [("ordinary", "-1 ... 1", uniform("-1", "1"), 1),
                  ("beyond one", "1 < |x| < 10", uniform("1", "10", True), 1),
                  ("large", "10 ... 1E+30", log_uniform(1, 30, True), 1)]),
        ("acsc", [("ordinary", "1 < |x| < 100", uniform("1", "100", True), 1),
                  ("1 + d", "+-(1 + d), d in 1E-50 ... 1E-12",
                   near(lambda r: mpmath.mpf(1), side=1, signed=True), 1),
                  ("large", "1E+2 ... 1E+60", log_uniform(2, 60, True), 1)]),
        ("asec", [("ordinary", "1 < |x| < 100", uniform("1", "100", True), 1),
                  ("1 + d", "+-(1 + d), d in 1E-50 ... 1E-12",
                   near(lambda r: mpmath.mpf(1), side=1, signed=True), 1),
                  ("large", "1E+2 ... 1E+60", log_uniform(2, 60, True), 1)]),
        ("atan2", [("ordinary", "a, b in -10 ... 10",
                    pairs(uniform("-10", "10"), uniform("-10", "10")), 1)]),
    ]),
    ("Logarithm, exponential, power", [
        ("ln", [("ordinary", "0.11 ... 9.8", uniform("0.11", "9.8"), 1),
                ("mantissa 1 ... 1.1", "1.0 ... 1.1 times 10^e", uniform("1", "1.1"), 1),
                ("next to one", "1 + d, |d| in 1E-50 ... 1E-3", near(lambda r: mpmath.mpf(1), -50, -3),
                 1),
                ("any exponent", "exponent -9999 ... 9999", log_uniform(-9999, 9999), 1)]),
        ("log10", [("ordinary", "0.11 ... 9.8", uniform("0.11", "9.8"), 1),
                   ("any exponent", "exponent -9999 ... 9999", log_uniform(-9999, 9999), 1),
                   ("powers of ten", "1E+n, n in -9999 ... 9999",
                    lambda r: "1E%+d" % r.randint(-9999, 9999), 0.5)]),
        ("exp", [("small", "|x| < 1", uniform("-1", "1"), 1),
                 ("ordinary", "|x| < 100", uniform("-100", "100"), 1),
                 ("large", "|x| in 100 ... 23000", uniform("100", "23000", True), 1)]),
        ("exp10", [("ordinary", "|x| < 10", uniform("-10", "10"), 1),
                   ("large", "|x| in 10 ... 9999", uniform("10", "9999", True), 1),
                   ("integers", "n in -9999 ... 9999", integers(-9999, 9999), 0.5)]),
        ("pow", [("ordinary", "x in 0.1 ... 10, y in -10 ... 10",
                  pairs(uniform("0.1", "10"), uniform("-10", "10")), 1),
                 ("integral y", "x in 0.5 ... 2, y integer in -500 ... 500",
                  pairs(uniform("0.5", "2"), integers(-500, 500)), 1),
                 ("negative base", "x in -10 ... -0.1, y integer in -30 ... 30",
                  pairs(uniform("-10", "-0.1"), integers(-30, 30)), 1),
                 ("large", "x in 1 ... 10, y in 100 ... 9000",
                  pairs(uniform("1", "10"), uniform("100", "9000")), 1)]),
    ]),
    ("Hyperbolic", [(f, [("tiny", "1E-50 ... 1E-3", log_uniform(-50, -4, True), 1),
                         ("ordinary", "1E-3 ... 10", uniform("0.001", "10", True), 1),
                         ("large", "10 ... 23000", uniform("10", "23000", True), 1)])
                    for f in ("sinh", "cosh", "tanh", "csch", "sech", "coth")]),
    ("Inverse hyperbolic", [
        ("asinh", [("tiny", "1E-50 ... 1E-3", log_uniform(-50, -4, True), 1),
                   ("ordinary", "1E-3 ... 100", uniform("0.001", "100", True), 1),
                   ("large", "1E+2 ... 1E+9999", log_uniform(2, 9999, True), 1)]),
        ("acosh", [("1 + d", "1 + d, d in 1E-50 ... 1E-12", near(lambda r: mpmath.mpf(1), side=1), 1),
                   ("ordinary", "1 ... 100", uniform("1", "100"), 1),
                   ("large", "1E+2 ... 1E+9999", log_uniform(2, 9999), 1)]),
        ("atanh", [("tiny", "1E-50 ... 1E-3", log_uniform(-50, -4, True), 1),
                   ("ordinary", "|x| < 1", uniform("-1", "1"), 1),
                   ("1 - d", "+-(1 - d), d in 1E-50 ... 1E-12",
                    near(lambda r: mpmath.mpf(1), side=-1, signed=True), 1)]),
        ("acsch", [("ordinary", "1E-2 ... 100", uniform("0.01", "100", True), 1),
                   ("large", "1E+3 ... 1E+60", log_uniform(3, 60, True), 1)]),
        ("asech", [("1 - d", "1 - d, d in 1E-50 ... 1E-12", near(lambda r: mpmath.mpf(1), side=-1), 1),
                   ("ordinary", "0 < x < 1", uniform("0.001", "1"), 1),
                   ("tiny", "1E-60 ... 1E-3", log_uniform(-60, -4), 1)]),
        ("acoth", [("1 + d", "+-(1 + d), d in 1E-50 ... 1E-12",
                    near(lambda r: mpmath.mpf(1), side=1, signed=True), 1),
                   ("ordinary", "1 < |x| < 100", uniform("1", "100", True), 1),
                   ("large", "1E+2 ... 1E+60", log_uniform(2, 60, True), 1)]),
    ]),
    ("Gamma", [
        ("gamma", [("(0, 3]", "0 < x <= 3", uniform("0.001", "3"), 1),
                   ("(3, 30]", "3 < x <= 30", uniform("3", "30"), 1),
                   ("(30, 3249]", "30 < x <= 3249", uniform("30", "3249"), 0.5),
                   ("negative", "-50 < x < 0", uniform("-50", "0"), 1),
                   ("-n + d", "n <= 50, |d| in 1E-50 ... 1E-20",
                    near(lambda r: mpmath.mpf(-r.randint(1, 50)), -50, -20), 1)]),
        ("lngamma", [("(0, 30]", "0 < x <= 30", uniform("0.001", "30"), 1),
                     ("(30, 1E+4]", "30 < x <= 1E+4", uniform("30", "10000"), 0.5),
                     ("large", "1E+4 ... 1E+9990", log_uniform(4, 9990), 0.5),
                     ("-n + d", "n <= 3260, |d| in 1E-50 ... 1E-20",
                      near(lambda r: mpmath.mpf(-r.randint(1, 3260)), -50, -20), 0.5)]),
        ("fact", [("integers", "n in 0 ... 3000", integers(0, 3000), 0.5)]),
    ]),
    ("Circular, reduced angles below 1E-4", [
        (f, [("below 1E-4", "1E-99 ... 1E-5", log_uniform(-99, -5, True), 1),
             ("k pi + y", "k <= 50, |y| in 1E-15 ... 1E-4",
              near(lambda r: r.randint(1, 50) * mp.pi, -15, -4.31, signed=True), 1)])
        for f in ("tan", "cot")]),
    ("Arithmetic", [
        ("add", [("any", "a, b of exponent -60 ... 60, either sign",
                  pairs(log_uniform(-60, 60, True), log_uniform(-60, 60, True)), 1),
                 ("cancelling", "a + b, b = -a(1 + d), |d| in 1E-50 ... 1E-2", cancelling, 1)]),
        ("sub", [("any", "a, b of exponent -60 ... 60, either sign",
                  pairs(log_uniform(-60, 60, True), log_uniform(-60, 60, True)), 1)]),
        ("mul", [("any", "a, b of exponent -4999 ... 4999, either sign",
                  pairs(log_uniform(-4999, 4999, True), log_uniform(-4999, 4999, True)), 1)]),
        ("div", [("any", "a, b of exponent -4999 ... 4999, either sign",
                  pairs(log_uniform(-4999, 4999, True), log_uniform(-4999, 4999, True)), 1)]),
        ("sqrt", [("any", "exponent -9999 ... 9999", log_uniform(-9999, 9999), 1)]),
        ("hypot", [("any", "a, b of exponent -60 ... 60, either sign",
                    pairs(log_uniform(-60, 60, True), log_uniform(-60, 60, True)), 1),
                   ("far apart", "a, b of exponent -9999 ... 9999",
                    pairs(log_uniform(-9999, 9999, True), log_uniform(-9999, 9999, True)), 1)]),
    ]),
    # Appended after the rows above so that each of them keeps its arguments. lnGamma next to
    # its zeros at 1 and 2 is ln(Gamma(x)) of a Gamma rounded next to 1, whose error is fixed in
    # absolute terms: the relative rows stop at 1E-20, the absolute ones go down to 1E-57.
    ("Next to zeros, and the logarithm's band", [
        ("lngamma", [("1 + d", "1 + d, |d| in 1E-20 ... 1E-3", near(lambda r: mpmath.mpf(1), -20, -3),
                      1),
                     ("2 + d", "2 + d, |d| in 1E-20 ... 1E-3", near(lambda r: mpmath.mpf(2), -20, -3),
                      1),
                     ("1 + d, absolute", "1 + d, |d| in 1E-57 ... 1E-3",
                      near(lambda r: mpmath.mpf(1), -57, -3), 1, ABSOLUTE),
                     ("2 + d, absolute", "2 + d, |d| in 1E-57 ... 1E-3",
                      near(lambda r: mpmath.mpf(2), -57, -3), 1, ABSOLUTE)]),
        ("acosh", [("1.001 ... 1.02", "1 + d, d in 1E-3 ... 2E-2: x + sqrt(x^2 - 1) of 1.04 ... 1.22",
                    near(lambda r: mpmath.mpf(1), -3, -2, side=1), 1)]),
    ]),
]

# ---------------------------------------------------------------------------------------------
# Evaluation.


def evaluate(library, requests):
    text = "".join(r + "\n" for r in requests)
    out = subprocess.run([library], input=text, capture_output=True, text=True, check=True)
    lines = out.stdout.split("\n")
    return [lines[i].split() for i in range(len(requests))]


PERIODIC = ("sin", "cos", "tan", "csc", "sec", "cot", "abssin")


def true_value(f, args):
    mp.dps = 30
    xs = [mpmath.mpf(a) for a in args]
    big = max(int(mpmath.log10(abs(x))) if x != 0 else 0 for x in xs)
    # a periodic function needs the argument's integer digits on top, to reduce it exactly
    mp.dps = 120 + (max(0, big) if f in PERIODIC else 0) + 30
    xs = [mpmath.mpf(a) for a in args]
    try:
        return TRUE[f](*xs)
    except (ValueError, ZeroDivisionError):
        return None


def assess(got_text, flags, v, absolute=False):
    """(error in units of the 58th digit, correct digits, plainly wrong) or None when the true
    value lies outside the exponent range. An absolute range counts the error in units of the
    58th digit of 1 (1E-57) and its digits as -log10 of the error: the correct decimal places."""
    if v is None or mpmath.im(v) != 0:
        return None
    v = mpmath.re(v)
    if v != 0 and not (mpmath.mpf(10) ** -MAX_EXP <= abs(v) < mpmath.mpf(10) ** (MAX_EXP + 1)):
        return None
    got = mpmath.mpf(got_text)
    if absolute:
        err = abs(got - v)
        digits = DIGITS if err == 0 else min(DIGITS, float(-mpmath.log10(err)))
        wrong = err >= mpmath.mpf("1E-10") or int(flags, 16) & 0x22 != 0
        return float(err / mpmath.mpf(10) ** -57), max(digits, 0.0), wrong
    if v == 0:
        return (0.0, DIGITS, False) if got == 0 else (math.inf, 0.0, True)
    e = int(mpmath.floor(mpmath.log10(abs(v))))
    err = abs(got - v)
    units = float(err / mpmath.mpf(10) ** (e - 57))
    rel = err / abs(v)
    digits = DIGITS if rel == 0 else min(DIGITS, float(-mpmath.log10(rel)))
    wrong = (rel >= mpmath.mpf("1E-10") or (got < 0) != (v < 0) or got == 0 or
             int(flags, 16) & 0x22 != 0)
    return units, max(digits, 0.0), wrong


def quantile(sorted_values, q):
    if not sorted_values:
        return float("nan")
    i = min(len(sorted_values) - 1, int(math.ceil(q * len(sorted_values))) - 1)
    return sorted_values[max(i, 0)]


def units_text(u):
    if math.isinf(u):
        return "inf"
    if u < 100:
        return "%.1f" % u
    return "%.2g" % u


def run(args):
    rng = random.Random(args.seed)
    results = []  # (family, function, label, description, [(units, digits, wrong)], skipped)
    for family, functions in FAMILIES:
        for f, ranges in functions:
            for label, description, gen, weight, *kind in ranges:
                n = max(10, int(args.samples * weight))
                arguments = [gen(rng) for _ in range(n)]
                outputs = evaluate(args.library, [f + " " + a for a in arguments])
                samples, skipped = [], 0
                for a, out in zip(arguments, outputs):
                    v = true_value(f, a.split())
                    r = assess(out[0], out[1], v, ABSOLUTE in kind) if len(out) == 2 else None
                    if r is None:
                        skipped += 1
                    else:
                        samples.append(r + (a,))
                results.append((family, f, label, description, samples, skipped))
                if not args.check:
                        print("%-18s %-8s %-20s %5d samples" % (family, f, label, len(samples)),
                          file=sys.stderr)
    return results


def write_markdown(results, args, path):
    lines = ["# Accuracy of the bcd58 library", "",
             "Measured by `tools/accuracy.py` (`make accuracy`): %d seeded random arguments per "
             "range (seed %d; fewer for the slowest ranges), each with a full 58-digit mantissa, "
             "against mpmath at 120 digits beyond the argument's integer digits." % (
                 args.samples, args.seed),
             "Errors are in units of the 58th significant digit of the true value; *digits* is "
             "the fewest correct significant digits in the range (at most 58); *wrong* counts "
             "plainly wrong results (relative error 1E-10 or more, wrong sign, a zero for a "
             "non-zero value, or a saturated or flagged result for a finite value). Arguments "
             "whose true value lies outside the exponent range are left out. In the rows marked "
             "*absolute* the error is in units of 1E-57 (the 58th digit of 1) and *digits* counts "
             "the correct decimal places, -log10 of the error.", "",
             "![correct digits by range](accuracy.png)", ""]
    family = None
    for fam, f, label, description, samples, skipped in results:
        if fam != family:
            if family is not None:
                lines.append("")
            family = fam
            lines += ["## " + fam, "",
                      "| function | range | arguments | n | median | p99 | max | digits | wrong |",
                      "|---|---|---|---:|---:|---:|---:|---:|---:|"]
        units = sorted(s[0] for s in samples)
        digits = min((s[1] for s in samples), default=float("nan"))
        wrong = sum(1 for s in samples if s[2])
        lines.append("| %s | %s | %s | %d | %s | %s | %s | %.1f | %d |" % (
            f, label, description, len(samples), units_text(quantile(units, 0.5)),
            units_text(quantile(units, 0.99)), units_text(units[-1] if units else float("nan")),
            digits, wrong))
    lines.append("")
    lines += ["## Ranges that lose more than two digits", "",
              "The fewest correct digits of each range below 56, with the argument where they "
              "occur.", "", "| function | range | digits | argument |", "|---|---|---:|---|"]
    for fam, f, label, _, samples, _ in results:
        if samples:
            low = min(samples, key=lambda s: s[1])
            if low[1] < DIGITS - 2:
                lines.append("| %s | %s | %.1f | `%s` |" % (f, label, low[1], low[3]))
    lines.append("")
    worst = [(s[1], fam, f, label, s[3]) for fam, f, label, _, samples, _ in results
             for s in samples if s[2]]
    lines += ["## Plainly wrong results", ""]
    if worst:
        lines += ["| function | range | argument | digits |", "|---|---|---|---:|"]
        for d, fam, f, label, a in sorted(worst)[:40]:
            lines.append("| %s | %s | `%s` | %.1f |" % (f, label, a, d))
    else:
        lines.append("None in any range.")
    lines.append("")
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines))


def write_picture(results, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    families = []
    for fam, *_ in results:
        if fam not in families:
            families.append(fam)
    fig, axes = plt.subplots(len(families), 1, figsize=(14, 3.6 * len(families)))
    for ax, fam in zip(axes, families):
        rows = [r for r in results if r[0] == fam]
        jitter = random.Random(1)
        for i, (_, f, label, _, samples, _) in enumerate(rows):
            ys = [s[1] for s in samples]
            xs = [i + (jitter.random() - 0.5) * 0.5 for _ in ys]
            ax.scatter(xs, ys, s=3, alpha=0.35,
                       color=["#d62728" if s[2] else "#1f77b4" for s in samples])
        ax.set_xticks(range(len(rows)))
        ax.set_xticklabels(["%s %s" % (r[1], r[2]) for r in rows], rotation=70, fontsize=6,
                           ha="right")
        ax.set_ylim(0, 60)
        ax.axhline(55, color="gray", lw=0.5, ls="--")
        ax.set_ylabel("correct digits")
        ax.set_title(fam, fontsize=10)
    fig.tight_layout()
    fig.savefig(path, dpi=80)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--library", default=os.path.join(ROOT, "build/tests/bcd58_family_eval"))
    parser.add_argument("--samples", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=58)
    parser.add_argument("--out", default=os.path.join(ROOT, "docs"))
    parser.add_argument("--check", action="store_true",
                        help="measure and compare with docs/accuracy.md; write nothing")
    args = parser.parse_args()
    if args.check:
        results = run(args)
        import tempfile
        with tempfile.TemporaryDirectory() as tmp:
            fresh = os.path.join(tmp, "accuracy.md")
            write_markdown(results, args, fresh)
            with open(fresh, encoding="ascii") as f:
                measured = f.read().split("\n")
        with open(os.path.join(ROOT, "docs", "accuracy.md"), encoding="ascii") as f:
            committed = f.read().split("\n")
        if measured != committed:
            import difflib
            sys.stdout.writelines(line + "\n" for line in difflib.unified_diff(
                committed, measured, "docs/accuracy.md (committed)", "measured now", lineterm=""))
            print("accuracy.py: docs/accuracy.md differs from the measurement; run make accuracy",
                  file=sys.stderr)
            sys.exit(1)
        print("accuracy.py: docs/accuracy.md is what the library measures", file=sys.stderr)
        return
    os.makedirs(args.out, exist_ok=True)
    results = run(args)
    write_markdown(results, args, os.path.join(args.out, "accuracy.md"))
    write_picture(results, os.path.join(args.out, "accuracy.png"))
    print("wrote %s and %s" % (os.path.join(args.out, "accuracy.md"),
                               os.path.join(args.out, "accuracy.png")), file=sys.stderr)


if __name__ == "__main__":
    main()
