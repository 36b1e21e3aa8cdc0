"""Properties over generated values: the arithmetic against exact Fractions, conversions and
hashing against Python's own numbers, and the functions against mpmath within the accuracy
that docs/accuracy.md reports for the library."""
import decimal
import math
from fractions import Fraction

import mpmath
import pytest
from hypothesis import HealthCheck, assume, given, settings
from hypothesis import strategies as st

import bcd58
from bcd58 import Decimal as D

# Derandomized, so that a run in CI meets the same examples as the last run here.
settings.register_profile("bcd58", deadline=None, database=None, max_examples=150,
                          derandomize=True, suppress_health_check=[HealthCheck.too_slow])
settings.load_profile("bcd58")


def decimals(min_exp=-60, max_exp=60, digits=58):
    """Decimals of 1 ... digits significant digits whose first digit has an exponent in
    [min_exp, max_exp]."""
    def build(sign, mantissa, first):
        m = str(mantissa).rstrip("0") or "0"
        return D("%s%s.%se%d" % (sign, m[0], m[1:] or "0", first))
    return st.builds(build, st.sampled_from(["", "-"]), st.integers(1, 10**digits - 1),
                     st.integers(min_exp, max_exp))


def exponent_of(x):
    """The decimal exponent of the first digit of a non-zero Fraction, exactly."""
    a = abs(x)
    e = math.floor(math.log10(a.numerator) - math.log10(a.denominator))
    while Fraction(10) ** e > a:
        e -= 1
    while Fraction(10) ** (e + 1) <= a:
        e += 1
    return e


def to_58(x, half_away):
    """x cut (toward zero) or rounded half away from zero to 58 significant digits."""
    if x == 0:
        return Fraction(0)
    unit = Fraction(10) ** (exponent_of(x) - 57)
    scaled = abs(x) / unit
    n = math.floor(scaled + Fraction(1, 2)) if half_away else math.floor(scaled)
    return n * unit if x > 0 else -n * unit


def ulp(x):
    return Fraction(10) ** (exponent_of(x) - 57)


def F(x):
    return Fraction(*x.as_integer_ratio())


# ---- Arithmetic against Fraction ----

@given(decimals(), st.integers(-4, 4), st.integers(1, 10**58 - 1), st.booleans())
def test_sum_is_the_exact_sum_cut(a, shift, mantissa, negative):
    # A second operand within the four guard digits of the first: the sum is exact, then cut.
    assume(a != 0)
    e = bcd58.exponent(a) + shift
    b = D("%s0.%se%s" % ("-" if negative else "", mantissa, int(e) + 1))
    assert F(a + b) == to_58(F(a) + F(b), half_away=False)
    assert F(a - b) == to_58(F(a) - F(b), half_away=False)


@given(decimals(), decimals())
def test_product_is_rounded_half_away_from_zero(a, b):
    assert F(a * b) == to_58(F(a) * F(b), half_away=True)


@given(decimals(), decimals())
def test_quotient_within_one_ulp(a, b):
    assume(b != 0 and a != 0)
    exact = F(a) / F(b)
    q = F(a / b)
    assert abs(q - exact) <= ulp(exact)
    assert (q == to_58(exact, half_away=False)) or (q == to_58(exact, half_away=True))


@given(decimals(-20, 20), decimals(-20, 20))
def test_remainder_is_exact(a, b):
    assume(b != 0)
    fa, fb = F(a), F(b)
    q = fa / fb
    assert F(a % b) == fa - (math.floor(q) if q >= 0 else math.ceil(q)) * fb


@given(decimals(-20, 20), decimals(-20, 20))
def test_floor_division_and_divmod(a, b):
    assume(b != 0)
    q = F(a) / F(b)
    trunc = math.floor(q) if q >= 0 else math.ceil(q)
    assume(abs(trunc) < 10**57)
    assert F(a // b) == trunc
    assert divmod(a, b) == (a // b, a % b)


@given(decimals(-100, 100))
def test_square_root_is_cut(x):
    x = abs(x)
    r = F(bcd58.sqrt(x))
    if x == 0:
        assert r == 0
        return
    assert r * r <= F(x) < (r + ulp(r)) ** 2


@given(decimals(), st.one_of(st.integers(-10**70, 10**70), st.floats(allow_nan=False),
                             st.fractions(), decimals().map(lambda d: decimal.Decimal(str(d)))))
def test_comparisons_are_exact(a, other):
    exact = Fraction(other) if not isinstance(other, float) or math.isfinite(other) else None
    if exact is None:
        assert (a < other) == (other > 0) and a != other
        return
    fa = F(a)
    assert (a == other) == (fa == exact) and (a != other) == (fa != exact)
    assert (a < other) == (fa < exact) and (a <= other) == (fa <= exact)
    assert (a > other) == (fa > exact) and (a >= other) == (fa >= exact)
    assert (other < a) == (exact < fa) and (other == a) == (exact == fa)
    assert bcd58.cmp(a, a) == 0


@given(st.one_of(decimals(-9999, 9999), st.just(D(0))),
       st.one_of(decimals(-9999, 9999), st.just(D(0)), st.sampled_from([D(1), D(-1)])))
def test_order_of_two_decimals(a, b):
    for x, y in ((a, b), (b, a), (a, -a), (a, a)):
        c = bcd58.cmp(x, y)
        assert (x < y, x == y, x > y) == (c < 0, c == 0, c > 0)
        assert (x < y, x == y, x > y) == (F(x) < F(y), F(x) == F(y), F(x) > F(y))


@given(decimals(-9999, 9999))
def test_hash_is_the_hash_of_the_exact_value(x):
    assert hash(x) == hash(F(x))


@given(decimals(-9999, 9999))
def test_text_round_trip(x):
    assert D(str(x)).to_bytes() == x.to_bytes()
    assert eval(repr(x), {"Decimal": D}).to_bytes() == x.to_bytes()
    assert bcd58.from_text(bcd58.to_text(x)).to_bytes() == x.to_bytes()


@given(decimals(-70, 70), st.integers(-80, 80))
def test_rounding_to_integers_and_decimals(x, n):
    f = F(x)
    assert round(x) == round(f) and math.floor(x) == math.floor(f)
    assert math.ceil(x) == math.ceil(f) and math.trunc(x) == math.trunc(f) == int(x)
    r = round(f, n)
    assume(r == 0 or abs(r) < Fraction(10) ** 9999)
    assume(r == 0 or len(str(r.numerator).rstrip("0")) <= 58)
    assert F(round(x, n)) == r


@given(st.integers())
def test_int_conversion(n):
    assume(abs(n) < 10**9999)
    kept = n if abs(n) < 10**58 else int(to_58(Fraction(n), half_away=False))
    assert int(D(n)) == kept and D(n) == kept


@given(st.floats(allow_nan=False, allow_infinity=False))
def test_float_conversion(f):
    x = D(f)
    assert F(x) == Fraction(repr(f))
    assert float(x) == f


# ---- Functions against mpmath ----

mpmath.mp.dps = 110


def correct_digits(result, true_value):
    """The correct significant digits of result, as docs/accuracy.md counts them: 58 less the
    decimal logarithm of the error in units of the 58th digit of the true value."""
    if true_value == 0:
        return 58.0 if result == 0 else 0.0
    error = abs(mpmath.mpf(str(result)) - true_value)
    if error == 0:
        return 58.0
    unit = mpmath.mpf(10) ** (mpmath.floor(mpmath.log10(abs(true_value))) - 57)
    return min(58.0, 58 - float(mpmath.log10(max(error / unit, 1))))


def arguments(lo, hi):
    """A full 58-digit argument in [lo, hi]."""
    def build(u, tail):
        x = D(u) * (1 + D(tail) * D("1e-58"))
        return x if D(lo) <= x <= D(hi) else D(u)
    return st.builds(build, st.floats(lo, hi, allow_nan=False), st.integers(0, 10**57))


# (function, mpmath reference, argument range, fewest correct digits): the ranges' minima in
# docs/accuracy.md, less a digit, since those are the minima over a sample.
FUNCTIONS = [
    ("sin", mpmath.sin, (-100, 100), 43.8),
    ("cos", mpmath.cos, (-100, 100), 43.8),
    ("tan", mpmath.tan, (-100, 100), 44.7),
    ("asin", mpmath.asin, (-1, 1), 55.0),
    ("acos", mpmath.acos, (-1, 1), 55.5),
    ("atan", mpmath.atan, (-1e6, 1e6), 55.4),
    ("sqrt", mpmath.sqrt, (0, 1e30), 57.0),
    ("ln", mpmath.ln, (1e-30, 1e30), 45.5),
    ("log10", mpmath.log10, (1e-30, 1e30), 46.3),
    ("exp", mpmath.exp, (-100, 100), 54.6),
    ("exp10", lambda x: mpmath.power(10, x), (-10, 10), 55.1),
    ("sinh", mpmath.sinh, (-10, 10), 53.5),
    ("cosh", mpmath.cosh, (-10, 10), 55.6),
    ("tanh", mpmath.tanh, (-10, 10), 54.5),
    ("asinh", mpmath.asinh, (-100, 100), 47.3),
    ("acosh", mpmath.acosh, (1, 100), 45.5),
    ("atanh", mpmath.atanh, (-0.999, 0.999), 46.7),
    ("gamma", mpmath.gamma, (0.01, 30), 54.9),
    ("lngamma", mpmath.loggamma, (0.01, 30), 45.8),
]


@pytest.mark.parametrize("name, reference, bounds, digits", FUNCTIONS,
                         ids=[f[0] for f in FUNCTIONS])
def test_functions_against_mpmath(name, reference, bounds, digits):
    function = getattr(bcd58, name)

    @settings(max_examples=40)
    @given(arguments(*bounds))
    def check(x):
        if name == "lngamma":  # next to its zeros, see below
            assume(abs(x - 1) > D("1e-3") and abs(x - 2) > D("1e-3"))
        r = function(x)
        assert correct_digits(r, reference(mpmath.mpf(str(x)))) >= digits, (name, x, r)

    check()


# lngamma next to its zeros at 1 and 2 keeps an absolute error (the report's rows "1 + d,
# absolute" and "2 + d, absolute": 55.9 correct decimal places), so its relative accuracy falls
# with the distance: 35.7 digits at 1E-20 (rows "1 + d" and "2 + d"). Both less a digit.
@pytest.mark.parametrize("x, digits", [
    ("1.00000000000000000001", 34.7), ("2.00000000000000000001", 34.7),
    ("1.000000000000000000000000000000000000000000000000000000001", None),
    ("2.000000000000000000000000000000000000000000000000000000001", None)])
def test_lngamma_next_to_its_zeros(x, digits):
    result, true_value = bcd58.lngamma(x), mpmath.loggamma(mpmath.mpf(x))
    assert abs(mpmath.mpf(str(result)) - true_value) <= mpmath.mpf(10) ** -54.9, (x, result)
    if digits is not None:
        assert correct_digits(result, true_value) >= digits, (x, result)


# (function, reference, ranges of the two arguments, fewest correct digits).
FUNCTIONS2 = [
    ("pow", mpmath.power, (0.1, 10), (-10, 10), 47.8),
    ("hypot", mpmath.hypot, (-1e10, 1e10), (-1e10, 1e10), 56.9),
    # The library's order: the abscissa first; the angle in [0, 2 pi).
    ("atan2", lambda a, b: mpmath.atan2(b, a) % (2 * mpmath.pi), (-10, 10), (-10, 10), 55.7),
]


@pytest.mark.parametrize("name, reference, first, second, digits", FUNCTIONS2,
                         ids=[f[0] for f in FUNCTIONS2])
def test_two_argument_functions_against_mpmath(name, reference, first, second, digits):
    function = getattr(bcd58, name)

    @settings(max_examples=40)
    @given(arguments(*first), arguments(*second))
    def check(a, b):
        assume(a != 0 or b != 0)  # atan2(0, 0) is pi/2 by the library's convention
        r = function(a, b)
        true_value = reference(mpmath.mpf(str(a)), mpmath.mpf(str(b)))
        if name == "atan2" and r == 0 and 2 * mpmath.pi - true_value < mpmath.mpf("1e-57"):
            return  # an angle that rounds to 2 pi is given as zero, the same angle
        assert correct_digits(r, true_value) >= digits, (name, a, b, r)

    check()
