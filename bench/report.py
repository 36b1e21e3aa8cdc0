#!/usr/bin/env python3
"""Turns the side-by-side benchmark's results into docs/speed.md and docs/speed.png.

The measurements live in docs/speed/, one set per name: "baseline" (the library before the
speed work) and "current" (the latest measurement):
  NAME-times.json          medians of bcd58_bench, condensed from its JSON output
  NAME-instructions.csv    instructions per call under callgrind (tools/instructions.sh)

  report.py [--docs DIR] times NAME RAW.json   condense a bcd58_bench JSON file into
                                              NAME-times.json
  report.py [--docs DIR] render                write speed.md (and speed.png with matplotlib)
DIR is the docs folder, docs/ of this tree by default; with the default, the table of the
README's Speed section (between its two marker comments) is rewritten too.

Both subcommands render. The tables need only the standard library; the picture needs
matplotlib (Debian's python3-matplotlib) and is left as it was when matplotlib is missing.
"""
import csv
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCS = os.path.join(ROOT, "docs")


def paths(docs):
    """Where the data, the page and the picture live under the docs folder."""
    global DATA, MD, PNG
    DATA = os.path.join(docs, "speed")
    MD = os.path.join(docs, "speed.md")
    PNG = os.path.join(docs, "speed.png")


paths(DOCS)
NAMES = ("baseline", "current")
LIBRARIES = ("mpfr", "qd_real", "cpp_dec_float", "bcd58")
CONTEXT_KEYS = ("date", "revision", "cpu_model", "num_cpus", "mhz_per_cpu", "kernel",
                "affinity", "load_avg", "compiler", "compiler_flags", "mpfr_version",
                "gmp_version", "boost_version", "qd_version", "bcd58_rows")


def condense(raw):
    """The context and, per benchmark, the median CPU ns per call and the spread."""
    medians, cvs, singles = {}, {}, {}
    repetitions = 1
    for run in raw["benchmarks"]:
        if run.get("error_occurred"):
            continue
        name = run["run_name"]
        repetitions = max(repetitions, int(run.get("repetitions", 1)))
        if run["run_type"] == "aggregate":
            if run["aggregate_name"] == "median":
                medians[name] = run["cpu_time"]
            elif run["aggregate_name"] == "cv":
                cvs[name] = run["cpu_time"]
        else:
            assert run["time_unit"] == "ns", run["name"]
            singles.setdefault(name, []).append(run["cpu_time"])
    for name, times in singles.items():
        if name not in medians:
            times.sort()
            n = len(times)
            medians[name] = (times[n // 2] + times[(n - 1) // 2]) / 2
    context = {key: raw["context"][key] for key in CONTEXT_KEYS if key in raw["context"]}
    context["repetitions"] = repetitions
    return {"context": context, "ns": medians, "cv": cvs}


def load(name):
    """The times and instruction counts recorded under name, either possibly None."""
    times = counts = None
    path = os.path.join(DATA, name + "-times.json")
    if os.path.exists(path):
        with open(path) as f:
            times = json.load(f)
    path = os.path.join(DATA, name + "-instructions.csv")
    if os.path.exists(path):
        counts = {"context": {}, "ns": {}}
        with open(path) as f:
            for line in f:
                if line.startswith("#"):
                    key, _, value = line[1:].partition(":")
                    counts["context"][key.strip()] = value.strip()
            f.seek(0)
            for record in csv.DictReader(line for line in f if not line.startswith("#")):
                counts["ns"][record["benchmark"]] = float(record["instructions_per_call"])
    return times, counts


def rows_of(*sets):
    """The rows (id, label, kind) in the order the binary lists them."""
    for data in sets:
        if data and "bcd58_rows" in data["context"]:
            return [tuple(item.split("|")[:3]) for item in data["context"]["bcd58_rows"].split(";")]
    return []


def grouped(value, decimals=0):
    text = f"{value:,.{decimals}f}"
    return text.replace(",", "\u202f")


def number(value):
    if value is None:
        return "–"
    return grouped(value, 1) if value < 100 else grouped(value)


def ratio(a, b):
    if a is None or b is None or b <= 0:
        return "–"
    r = a / b
    return f"{r:.2f}" if r < 10 else f"{r:.1f}"


def times(a, b):
    """a / b as a factor, or a dash."""
    text = ratio(a, b)
    return text if text == "–" else text + "×"


def geomean(values):
    values = [v for v in values if v is not None and v > 0]
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else None


def ratios(data, rows, peer):
    """bcd58 / peer per row id."""
    out = {}
    for row_id, _, _ in rows:
        b = data["ns"].get(row_id + "/bcd58")
        p = data["ns"].get(row_id + "/" + peer)
        out[row_id] = b / p if b and p else None
    return out


def side_by_side(data, rows, unit):
    """The table of one measurement: the libraries and bcd58's ratio to each peer per row."""
    lines = [table_head(), table_rule()]
    for row_id, label, _ in rows:
        v = {lib: data["ns"].get(row_id + "/" + lib) for lib in LIBRARIES}
        if all(x is None for x in v.values()):
            continue
        lines.append(table_line(label, v))
    functions = [r for r in rows if r[2] == "function"]
    to_mpfr = [v for v in ratios(data, functions, "mpfr").values() if v]
    to_qd = [v for v in ratios(data, functions, "qd_real").values() if v]
    to_dec = [v for v in ratios(data, functions, "cpp_dec_float").values() if v]
    if to_mpfr:
        which = "(exp … lnGamma(150.5))" if len(to_mpfr) == len(functions) else "measured"
        dec_text = f", {geomean(to_dec):.2f}× cpp_dec_float" if to_dec else ""
        qd_text = (f"; over the {len(to_qd)} that qd_real has, {geomean(to_qd):.2f}× qd_real"
                   if to_qd else "")
        lines.append("")
        lines.append(f"Geometric mean of bcd58's {unit} over the {len(to_mpfr)} function rows "
                     f"{which}: **{geomean(to_mpfr):.2f}× MPFR**{dec_text}{qd_text}.")
    return lines


def table_head():
    return ("| row | MPFR | qd_real | cpp_dec_float | bcd58 | bcd58/MPFR | bcd58/qd_real | "
            "bcd58/cpp_dec_float |")


def table_rule():
    return "|---|---:|---:|---:|---:|---:|---:|---:|"


def table_line(label, v):
    """One row: the four libraries' figures and bcd58's ratio to each peer."""
    return (f"| {label} | {number(v['mpfr'])} | {number(v['qd_real'])} | "
            f"{number(v['cpp_dec_float'])} | {number(v['bcd58'])} | "
            f"{ratio(v['bcd58'], v['mpfr'])} | {ratio(v['bcd58'], v['qd_real'])} | "
            f"{ratio(v['bcd58'], v['cpp_dec_float'])} |")


def describe(times):
    c = times["context"]
    load_avg = c.get("load_avg")
    load_text = " / ".join(f"{x:.1f}" for x in load_avg) if load_avg else "?"
    cpu = c.get("affinity", "?")
    spread = [(v, k) for k, v in times.get("cv", {}).items()]
    lines = [
        f"- revision `{c.get('revision', '?')}`, measured {c.get('date', '?')}",
        f"- machine: {c.get('cpu_model', '?')}, {c.get('num_cpus', '?')} cores at "
        f"{c.get('mhz_per_cpu', '?')} MHz, {c.get('kernel', '?')}; pinned to core {cpu}; "
        f"load average at the start {load_text} (the machine is shared)",
        f"- compiler: {c.get('compiler', '?')}, `{c.get('compiler_flags', '')}`; peers MPFR "
        f"{c.get('mpfr_version', '?')} (GMP {c.get('gmp_version', '?')}), QD "
        f"{c.get('qd_version', '?')}, Boost {c.get('boost_version', '?').replace('_', '.')}",
        f"- median CPU time of {c.get('repetitions')} repetitions, in ns per call"
        if c.get("repetitions", 1) > 1 else "- CPU time of a single run, in ns per call",
    ]
    if spread:
        worst, name = max(spread)
        median_cv = sorted(v for v, _ in spread)[len(spread) // 2]
        lines.append(f"- spread across repetitions: median coefficient of variation "
                     f"{100 * median_cv:.1f} %, largest {100 * worst:.1f} % ({name})")
    return lines


def describe_counts(counts):
    c = counts["context"]
    return [f"- revision `{c.get('revision', '?')}`, counted {c.get('date', '?')}, "
            f"{c.get('valgrind', 'valgrind')} `--tool=callgrind`, {c.get('compiler', '?')}; "
            f"instructions per call, averaged over the row's 16 operands after one warm-up pass"]


def before_and_now(base, now, base_counts, now_counts, rows):
    """bcd58's own times and instruction counts, before and now."""
    lines = ["| row | ns before | ns now | speed-up | instructions before | instructions now | "
             "fewer by |", "|---|---:|---:|---:|---:|---:|---:|"]
    for row_id, label, _ in rows:
        key = row_id + "/bcd58"
        tb = base["ns"].get(key) if base else None
        tn = now["ns"].get(key) if now else None
        ib = base_counts["ns"].get(key) if base_counts else None
        inow = now_counts["ns"].get(key) if now_counts else None
        if tb is None and tn is None:
            continue
        lines.append(f"| {label} | {number(tb)} | {number(tn)} | {times(tb, tn)} | "
                     f"{number(ib)} | {number(inow)} | {times(ib, inow)} |")
    functions = [r[0] + "/bcd58" for r in rows if r[2] == "function"]
    parts = []
    for unit, before, now_set in (("time", base, now), ("instructions", base_counts, now_counts)):
        if before and now_set:
            gain = geomean([before["ns"][k] / now_set["ns"][k] for k in functions
                            if before["ns"].get(k) and now_set["ns"].get(k)])
            if gain:
                parts.append(f"{gain:.2f}× in {unit}")
    if parts:
        lines += ["", "Geometric mean gain over the function rows: " + ", ".join(parts) + "."]
    return lines


def render_md(sets):
    base, base_counts = sets["baseline"]
    now, now_counts = sets["current"]
    rows = rows_of(now, base, now_counts, base_counts)
    out = [
        "# Speed",
        "",
        "bcd58 beside MPFR at 193 bits (58.1 digits, round to nearest), `qd_real` of the QD "
        "library (four doubles, about 62 digits) and Boost's `cpp_dec_float<58>`, all four in "
        "one Google Benchmark binary (`bench/`), each row on the same 16 full 58-digit "
        "operands, cycled, pinned to one core. qd_real has no hypot, Gamma or log-gamma, and "
        "its range (about 1E+308) holds no operand of the longest remainder. `make bench` measures "
        "the times and `tools/instructions.sh` the instruction counts; `bench/report.py` "
        "writes this page and `speed.png` from the data in `docs/speed/`. Lower ratios are "
        "better: 1.00 means as fast as the peer. The eval row parses and evaluates one "
        "calculator line; its peers compute the same expression from the same literals "
        "without parsing.",
        "",
        "Times on this shared machine move by several per cent from run to run; the "
        "instruction counts repeat exactly and are the figure to compare revisions by. (The "
        "warning of Google Benchmark that its library was built as debug concerns Debian's "
        "build of the benchmark library itself; the timed code is built in Release.)",
        "",
    ]
    if now is not None:
        out += ["## Now", ""] + describe(now) + ["", "![bcd58 time relative to its peers](speed.png)",
                                                 ""] + side_by_side(now, rows, "time") + [""]
    if now_counts is not None:
        out += ["### Instructions per call", ""] + describe_counts(now_counts) + [""]
        out += side_by_side(now_counts, rows, "instruction count") + [""]
    if base is not None or base_counts is not None:
        out += ["## Before the speed work", ""]
        if base is not None:
            out += describe(base) + [""]
            if now is None:
                out += ["![bcd58 time relative to its peers](speed.png)", ""]
            out += side_by_side(base, rows, "time") + [""]
        if base_counts is not None:
            out += ["### Instructions per call", ""] + describe_counts(base_counts) + [""]
            out += side_by_side(base_counts, rows, "instruction count") + [""]
    if (base or base_counts) and (now or now_counts):
        out += ["## bcd58 before and now", ""]
        out += before_and_now(base, now, base_counts, now_counts, rows) + [""]
    with open(MD, "w") as f:
        f.write("\n".join(out).rstrip("\n") + "\n")
    print("wrote", MD)


README_BEGIN = "<!-- speed table: written by bench/report.py -->"
README_END = "<!-- end of speed table -->"


# The rows of the README's short table; every row is in docs/speed.md.
README_ROWS = ("add", "sub", "mul", "div", "sqrt", "exp", "ln", "sin", "cos", "atan",
               "gamma_7", "from_text", "eval")


def readme_block(sets):
    """The README's short table: a few rows of the latest times beside MPFR, the geometric
    means over every function row, and where the rest is."""
    base, _ = sets["baseline"]
    now, now_counts = sets["current"]
    shown = now or base
    rows = [r for r in rows_of(now, base) if r[2] != "extra"]
    c = shown["context"]
    when = c.get("date", "?")[:10]
    which = "" if now is not None else "before the speed work, "
    out = [f"Median ns per call on one core, {which}revision `{c.get('revision', '?')}` ({when}, "
           f"{c.get('cpu_model', '?')}, a shared machine); every row, the instruction counts "
           "and the figures from before the speed work are in [docs/speed.md](docs/speed.md):",
           "", "| row | MPFR | bcd58 | bcd58/MPFR |", "|---|---:|---:|---:|"]
    for row_id, label, _ in rows:
        if row_id not in README_ROWS:
            continue
        b = shown["ns"].get(row_id + "/bcd58")
        m = shown["ns"].get(row_id + "/mpfr")
        out.append(f"| {label} | {number(m)} | {number(b)} | {ratio(b, m)} |")
    functions = [r for r in rows if r[2] == "function"]
    gm = geomean(ratios(shown, functions, "mpfr").values())
    gd = geomean(ratios(shown, functions, "cpp_dec_float").values())
    text = f"Geometric mean over the {len(functions)} function rows: **{gm:.2f}× MPFR** in time"
    if now_counts is not None:
        gi = geomean(ratios(now_counts, functions, "mpfr").values())
        if gi:
            text += (f", {gi:.2f}× in instructions (revision "
                     f"`{now_counts['context'].get('revision', '?')}`)")
    if gd:
        text += f"; {gd:.2f}× cpp_dec_float"
    out += ["", text + "."]
    return out


def render_readme(sets):
    path = os.path.join(ROOT, "README.md")
    if DATA != os.path.join(DOCS, "speed") or not os.path.exists(path):
        return
    with open(path) as f:
        text = f.read()
    begin, end = text.find(README_BEGIN), text.find(README_END)
    if begin < 0 or end < begin or (sets["current"][0] is None and sets["baseline"][0] is None):
        return
    block = "\n".join([README_BEGIN] + readme_block(sets) + [README_END])
    new = text[:begin] + block + text[end + len(README_END):]
    if new != text:
        with open(path, "w") as f:
            f.write(new)
        print("wrote", path)


def render_png(sets):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        import matplotlib.ticker
    except ImportError:
        print("matplotlib not found (python3-matplotlib):", PNG, "left as it was")
        return
    base, _ = sets["baseline"]
    now, _ = sets["current"]
    shown = now or base
    if shown is None:
        return
    rows = [r for r in rows_of(shown) if r[2] != "extra"]
    series = [(ratios(shown, rows, "mpfr"), "bcd58 / MPFR", "#1f5fa8"),
              (ratios(shown, rows, "qd_real"), "bcd58 / qd_real", "#3a9a4a"),
              (ratios(shown, rows, "cpp_dec_float"), "bcd58 / cpp_dec_float", "#e08a1e")]
    if now is not None and base is not None:
        series.insert(0, (ratios(base, rows, "mpfr"), "bcd58 / MPFR before the speed work",
                          "#b9c9de"))
    fig, ax = plt.subplots(figsize=(8, 0.36 * len(rows) + 1.6))
    height = 0.8 / len(series)
    for i, (values, label, color) in enumerate(series):
        ys = [j + (i - (len(series) - 1) / 2) * height for j in range(len(rows))]
        xs = [values[r[0]] or 0 for r in rows]
        ax.barh(ys, xs, height=height, color=color, label=label)
    ax.set_xscale("log")
    ax.xaxis.set_major_formatter(matplotlib.ticker.FuncFormatter(lambda x, _: f"{x:g}×"))
    ax.axvline(1.0, color="black", linewidth=0.8)
    # The ratio to MPFR written beside its bar.
    mpfr_index = len(series) - 3
    mpfr_now = series[mpfr_index][0]
    for j, r in enumerate(rows):
        value = mpfr_now[r[0]]
        if value:
            y = j + (mpfr_index - (len(series) - 1) / 2) * height
            ax.text(value * 1.05, y, ratio(value, 1), va="center", fontsize=6, color="#1f5fa8")
    ax.set_yticks(range(len(rows)))
    ax.set_yticklabels([r[1] for r in rows], fontsize=8)
    ax.invert_yaxis()
    ax.set_xlabel("bcd58 time per call / peer time per call (log scale; left of 1× is faster)",
                  fontsize=9)
    c = shown["context"]
    ax.set_title(f"bcd58 beside MPFR 193 bits, qd_real and cpp_dec_float<58>, revision "
                 f"{c.get('revision', '?')}", fontsize=10)
    ax.grid(axis="x", which="both", linewidth=0.3, alpha=0.6)
    ax.legend(fontsize=8, loc="upper center", bbox_to_anchor=(0.5, -0.06), ncol=2,
              frameon=False)
    fig.tight_layout()
    fig.savefig(PNG, dpi=110)
    print("wrote", PNG)


def per_element(sets):
    """Divides the figures of the rows of batches (a fourth field in the row list: the records
    per call) by their records, in every set, so that they compare with the single calls."""
    elements = {}
    for times, _ in sets.values():
        if times and "bcd58_rows" in times["context"]:
            for item in times["context"]["bcd58_rows"].split(";"):
                parts = item.split("|")
                if len(parts) > 3:
                    elements[parts[0]] = int(parts[3])
    for pair in sets.values():
        for data in pair:
            if data:
                for name in list(data["ns"]):
                    n = elements.get(name.split("/")[0])
                    if n:
                        data["ns"][name] /= n


def render():
    sets = {name: load(name) for name in NAMES}
    per_element(sets)
    render_md(sets)
    render_readme(sets)
    render_png(sets)


def main(argv):
    if len(argv) > 2 and argv[1] == "--docs":
        paths(os.path.abspath(argv[2]))
        argv = argv[:1] + argv[3:]
    if len(argv) == 4 and argv[1] == "times" and argv[2] in NAMES:
        with open(argv[3]) as f:
            raw = json.load(f)
        os.makedirs(DATA, exist_ok=True)
        with open(os.path.join(DATA, argv[2] + "-times.json"), "w") as f:
            json.dump(condense(raw), f, indent=1, sort_keys=True, ensure_ascii=False)
            f.write("\n")
        render()
    elif len(argv) == 2 and argv[1] == "render":
        render()
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
