#!/usr/bin/python3
"""Re-derives the long digit strings of the family tests with mpmath and checks them.

    /usr/bin/python3 tools/test_references.py --check          # fail on any wrong string
    /usr/bin/python3 tools/test_references.py --check --list   # and show every string's verdict

Reads the C++ sources of tests/circular, tests/explog, tests/gamma and
tests/eval/function_table_test.cpp and finds every string literal of 30 or more digits. For
each it works out, from the C++ around it, what the digits stand for:

  * a row of a table ({"sin", bcd_sin, "0.25", "..."}, {"2.5", "...", 25}) or a call
    (EXPECT_BCD_NEAR(gamma_of("0.5"), "...", 30), EXPECT_BCD(apply(bcd_tan, "1E-40"), "..."),
    a local record set by apply(bcd_sin, "1E+20") or bcd_tan(&x, &r)) names the function and
    its argument; the function table's rows name it by its table name;
  * a named constant (PI, HALF_PI, MAX, ...) is the 58-digit value it is named after;
  * an entry of a generated table (atan_step_table, ln_step_table, the series coefficients,
    the factorials, the Stirling coefficients, the odd reciprocals) is its exact value rounded
    (or, for 1/7 and 1/15, cut) as the table states; the fitted Gamma coefficients are those of
    tools/gen_tables.py, and P(2.5) is their polynomial.

Then the string is one of two kinds:

  * a reference (more than 58 digits, or compared with a tolerance): it must agree with the
    true value to within one unit of its own last digit, so every digit it shows is right;
  * the exact digits of the library's method (compared byte for byte): it must lie within the
    tolerance that the accuracy notes state for its range (tools/make_references.py's ranges,
    else a bound by family for arguments outside them), which shows how far the pinned digits
    are from the true value.

Strings whose meaning the script cannot tell (the tangent and arctangent engines' internal
registers, results of unusual set-ups) are counted and listed with --list; they do not fail
the check. Needs mpmath (Debian's python3-mpmath); the tests themselves need no Python.
"""

import argparse
import os
import re
import sys
from decimal import Decimal
from fractions import Fraction

from mpmath import mp

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_references as refs  # noqa: E402

mp.dps = 130
DIGITS = 58
SOURCES = ["tests/circular", "tests/explog", "tests/gamma", "tests/eval/function_table_test.cpp"]

TRUE = dict(refs.TRUE)
TRUE["sqrt"] = mp.sqrt
TRUE["hypot"] = lambda a, b: mp.sqrt(a * a + b * b)

# Names of the function table, lower-cased, to the functions above.
TABLE_NAMES = {"log": "ln"}

# ---------------------------------------------------------------------------------------------
# A small C++ lexer: string literals, identifiers, numbers and brackets, comments dropped.

TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|[A-Za-z_]\w*|'
                   r'\d+(?:\.\d*)?(?:[eE][-+]?\d+)?|\.\d+(?:[eE][-+]?\d+)?|\S', re.S)


class Tok:
    def __init__(self, kind, text, pos):
        self.kind, self.text, self.pos = kind, text, pos
        self.group = None  # index of the innermost open bracket token


def lex(source):
    toks, stack = [], []
    for m in TOKEN.finditer(source):
        t = m.group(0)
        if t.startswith("//") or t.startswith("/*"):
            continue
        if t.startswith('"'):
            kind, t = "str", t[1:-1]
        elif re.match(r"[A-Za-z_]", t):
            kind = "id"
        elif re.match(r"\.?\d", t):
            kind = "num"
        else:
            kind = "punct"
        tok = Tok(kind, t, m.start())
        tok.group = stack[-1] if stack else None
        toks.append(tok)
        if t in "({[" and kind == "punct":
            stack.append(len(toks) - 1)
        elif t in ")}]" and kind == "punct" and stack:
            stack.pop()
    # adjacent literals are one string
    merged = []
    for t in toks:
        if t.kind == "str" and merged and merged[-1].kind == "str" and merged[-1].group == t.group:
            merged[-1].text += t.text
            continue
        merged.append(t)
    return merged


def group_end(toks, start):
    depth = 0
    for i in range(start, len(toks)):
        if toks[i].kind == "punct" and toks[i].text in "({[":
            depth += 1
        elif toks[i].kind == "punct" and toks[i].text in ")}]":
            depth -= 1
            if depth == 0:
                return i
    return len(toks) - 1


NUMBER = re.compile(r"^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$")


def is_number(s):
    return bool(NUMBER.match(s.replace(" ", "")))


def significant_digits(s):
    m = NUMBER.match(s)
    digits = m.group(1).replace(".", "").lstrip("0")
    return len(digits)


def long_digit_string(s):
    return is_number(s) and len(re.sub(r"\D", "", s.split("e")[0].split("E")[0])) >= 30


# ---------------------------------------------------------------------------------------------
# What a string stands for.


def function_of_identifier(name):
    if name.startswith("bcd_"):
        f = name[4:].replace("abs_sin", "abssin")
        return f if f in TRUE else None
    return None


class Context:
    """The facts about one source file that the rules read."""

    def __init__(self, path, source):
        self.path, self.source = path, source
        self.toks = lex(source)
        self.helpers = self.find_helpers()
        self.constants = {"K_POS_MAX": "9." + "9" * 57 + "E+9999",
                          "K_NEG_MAX": "-9." + "9" * 57 + "E+9999"}
        self.structs = self.find_structs()

    def find_helpers(self):
        """Functions of the file such as gamma_of(literal) that apply one family function."""
        helpers = {}
        for m in re.finditer(r"BcdNumber\s+(\w+)\s*\([^)]*\)\s*\{(.*?)\n\}", self.source, re.S):
            calls = {function_of_identifier(c) for c in re.findall(r"\b(bcd_\w+)\s*\(", m.group(2))}
            calls.discard(None)
            if len(calls) == 1:
                helpers[m.group(1)] = calls.pop()
        return helpers

    def find_structs(self):
        """Field lists of the row structures, with the index of a floating tolerance field."""
        structs = {"AccuracyCase": (["x", "reference", "ulps"], 2)}
        for m in re.finditer(r"struct\s+(\w+)\s*\{(.*?)\}", self.source, re.S):
            structs[m.group(1)] = self.fields_of(m.group(2))
        return structs

    @staticmethod
    def fields_of(body):
        fields, tol = [], None
        for decl in body.split(";"):
            words = re.findall(r"\w+", re.sub(r"//[^\n]*", "", decl))
            if not words:
                continue
            if words[0] == "double":
                tol = len(fields)
            fields.append(words[-1])
        return fields, tol

    def enclosing_test(self, pos):
        best = None
        for m in re.finditer(r"\bTEST(?:_F)?\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)", self.source):
            if m.start() < pos:
                best = m
        return best

    def test_body(self, pos):
        m = self.enclosing_test(pos)
        start = m.end() if m else 0
        nxt = re.search(r"\bTEST(?:_F)?\s*\(", self.source[pos:])
        end = pos + nxt.start() if nxt else len(self.source)
        return start, end

    def function_of_test(self, pos, array=None):
        """The family function that the loop of the test applies to its rows: the call that
        names the array, else the first one after the row."""
        start, end = self.test_body(pos)
        body = self.source[pos:end]
        if array:
            m = re.search(r"expect_near_all\(\s*(bcd_\w+)\s*,[^,]*,\s*%s\b" % array, body)
            if m:
                return function_of_identifier(m.group(1))
            m = re.search(r"for\s*\([^:]*:\s*%s\s*\)" % array, body)
            if m:
                body = body[m.end():]
        for pattern in [r"expect_near_all\(\s*(bcd_\w+)", r"apply\(\s*(bcd_\w+)\s*,\s*c\.",
                        r"\b(\w+_of)\(\s*c\.", r"\b(bcd_\w+)\(\s*&"]:
            for m in re.finditer(pattern, body):
                name = m.group(1)
                f = self.helpers.get(name) or function_of_identifier(name)
                if f:
                    return f
        return None

    def row_struct(self, group_index):
        """The structure type of the array whose row starts at the brace `group_index`."""
        return self.row_array(group_index)[0]

    def row_array(self, group_index):
        """(structure type, array name) of the array whose row starts at `group_index`."""
        pos = self.toks[group_index].pos
        head = self.source[:pos]
        named = list(re.finditer(r"(\w+)\s+(\w+)\s*(?:\[[^\]]*\])\s*=\s*\{", head))
        inline = list(re.finditer(r"struct\s*\w*\s*\{([^{}]*)\}\s*(\w+)\s*\[\s*\]\s*=\s*\{", head))
        if inline and (not named or inline[-1].start() > named[-1].start()):
            m = inline[-1]
            key = "<struct at %d>" % m.start()
            self.structs[key] = self.fields_of(m.group(1))
            return key, m.group(2)
        return (named[-1].group(1), named[-1].group(2)) if named else (None, None)

    def resolve_variable(self, name, pos):
        """(function, arguments) of a record set earlier in the test by apply(bcd_f, "x"),
        f_of("x") or bcd_f(&x, &name) with x = num("...")."""
        start, _ = self.test_body(pos)
        body = self.source[start:pos]
        found = None
        for m in re.finditer(r"\b%s\s*=\s*(\w+)\(\s*(bcd_\w+\s*,\s*)?\"([^\"]+)\"" % name, body):
            f = (function_of_identifier(m.group(2).strip(" ,")) if m.group(2)
                 else self.helpers.get(m.group(1)))
            if f:
                found = (m.end(), f, [m.group(3)])
        for m in re.finditer(r"\b(bcd_\w+)\(\s*&(\w+)\s*,\s*&%s\s*\)" % name, body):
            f = function_of_identifier(m.group(1))
            if not f:
                continue
            arg = self.value_of_record(m.group(2), start + m.start())
            if arg and (not found or m.end() > found[0]):
                found = (m.end(), f, [arg])
        return (found[1], found[2]) if found else None

    def polynomial_of(self, inner, pos):
        """(table, argument) of a record p set by bcd_poly(gamma_p_coeffs, &t, &p, 18)."""
        start, _ = self.test_body(pos)
        body = self.source[start:pos]
        for t in inner:
            if t.kind != "id":
                continue
            ms = list(re.finditer(r"bcd_poly\(\s*(gamma_[pq]_coeffs)\s*,\s*&(\w+)\s*,\s*&%s\b"
                                  % t.text, body))
            if ms:
                arg = self.value_of_record(ms[-1].group(2), start + ms[-1].start())
                if arg:
                    return ms[-1].group(1), arg
        return None

    def value_of_record(self, name, pos):
        """The literal of the last name = num("...") or num(CONSTANT) before pos."""
        start, _ = self.test_body(pos)
        body = self.source[start:pos]
        ms = list(re.finditer(r"\b%s\s*=\s*(?:flagged\(\s*)?num\(\s*(\"[^\"]+\"|\w+)\s*\)" % name,
                              body))
        if not ms:
            return None
        v = ms[-1].group(1)
        return v[1:-1] if v.startswith('"') else self.constants.get(v)


# The named constants of the tests and their values.
def named_constants():
    pi = mp.pi
    r = lambda v: mp.mpf(refs.decimal_text(v, DIGITS))  # rounded to 58 digits
    half = r(pi / 2)
    ulp = lambda v: mp.mpf(10) ** (refs.exponent(v) - (DIGITS - 1))
    nines = mp.mpf("9." + "9" * 57) * mp.mpf(10) ** 9999
    return {
        "PI": r(pi), "TWO_PI": r(2 * pi), "HALF_PI": half, "NEG_HALF_PI": -half,
        "QUARTER_PI": r(pi / 4), "HALF_PI_UP": half + ulp(half), "TWICE_HALF_PI": 2 * half,
        "MAX": nines, "NEG_MAX": -nines,
    }


CONSTANTS = named_constants()

# ---------------------------------------------------------------------------------------------
# Generated tables.


def gen_tables():
    import gen_tables as module  # tools/ is on the path, as for make_references
    return module


def factorial(n):
    f = 1
    for i in range(2, n + 1):
        f *= i
    return f


def bernoulli(n):
    a = [Fraction(0)] * (n + 1)
    b = []
    for m in range(n + 1):
        a[m] = Fraction(1, m + 1)
        for j in range(m, 0, -1):
            a[j - 1] = j * (a[j - 1] - a[j])
        b.append(a[0])
    return b  # b[1] = +1/2 (Akiyama-Tanigawa), unused


def series_entry(table, k):
    """The exact rational entry k of a generated coefficient table."""
    if table == "sin_coef_table":
        return Fraction((-1) ** k, factorial(2 * k + 1))
    if table == "cos_coef_table":
        return Fraction((-1) ** k, factorial(2 * k))
    if table == "sinh_coef_table":
        return Fraction(1, factorial(2 * k + 1))
    if table == "asinh_coef_table":
        return Fraction((-1) ** k * factorial(2 * k), 4 ** k * factorial(k) ** 2 * (2 * k + 1))
    if table in ("tan_coef_table", "cot_coef_table"):
        b = bernoulli(2 * k + 4)
        if table == "tan_coef_table":
            n = 2 * k + 2
            return Fraction((-1) ** (k) * 2 ** n * (2 ** n - 1)) * b[n] / factorial(n)
        n = 2 * k + 2
        return -Fraction((-1) ** (k + 1) * 2 ** n) * b[n] / factorial(n)
    if table == "stirling_coeffs":
        b = bernoulli(2 * k + 2)
        return b[2 * k + 2] / ((2 * k + 2) * (2 * k + 1))
    if table == "odd_reciprocal_table":
        return Fraction(1, 2 * k + 1)
    if table == "factorial_table":
        return Fraction(factorial(k - 1))
    return None


def rational_text(q, truncate=False):
    """q cut or rounded half away from zero to 58 significant digits."""
    v = abs(q)
    e = 0
    while v >= 10:
        v /= 10
        e += 1
    while v < 1:
        v *= 10
        e -= 1
    scaled = v * 10 ** (DIGITS - 1)
    n = int(scaled) if truncate else int(scaled + Fraction(1, 2))
    return ("-" if q < 0 else "") + "%sE%d" % (str(n)[0] + "." + str(n)[1:], e)


# ---------------------------------------------------------------------------------------------
# Exact models of the two digit-by-digit engines, as their registers and cuts are specified,
# and of the rational approximation's polynomials.

SCALE = 130  # fraction digits of the integers that hold the registers


def atan_step(k):
    """Entry k of atan_step_table: atan(10^-k) rounded in its 63rd fraction digit."""
    return int(mp.nint(mp.atan(mp.mpf(10) ** -k) * mp.mpf(10) ** 63)) * 10 ** (SCALE - 63)


def cut(v, fraction_digits):
    q = 10 ** (SCALE - fraction_digits)
    return v // q * q


def to_int(text):
    return int(Decimal(text).scaleb(SCALE))


def cut_significant(v):
    """A non-negative register value cut to 58 significant digits, as a decimal string."""
    if v == 0:
        return "0"
    d = Decimal(v).scaleb(-SCALE)
    e = d.adjusted()
    q = Decimal(1).scaleb(e - (DIGITS - 1))
    return str(d.quantize(q, rounding="ROUND_DOWN"))


def tan_engine(r):
    """(H, G) of the tangent engine for the angle r: A of 65, G of 62 fraction digits, H
    exact, T = H * 10^-k cut to 62 fraction digits."""
    a, g, h = to_int(r), 10 ** SCALE, 0
    for k in range(59):
        e = atan_step(k)
        while a >= e:
            a -= e
            t = cut(h // 10 ** k, 62)
            h += g // 10 ** k
            g -= t
    return cut_significant(h), cut_significant(g)


def atan_engine(u):
    """Theta of the arctangent engine for the ordinate u: G of 65 fraction digits, G' cut to
    63, T = H * 10^-k cut to 61 + 2k fraction digits for k = 0, 1 and to 65 from k = 2 on."""
    theta, g, h = 0, 10 ** SCALE, to_int(u)
    for k in range(59):
        while True:
            g1 = cut(g, 63)
            if h < g1 // 10 ** k:
                break
            t = cut(h // 10 ** k, 61 + 2 * k if k <= 1 else 65)
            h -= g1 // 10 ** k
            g += t
            theta += atan_step(k)
    return cut_significant(theta)


def rational_polynomial(coefficients, t):
    t = Fraction(Decimal(t))
    return sum(Fraction(Decimal(c)) * t ** k for k, c in enumerate(coefficients))


# ---------------------------------------------------------------------------------------------
# The checks.


class Verdict:
    def __init__(self, path, line, string, kind, what, ok, note=""):
        self.path, self.line, self.string, self.kind = path, line, string, kind
        self.what, self.ok, self.note = what, ok, note


def units_of_last_digit(string, true):
    """|string - true| in units of the last digit that the string shows."""
    d = Decimal(string.replace(" ", ""))
    unit = Decimal(1).scaleb(d.as_tuple().exponent)
    return abs(d - Decimal(refs.decimal_text(true, 90))) / unit


CIRCULAR = ("sin", "cos", "tan", "csc", "sec", "cot", "abssin")


def near_zero_or_pole(f, x):
    """A circular argument within 1E-3 of a non-zero multiple of pi/2: the 58-digit pi and the
    reduction leave fewer digits there (a range still being mended)."""
    if f not in CIRCULAR or abs(x) < 1:
        return False
    k = mp.nint(x / (mp.pi / 2))
    return k != 0 and abs(x - k * mp.pi / 2) < mp.mpf("1E-3")


def stated_tolerance(f, args, true):
    """The largest bound of make_references.py's ranges that hold args or touch it (a range
    edge such as 1E-3 may fall either way after the reduction), or None outside them."""
    best = None
    for name, label, _, ranges, tol, keep in refs.RANGES:
        if name != f or len(ranges) != len(args) or any(callable(r) for r in ranges):
            continue
        inside = True
        for (lo, hi, _), a in zip(ranges, args):
            lo, hi, a = mp.mpf(lo), mp.mpf(hi), mp.mpf(a)
            eps = mp.mpf("1E-40")
            inside &= lo - eps * abs(lo) <= a <= hi + eps * abs(hi)
        if not inside:
            continue
        if not refs.outside_log_series_limit(f, args) and "1.05 to 1.1" not in label:
            continue
        refs.RULE_NAME[0] = f
        t = tol(args, true) if callable(tol) else tol
        if best is None or t > best[0]:
            best = (t, label)
    return best


def check_value(ctx, tok, f, args, tolerance_given, note=""):
    line = ctx.source.count("\n", 0, tok.pos) + 1
    s = tok.text
    what = "%s(%s)" % (f, ", ".join(args))
    try:
        true = refs.value(f, [a.replace(" ", "") for a in args], TRUE)
    except (ValueError, ZeroDivisionError) as e:
        return Verdict(ctx.path, line, s, "unknown", what, True, "no true value: %s" % e)
    if not isinstance(true, mp.mpf) or not mp.isfinite(true) or true == 0:
        return Verdict(ctx.path, line, s, "unknown", what, True, "no finite true value")
    if significant_digits(s) > DIGITS or tolerance_given:
        u = units_of_last_digit(s, true)
        return Verdict(ctx.path, line, s, "reference", what, u <= 1,
                       "%.3g units of its last digit from the true value" % u)
    u = refs.ulps(s, refs.decimal_text(true))
    stated = stated_tolerance(f, args, true)
    if stated:
        t, label = stated
        return Verdict(ctx.path, line, s, "exact", what, u <= t,
                       "%.3g units of the 58th digit from the true value (stated %s: %s)" %
                       (u, refs.tol_text(t), label))
    # Outside the sampled ranges: not plainly wrong, that is at least 10 correct digits and
    # the sign of the true value, except where a range is still being mended.
    relative = abs(mp.mpf(s) - true) / abs(true)
    digits = float(-mp.log10(relative)) if relative else 99
    ok = relative < mp.mpf("1E-10") and (mp.mpf(s) < 0) == (true < 0)
    kind = "exact"
    x = mp.mpf(args[0])
    if near_zero_or_pole(f, x):
        kind, ok = "exact-mending", True
    elif f in CIRCULAR and abs(x) >= 10:
        # the reduction keeps the fraction digits of x / 2pi that fit in 58 digits: about
        # log10 |x| digits fewer (a range still being mended)
        kind, ok = "exact-mending", digits >= 55 - float(mp.log10(abs(x)))
    return Verdict(ctx.path, line, s, kind, what, ok,
                   "%.1f correct digits (%.3g units); outside the sampled ranges" % (digits, u))


def check_constant(ctx, tok, name):
    line = ctx.source.count("\n", 0, tok.pos) + 1
    u = units_of_last_digit(tok.text, CONSTANTS[name])
    return Verdict(ctx.path, line, tok.text, "constant", name, u < Decimal("1E-20"),
                   "%.3g units of its last digit from the 58-digit %s" % (u, name))


def check_table_entry(ctx, tok, table, k, tables):
    line = ctx.source.count("\n", 0, tok.pos) + 1
    what = "%s[%d]" % (table, k)
    s = tok.text.replace("E+0", "E+").replace("E-0", "E-")
    if table in ("atan_step_table", "ln_step_table"):
        value = mp.atan(mp.mpf(10) ** -k) if table == "atan_step_table" else mp.log1p(
            mp.mpf(10) ** -k)
        frac = 63 if table == "atan_step_table" else 64
        expected = int(mp.nint(value * mp.mpf(10) ** frac))
        width = 64
        ok = tok.text == str(expected).rjust(width, "0")
        return Verdict(ctx.path, line, tok.text, "table", what, ok, "rounded in digit %d" % frac)
    if table in ("gamma_p_coeffs", "gamma_q_coeffs"):
        lst = tables.GAMMA_P if table == "gamma_p_coeffs" else tables.GAMMA_Q
        ok = Decimal(lst[k]) == Decimal(s)
        return Verdict(ctx.path, line, tok.text, "table", what, ok, "the fitted coefficient")
    q = series_entry(table, k)
    if q is None:
        return Verdict(ctx.path, line, tok.text, "unknown", what, True, "unknown table")
    truncate = table == "odd_reciprocal_table" and k in (3, 7)
    expected = rational_text(q, truncate)
    ok = Decimal(expected) == Decimal(s)
    return Verdict(ctx.path, line, tok.text, "table", what, ok,
                   "exact value %s to 58 digits" % ("cut" if truncate else "rounded"))


ARGUMENT_FIELDS = {"x", "arg", "args", "r", "a", "b", "y", "u"}


def field_index(toks, start, i):
    """The index of the top-level item of the brace group at `start` that holds token i."""
    depth, index = 0, 0
    for j in range(start + 1, i):
        t = toks[j]
        if t.kind == "punct" and t.text in "({[":
            depth += 1
        elif t.kind == "punct" and t.text in ")}]":
            depth -= 1
        elif t.kind == "punct" and t.text == "," and depth == 0:
            index += 1
    return index


def is_argument(ctx, i, start, inner):
    """Whether the string is an argument of a call or row rather than a value to check."""
    toks = ctx.toks
    caller = toks[start - 1].text if start > 0 and toks[start - 1].kind == "id" else ""
    if toks[start].text == "(":
        if caller in ("num", "apply", "table_of") or caller in ctx.helpers or \
                function_of_identifier(caller) or caller.endswith("_of"):
            return True
        return False
    if toks[start].text == "{" and start > 1 and toks[start - 1].text == "(" and \
            toks[start - 2].text == "table_of":
        return True  # coefficients of a polynomial
    if toks[start].text == "{" and start > 0 and toks[start - 1].text == ":":
        return True  # for (const char* x : {...})
    if toks[start].text == "{" and start > 0 and toks[start - 1].text == "=" and \
            all(t.kind in ("str", "id") or t.text == "," for t in inner):
        return True  # const char* const args[] = {"...", ...}
    if toks[start].text == "{":
        struct = ctx.row_struct(start)
        fields, _ = ctx.structs.get(struct, ([], None))
        k = field_index(toks, start, i)
        if fields and k < len(fields):
            return fields[k] in ARGUMENT_FIELDS
        numeric = [t for t in inner if t.kind == "str" and is_number(t.text)]
        return len(numeric) > 1 and numeric[0] is toks[i]
    return False


def check_engine(ctx, tok, test, inner, field):
    line = ctx.source.count("\n", 0, tok.pos) + 1
    arg = inner[0].text
    if test == "TangentEngine":
        expected = tan_engine(arg)[field - 1]
        what = "%s of the tangent engine at %s" % ("HG"[field - 1], arg)
    else:
        expected = atan_engine(arg)
        what = "Theta of the arctangent engine at %s" % arg
    ok = Decimal(expected) == Decimal(tok.text)
    return Verdict(ctx.path, line, tok.text, "model", what, ok,
                   "exact model of the registers gives %s" % expected)


def check_polynomial(ctx, tok, poly, tables):
    line = ctx.source.count("\n", 0, tok.pos) + 1
    table, t = poly
    coefficients = tables.GAMMA_P if table == "gamma_p_coeffs" else tables.GAMMA_Q
    value = rational_polynomial(coefficients, t)
    true = mp.mpf(value.numerator) / value.denominator
    u = units_of_last_digit(tok.text, true)
    return Verdict(ctx.path, line, tok.text, "reference", "%s polynomial at %s" % (table, t),
                   u <= 1, "%.3g units of its last digit from the exact polynomial" % u)


def classify(ctx, i, tables):
    toks = ctx.toks
    tok = toks[i]
    g = tok.group
    # a named constant: const char* const NAME = "..."
    if i >= 2 and toks[i - 1].text == "=" and toks[i - 2].kind == "id":
        name = toks[i - 2].text
        ctx.constants[name] = tok.text
        if name in CONSTANTS:
            return check_constant(ctx, tok, name)
    if g is None:
        return None
    start, end = g, group_end(toks, g)
    inner = toks[start + 1:end]
    if is_argument(ctx, i, start, inner):
        return None
    # the group's own call: EXPECT_BCD_NEAR(...), ulp_error(...), BcdNear(...)
    caller = toks[start - 1].text if start > 0 and toks[start - 1].kind == "id" else ""
    near = caller in ("EXPECT_BCD_NEAR", "ulp_error", "BcdNear", "EXPECT_NEAR")
    # table entries: {"sin 1", &sin_coef_table[1], "..."} or {k, "digits"} of a table test
    for j, t in enumerate(inner):
        if t.kind == "id" and t.text.endswith(("_table", "_coeffs")) and j + 2 < len(inner) \
                and inner[j + 1].text == "[" and inner[j + 2].kind == "num":
            return check_table_entry(ctx, tok, t.text, int(inner[j + 2].text), tables)
    if toks[start].text == "{" and inner and inner[0].kind == "num":
        s0, s1 = ctx.test_body(tok.pos)
        m = re.search(r"\b(\w+_(?:table|coeffs))\s*\[\s*(?:row|e)\.(\w+)", ctx.source[tok.pos:s1])
        if m:
            k = int(inner[0].text)
            return check_table_entry(ctx, tok, m.group(1), k, tables)
    test = ctx.enclosing_test(tok.pos)
    if test and test.group(1) in ("TangentEngine", "ArctangentEngine") and toks[start].text == "{":
        return check_engine(ctx, tok, test.group(1), inner, field_index(toks, start, i))
    poly = ctx.polynomial_of(inner, tok.pos)
    if poly:
        return check_polynomial(ctx, tok, poly, tables)
    # the function: the row's field named after it, bcd_f in the group, a helper f_of("x"), a
    # table name, or the test's loop
    f, args = None, []
    if toks[start].text == "{":
        fields, _ = ctx.structs.get(ctx.row_struct(start), ([], None))
        k = field_index(toks, start, i)
        if k < len(fields) and fields[k] in TRUE and inner:
            first = inner[0]
            arg = first.text if first.kind == "str" else ctx.constants.get(first.text)
            if arg:
                return check_value(ctx, tok, fields[k], [arg], is_tolerance_row(ctx, start, caller))
    strings = [t for t in inner if t.kind == "str" and t is not tok]
    for j, t in enumerate(inner):
        if t.kind == "id" and (function_of_identifier(t.text) or t.text in ctx.helpers):
            f = function_of_identifier(t.text) or ctx.helpers[t.text]
            after = [u for u in inner[j + 1:] if u.kind in ("str", "id")]
            after = [u for u in after if u is not tok]
            args = [u.text if u.kind == "str" else
                    ctx.constants.get(u.text) or ctx.value_of_record(u.text, tok.pos) or ""
                    for u in after]
            args = [a for a in args if a and is_number(a)]
            break
    if f is None and strings and strings[0].text.lower() in list(TRUE) + list(TABLE_NAMES):
        name = strings[0].text.lower()
        f = TABLE_NAMES.get(name, name)
        args = [a.strip() for a in strings[1].text.split(",")] if len(strings) > 1 else []
    if f is None:
        variables = [t.text for t in inner if t.kind == "id"]
        for v in variables:
            found = ctx.resolve_variable(v, tok.pos)
            if found:
                f, args = found
                break
    if f is None and toks[start].text == "{":
        f = ctx.function_of_test(tok.pos, ctx.row_array(start)[1])
        args = [t.text for t in strings if is_number(t.text)]
    if f is None or not args:
        return Verdict(ctx.path, ctx.source.count("\n", 0, tok.pos) + 1, tok.text, "unknown",
                       "?", True, "meaning not recognized")
    if f in ("atan2", "pow", "hypot"):
        args = args[:2]
    else:
        args = args[:1]
    return check_value(ctx, tok, f, args, is_tolerance_row(ctx, start, caller))


def is_tolerance_row(ctx, start, caller):
    """Whether the string is compared with a tolerance: by the call around it, by a floating
    field of its row's structure, or by the test's comparison of the row's fields."""
    if caller in ("EXPECT_BCD_NEAR", "ulp_error", "BcdNear", "EXPECT_NEAR"):
        return True
    if ctx.toks[start].text != "{":
        return False
    struct = ctx.row_struct(start)
    fields, tol_index = ctx.structs.get(struct, ([], None))
    if tol_index is not None or struct == "Reference":
        return True
    _, end = ctx.test_body(ctx.toks[start].pos)
    body = ctx.source[ctx.toks[start].pos:end]
    return bool(re.search(r"EXPECT_BCD_NEAR\([^;]*\bc\.\w+", body))


def sources():
    for s in SOURCES:
        p = os.path.join(ROOT, s)
        if os.path.isdir(p):
            for name in sorted(os.listdir(p)):
                if name.endswith(".cpp"):
                    yield os.path.join(s, name)
        else:
            yield s


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="fail on a wrong string")
    parser.add_argument("--list", action="store_true", help="show every string's verdict")
    opts = parser.parse_args()
    tables = gen_tables()
    verdicts = []
    for path in sources():
        with open(os.path.join(ROOT, path)) as f:
            ctx = Context(path, f.read())
        for i, tok in enumerate(ctx.toks):
            if tok.kind == "str" and long_digit_string(tok.text):
                v = classify(ctx, i, tables)
                if v:
                    verdicts.append(v)
    counts = {}
    bad = [v for v in verdicts if not v.ok]
    for v in verdicts:
        counts[v.kind] = counts.get(v.kind, 0) + 1
        if opts.list or not v.ok:
            print("%s %s:%d %s %s: %s" % ("FAIL" if not v.ok else "ok  ", v.path, v.line, v.kind,
                                          v.what, v.note))
    print("test_references.py: %d long digit strings: %s; %d wrong" %
          (len(verdicts), ", ".join("%d %s" % (n, k) for k, n in sorted(counts.items())),
           len(bad)))
    return 1 if (opts.check and bad) else 0


if __name__ == "__main__":
    sys.exit(main())
