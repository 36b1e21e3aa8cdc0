"""Functions over arrays of records: the records of the single calls, element by element, for
every function, on NumPy arrays, DecimalArrays and plain buffers; threads; bad input; memory."""

import array
import os
import pickle
import subprocess
import sys
import threading

import pytest

import bcd58

np = pytest.importorskip("numpy")

UNARY = (
    "sqrt sin cos tan csc sec cot abs_sin asin acos atan acot acsc asec ln log10 exp exp10 "
    "sinh cosh tanh csch sech coth asinh acosh atanh acsch asech acoth gamma lngamma fact"
).split()
BINARY = "add sub mul div mod max min hypot atan2 pow".split()

POS_MAX = bytes([0x20] + [0x99] * 31)
NEG_MAX = bytes([0xA0] + [0x99] * 31)
ERROR_ZERO = bytes([0x02] + [0] * 31)
NEGATIVE_ZERO = bytes([0x80] + [0] * 31)


def record(text):
    return bcd58.Decimal(text).to_bytes()


def malformed():
    r = bytearray(record("2.5"))
    r[7] = 0xAB
    return bytes(r)


# Ordinary values, domain edges, poles, saturated and flagged records.
OPERANDS = [
    record(t)
    for t in (
        "0", "1", "-1", "0.5", "-0.5", "2", "-3", "3.7", "1E-70", "-1E+70", "123456.789",
        "1E+5000", "25000", "0.9999999",
    )
] + [POS_MAX, NEG_MAX, ERROR_ZERO, NEGATIVE_ZERO]


def single(name, *records):
    """The record of the single call, flags included (quiet: flagged values come back)."""
    with bcd58.quiet():
        return getattr(bcd58, name)(*(bcd58.Decimal.from_bytes(r) for r in records)).to_bytes()


def records_of(result):
    data = bcd58.asarray(result).to_bytes()
    return [data[i : i + 32] for i in range(0, len(data), 32)]


@pytest.mark.parametrize("name", UNARY)
def test_one_argument_functions_give_the_single_calls_records(name):
    expected = [single(name, x) for x in OPERANDS]
    records = b"".join(OPERANDS)
    for arg in (bcd58.asarray(records), np.frombuffer(records, dtype=bcd58.dtype), records):
        assert records_of(getattr(bcd58, name)(arg)) == expected, type(arg)
    assert records_of(getattr(bcd58, name)(bcd58.asarray(records), workers=1)) == expected


@pytest.mark.parametrize("name", BINARY)
def test_two_argument_functions_give_the_single_calls_records(name):
    pairs = [(a, b) for a in OPERANDS for b in OPERANDS]
    a = bcd58.asarray(b"".join(p[0] for p in pairs))
    b = np.frombuffer(b"".join(p[1] for p in pairs), dtype=bcd58.dtype)
    f = getattr(bcd58, name)
    assert records_of(f(a, b)) == [single(name, x, y) for x, y in pairs]
    # a scalar, or an array of one record, on either side is repeated along the other
    xs = bcd58.asarray(b"".join(OPERANDS))
    for scalar in ("2", "-0.5"):
        s = record(scalar)
        left = [single(name, s, y) for y in OPERANDS]
        right = [single(name, x, s) for x in OPERANDS]
        assert records_of(f(bcd58.Decimal(scalar), xs)) == left
        assert records_of(f(xs, scalar)) == right
        assert records_of(f(bcd58.asarray(s), xs)) == left
        assert records_of(f(xs, np.frombuffer(s, dtype=bcd58.dtype))) == right


def test_a_record_that_is_not_a_number_gives_the_error_zero():
    # as the library does for such an argument (Decimal.from_bytes refuses the record)
    bad = bcd58.asarray(malformed() + record("2"))
    assert records_of(bcd58.sin(bad)) == [ERROR_ZERO, single("sin", record("2"))]
    assert records_of(bcd58.mul(bad, 3)) == [ERROR_ZERO, record("6")]
    assert bcd58.asarray(bcd58.sqrt(bad)).is_error.tolist() == [True, False]


def test_results_are_numpy_arrays_for_numpy_arguments_and_decimal_arrays_otherwise():
    x = bcd58.array(["0.5", 1, 2.5, -3, 4, 5])
    assert x.dtype == bcd58.dtype and x.dtype.itemsize == 32 and x.shape == (6,)
    y = bcd58.sin(x.reshape(2, 3))
    assert isinstance(y, np.ndarray) and y.dtype == bcd58.dtype and y.shape == (2, 3)
    assert records_of(y) == records_of(bcd58.sin(x))
    assert str(bcd58.asarray(y)[0]) == str(bcd58.sin(bcd58.Decimal("0.5")))
    # a strided view is read as its elements
    assert records_of(bcd58.sin(x[::2])) == records_of(bcd58.sin(x))[::2]
    # a NumPy argument on either side makes a NumPy result
    assert isinstance(bcd58.add(1, x), np.ndarray)
    assert isinstance(bcd58.add(bcd58.asarray(x), x), np.ndarray)
    # other buffers give DecimalArrays; one of them viewed by NumPy is an array of bcd58.dtype
    for arg in (bcd58.asarray(x), x.tobytes(), bytearray(x.tobytes()), memoryview(x.tobytes())):
        z = bcd58.sin(arg)
        assert type(z) is bcd58.DecimalArray and len(z) == 6
        assert np.asarray(z).dtype == bcd58.dtype
    # uint8 rows of 32 bytes are records too
    assert records_of(bcd58.sin(x.view(np.uint8).reshape(6, 32))) == records_of(bcd58.sin(x))


def test_empty_arrays():
    assert len(bcd58.sin(bcd58.DecimalArray())) == 0
    assert bcd58.sin(bcd58.array([])).shape == (0,)
    assert len(bcd58.atan2(bcd58.DecimalArray(), 1)) == 0


def test_conversions_back_to_floats_and_texts():
    x = bcd58.array(["0.1", "-2.5", "1E+400", "1E-400", 0])
    a = bcd58.asarray(x)
    assert a.to_float().tolist() == [0.1, -2.5, float("inf"), 0.0, 0.0]
    assert a.to_strings() == [str(bcd58.Decimal(t)) for t in ("0.1", "-2.5", "1E+400", "1E-400", 0)]
    assert [str(v) for v in a] == a.to_strings()
    # flagged records: saturation is infinite, a domain error is not a number
    flagged = bcd58.asarray(POS_MAX + NEG_MAX + ERROR_ZERO)
    f = flagged.to_float()
    assert f[0] == float("inf") and f[1] == float("-inf") and np.isnan(f[2])
    assert flagged.is_overflow.tolist() == [True, True, False]
    assert flagged.is_error.tolist() == [False, False, True]
    # the masks of a computation: sqrt of a negative, a zero divisor, a pole of Gamma
    g = bcd58.asarray(bcd58.div(bcd58.array([1, 1]), bcd58.array([0, 2])))
    assert g.is_error.tolist() == [True, False] and g.is_overflow.tolist() == [True, False]
    assert bcd58.asarray(bcd58.sqrt(bcd58.array([-1, 4]))).is_error.tolist() == [True, False]
    # a DecimalArray indexes, slices and pickles
    assert str(a[-1]) == str(bcd58.Decimal(0)) and len(a[1:4]) == 3
    assert pickle.loads(pickle.dumps(a)).to_bytes() == a.to_bytes()


def test_asarray_views_a_buffer_in_place():
    x = bcd58.array([1, 2])
    view = bcd58.asarray(x)
    x[0] = np.frombuffer(record("7"), dtype=bcd58.dtype)[0]
    assert str(view[0]) == str(bcd58.Decimal(7))
    assert bcd58.asarray(view) is view


@pytest.mark.parametrize(
    "bad, error",
    [
        (np.zeros(4), TypeError),  # float64: 8-byte items
        (np.zeros((4, 4)), TypeError),  # four doubles a row are not a record
        (np.zeros(4, dtype=np.int32), TypeError),
        (np.zeros(4, dtype="U8"), TypeError),  # 32-byte items of text
        (np.zeros(4, dtype=np.clongdouble), TypeError),  # 32-byte numbers
        (bytes(33), ValueError),  # not a whole number of records
        (bytearray(31), ValueError),
        (array.array("d", [1.0, 2.0, 3.0, 4.0]), TypeError),
    ],
)
def test_arrays_of_other_items_are_refused(bad, error):
    with pytest.raises(error):
        bcd58.sin(bad)
    with pytest.raises(error):
        bcd58.atan2(bad, 1)


def test_bad_calls_are_refused():
    x = bcd58.array([1, 2, 3])
    with pytest.raises(ValueError, match="3 and 2"):
        bcd58.add(x, bcd58.array([1, 2]))
    with pytest.raises(ValueError):
        bcd58.sin(x, workers=0)
    with pytest.raises(TypeError):
        bcd58.sin(x, workers=2.5)
    with pytest.raises(TypeError):
        bcd58.sin(x, chunks=2)
    with pytest.raises(TypeError):
        bcd58.DecimalArray("123")
    with pytest.raises(ValueError):
        bcd58.add(x, "not a number")
    assert memoryview(bcd58.asarray(x)).readonly  # a DecimalArray is immutable


def test_the_workers_give_the_records_of_one_thread():
    x = bcd58.array(np.linspace(-50, 50, 20001))
    one = bcd58.sin(x, workers=1).tobytes()
    for workers in (2, 3, 15, None, 1000):
        assert bcd58.sin(x, workers=workers).tobytes() == one, workers
    assert bcd58.atan2(x, "0.5", workers=7).tobytes() == bcd58.atan2(x, "0.5", workers=1).tobytes()
    # a scalar repeated over several blocks of the loop, with a short last one
    head = x[:200]
    half = record("0.5")
    assert records_of(bcd58.atan2(head, half)) == [single("atan2", r, half) for r in records_of(head)]
    assert records_of(bcd58.atan2(half, head)) == [single("atan2", half, r) for r in records_of(head)]


def test_eight_python_threads_at_once_get_the_single_thread_results():
    x = bcd58.array(np.linspace(0.25, 40, 3000))
    expected_array = bcd58.lngamma(x, workers=1).tobytes()
    scalars = [bcd58.Decimal(t) for t in ("0.5", "2.25", "7.3", "-1.5")]
    expected_scalars = [(bcd58.sin(s) * bcd58.exp(s)).to_bytes() for s in scalars]
    wrong = []
    start = threading.Barrier(8)

    def run():
        start.wait()
        for _ in range(5):
            if bcd58.lngamma(x, workers=3).tobytes() != expected_array:
                wrong.append("array")
            for s, e in zip(scalars, expected_scalars):
                if (bcd58.sin(s) * bcd58.exp(s)).to_bytes() != e:
                    wrong.append("scalar")

    threads = [threading.Thread(target=run) for _ in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert wrong == []


def resident_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


@pytest.mark.skipif(not os.path.exists("/proc/self/statm"), reason="needs /proc")
def test_a_million_operations_keep_the_resident_memory_flat():
    x = bcd58.array(np.linspace(0.5, 2, 1000))
    d = bcd58.asarray(x)
    a, b = bcd58.Decimal("1.5"), bcd58.Decimal("2.25")

    def scalar_loop(n):
        for _ in range(n):
            bcd58.sqrt(a * b + a)
            str(a / b)

    def array_loop(n):
        for _ in range(n):
            bcd58.add(x, 1, workers=4)
            bcd58.sqrt(d, workers=2).to_float()
            bcd58.asarray(x).is_error

    # warm up the allocators, then a million operations of each kind
    scalar_loop(10_000)
    array_loop(10)
    before = resident_bytes()
    scalar_loop(250_000)  # four operations each
    array_loop(500)  # a thousand records, two functions
    grown = resident_bytes() - before
    assert grown < 4 << 20, "resident memory grew by %d bytes" % grown


def test_the_module_imports_and_arrays_work_without_numpy():
    script = r"""
import sys
sys.modules["numpy"] = None  # import numpy now fails
import bcd58
a = bcd58.DecimalArray(["0.5", 2])
s = bcd58.sin(a)
assert type(s) is bcd58.DecimalArray
assert s.to_strings()[0] == str(bcd58.sin(bcd58.Decimal("0.5")))
assert list(s.to_float()) == [float(bcd58.sin(bcd58.Decimal("0.5"))), float(bcd58.sin(2))]
assert bcd58.asarray(bcd58.div(a, 0)).is_error == [True, True]
assert bcd58.atan2(bytes(64), 1).to_bytes() == bcd58.atan2(bcd58.DecimalArray([0, 0]), 1).to_bytes()
for call in (lambda: bcd58.array([1]), lambda: bcd58.dtype):
    try:
        call()
    except ImportError as e:
        assert "NumPy" in str(e)
    else:
        raise AssertionError("no ImportError")
print("ok")
"""
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert out.stdout.strip() == "ok", out.stderr
