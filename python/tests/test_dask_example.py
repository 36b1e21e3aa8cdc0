"""The Dask example of examples/: chunked sines equal the sines of the whole array, under the
local schedulers."""

import importlib.util
import os
import subprocess
import sys

import pytest

np = pytest.importorskip("numpy")
dask = pytest.importorskip("dask")

import bcd58  # noqa: E402

EXAMPLE = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "dask_sines.py")


def load_example():
    found = importlib.util.spec_from_file_location("dask_sines", EXAMPLE)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


@pytest.mark.parametrize("scheduler", ["threads", "synchronous"])
def test_chunked_sines_are_the_sines_of_the_whole_array(scheduler):
    example = load_example()
    s = example.sines(example.angles(1000, 128))
    assert s.numblocks == (8,)  # the last chunk is short
    got = s.compute(scheduler=scheduler)
    assert got.dtype == bcd58.dtype and got.shape == (1000,)
    whole = bcd58.sin(bcd58.div(bcd58.array(range(1000)), 1000))
    assert got.tobytes() == whole.tobytes()
    assert str(bcd58.asarray(got)[500]) == str(bcd58.sin(bcd58.Decimal("0.5")))
    floats = example.to_float(s).compute(scheduler=scheduler)
    assert np.allclose(floats, np.sin(np.arange(1000) / 1000), rtol=0, atol=1e-15)


def test_the_program_checks_its_sum():
    out = subprocess.run([sys.executable, EXAMPLE, "3000", "500"], capture_output=True,
                         text=True, timeout=120)
    assert out.returncode == 0, out.stdout + out.stderr
    assert "3000 sines in 6 chunks" in out.stdout
