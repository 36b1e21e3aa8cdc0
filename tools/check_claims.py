#!/usr/bin/env python3
"""Holds every accuracy figure of the documents to the figures that `make accuracy` measured.

    python3 tools/check_claims.py            # check; exit status 1 on any finding
    python3 tools/check_claims.py --list     # and print every stated figure with its rows

The measured figures are the tables of docs/accuracy.md, written by tools/accuracy.py: per
function and range the largest error in units of the 58th digit ("max") and the fewest correct
significant digits ("digits"). A document states a figure with the rows that measure it:

  bcd/bcd.h (comments)   46.5 digits {sin ordinary}      within 2.7 ulp {hypot *}
  Markdown               [46.5 digits](docs/accuracy.md "sin ordinary")

The braces (or the link's title) name one or more rows, "function range" with the range as
docs/accuracy.md labels it, separated by ";"; "function *" names every range of the function.
A line break may fall anywhere in a figure or a tag. Findings:

  * a stated figure better than the measured one: N digits above the fewest digits of a named
    row, or N ulp below its largest error;
  * a tag that names no row of the report;
  * an accuracy figure without a tag ("within 3 ulp", "about 45 digits", "keeps 54 correct
    digits", "90 units of the 58th digit") or a vague one ("a few ulp", "a few hundred units");
  * a range of the report that loses more than two digits (fewer than 56) and that bcd/bcd.h
    does not name with a figure.

Needs nothing but Python 3; it reads the committed report and does not measure.
"""

import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPORT = "docs/accuracy.md"
HEADER = "bcd/bcd.h"
DOCUMENTS = [HEADER, "README.md", "docs/reference.md"]
NAMED_BELOW = 56.0  # ranges with fewer digits lose more than two and must be named in the header

FIGURE = r"(?P<fig>\d+(?:\.\d+)?)\s+(?P<unit>digits|ulp)"
C_TAG = re.compile(FIGURE + r"\s*\{(?P<rows>[^{}]*)\}")
MD_TAG = re.compile(r"\[(?P<pre>[^\[\]]*?)" + FIGURE +
                    r"\]\((?P<path>[^\s()]*accuracy\.md)\s+\"(?P<rows>[^\"]*)\"\)")
UNTAGGED = [
    (re.compile(r"\b\d+(?:\.\d+)?\s+ulp\b"), "a figure in ulp without the rows that measure it"),
    (re.compile(r"\b\d+(?:\.\d+)?\s+units of (?:the|its) 58th digit"),
     "a figure in units without the rows that measure it"),
    (re.compile(r"\b(?:about|keeps?|keeping|down to|within|has|have|gives?)\s+(?:about\s+)?"
                r"\d+(?:\.\d+)?\s+(?:correct\s+|significant\s+)?digits\b"),
     "a figure in digits without the rows that measure it"),
    (re.compile(r"\b\d+(?:\.\d+)?\s+correct\s+digits\b"),
     "a figure in digits without the rows that measure it"),
    (re.compile(r"\b\d+(?:\.\d+)?\s+units\b"), "a figure in units without the rows that measure it"),
    (re.compile(r"\bwithin (?:a|one|half a) unit\b(?! of its 58th digit of)"),
     "a figure in units without the rows that measure it"),
    (re.compile(r"\b\d(?:\.\d+)?E[-\u2212]\d+ relative\b"),
     "a relative figure without the rows that measure it"),
    (re.compile(r"\ba few (?:hundred |thousand )?(?:ulp|units)\b"), "a vague figure"),
]


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def measured_rows():
    """{(function, range): (max units, fewest digits)} from the tables of the report."""
    rows = {}
    in_table = False
    for line in read(REPORT).split("\n"):
        if line.startswith("| function | range | arguments |"):
            in_table = True
            continue
        if not line.startswith("|"):
            in_table = False
            continue
        if not in_table or line.startswith("|---"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split(" | ")]
        function, label = cells[0], cells[1]
        rows[(function, label)] = (float(cells[-3]), float(cells[-2]))
    return rows


def comment_text(text):
    """The comments of a C header as one string, a line break as a blank; code lines end a
    comment."""
    parts = []
    for line in text.split("\n"):
        m = re.match(r"\s*//\s?(.*)$", line) or re.search(r"//\s?(.*)$", line)
        parts.append(m.group(1) if m else "\n")
    return re.sub(r"[ \t]+", " ", " ".join(parts))


def markdown_text(text):
    return re.sub(r"\s+", " ", text)


def resolve(selector, rows):
    """The rows named by a tag, or None with the part that names nothing."""
    named = []
    for part in selector.split(";"):
        part = " ".join(part.split())
        if not part:
            continue
        function, _, label = part.partition(" ")
        if label == "*":
            found = [k for k in rows if k[0] == function]
        else:
            found = [k for k in rows if k == (function, label)]
        if not found:
            return None, part
        named += found
    return named, None


def check(list_all=False):
    rows = measured_rows()
    findings = []
    named_in_header = set()
    for path in DOCUMENTS:
        raw = read(path)
        text = comment_text(raw) if path.endswith(".h") else markdown_text(raw)
        tag = C_TAG if path.endswith(".h") else MD_TAG
        for m in tag.finditer(text):
            fig, unit = float(m.group("fig")), m.group("unit")
            named, bad = resolve(m.group("rows"), rows)
            where = "%s: %s %s {%s}" % (path, m.group("fig"), unit, m.group("rows").strip())
            if named is None:
                findings.append("%s: names no row of %s (%r)" % (where, REPORT, bad))
                continue
            for key in named:
                worst, digits = rows[key]
                if unit == "digits" and fig > digits:
                    findings.append("%s: %s %s measures %.1f digits" % (where, *key, digits))
                if unit == "ulp" and fig < worst:
                    findings.append("%s: %s %s measures %g ulp" % (where, *key, worst))
                if path == HEADER:
                    named_in_header.add(key)
            if list_all:
                print("%s -> %s" % (where, "; ".join("%s %s" % k for k in named)))
        rest = tag.sub(" ", text)
        for pattern, what in UNTAGGED:
            for m in pattern.finditer(rest):
                findings.append("%s: %s: \"%s\"" % (path, what, m.group(0)))
    for key, (_, digits) in sorted(rows.items()):
        if digits < NAMED_BELOW and key not in named_in_header:
            findings.append("%s: the range %s %s (%.1f digits) is not named with its figure"
                            % (HEADER, key[0], key[1], digits))
    return findings


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", action="store_true", help="print every stated figure")
    args = parser.parse_args()
    findings = check(args.list)
    for f in findings:
        print(f)
    if findings:
        print("check_claims.py: %d findings" % len(findings), file=sys.stderr)
        return 1
    print("check_claims.py: every stated accuracy figure holds against %s" % REPORT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
