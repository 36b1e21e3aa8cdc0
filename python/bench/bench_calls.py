#!/usr/bin/env python3
"""Time per call from Python: bcd58 beside decimal at precision 58, mpmath at 58 digits (its
gmpy backend when gmpy2 is there, and its pure-Python backend in a subprocess with
MPMATH_NOGMPY=1) and gmpy2's mpfr at 193 bits, on the operands of the C benchmark
(bench/operands.h), in one run; and the C library's own time per call from
build/bench/bcd58_bench, for the cost that the binding adds. Prints a Markdown table.

    /usr/bin/python3 python/bench/bench_calls.py [--plot docs/python_calls.png]
        [--c-bench build/bench/bcd58_bench] [--cpu N] [--quick]

Each figure is the best of several timings of a loop over the row's 16 operands, less the
time of the same loop without the call, so it is the call alone (the operator, the function
or the method, and the new result object). The process is pinned to one core (--cpu, default
the idlest one), and so is the C benchmark, which runs in three rounds alternating with
bcd58's timings; each takes its best over the rounds (and the C benchmark over its five
repetitions in each).
"""
import argparse
import json
import os
import platform
import re
import subprocess
import sys
import time
import timeit

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# (row, operand lists of bench/operands.h, C benchmark row)
ROWS = [
    ("add", ("kPairX", "kPairY"), "add"),
    ("mul", ("kPairX", "kPairY"), "mul"),
    ("div", ("kPairX", "kPairY"), "div"),
    ("sqrt", ("kSqrtX",), "sqrt"),
    ("exp", ("kExpX",), "exp"),
    ("ln", ("kLogX",), "ln"),
    ("sin", ("kAngleX",), "sin"),
    ("cos", ("kAngleX",), "cos"),
    ("atan", ("kAtanX",), "atan"),
    ("gamma", ("kGamma7X",), "gamma_7"),
]
ARITHMETIC = {"add": "a + b", "mul": "a * b", "div": "a / b"}


def operand_lists():
    with open(os.path.join(ROOT, "bench", "operands.h"), encoding="utf-8") as f:
        text = f.read()
    lists = {}
    for name, body in re.findall(r"constexpr const char\* (\w+)\[kCount\] = \{(.*?)\};", text,
                                 re.S):
        lists[name] = re.findall(r'"([^"]+)"', body)
    return lists


def per_call(stmt, setup, names, repeat, number):
    """Nanoseconds per call of stmt over the operand list P (of pairs a, b when P holds tuples),
    the empty loop's time taken off."""
    loop = "for a, b in P: " if isinstance(names["P"][0], tuple) else "for a in P: "
    body = min(timeit.repeat(loop + stmt, setup, repeat=repeat, number=number, globals=names))
    empty = min(timeit.repeat(loop + "pass", setup, repeat=repeat, number=number, globals=names))
    return max(body - empty, 0.0) / (number * len(names["P"])) * 1e9


def statements(library):
    """The statement of each row in a library, or None where it has no such function."""
    if library == "bcd58":
        return dict(ARITHMETIC, sqrt="sqrt(a)", exp="exp(a)", ln="ln(a)", sin="sin(a)",
                    cos="cos(a)", atan="atan(a)", gamma="gamma(a)")
    if library == "decimal":
        return dict(ARITHMETIC, sqrt="a.sqrt()", exp="a.exp()", ln="a.ln()", sin=None, cos=None,
                    atan=None, gamma=None)
    if library == "mpmath":
        return dict(ARITHMETIC, sqrt="sqrt(a)", exp="exp(a)", ln="ln(a)", sin="sin(a)",
                    cos="cos(a)", atan="atan(a)", gamma="gamma(a)")
    if library == "gmpy2":
        return dict(ARITHMETIC, sqrt="sqrt(a)", exp="exp(a)", ln="log(a)", sin="sin(a)",
                    cos="cos(a)", atan="atan(a)", gamma="gamma(a)")
    raise ValueError(library)


def setup_library(library):
    """The module whose names the statements use, and its number type."""
    if library == "bcd58":
        import bcd58
        return bcd58, bcd58.Decimal
    if library == "decimal":
        import decimal
        decimal.setcontext(decimal.Context(prec=58, Emax=10000, Emin=-10000))
        return decimal, decimal.Decimal
    if library == "mpmath":
        import mpmath
        mpmath.mp.dps = 58
        return mpmath, mpmath.mpf
    if library == "gmpy2":
        import gmpy2
        gmpy2.get_context().precision = 193
        return gmpy2, gmpy2.mpfr
    raise ValueError(library)


def time_library(library, repeat, number):
    module, number_type = setup_library(library)
    lists = operand_lists()
    times = {}
    for row, operands, _ in ROWS:
        stmt = statements(library)[row]
        if stmt is None:
            continue
        values = [[number_type(t) for t in lists[name]] for name in operands]
        pairs = list(zip(*values)) if len(values) == 2 else values[0]
        names = {name: getattr(module, name) for name in dir(module) if not name.startswith("_")}
        names["P"] = pairs
        times[row] = per_call(stmt, "", names, repeat, number)
    return times


# Calls whose C work is a few nanoseconds (a copy of the record with one bit changed, or a
# comparison): their time is what the binding adds to a call, an upper bound of it.
PROBES = [
    ("bcd58.abs(a)", "abs(a)", "abs(a)"),
    ("-a", "-a", "-a"),
    ("bcd58.max(a, b)", "max(a, b)", "max(a, b)"),
    ("a < b", "a < b", "a < b"),
]


def time_probes(repeat, number):
    import bcd58
    import decimal
    decimal.setcontext(decimal.Context(prec=58, Emax=10000, Emin=-10000))
    lists = operand_lists()
    out = []
    for label, mine, theirs in PROBES:
        row = []
        for module, kind in ((bcd58, bcd58.Decimal), (decimal, decimal.Decimal)):
            pairs = list(zip([kind(t) for t in lists["kPairX"]], [kind(t) for t in lists["kPairY"]]))
            names = {"abs": module.abs if module is bcd58 else abs,
                     "max": module.max if module is bcd58 else max, "P": pairs}
            stmt = mine if module is bcd58 else theirs
            row.append(per_call(stmt, "", names, repeat, number))
        out.append((label, row[0], row[1]))
    return out


def mpmath_backend():
    import mpmath.libmp
    return mpmath.libmp.BACKEND


def c_times(path, cpu, quick):
    """ns per call of bcd58 and MPFR in the C benchmark, by C row."""
    if not path or not os.path.exists(path):
        return {}
    rows = "|".join(c for _, _, c in ROWS)
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "c.json")
        cmd = ["taskset", "-c", str(cpu), path, "--benchmark_filter=^(%s)/(bcd58|mpfr)$" % rows,
               "--benchmark_out=" + out, "--benchmark_out_format=json",
               "--benchmark_repetitions=%d" % (1 if quick else 5),
               "--benchmark_min_time=%s" % ("0.01" if quick else "0.2")]
        subprocess.run(cmd, capture_output=True, text=True, check=True)
        with open(out, encoding="utf-8") as f:
            data = json.load(f)
    times = {}
    for b in data["benchmarks"]:
        # The best of the repetitions, as for the Python timings.
        if b.get("run_type") == "aggregate":
            continue
        key = tuple(b.get("run_name", b["name"]).split("/")[:2])
        scale = {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
        times[key] = min(times.get(key, float("inf")), b["cpu_time"] * scale)
    return times


def idlest_cpu():
    """The allowed core that was idlest over half a second (/proc/stat)."""
    allowed = sorted(os.sched_getaffinity(0))

    def idle():
        with open("/proc/stat", encoding="ascii") as f:
            rows = [line.split() for line in f if re.match(r"cpu\d+ ", line)]
        return {int(r[0][3:]): (int(r[4]) + int(r[5]), sum(int(v) for v in r[1:])) for r in rows}

    try:
        first = idle()
        time.sleep(0.5)
        second = idle()
    except OSError:
        return allowed[-1]
    share = {c: (second[c][0] - first[c][0]) / max(1, second[c][1] - first[c][1])
             for c in allowed if c in first and c in second}
    return max(share, key=share.get) if share else allowed[-1]


# ---- Instruction counts (--instructions): valgrind's callgrind, free of the machine's load ----

DRIVER = """
import re, sys
import bcd58
from bcd58 import *
text = open(sys.argv[1]).read()
lists = dict((n, re.findall(r'"([^"]+)"', b)) for n, b in
             re.findall(r"constexpr const char\\* (\\w+)\\[kCount\\] = \\{(.*?)\\};", text, re.S))
names = sys.argv[3].split(",")
values = [[Decimal(t) for t in lists[n]] for n in names]
P = list(zip(*values)) if len(values) == 2 else values[0]
code = compile("for _ in range(%d):\\n for %s in P: %s" % (int(sys.argv[4]),
               "a, b" if len(values) == 2 else "a", sys.argv[2]), "loop", "exec")
exec(code)
"""


def callgrind_total(cmd, env=None, toggle=None):
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "cg.out")
        vg = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out]
        if toggle:
            vg += ["--collect-atstart=no", "--toggle-collect=" + toggle]
        run = subprocess.run(vg + cmd, capture_output=True, text=True, env=env, check=True)
        with open(out, encoding="utf-8") as f:
            total = int(re.search(r"^(?:totals|summary): (\d+)", f.read(), re.M).group(1))
        return total, run.stdout


def python_instructions(stmt, operands, rounds):
    """Instructions per call of stmt from Python: the difference of two runs, rounds and
    2 rounds over the 16 operands, less the same for the empty loop."""
    def per_call(s):
        counts = []
        for r in (rounds, 2 * rounds):
            cmd = [sys.executable, "-c", DRIVER, os.path.join(ROOT, "bench", "operands.h"), s,
                   ",".join(operands), str(r)]
            counts.append(callgrind_total(cmd, env=dict(os.environ, PYTHONHASHSEED="0"))[0])
        return (counts[1] - counts[0]) / (rounds * 16)
    return per_call(stmt), per_call("pass")


def c_instructions(path, c_row):
    count_bin = os.path.join(os.path.dirname(path), "bcd58_count")
    if not os.path.exists(count_bin):
        return None
    total, out = callgrind_total([count_bin, "--count", c_row + "/bcd58"],
                                 toggle="*counted_calls*")
    calls = int(re.search(r"^calls: (\d+)", out, re.M).group(1))
    return total / calls


def instruction_table(path):
    lines = ["| row | C call (instructions) | from Python | the loop alone | binding adds |",
             "|---|---:|---:|---:|---:|"]
    for row, operands, c_row in ROWS:
        stmt = statements("bcd58")[row]
        rounds = 400 if row in ARITHMETIC or row == "sqrt" else 40
        mine, loop = python_instructions(stmt, operands, rounds)
        c = c_instructions(path, c_row)
        lines.append("| %s | %s | %.0f | %.0f | %s |" % (
            row, "—" if c is None else "%.0f" % c, mine, loop,
            "—" if c is None else "%.0f" % (mine - loop - c)))
    return "\n".join(lines)


def fmt(ns):
    if ns is None:
        return "—"
    return "%.0f ns" % ns if ns < 1000 else "%.2f µs" % (ns / 1000)


def ratio(a, b):
    return "—" if a is None or b is None or b == 0 else "%.1f" % (a / b)


def plot(path, results, columns):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    rows = [r for r, _, _ in ROWS]
    fig, ax = plt.subplots(figsize=(10, 4.8))
    width = 0.8 / len(columns)
    for k, (label, key) in enumerate(columns):
        ys = [results[key].get(r) for r in rows]
        xs = [i + (k - (len(columns) - 1) / 2) * width for i in range(len(rows))]
        ax.bar([x for x, y in zip(xs, ys) if y], [y / 1000 for y in ys if y], width, label=label)
    ax.set_yscale("log")
    ax.set_xticks(range(len(rows)))
    ax.set_xticklabels(rows)
    ax.set_ylabel("µs per call (log scale)")
    ax.set_title("Per call from Python, 58 digits")
    ax.legend(fontsize=8)
    ax.grid(axis="y", which="both", alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=100)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--cpu", type=int, default=None)
    p.add_argument("--c-bench", default=os.path.join(ROOT, "build", "bench", "bcd58_bench"))
    p.add_argument("--plot", default=None)
    p.add_argument("--quick", action="store_true", help="a short pass (CI): little repetition")
    p.add_argument("--out", default=None, help="also write the table to OUT/python_calls.md")
    p.add_argument("--instructions", action="store_true",
                   help="instructions per call under valgrind instead of times")
    p.add_argument("--only", default=None, help=argparse.SUPPRESS)  # one library, as JSON
    args = p.parse_args()
    if args.instructions:
        print(instruction_table(args.c_bench))
        return
    repeat, number = (2, 20) if args.quick else (7, 400)

    if args.only:
        print(json.dumps(time_library(args.only, repeat, number)))
        return
    cpu = args.cpu if args.cpu is not None else idlest_cpu()
    os.sched_setaffinity(0, {cpu})

    import gmpy2  # noqa: F401 -- required: the mpfr column and mpmath's fast backend
    load_before = os.getloadavg()[0]
    # bcd58 and the C benchmark in alternating rounds, the best of each: what the binding adds
    # is their difference, which a busy machine would otherwise blur.
    rounds = 1 if args.quick else 3
    c, mine = {}, {}
    for _ in range(rounds):
        for key, t in c_times(args.c_bench, cpu, args.quick).items():
            c[key] = min(t, c.get(key, t))
        for key, t in time_library("bcd58", repeat, number).items():
            mine[key] = min(t, mine.get(key, t))
    results = {"bcd58": mine,
               "decimal": time_library("decimal", repeat, number),
               "gmpy2": time_library("gmpy2", repeat, number)}
    backend = mpmath_backend()
    results["mpmath_" + backend] = time_library("mpmath", repeat, number)
    if backend != "python":
        out = subprocess.run([sys.executable, __file__, "--only", "mpmath"] +
                             (["--quick"] if args.quick else []), capture_output=True, text=True,
                             env=dict(os.environ, MPMATH_NOGMPY="1"), check=True).stdout
        results["mpmath_python"] = json.loads(out)
    probes = time_probes(repeat, number)
    load_after = os.getloadavg()[0]

    mp_keys = [k for k in ("mpmath_gmpy", "mpmath_python") if k in results]
    lines = ["| row | bcd58 | decimal (prec 58) | %s | gmpy2 mpfr (193 bits) | decimal / bcd58 | "
             "%s | C bcd58 | binding adds | C MPFR / C bcd58 | gmpy2 / bcd58 |"
             % (" | ".join("mpmath (%s)" % k.split("_")[1] for k in mp_keys),
                " | ".join("mpmath (%s) / bcd58" % k.split("_")[1] for k in mp_keys)),
             "|---|" + "---:|" * (8 + 2 * len(mp_keys))]
    for row, _, c_row in ROWS:
        b = results["bcd58"].get(row)
        d = results["decimal"].get(row)
        g = results["gmpy2"].get(row)
        mps = [results[k].get(row) for k in mp_keys]
        cb, cm = c.get((c_row, "bcd58")), c.get((c_row, "mpfr"))
        cells = [row, fmt(b), fmt(d)] + [fmt(m) for m in mps] + [fmt(g), ratio(d, b)]
        cells += [ratio(m, b) for m in mps]
        cells += [fmt(cb), fmt(b - cb) if cb is not None else "—", ratio(cm, cb), ratio(g, b)]
        lines.append("| " + " | ".join(cells) + " |")
    lines.append("")
    lines.append("| call (C work of a few ns) | bcd58 | decimal (the built-in or operator) |")
    lines.append("|---|---:|---:|")
    for label, mine, theirs in probes:
        lines.append("| %s | %s | %s |" % (label, fmt(mine), fmt(theirs)))
    import decimal
    import gmpy2
    import mpmath
    lines.append("")
    lines.append("%s, core %d of %d, Python %s, mpmath %s, gmpy2 %s (%s), decimal %s; load "
                 "average %.1f before, %.1f after"
                 % (platform.processor() or platform.machine(), cpu, os.cpu_count(),
                    platform.python_version(), mpmath.__version__, gmpy2.version(),
                    gmpy2.mpfr_version(), decimal.__version__, load_before, load_after))
    table = "\n".join(lines)
    print(table)
    if args.out:
        os.makedirs(args.out, exist_ok=True)
        with open(os.path.join(args.out, "python_calls.md"), "w", encoding="utf-8") as f:
            f.write(table + "\n")
    if args.plot:
        columns = [("bcd58", "bcd58"), ("decimal, prec 58", "decimal")]
        columns += [("mpmath, 58 digits (%s)" % k.split("_")[1], k) for k in mp_keys]
        columns += [("gmpy2 mpfr, 193 bits", "gmpy2")]
        plot(args.plot, results, columns)


if __name__ == "__main__":
    main()
