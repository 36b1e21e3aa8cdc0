#!/usr/bin/env bash
# The Python package: installed with pip from ./python into a fresh virtual environment of
# Debian's /usr/bin/python3 (the interpreter Debian's python3-* packages serve), its tests under
# pytest, the command of the README, and the extension as the CMake option builds it.
set -euo pipefail
cd "$(dirname "$0")/.."
PY=/usr/bin/python3

need=()
[ -x "$PY" ] || need+=(python3)
ls /usr/include/python3*/Python.h >/dev/null 2>&1 || need+=(python3-dev)
for mod in setuptools:python3-setuptools pip:python3-pip numpy:python3-numpy pytest:python3-pytest \
    hypothesis:python3-hypothesis mpmath:python3-mpmath gmpy2:python3-gmpy2 dask:python3-dask; do
  [ -x "$PY" ] && "$PY" -c "import ${mod%%:*}" 2>/dev/null || need+=("${mod#*:}")
done
dpkg -s python3-venv >/dev/null 2>&1 || need+=(python3-venv)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  if [ "$(id -u)" = 0 ]; then SUDO=""; else SUDO=sudo; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== python: the README's commands: a venv of $PY, pip install --no-build-isolation ./python"
# Debian's pip refuses to install into the system interpreter (PEP 668); a venv that sees the
# system's packages takes it, and needs nothing from the network.
"$PY" -m venv --system-site-packages "$work/venv"
timeout 600 "$work/venv/bin/python" -m pip install -q --no-build-isolation ./python

echo "== python: the README's check"
got=$(cd "$work" && "$work/venv/bin/python" -c "import bcd58; print(bcd58.sin(bcd58.Decimal('0.5')))")
[ "$got" = "0.4794255386042030002732879352155713880818033679406006751889" ] ||
  { echo "bcd58.sin(0.5) printed $got" >&2; exit 1; }

echo "== python: pytest"
timeout 900 "$work/venv/bin/python" -m pytest -q -p no:cacheprovider python/tests

echo "== python: the per-call benchmark runs (a short pass, nothing asserted)"
timeout 300 "$work/venv/bin/python" python/bench/bench_calls.py --quick --out "$work/docs" >/dev/null

echo "== python: the array benchmark runs (a short pass, nothing asserted)"
timeout 300 "$work/venv/bin/python" python/bench/bench_arrays.py --n 20000 --repeat 1 --sample 500 \
  --plot "$work/arrays.png" >/dev/null

echo "== python: the extension built by CMake (-DBCD58_PYTHON=ON) and its tests through CTest"
cmake -S . -B build-python -DCMAKE_BUILD_TYPE=Release -DBCD58_PYTHON=ON -DBCD58_TESTS=ON \
  -DBCD58_BENCH=OFF -DBCD58_WERROR=ON >/dev/null
cmake --build build-python -j "$(nproc)" --target bcd58_python
timeout 900 ctest --test-dir build-python -R '^python_tests$' --output-on-failure
