#!/usr/bin/env python3
"""Per-element time of the sine over an array of a million angles: bcd58 with one worker and
with all of them (and the scaling in between), single bcd58 calls from Python, mpmath at 58
digits, and NumPy's float64 sine for scale. Prints a Markdown table.

    /usr/bin/python3 python/bench/bench_arrays.py [--n 1000000] [--repeat 3] [--sample 20000]
                                                  [--plot docs/python_arrays.png]

The array timings are the best of --repeat runs; the loops of single calls (bcd58 and mpmath)
time --sample angles taken evenly from the array and are scaled to the whole, since a million
mpmath sines take minutes.
"""
import argparse
import os
import platform
import subprocess
import sys
import time

import numpy as np

import bcd58


def best(repeat, f):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return min(times)


def load():
    """The 1-minute load average, which tells how busy the machine was."""
    try:
        return os.getloadavg()[0]
    except OSError:
        return float("nan")


def mpmath_sine(angles):
    """Seconds per mpmath sine at 58 digits over the given texts, and mpmath's backend."""
    import mpmath

    mpmath.mp.dps = 58
    values = [mpmath.mpf(t) for t in angles]
    return best(1, lambda: [mpmath.sin(v) for v in values]) / len(values), mpmath.libmp.BACKEND


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--n", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--sample", type=int, default=20_000)
    parser.add_argument("--plot", help="also draw the two tables into this PNG (matplotlib)")
    parser.add_argument("--mpmath-only", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    n, cores = args.n, os.cpu_count()
    if args.mpmath_only:  # the pure-Python backend, in a process of its own
        t, backend = mpmath_sine(sys.stdin.read().split())
        print(t, backend)
        return

    # the angles i / 100000, in [0, 10), exact in decimal
    x = bcd58.div(bcd58.array(np.arange(n)), 100_000)
    xf = np.arange(n) / 100_000
    step = max(1, n // args.sample)
    sample = bcd58.asarray(x)[::step]
    sample_decimals = list(sample)
    sample_texts = sample.to_strings()
    load_before = load()

    rows = []
    scaling = []
    one = None
    for workers in sorted({1, 2, 4, 8, cores}):
        t = best(args.repeat, lambda: bcd58.sin(x, workers=workers)) / n
        one = one or t
        scaling.append((workers, t, one / t))
    rows.append(("bcd58.sin(array, workers=1)", scaling[0][1]))
    rows.append(("bcd58.sin(array), all %d workers" % cores, scaling[-1][1]))
    t = best(args.repeat, lambda: [bcd58.sin(v) for v in sample_decimals]) / len(sample)
    rows.append(("bcd58.sin(x) in a Python loop", t))
    t, backend = mpmath_sine(sample_texts)
    rows.append(("mpmath.sin at 58 digits in a loop (%s backend)" % backend, t))
    if backend != "python":
        out = subprocess.run([sys.executable, __file__, "--mpmath-only"], capture_output=True,
                             text=True, input=" ".join(sample_texts),
                             env=dict(os.environ, MPMATH_NOGMPY="1"), check=True).stdout.split()
        rows.append(("mpmath.sin at 58 digits in a loop (%s backend)" % out[1], float(out[0])))
    t = best(args.repeat, lambda: np.sin(xf)) / n
    rows.append(("numpy.sin, float64 (16 digits)", t))
    load_after = load()

    print("Sine of %d angles in [0, 10), per element (best of %d; loops of single calls timed "
          "on %d angles)\n" % (n, args.repeat, len(sample)))
    print("| method | ns per element | speed, one worker = 1 |")
    print("|---|---:|---:|")
    for label, t in rows:
        print("| %s | %.1f | %.2f |" % (label, t * 1e9, scaling[0][1] / t))
    print("\nScaling of bcd58.sin over the array\n")
    print("| workers | ns per element | speed-up over one |")
    print("|---:|---:|---:|")
    for workers, t, speedup in scaling:
        print("| %d | %.1f | %.2f |" % (workers, t * 1e9, speedup))
    import mpmath

    print("\n%s, %d cores (os.cpu_count), Python %s, NumPy %s, mpmath %s; load average %.1f "
          "before, %.1f after" % (platform.processor() or platform.machine(), cores,
                                  platform.python_version(), np.__version__, mpmath.__version__,
                                  load_before, load_after))
    if args.plot:
        plot(args.plot, rows, scaling, cores, n)


def plot(path, rows, scaling, cores, n):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, (left, right) = plt.subplots(1, 2, figsize=(11, 4), gridspec_kw={"width_ratios": [3, 2]})
    labels = [label.replace(" in a loop", "\nin a loop").replace(" at 58", "\nat 58")
              for label, _ in rows]
    left.barh(range(len(rows)), [t * 1e9 for _, t in rows], color="#4878a8")
    left.set_yticks(range(len(rows)), labels, fontsize=8)
    left.invert_yaxis()
    left.set_xscale("log")
    left.set_xlabel("ns per sine (log scale)")
    left.set_title("Sine of an array of %d angles" % n)
    workers = [w for w, _, _ in scaling]
    right.plot(workers, [s for _, _, s in scaling], "o-", label="bcd58.sin(array, workers=w)")
    right.plot(workers, workers, ":", color="grey", label="ideal")
    right.set_xlabel("workers (threads)")
    right.set_ylabel("speed-up over one worker")
    right.set_title("Scaling on %d cores" % cores)
    right.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=100)


if __name__ == "__main__":
    main()
