#!/usr/bin/env python3
"""Writes the JavaScript speed report from a run of js/bench/bench.js.

  report.py RESULTS.json [--docs DIR]

Keeps RESULTS.json as DIR/web/bench.json, rewrites the part of DIR/web.md between its two
marker comments (the rest of the page is left alone; a missing page is started) and draws
DIR/web.png with matplotlib (Debian's python3-matplotlib; without it the picture is left as it
was). DIR is docs/ of this tree by default.
"""
import gzip
import json
import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BEGIN = "<!-- speed table: written by js/bench/report.py -->"
END = "<!-- end of the speed table -->"
BASIC = ("add", "sub", "mul", "div", "sqrt")


def micro(ns):
    """A time in microseconds with three significant digits."""
    us = ns / 1000
    if us >= 100:
        return f"{us:,.0f}"
    if us >= 10:
        return f"{us:.1f}"
    if us >= 1:
        return f"{us:.2f}"
    return f"{us:.3f}"


def table(report, wasm, gzipped):
    rows = report["rows"]
    lines = [
        BEGIN,
        "",
        "Measured with `make js-bench` (js/bench/): "
        f"node {report['node']}, decimal.js {report['decimaljs']} (`precision: 58`, "
        f"`ROUND_HALF_UP`), bcd58 {report['bcd58']}; one core (`taskset`), the medians of "
        f"{report.get('rounds', 7)} rounds over all rows of batches of about 40 ms, each batch "
        "cycling through the 16 operands of the row in `bench/operands.h`. A bcd58 call is a "
        "method call on `Decimal` objects: the copy of the operands into the module's memory, "
        "the crossing into WebAssembly and back and the new `Decimal` of the result are in "
        "the figures.",
        "",
        "| | bcd58 µs | decimal.js µs | decimal.js / bcd58 |",
        "|---|---:|---:|---:|",
    ]
    for row in rows:
        peer = row["decimaljs_ns"]
        ratio = f"{peer / row['bcd58_ns']:.1f}×" if peer else "(none in decimal.js)"
        name = "Gamma" if row["name"] == "gamma" else row["name"]
        lines.append(f"| {name} | {micro(row['bcd58_ns'])} | {micro(peer) if peer else '–'} | "
                     f"{ratio} |")
    basic = [r for r in rows if r["decimaljs_ns"] and r["name"] in BASIC]
    functions = [r for r in rows if r["decimaljs_ns"] and r["name"] not in BASIC]
    low_basic = min(basic, key=lambda r: r["decimaljs_ns"] / r["bcd58_ns"])
    low_function = min(functions, key=lambda r: r["decimaljs_ns"] / r["bcd58_ns"])
    lines += [
        "",
        f"The smallest gains: {low_basic['decimaljs_ns'] / low_basic['bcd58_ns']:.1f}× "
        f"({low_basic['name']}) among add, sub, mul, div and sqrt, "
        f"{low_function['decimaljs_ns'] / low_function['bcd58_ns']:.1f}× "
        f"({low_function['name']}) among the functions.",
        "",
        "![time per call of bcd58 and decimal.js](web.png)",
        "",
        f"`bcd58.wasm` is {wasm:,} bytes ({wasm / 1024:.0f} KB), {gzipped:,} bytes "
        f"({gzipped / 1024:.0f} KB) gzipped (`gzip -9`).",
        "",
        END,
    ]
    return "\n".join(lines)


def picture(report, path):
    try:
        import matplotlib

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("report.py: no matplotlib, the picture is left as it was", file=sys.stderr)
        return
    rows = report["rows"]
    names = ["Gamma" if r["name"] == "gamma" else r["name"] for r in rows]
    ours = [r["bcd58_ns"] / 1000 for r in rows]
    theirs = [(r["decimaljs_ns"] or 0) / 1000 for r in rows]
    fig, ax = plt.subplots(figsize=(10, 4.2), dpi=110)
    x = range(len(rows))
    width = 0.4
    ax.bar([i - width / 2 for i in x], ours, width, label="bcd58 (WebAssembly)", color="#2b6cb0")
    ax.bar([i + width / 2 for i in x], theirs, width, label="decimal.js, precision 58",
           color="#dd6b20")
    for i, (a, b) in enumerate(zip(ours, theirs)):
        if b:
            ax.annotate(f"{b / a:.0f}×" if b / a >= 10 else f"{b / a:.1f}×", (i + width / 2, b),
                        ha="center", va="bottom", fontsize=7, xytext=(0, 2),
                        textcoords="offset points")
    ax.set_yscale("log")
    ax.set_xticks(list(x))
    ax.set_xticklabels(names, rotation=0, fontsize=8)
    ax.set_ylabel("µs per call (log scale)")
    ax.set_title(f"Time per call in node {report['node']}, one core")
    ax.legend(loc="upper left", fontsize=8)
    ax.grid(axis="y", which="both", alpha=0.3)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def main(argv):
    if not argv or argv[0].startswith("-"):
        print(__doc__, file=sys.stderr)
        return 2
    results = argv[0]
    docs = os.path.join(ROOT, "docs")
    if "--docs" in argv:
        docs = argv[argv.index("--docs") + 1]
    with open(results) as f:
        report = json.load(f)
    os.makedirs(os.path.join(docs, "web"), exist_ok=True)
    kept = os.path.join(docs, "web", "bench.json")
    if os.path.abspath(results) != os.path.abspath(kept):
        shutil.copyfile(results, kept)
    wasm_path = os.path.join(ROOT, "js", "dist", "bcd58.wasm")
    with open(wasm_path, "rb") as f:
        data = f.read()
    wasm, gzipped = len(data), len(gzip.compress(data, 9))
    page = os.path.join(docs, "web.md")
    block = table(report, wasm, gzipped)
    if os.path.exists(page):
        with open(page) as f:
            text = f.read()
    else:
        text = ("# bcd58 in JavaScript and the browser\n\n"
                "The package `bcd58` in `js/` is the library and the evaluator compiled to "
                "WebAssembly; its API is in [js/README.md](../js/README.md).\n\n"
                f"## Speed beside decimal.js\n\n{BEGIN}\n{END}\n")
    if BEGIN not in text or END not in text:
        print(f"report.py: {page} has no speed table markers", file=sys.stderr)
        return 1
    head, rest = text.split(BEGIN, 1)
    tail = rest.split(END, 1)[1]
    with open(page, "w") as f:
        f.write(head + block + tail)
    picture(report, os.path.join(docs, "web.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
