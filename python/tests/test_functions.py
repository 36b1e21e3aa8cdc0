"""The module functions: every library function, the error mapping, quiet(), evaluate(),
threads."""
import decimal
import os
import re
import threading
from fractions import Fraction

import pytest

import bcd58
from bcd58 import Decimal as D

UNARY = ["abs", "neg", "chs", "int", "frac", "sqrt", "sin", "cos", "tan", "csc", "sec", "cot",
         "abs_sin", "asin", "acos", "atan", "acot", "acsc", "asec", "ln", "log10", "exponent",
         "exp", "exp10", "sinh", "cosh", "tanh", "csch", "sech", "coth", "asinh", "acosh",
         "atanh", "acsch", "asech", "acoth", "gamma", "lngamma", "fact"]
BINARY = ["add", "sub", "mul", "div", "mod", "max", "min", "hypot", "atan2", "pow"]
HEADER = os.path.join(os.path.dirname(__file__), "..", "..", "bcd", "bcd.h")
# C functions with no Python counterpart: the record moves that a value type makes moot, the
# readers of standard input, the 66-character form's internals and the batch calls (which the
# array functions use), and the buffer size of a fixed-point text.
NOT_BOUND = {"zero", "copy", "read", "read_text", "text_normalize", "text_pack", "map1", "map2",
             "op_name", "op_arity", "format_fixed_size"}


@pytest.mark.skipif(not os.path.exists(HEADER), reason="runs in the source tree")
def test_every_library_function_is_bound():
    with open(HEADER, encoding="utf-8") as header:
        names = set(re.findall(r"^\w[\w\s\*]*?\bbcd_(\w+)\(", header.read(), re.MULTILINE))
    assert len(names) > 50
    missing = sorted(n for n in names - NOT_BOUND if not callable(getattr(bcd58, n, None)))
    assert missing == []


@pytest.mark.parametrize("name", UNARY + BINARY + ["cmp", "round", "poly", "to_double",
                                                   "from_double", "format_sci", "format_fixed",
                                                   "to_text", "from_text", "parse", "evaluate",
                                                   "quiet", "version", "is_well_formed"])
def test_docstrings_state_the_contract(name):
    doc = getattr(bcd58, name).__doc__
    assert doc and len(doc) > 40
    assert getattr(bcd58, name).__text_signature__ is not None
    if name in UNARY + BINARY and name not in ("abs", "neg", "chs", "max", "min"):
        assert re.search(r"exact|ulp|digits|Exact|accura", doc), name


def test_documented_values():
    assert str(bcd58.sin(D("0.5"))) == "0.4794255386042030002732879352155713880818033679406006751889"
    assert bcd58.sqrt(2) == D("1.414213562373095048801688724209698078569671875376948073176")
    assert bcd58.atan2(-1, 0) == bcd58.pi and bcd58.atan2(1, 1) == bcd58.atan(1)
    assert bcd58.gamma(5) == 24 and bcd58.fact(D("2.5")) == 2 and bcd58.ln(1) == 0
    assert bcd58.exp10(-9999) == D("1e-9999") and bcd58.log10(D("1e500")) == 500
    assert bcd58.pow(2, 10) == 1024 and bcd58.exponent(D("-1.5e-300")) == -300
    assert bcd58.neg(3) == -3 and bcd58.neg(-3) == -3 and bcd58.chs(-3) == 3
    assert bcd58.int(D("-2.5")) == -2 and bcd58.frac(D("-2.5")) == D("-0.5")
    assert bcd58.max(1, 2) == 2 and bcd58.min(1, 2) == 1 and bcd58.cmp(1, 2) == -1
    assert bcd58.round(D("2.345"), 3) == D("2.35") and bcd58.round(D("-2.5"), 1) == -3
    assert bcd58.poly([1, 2, 3], 2) == 17 and bcd58.poly(["0.5"], 7) == D("0.5")
    assert bcd58.from_double(bcd58.to_double(bcd58.pi)) == D("3.14159")
    assert bcd58.to_double("0.1") == 0.1
    assert bcd58.from_text("1.2.3") == 123 and bcd58.from_text("abc") == 0
    assert bcd58.parse("1.2.3") == (D(0), 3) and bcd58.parse(" 7 ") == (D(7), 0)
    assert bcd58.parse("1." + "1" * 70)[1] == 1 and bcd58.parse("1\x00")[1] == 3
    assert bcd58.version() == bcd58.__version__ and re.match(r"\d+\.\d+\.\d+$", bcd58.version())
    assert (bcd58.pi, bcd58.e, bcd58.ln2) == (
        D("3.141592653589793238462643383279502884197169399375105820975"),
        D("2.718281828459045235360287471352662497757247093699959574967"),
        D("0.6931471805599453094172321214581765680755001343602552541207"))


ARGUMENT_FORMS = [D("0.75"), "0.75", 0.75, decimal.Decimal("0.75"), Fraction(3, 4)]


@pytest.mark.parametrize("name", UNARY)
def test_unary_functions_take_every_number(name):
    f = getattr(bcd58, name)
    with bcd58.quiet():
        results = {f(x).to_bytes() for x in ARGUMENT_FORMS}
        assert len(results) == 1
        assert f(2).to_bytes() == f(D(2)).to_bytes() == f(True + True).to_bytes()
        assert f(D(2), workers=3).to_bytes() == f(D(2)).to_bytes()


@pytest.mark.parametrize("name", BINARY)
def test_binary_functions_take_every_number(name):
    f = getattr(bcd58, name)
    with bcd58.quiet():
        results = {f(x, y).to_bytes() for x in ARGUMENT_FORMS for y in (D(3), 3, "3", 3.0)}
        assert len(results) == 1


@pytest.mark.parametrize("name", UNARY + BINARY)
def test_bad_arguments(name):
    f = getattr(bcd58, name)
    arity = 1 if name in UNARY else 2
    with pytest.raises(TypeError):
        f()
    with pytest.raises(TypeError):
        f(*[1] * (arity + 1))
    with pytest.raises(TypeError):
        f(*[None] * arity)
    with pytest.raises(TypeError):
        f(*[1] * arity, digits=5)
    with pytest.raises(bcd58.ParseError):
        f(*["1.2.3"] * arity)
    with pytest.raises(ValueError):
        f(*[float("nan")] * arity)


def test_other_functions_refuse_bad_arguments():
    with pytest.raises(TypeError):
        bcd58.round(1, "2")
    with pytest.raises(TypeError):
        bcd58.poly(5, 1)
    with pytest.raises(ValueError):
        bcd58.poly([], 1)
    with pytest.raises(TypeError):
        bcd58.from_text(5)
    with pytest.raises(TypeError):
        bcd58.from_double("1")
    with pytest.raises(ValueError):
        bcd58.is_well_formed(b"12")


# The error mapping: (function, arguments, exception, flag byte of the quiet result).
FLAGGED = [
    ("sqrt", (-1,), ValueError, 0x02),
    ("ln", (-1,), ValueError, 0x02),
    ("ln", (0,), OverflowError, 0xA0),
    ("log10", (0,), OverflowError, 0xA0),
    ("asin", (2,), ValueError, 0x02),
    ("acosh", ("0.5",), ValueError, 0x02),
    ("atanh", (1,), ValueError, 0x02),
    ("div", (1, 0), ZeroDivisionError, 0x22),
    ("mod", (1, 0), ValueError, 0x02),
    ("gamma", (0,), ValueError, 0x02),
    ("gamma", (-3,), ZeroDivisionError, 0x22),
    ("lngamma", (-3,), ZeroDivisionError, 0x22),
    ("gamma", (4000,), OverflowError, 0x20),
    ("fact", (-1,), ValueError, 0x02),
    ("exp", (30000,), OverflowError, 0x20),
    ("exp10", (10000,), OverflowError, 0x20),
    ("csc", (0,), OverflowError, 0x20),
    ("coth", (0,), OverflowError, 0x20),
    ("pow", (-8, "0.5"), ValueError, 0x02),
    ("pow", (0, -1), OverflowError, 0x20),
    ("mul", ("9e9999", 10), OverflowError, 0x20),
    ("add", ("-9.99e9999", "-9.99e9999"), OverflowError, 0xA0),
]


@pytest.mark.parametrize("name, args, error, flags", FLAGGED)
def test_error_mapping(name, args, error, flags):
    f = getattr(bcd58, name)
    with pytest.raises(error, match=name):
        f(*args)
    with bcd58.quiet():
        r = f(*args)
    assert r.to_bytes()[0] == flags
    assert r.is_error == bool(flags & 0x02) and r.is_overflow == bool(flags & 0x20)


def test_unflagged_results_do_not_raise():
    assert bcd58.exp(-30000) == 0  # underflow gives zero
    assert bcd58.sqrt(0) == 0 and abs(bcd58.tan(bcd58.pi / 2)) > D("1e57")  # no pole
    assert not bcd58.sin(1).is_error and not bcd58.sin(1).is_overflow


def test_quiet_nests_and_ends_on_exceptions():
    with bcd58.quiet():
        with bcd58.quiet() as q:
            assert bcd58.sqrt(-1).is_error
            assert q is not None
        assert bcd58.sqrt(-1).is_error
    with pytest.raises(ValueError):
        bcd58.sqrt(-1)
    with pytest.raises(KeyError):
        with bcd58.quiet():
            raise KeyError("inside")
    with pytest.raises(ValueError):
        bcd58.sqrt(-1)
    q = bcd58.quiet()
    with q:
        with q:
            pass
        assert bcd58.sqrt(-1).is_error
    with pytest.raises(ValueError):
        bcd58.sqrt(-1)


def test_quiet_is_per_thread():
    seen = []
    entered, checked = threading.Event(), threading.Event()

    def other():
        entered.wait()
        try:
            bcd58.sqrt(-1)
            seen.append("quiet")
        except ValueError:
            seen.append("raised")
        checked.set()

    t = threading.Thread(target=other)
    t.start()
    with bcd58.quiet():
        entered.set()
        checked.wait()
        assert bcd58.sqrt(-1).is_error
    t.join()
    assert seen == ["raised"]


# ---- evaluate ----

def test_evaluate_values():
    assert bcd58.evaluate("2+3") == 5
    assert bcd58.evaluate("Sqrt(2)*Pi^2").to_bytes() == (
        bcd58.sqrt(2) * bcd58.pi ** 2).to_bytes()
    assert bcd58.evaluate("x*y - z", {"x": 2, "y": "0.5", "z": D(3)}) == -2
    assert bcd58.evaluate(expression="a/3", variables={"a": Fraction(3, 1)}) == 1
    assert bcd58.evaluate("Gamma(0.5)^2") == bcd58.gamma("0.5") ** 2
    assert bcd58.evaluate("7 % 4") == 3 and bcd58.evaluate("3!") == 6
    assert bcd58.evaluate("y = 4", {}) == 4
    assert bcd58.evaluate("long_variable_name_beyond_twenty", {"long_variable_name_beyond_twenty": 9}) == 9


def test_evaluate_starts_afresh_each_call():
    assert bcd58.evaluate("5") == 5
    assert bcd58.evaluate("ans") == 0
    assert bcd58.evaluate("x = 5") == 5
    with pytest.raises(bcd58.EvalError) as info:
        bcd58.evaluate("x")
    assert info.value.status == 4
    assert bcd58.evaluate("x", {"x": 1}) == 1
    with pytest.raises(bcd58.EvalError):
        bcd58.evaluate("x")


# The column is that of the failing token's first character (length + 1 for the end of the
# text), as the calculator programs report it.
EVAL_FAILURES = [
    ("", 9, "Empty expression", 1),
    ("2 +* 3", 1, "Syntax error", 4),
    ("2 3", 1, "Syntax error", 3),
    ("(2", 2, "Unbalanced parenthesis", 3),
    ("Sqrt(2) +", 1, "Syntax error", 10),
    ("2)", 2, "Unbalanced parenthesis", 2),
    ("5/0", 3, "Divide by zero", 2),  # at the "/"
    ("1 + nosuch(2)", 6, "Unrecognized function", 5),
    ("Sin(1,2)", 7, "Wrong number of arguments", 1),  # at the name
    ("  abc + 1", 4, "Unknown variable", 3),
    ("()", 8, "Missing argument", 2),
    ("Sin()", 8, "Missing argument", 5),
    ("x", 4, "Unknown variable", 1),
    ("1\x00+2", 1, "Syntax error", 2),
    ("\u00e9\u00e9 + \u00e9", 1, "Syntax error", 1),
    ("1 + \u00e9", 1, "Syntax error", 5),
]


@pytest.mark.parametrize("text, status, message, column", EVAL_FAILURES)
def test_evaluate_failures(text, status, message, column):
    with pytest.raises(bcd58.EvalError) as info:
        bcd58.evaluate(text)
    e = info.value
    assert isinstance(e, ValueError)
    assert (e.status, e.message, e.column, e.expression) == (status, message, column, text)
    assert str(e) == (message if status == 9 else "%s at column %d" % (message, column))


def test_evaluate_bad_arguments():
    for names in ({"1x": 1}, {"x y": 1}, {"": 1}, {"_x": 1}, {5: 1}):
        with pytest.raises(ValueError):
            bcd58.evaluate("1", names)
    with pytest.raises(ValueError):
        bcd58.evaluate("1", {"v%d" % i: i for i in range(51)})
    assert bcd58.evaluate("v49", {"v%d" % i: i for i in range(50)}) == 49
    with pytest.raises(TypeError):
        bcd58.evaluate("1", [("x", 1)])
    with pytest.raises(TypeError):
        bcd58.evaluate("x", {"x": None})
    with pytest.raises(TypeError):
        bcd58.evaluate(b"1")
    with pytest.raises(TypeError):
        bcd58.evaluate("1", None, None)
    with pytest.raises(TypeError):
        bcd58.evaluate("1", scope={})


def test_evaluate_flagged_results():
    with pytest.raises(ValueError):
        bcd58.evaluate("Sqrt(-1)")
    with bcd58.quiet():
        assert bcd58.evaluate("Sqrt(-1)").is_error
        assert bcd58.evaluate("Exp(99999)").is_overflow


def test_evaluate_long_and_deep_input():
    assert bcd58.evaluate("+".join(["1"] * 100_000)) == 100_000
    with pytest.raises(bcd58.EvalError):
        bcd58.evaluate("(" * 100_000 + "1" + ")" * 100_000)


# ---- Threads ----

def workload():
    out = []
    for k in range(1, 200):
        x = D(k) / 7
        out.append((bcd58.sin(x) + bcd58.gamma(x) * bcd58.exp(-x)).to_bytes())
        out.append(bcd58.evaluate("ATan2(x, 2) + Log(x)", {"x": k}).to_bytes())
        out.append(D("%d.%d" % (k, k)).to_bytes())
        with bcd58.quiet():
            out.append(bcd58.sqrt(-k).to_bytes())
        out.append(hash(x))
    return out


def test_eight_threads_give_the_single_thread_results():
    expected = workload()
    results = [None] * 8
    barrier = threading.Barrier(8)

    def run(i):
        barrier.wait()
        results[i] = workload()

    threads = [threading.Thread(target=run, args=(i,)) for i in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert all(r == expected for r in results)


# ---- Memory ----

def resident_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


@pytest.mark.skipif(not os.path.exists("/proc/self/statm"), reason="needs /proc")
def test_failures_and_slow_paths_keep_the_resident_memory_flat():
    # The paths that build exceptions and temporary Python objects, where a lost reference
    # would leak on every call.
    x, big = D("1.25"), 10**70 + 1

    def loop(n):
        for _ in range(n):
            for bad in ("1.2.3", "", "1e99999"):
                try:
                    D(bad)
                except ValueError:
                    pass
            for call in (lambda: bcd58.sqrt(-1), lambda: x / 0,
                         lambda: bcd58.evaluate("x +", {"x": 1}), lambda: D(float("nan"))):
                try:
                    call()
                except (ValueError, ZeroDivisionError):
                    pass
            x == Fraction(5, 4), x < 0.3, x == decimal.Decimal("1.25"), x > big
            D(big), D(Fraction(1, 3)), D(decimal.Decimal("2.5")), int(D("1e80")), round(x, 1)
            format(x, ".3f"), x.__reduce__(), x.as_integer_ratio(), x // 3, divmod(x, 2)
            with bcd58.quiet():
                bcd58.ln(0)

    loop(2000)  # warm up: caches, the free list, the allocator's pools
    before = resident_bytes()
    loop(40000)  # a leak of one small object a call would pass 2 MB
    grown = resident_bytes() - before
    assert grown < 1 << 20, "resident memory grew by %d bytes" % grown
