"""bcd58.Decimal: construction, operators, comparisons, hashing, conversions, text, pickling."""
import copy
import decimal
import math
import numbers
import pickle
from fractions import Fraction

import pytest

import bcd58
from bcd58 import Decimal as D

NINES58 = "9" * 58


def short(value):
    """A test id for parameters too long to print (ints beyond the str conversion limit)."""
    if isinstance(value, int) and abs(value) > 10**30:
        return "int_%d_bits" % value.bit_length()
    try:
        text = str(value)
    except ValueError:
        return type(value).__name__ + "_beyond_the_str_limit"
    return text if len(text) <= 30 else text[:27] + "..."


def record(flags, exponent, digits):
    """A 32-byte record from its parts: flag byte, exponent magnitude, up to 58 digits."""
    digits = digits.ljust(58, "0")
    exp = "%04d" % exponent
    packed = bytes([flags, int(exp[0:2], 16), int(exp[2:4], 16)])
    return packed + bytes.fromhex(digits)


# ---- Construction ----

@pytest.mark.parametrize("text, value", [
    ("0.5", Fraction(1, 2)),
    ("  -12.25e+2 ", Fraction(-1225)),
    ("1E-9999", Fraction(1, 10**9999)),
    ("9.5e9999", Fraction(95 * 10**9998)),
    (".5", Fraction(1, 2)),
    ("5.", Fraction(5)),
    ("-0", Fraction(0)),
    ("0e99999", Fraction(0)),
    ("1." + "1" * 70, Fraction("1." + "1" * 57)),  # digits beyond the 58th are cut
], ids=short)
def test_from_str(text, value):
    assert Fraction(*D(text).as_integer_ratio()) == value


@pytest.mark.parametrize("text, code, column", [
    ("", 2, 1),
    ("   ", 2, 4),
    ("abc", 3, 1),
    ("1.2.3", 3, 4),
    ("12abc", 3, 3),
    ("1e", 3, 3),
    ("1e+", 3, 4),
    ("--1", 3, 2),
    ("  x1", 3, 3),
    ("1 2", 5, 3),
    ("1,5", 5, 2),
    ("1\x002", 5, 2),
    ("1e10000", 4, 1),
    ("  -1e-10000", 4, 3),
    ("1_000", 3, 2),
    ("inf", 3, 1),
    ("nan", 3, 1),
    ("\u00e91", 3, 1),
    ("1\u00e9", 5, 2),  # a character that cannot continue a number: text after it
], ids=short)
def test_from_str_refused(text, code, column):
    with pytest.raises(bcd58.ParseError) as info:
        D(text)
    assert isinstance(info.value, ValueError)
    assert (info.value.code, info.value.column) == (code, column)
    assert "column %d" % column in str(info.value)
    assert ["BCD_PARSE_EMPTY", "BCD_PARSE_SYNTAX", "BCD_PARSE_RANGE",
            "BCD_PARSE_TRAILING"][code - 2] in str(info.value)


def test_ten_megabyte_strings():
    with pytest.raises(bcd58.ParseError) as info:
        D("1" * 10_000_000)  # 10^10000000: out of range
    assert info.value.code == 4
    with pytest.raises(bcd58.ParseError) as info:
        D("1" + " " * 10_000_000 + "x")
    assert (info.value.code, info.value.column) == (5, 10_000_002)
    assert len(str(info.value)) < 200  # the text is shown cut
    assert D("0." + "0" * 9000 + "1" + "2" * 10_000_000) == D("1." + "2" * 57 + "e-9001")


@pytest.mark.parametrize("n", [
    0, 1, -1, 7, 2**63 - 1, -2**63, 2**63, -2**64 - 5, 10**57, 10**58 - 1, -(10**58 - 1),
    12345678901234567890123456789012345678901234567890123456780000, 10**9999, True,
], ids=short)
def test_from_int_exact(n):
    assert int(D(n)) == n
    assert D(n) == n


@pytest.mark.parametrize("n, kept", [
    (10**58 + 1, 10**58),
    (10**70 + 10**12 - 1, 10**70),
    (int("1" * 59), int("1" * 58 + "0")),
    (-int("9" * 70), -int("9" * 58 + "0" * 12)),  # cut toward zero, not rounded
    (10**9999 * 9 + 1, 9 * 10**9999),
], ids=short)
def test_from_int_beyond_58_digits_is_cut(n, kept):
    assert int(D(n)) == kept


def test_from_int_out_of_range():
    for n in (10**10000, -(10**10000), 10**100000):
        with pytest.raises(OverflowError):
            D(n)
    with bcd58.quiet():
        assert D(10**10000).is_overflow and D(10**10000) > 0
        assert D(-(10**10000)).is_overflow and D(-(10**10000)) < 0


@pytest.mark.parametrize("f, text", [
    (0.1, "0.1"), (1 / 3, "0.3333333333333333"), (-2.5, "-2.5"), (1e300, "1E+300"),
    (5e-324, "5E-324"), (-0.0, "0"), (2.0**70, "1.1805916207174113E+21"),
    (float(2**53), "9007199254740992"), (1.7976931348623157e308, "1.7976931348623157E+308"),
], ids=short)
def test_from_float_shortest_digits(f, text):
    assert str(D(f)) == text


def test_from_float_nan_and_infinities():
    with pytest.raises(ValueError):
        D(math.nan)
    for inf in (math.inf, -math.inf):
        with pytest.raises(OverflowError):
            D(inf)
    with bcd58.quiet():
        assert D(math.nan).is_error and D(math.nan) == 0
        assert D(math.inf).is_overflow and D(math.inf).to_bytes() == record(0x20, 9999, NINES58)
        assert D(-math.inf).to_bytes() == record(0xA0, 9999, NINES58)


@pytest.mark.parametrize("value, expected", [
    ("0.1", Fraction(1, 10)),
    ("-123.4500", Fraction(-12345, 100)),
    ("1.%s" % ("3" * 70), Fraction("1." + "3" * 57)),  # cut beyond 58 digits
    ("1E-10000", Fraction(0)),  # below the range: zero
    ("-0E+5", Fraction(0)),
    ("9.99E+9999", Fraction(999 * 10**9997)),
], ids=short)
def test_from_decimal(value, expected):
    assert Fraction(*D(decimal.Decimal(value)).as_integer_ratio()) == expected


def test_from_decimal_refused():
    with pytest.raises(OverflowError):
        D(decimal.Decimal("1E+10000"))
    with pytest.raises(ValueError):
        D(decimal.Decimal("NaN"))
    with pytest.raises(ValueError):
        D(decimal.Decimal("sNaN"))
    with pytest.raises(OverflowError):
        D(decimal.Decimal("-Infinity"))
    with bcd58.quiet():
        assert D(decimal.Decimal("-Infinity")).to_bytes() == record(0xA0, 9999, NINES58)


def test_from_fraction_divides():
    assert D(Fraction(1, 3)).to_bytes() == (D(1) / D(3)).to_bytes()
    assert D(Fraction(-2, 3)).to_bytes() == (D(-2) / D(3)).to_bytes()
    assert D(Fraction(1, 10**70)) == Fraction(1, 10**70)
    assert D(Fraction(7, 4)) == Fraction(7, 4)


def test_from_decimal_is_the_same_object_and_default_is_zero():
    x = D("2.5")
    assert D(x) is x
    assert D().to_bytes() == bytes(32)
    assert D(-0.0).to_bytes() == bytes(32)


@pytest.mark.parametrize("bad", [None, [], {}, (1,), b"1", bytearray(b"1"), 1j, object(), D])
def test_wrong_types(bad):
    with pytest.raises(TypeError):
        D(bad)


def test_constructor_arguments():
    with pytest.raises(TypeError):
        D(1, 2)
    with pytest.raises(TypeError):
        D(value=1)


# ---- Records ----

def test_bytes_round_trip_keeps_every_flag():
    with bcd58.quiet():
        values = [D(0), D("-1.5e-300"), bcd58.pi, bcd58.sqrt(-1), D(1) / 0, bcd58.ln(0)]
    for x in values:
        b = x.to_bytes()
        assert len(b) == 32
        for buffer in (b, bytearray(b), memoryview(b)):
            assert D.from_bytes(buffer).to_bytes() == b
    assert D("2").to_bytes() == record(0, 0, "2")
    assert D("-0.05").to_bytes() == record(0x80 | 0x40, 2, "5")


@pytest.mark.parametrize("length", [0, 1, 31, 33, 64])
def test_from_bytes_wrong_length(length):
    with pytest.raises(ValueError):
        D.from_bytes(bytes(length))


def test_from_bytes_wrong_type():
    for bad in ("x" * 32, 32, None, [0] * 32):
        with pytest.raises(TypeError):
            D.from_bytes(bad)


def test_from_bytes_malformed_record():
    bad = bytearray(record(0, 0, "1"))
    bad[20] = 0x5A  # a nibble above 9
    with pytest.raises(ValueError):
        D.from_bytes(bytes(bad))
    exponent_bad = bytearray(record(0, 0, "1"))
    exponent_bad[1] = 0xF0
    with pytest.raises(ValueError):
        D.from_bytes(bytes(exponent_bad))
    with bcd58.quiet():
        x = D.from_bytes(bytes(bad))
    assert x.is_error and x == 0 and not x and x.to_bytes()[0] == 0x02
    assert not bcd58.is_well_formed(bytes(bad)) and bcd58.is_well_formed(record(0, 0, "1"))


def test_unusual_records_keep_their_value():
    # Well formed but unusual: other flag bits, a zero with digits behind byte 3.
    odd_flags = D.from_bytes(record(0x01, 0, "25"))
    assert odd_flags == D("2.5") and hash(odd_flags) == hash(2.5)
    zero_with_digits = D.from_bytes(record(0, 5, "0012"))
    assert zero_with_digits == 0 and hash(zero_with_digits) == 0 and not zero_with_digits
    not_normalized = D.from_bytes(record(0, 0, "05"))  # 0.5 with a leading zero digit
    assert not_normalized == D("0.5") and D("0.4") < not_normalized < D("0.6")
    assert hash(not_normalized) == hash(0.5)
    for x in (odd_flags, zero_with_digits):
        assert pickle.loads(pickle.dumps(x)).to_bytes() == x.to_bytes()


# ---- Operators ----

OPERATORS = [
    ("+", lambda a, b: a + b, bcd58.add),
    ("-", lambda a, b: a - b, bcd58.sub),
    ("*", lambda a, b: a * b, bcd58.mul),
    ("/", lambda a, b: a / b, bcd58.div),
    ("%", lambda a, b: a % b, bcd58.mod),
    ("**", lambda a, b: a ** b, bcd58.pow),
]
OTHERS = [3, -2, 2**70, 0.375, decimal.Decimal("1.25"), Fraction(5, 4), True]


@pytest.mark.parametrize("name, op, function", OPERATORS, ids=[o[0] for o in OPERATORS])
def test_operators_on_both_sides(name, op, function):
    x = D("2.718281828459045235360287471352662497757247093699959574967")
    # A negative base needs an integral exponent, and e^(2^70) saturates.
    others = [o for o in OTHERS if o > 0 and o < 100] if name == "**" else OTHERS
    for other in others:
        y = D(other)
        assert type(op(x, other)) is D and type(op(other, x)) is D
        assert op(x, other).to_bytes() == function(x, y).to_bytes(), (name, other)
        assert op(other, x).to_bytes() == function(y, x).to_bytes(), (name, other)
    assert op(x, x).to_bytes() == function(x, x).to_bytes()


@pytest.mark.parametrize("name, op, function", OPERATORS, ids=[o[0] for o in OPERATORS])
def test_operators_refuse_other_types(name, op, function):
    for other in ("1", None, [1], 1j, b"1" * 32):
        with pytest.raises(TypeError):
            op(D(1), other)
        with pytest.raises(TypeError):
            op(other, D(1))


def test_arithmetic_rules():
    assert D("0.1") + D("0.2") == D("0.3")
    assert D(1) + D("1e-60") == 1  # the sum is cut to 58 digits
    assert D(-1) - D("1e-60") == -1
    third = D(1) / 3
    assert str(third) == "0." + "3" * 58
    assert str(D(5) / 3) == "1." + "6" * 56 + "7"  # rounded half away from zero
    assert str(D(2) / 3) == "0." + "6" * 58  # cut: the mantissa of 2 is below that of 3
    assert D(2) ** 10 == 1024 and D(2) ** -1 == D("0.5") and D(10) ** 53 == 10**53
    assert 2 ** D(3) == 8
    assert D(-7) % 2 == -1 and D(7) % -2 == 1 and D("5.5") % D("1.5") == 1
    assert D(-7) // 2 == -3 and D(7) // 2 == 3 and D("7.5") // D("0.5") == 15
    for a, b in [(7, 2), (-7, 2), (7, -2), ("1e30", "0.3"), ("-123.456", "7.89")]:
        q, r = divmod(D(a), D(b))
        assert q == D(a) // D(b) and r == D(a) % D(b)
        assert q * D(b) + r == D(a) and int(q) == q
    assert D(10**57) // D("0.1") == 10**58


def test_unary_operators():
    x = D("-2.5")
    assert -x == D("2.5") and -(-x) == x and abs(x) == D("2.5") and +x is x
    assert (-D(0)).to_bytes() == bytes(32)
    with bcd58.quiet():
        e = bcd58.sqrt(-1)
    assert abs(e).is_error  # the moves keep the flags


def test_division_by_zero():
    for op in (lambda: D(1) / 0, lambda: D(1) % 0, lambda: D(1) // 0, lambda: divmod(D(1), 0),
               lambda: 1 / D(0), lambda: D(0) / D(0)):
        with pytest.raises(ZeroDivisionError):
            op()
    with bcd58.quiet():
        q = D(1) / 0
        assert q.is_overflow and q.is_error and q.to_bytes()[0] == 0x22
        assert (D(1) % 0).is_error


def test_pow_errors():
    with pytest.raises(ValueError):
        D(-8) ** D("0.5")
    with pytest.raises(OverflowError):
        D(0) ** -1
    with pytest.raises(OverflowError):
        D(10) ** 10000
    with pytest.raises(TypeError):
        pow(D(2), 3, 5)


# ---- Comparisons and hashing ----

def test_comparisons_are_exact():
    assert D("0.5") == 0.5 and D(2) == 2 and D(2) == 2.0 and D("0.25") == Fraction(1, 4)
    assert D("0.1") != 0.1 and D("0.1") < 0.1 and D(0.1) < 0.1  # 0.1 is above one tenth
    assert D("0.1") == decimal.Decimal("0.1") and D("0.1") == Fraction(1, 10)
    assert D("0.3") > Fraction(1, 4) and Fraction(1, 4) < D("0.3")
    assert decimal.Decimal("0.1") < D("0.2") and 0.1 > D("0.1") and 1 < D("1.5")
    big = 10**60
    assert D(big) == big and D(big) < big + 1 and D(big) > big - 1 and big + 1 > D(big)
    assert D(big + 1) != big + 1  # cut to 58 digits
    assert D(1) != "1" and D(1) != None  # noqa: E711
    assert D(1) == D("1.000") and D("-0") == D(0)
    with pytest.raises(TypeError):
        D(1) < "2"


def test_comparisons_with_special_floats():
    nan = math.nan
    assert not (D(1) == nan) and D(1) != nan and not (D(1) < nan) and not (D(1) >= nan)
    huge = D("9.99e9999")
    assert huge < math.inf and -huge > -math.inf and huge > 1.7976931348623157e308
    assert not (D(0) == decimal.Decimal("NaN"))


def test_flags_play_no_part_in_comparisons():
    with bcd58.quiet():
        saturated, error_zero = D(1) / 0, bcd58.sqrt(-1)
    assert saturated == D("9." + "9" * 57 + "e9999") and error_zero == 0
    assert hash(error_zero) == 0


@pytest.mark.parametrize("value", [
    0.5, 2, -1, 0, 1.5 * 2.0**100, 2.0**-60, -0.75, 10**57 + 1, 2**100, Fraction(1, 5),
    Fraction(-7, 8), decimal.Decimal("1.1"), decimal.Decimal("-3E+500"),
    decimal.Decimal("1E-9999"), 10**9999, decimal.Decimal("123456789.987654321"),
], ids=short)
def test_hash_follows_the_numeric_rule(value):
    # A float through decimal.Decimal, which holds its exact value.
    x = D(decimal.Decimal(value)) if isinstance(value, float) else D(value)
    assert x == value and hash(x) == hash(value)


def test_hash_of_equal_values():
    assert hash(D("0.5")) == hash(0.5) and hash(D(2)) == hash(2) and hash(D(-1)) == -2
    assert len({D(2), 2, 2.0, Fraction(2), decimal.Decimal(2), D("2.000")}) == 1
    assert {D("0.5"): "half"}[0.5] == "half"


def test_numbers_real():
    x = D("1.5")
    assert isinstance(x, numbers.Real) and not isinstance(x, numbers.Rational)
    assert x.real is x and x.imag == 0 and x.conjugate() is x
    assert x.as_integer_ratio() == (3, 2) and Fraction(*D("-0.125").as_integer_ratio()) == -0.125
    assert D("1e30").as_integer_ratio() == (10**30, 1) and D(0).as_integer_ratio() == (0, 1)


# ---- Conversions ----

def test_bool_int_float():
    assert not D(0) and D("1e-9999") and D(-1)
    assert int(D("-2.7")) == -2 and int(D("2.7")) == 2 and int(D("1e100")) == 10**100
    assert int(D("9.5e9999")) == 95 * 10**9998
    assert float(D("0.1")) == 0.1 and float(D(1) / 3) == 1 / 3
    assert float(D("1e400")) == math.inf and float(D("-1e400")) == -math.inf
    assert float(D("1e-400")) == 0.0
    with pytest.raises(TypeError):
        [0, 1][D(1)]  # not an index


@pytest.mark.parametrize("text", [
    "2.5", "3.5", "-2.5", "-3.5", "2.51", "-2.49", "0.5", "1.5", "0.4999", "1e-100", "-1e-100",
    "123456789012345678901234567890.5", "9.5", "99.5", "-9.999", "7", "1e57", "1e70", "0",
    "5.000000000000000000000000000000000000000000000000000000001",
], ids=short)
def test_integer_rounding(text):
    x, f = D(text), Fraction(text)
    assert round(x) == round(f) and type(round(x)) is int
    assert math.floor(x) == math.floor(f) and math.ceil(x) == math.ceil(f)
    assert math.trunc(x) == math.trunc(f) == int(x)


@pytest.mark.parametrize("text, n", [
    ("1.2345", 2), ("1.235", 2), ("1.225", 2), ("-1.225", 2), ("1250", -2), ("1350", -2),
    ("1234", -2), ("1e-100", 5), ("0.000051", 4), ("0.00005", 4), ("9.995", 2),
    ("99999.5", 0), ("2.5", 0), ("1.5", 100), ("1e9999", -9999), ("5e9999", -10000),
], ids=short)
def test_decimal_rounding(text, n):
    r = round(D(text), n)
    assert type(r) is D and r == round(Fraction(text), n)


# ---- Text ----

@pytest.mark.parametrize("text, shown", [
    ("0.5", "0.5"), ("2", "2"), ("-2.50", "-2.5"), ("1e20", "100000000000000000000"),
    ("1e21", "1E+21"), ("1.5e21", "1.5E+21"), ("1e-6", "0.000001"), ("1e-7", "1E-7"),
    ("-1.25e-10", "-1.25E-10"), ("123.45", "123.45"), ("0", "0"), ("-0.0", "0"),
    ("9.99e9999", "9.99E+9999"), ("1e-9999", "1E-9999"),
    ("3.141592653589793238462643383279502884197169399375105820975",
     "3.141592653589793238462643383279502884197169399375105820975"),
], ids=short)
def test_str_and_repr(text, shown):
    x = D(text)
    assert str(x) == shown and repr(x) == "Decimal('%s')" % shown
    assert eval(repr(x), {"Decimal": D}).to_bytes() == x.to_bytes()


@pytest.mark.parametrize("value, format_spec, shown", [
    ("1.5", ".3f", "1.500"), ("12345", ".2e", "1.23e+4"), ("0.000123", "g", "0.000123"),
    ("0.125", ".2f", "0.12"), ("0.135", ".2f", "0.14"), ("-0.125", ".2f", "-0.12"),
    ("1.5", ">8.2f", "    1.50"), ("1.5", "<8.1f", "1.5     "), ("1.5", "+.1f", "+1.5"),
    ("1234567.5", ",.1f", "1,234,567.5"), ("0.25", ".0%", "25%"), ("2", "", "2"),
    ("1e100", ".3g", "1e+100"), ("1e-100", ".1e", "1.0e-100"), ("1.5", "010.2f", "0000001.50"),
    ("0.1", ".60f", "0.1" + "0" * 59), ("2.5", ".0f", "2"), ("3.5", ".0f", "4"),
    ("1." + "9" * 57, ".56f", "2." + "0" * 56),
], ids=short)
def test_format(value, format_spec, shown):
    assert format(D(value), format_spec) == shown


def test_format_ignores_the_callers_decimal_context():
    with decimal.localcontext() as ctx:
        ctx.rounding = decimal.ROUND_DOWN
        ctx.prec = 3
        assert format(D("0.129"), ".2f") == "0.13"
        assert format(D("123456.5"), ".1f") == "123456.5"
    with pytest.raises(ValueError):
        format(D(1), "z?")
    with pytest.raises(TypeError):
        D(1).__format__(5)


def test_library_formatters():
    assert bcd58.format_sci(2, 3) == "+2.00E+0000"
    assert bcd58.format_fixed(D("1.005"), 2) == "+1.01"  # half away from zero
    assert bcd58.format_fixed(D("-1.005"), 2) == "-1.01"
    assert bcd58.to_text(bcd58.pi) == "+3.141592653589793238462643383279502884197169399375105820975E+0000"
    assert bcd58.format_fixed(1, 20000).startswith("+1.0")


# ---- Pickling and copying ----

def test_pickle_every_protocol():
    with bcd58.quiet():
        values = [D("0.5"), D(-(10**57)), bcd58.pi, D("1e-9999"), bcd58.sqrt(-1), D(1) / 0,
                  bcd58.ln(0)]
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        for x in values:
            y = pickle.loads(pickle.dumps(x, protocol))
            assert type(y) is D and y.to_bytes() == x.to_bytes()
    assert b"bcd58" in pickle.dumps(D("0.5"), 0) and b"Decimal" in pickle.dumps(D("0.5"), 0)
    x = D("1.5")
    assert copy.copy(x) is x and copy.deepcopy([x])[0] is x


def test_module_of_the_type():
    assert D.__module__ == "bcd58" and D.__name__ == "Decimal"
    assert "str" in D.__doc__ and "58" in D.__doc__
    with pytest.raises(TypeError):
        class Sub(D):  # immutable and final
            pass
    with pytest.raises(AttributeError):
        D(1).x = 2
