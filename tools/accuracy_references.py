#!/usr/bin/python3
"""Reference values of the accuracy tests (huge and near-multiple circular arguments, the
neighbourhood of +-1, Gamma next to the negative integers, the exact decimal cases, and rows of
the reduction's digits of 2/pi), recomputed with mpmath.

    /usr/bin/python3 tools/accuracy_references.py            # print every table as C++ rows
    /usr/bin/python3 tools/accuracy_references.py --check    # fail unless the test files hold them
    /usr/bin/python3 tools/accuracy_references.py --write    # rewrite the arrays in the test files

Each table below names its test file, its C++ array and its rows (argument, tolerance in units
of the 58th digit). The printed reference strings have 64 significant digits, every one of them
right: mpmath works with 120 digits beyond the argument's integer digits, so that arguments up
to 9.99E+9999 are reduced exactly. The exact cases are exact rationals, the digit rows of 2/pi
and pi/2 are cut from mpmath's pi at 10300 digits. The check reads each array of the test file
and compares it with the rows recomputed here, string for string. The tests need no Python.
"""

import os
import re
import shutil
import subprocess
import sys
from fractions import Fraction

import mpmath
from mpmath import mp

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIG = 64  # significant digits of a printed reference

MAX = "9.999999999999999999999999999999999999999999999999999999999E+9999"


def acot(x):
    return mp.pi / 2 - mp.atan(x) if x >= 0 else -mp.pi / 2 - mp.atan(x) + mp.pi


FUNCTIONS = {
    "sin": mp.sin, "cos": mp.cos, "tan": mp.tan, "csc": mp.csc, "sec": mp.sec, "cot": mp.cot,
    "asin": mp.asin, "acos": mp.acos, "acsc": mp.acsc, "asec": mp.asec, "acot": acot,
    "acosh": mp.acosh, "asech": mp.asech,
    "gamma": mp.gamma, "lngamma": lambda x: mp.log(abs(mp.gamma(x))),
}


def near_multiple(k, d):
    """The 58-digit argument nearest k*pi/2 + d."""
    mp.dps = 150
    return mpmath.nstr(k * mp.pi / 2 + mpmath.mpf(d), 58, min_fixed=-1000, max_fixed=1000,
                       strip_zeros=False).upper().replace("E+", "E+")


NEAR_ARGS = [near_multiple(k, d) for k in (1, 2, 3, 4, 7, 100) for d in ("1E-40", "-1E-40")]


def nearest_to_multiple(e):
    """The 58-digit argument of exponent e nearest a multiple of pi/2: q * 10^(e - 57), q the
    last denominator below 10^58 (and at least 10^57) of the continued fraction of the
    fraction of 10^(e - 57) * 2/pi. Its reduced angle lies about 1E-58 from zero."""
    s = e - 57
    mp.dps = max(0, s) + 300
    c = mpmath.frac(mpmath.mpf(10) ** s * 2 / mp.pi)
    p0, q0, p1, q1 = 0, 1, 1, 0
    x, best = c, None
    while q1 < 10 ** 58:
        a = int(mpmath.floor(x))
        p0, q0, p1, q1 = p1, q1, a * p1 + p0, a * q1 + q0
        if 10 ** 57 <= q1 < 10 ** 58:
            best = q1
        x = 1 / (x - a)
    text = str(best)
    return "%s.%sE+%d" % (text[0], text[1:], e)


HARDEST_ARGS = [nearest_to_multiple(e) for e in (30, 100, 1000, 5000, 9999)]

TABLES = [
    # (file, array, function, [(argument, tolerance)])
    ("tests/circular/reduction_test.cpp", "kSinHuge", "sin",
     [("1E+22", 5), ("1E+100", 5), ("1E+1000", 5), (MAX, 5), ("-3.7E+57", 5)]),
    ("tests/circular/reduction_test.cpp", "kCosHuge", "cos",
     [("1E+22", 10), ("1E+100", 10), ("1E+1000", 10), (MAX, 10), ("-3.7E+57", 10)]),
    ("tests/circular/reduction_test.cpp", "kTanHuge", "tan",
     [("1E+22", 5), ("1E+100", 5), ("1E+1000", 5), (MAX, 5), ("-3.7E+57", 5)]),
] + [
    ("tests/circular/reduction_test.cpp", "kHardest" + f.capitalize(), f,
     [(a, 5) for a in HARDEST_ARGS]) for f in ("sin", "cos", "tan")
] + [
    ("tests/circular/reduction_test.cpp", "kNear" + f.capitalize(), f,
     [(a, 12) for a in NEAR_ARGS]) for f in ("sin", "cos", "tan", "csc", "sec", "cot")
] + [
    ("tests/circular/inverse_near_one_test.cpp", "kNearOne", None, [
        ("asin", "0.9999999999999999999999999999999999999999", 5),
        ("asin", "-0.9999999999999999999999999999999999999999", 5),
        ("acos", "0.9999999999999999999999999999999999999999", 5),
        ("acos", "-0.9999999999999999999999999999999999999999", 5),
        ("acsc", "1.0000000000000000000000000000000000000001", 5),
        ("acsc", "-1.0000000000000000000000000000000000000001", 5),
        ("asec", "1.0000000000000000000000000000000000000001", 5),
        ("asec", "-1.0000000000000000000000000000000000000001", 5),
        ("acot", "1E+30", 5),
        ("acot", "-1E+30", 5),
        ("acosh", "1.0000000000000000000000000000000000000001", 5),
        ("asech", "0.9999999999999999999999999999999999999999", 5),
    ]),
    ("tests/gamma/reflection_near_poles_test.cpp", "kNearPoles", None, [
        ("gamma", "-0.9999999999999999999999999999999999999999", 300),
        ("gamma", "-1.0000000000000000000000000000000000000001", 300),
        ("gamma", "-9.999999999999999999999999999999999999999999999999999999999", 300),
        ("gamma", "-10.00000000000000000000000000000000000000000000000000000001", 300),
        ("gamma", "-49.99999999999999999999999999999999999999", 1000),
        ("gamma", "-50.00000000000000000000000000000000000001", 1000),
        ("lngamma", "-1.0000000000000000000000000000000000000001", 10),
        ("lngamma", "-10.00000000000000000000000000000000000001", 30),
        ("lngamma", "-50.00000000000000000000000000000000000001", 30),
        ("lngamma", "-3260.000000000000000000000000000000000000000000000000000036", 30),
    ]),
]

# Exact decimal cases: (file, array, [(operation, x, y or None)]); the values are exact.
EXACT = ("tests/explog/exact_cases_test.cpp", "kExactCases", [
    ("pow", "2", "3"), ("pow", "2", "10"), ("pow", "2", "190"), ("pow", "1.5", "7"),
    ("pow", "-2", "3"), ("pow", "10", "53"), ("pow", "2", "-3"), ("pow", "-0.5", "-5"),
    ("exp10", "53", None), ("exp10", "-7", None), ("exp10", "9999", None),
    ("log10", "1E-7", None), ("log10", "1E+53", None), ("log10", "1", None),
])

# Digits of 2/pi (fraction digits from `start`, 1-based) and of pi/2 (from its units digit).
DIGIT_ROWS = ("tests/circular/reduction_test.cpp", "kTwoOverPiRows",
              [1, 2001, 5000, 9999, 10068])


def value_text(v):
    """v to SIG significant digits as d.ddd...E+n."""
    s = mpmath.nstr(v, SIG, min_fixed=1, max_fixed=0, strip_zeros=False)
    mant, _, exp = s.partition("e")
    return "%sE%+d" % (mant, int(exp or 0))


def reference(f, a):
    x = mpmath.mpf(0)
    mp.dps = 40
    x = mpmath.mpf(a)
    digits = int(mpmath.log10(abs(x))) if x != 0 else 0
    mp.dps = 120 + max(0, digits) + 60
    return value_text(FUNCTIONS[f](mpmath.mpf(a)))


def exact_text(op, a, b):
    if op == "pow":
        v = Fraction(a) ** int(b)
    elif op == "exp10":
        v = Fraction(10) ** int(a)
    else:
        e = int(a.split("E")[1]) if "E" in a else 0
        assert Fraction(a) == Fraction(10) ** e
        v = Fraction(e)
    mp.dps = 200
    num = mpmath.mpf(v.numerator) / v.denominator
    s = value_text(num) if v != 0 else "0"
    # the exact value must fit 58 digits
    assert mpmath.mpf(s) == num, (op, a, b)
    return s


def two_over_pi_row(start):
    mp.dps = 10300
    t = mpmath.nstr(2 / mp.pi, 10250, strip_zeros=False)  # "0.6366..."
    return t[1 + start:1 + start + 64]


def half_pi_digits():
    mp.dps = 100
    return mpmath.nstr(mp.pi / 2, 70, strip_zeros=False).replace(".", "")[:64]


def rows():
    """{(file, array): [row text]} with the C++ text of every row."""
    out = {}
    for path, array, f, cases in TABLES:
        lines = []
        for case in cases:
            if f is None:
                g, a, tol = case
                lines.append('{"%s", "%s", "%s", %d},' % (g, a, reference(g, a), tol))
            else:
                a, tol = case
                lines.append('{"%s", "%s", %d},' % (a, reference(f, a), tol))
        out[(path, array)] = lines
    path, array, cases = EXACT
    out[(path, array)] = ['{%s, "%s", %s, "%s"},' % (op.upper(), a, '"%s"' % b if b else "nullptr",
                                                       exact_text(op, a, b))
                          for op, a, b in cases]
    path, array, starts = DIGIT_ROWS
    out[(path, array)] = ['{%d, "%s"},' % (s, two_over_pi_row(s)) for s in starts] + \
        ['{0, "%s"},' % half_pi_digits()]
    return out


def array_rows(text, array):
    m = re.search(r"\b%s\[\]\s*=\s*\{(.*?)\n\};" % re.escape(array), text, re.S)
    if not m:
        return None
    body = re.sub(r"//[^\n]*", "", m.group(1))
    body = re.sub(r'"\s*\n\s*"', "", body)  # joined string pieces
    return ["{" + re.sub(r"\s+", " ", r).strip() + "}," for r in re.findall(r"\{([^{}]*)\}", body)]


def main():
    table = rows()
    if "--write" in sys.argv[1:]:
        for (path, array), lines in table.items():
            full = os.path.join(ROOT, path)
            with open(full, encoding="ascii") as f:
                text = f.read()
            pattern = re.compile(r"(\b%s\[\]\s*=\s*\{)(.*?)(\n\};)" % re.escape(array), re.S)
            body = "".join("\n    " + line for line in lines)
            text, count = pattern.subn(lambda m: m.group(1) + body + m.group(3), text)
            if count != 1:
                sys.exit("accuracy_references.py: %s: no array %s" % (path, array))
            with open(full, "w", encoding="ascii") as f:
                f.write(text)
        paths = sorted({os.path.join(ROOT, path) for path, _ in table})
        if shutil.which("clang-format"):
            subprocess.run(["clang-format", "-i"] + paths, check=True)
            print("accuracy_references.py: arrays rewritten and formatted")
        else:
            print("accuracy_references.py: arrays rewritten; run clang-format on the test files")
        return
    if "--check" not in sys.argv[1:]:
        for (path, array), lines in table.items():
            print("// %s: %s" % (path, array))
            for line in lines:
                print("    " + line)
        return
    bad = 0
    for (path, array), lines in table.items():
        with open(os.path.join(ROOT, path), encoding="ascii") as f:
            got = array_rows(f.read(), array)
        want = ["{" + re.sub(r"\s+", " ", l[1:-2]).strip() + "}," for l in lines]
        if got is None:
            print("accuracy_references.py: %s: no array %s" % (path, array))
            bad += 1
            continue
        got = ["{" + re.sub(r"\s*,\s*", ", ", g[1:-2]).strip() + "}," for g in got]
        want = ["{" + re.sub(r"\s*,\s*", ", ", w[1:-2]).strip() + "}," for w in want]
        if got != want:
            bad += 1
            print("accuracy_references.py: %s: %s differs" % (path, array))
            for g, w in zip(got, want):
                if g != w:
                    print("  file:  " + g + "\n  value: " + w)
            if len(got) != len(want):
                print("  %d rows in the file, %d computed" % (len(got), len(want)))
    count = sum(len(v) for v in table.values())
    print("accuracy_references.py: %d rows in %d tables, %d tables differ" % (count, len(table), bad))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
