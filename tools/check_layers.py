#!/usr/bin/env python3
"""Checks the library's layers on its object files: what each folder's code links against.

    python3 tools/check_layers.py build       # a configured and built tree

The arithmetic core (bcd/) links against nothing of the library above it. Conversions, the
circular and the logarithmic families link against the core alone. Gamma and the evaluator
also link against the layers below them, but only through their public operations (bcd_*,
the names outside the library's namespace bcd58): never through an internal routine, table or
working cell of another family. The batches (batch/) reach every family, the core included,
through their public operations alone. The symbols come from `nm` over the object files of the
targets bcd58_<layer> (CMakeFiles/bcd58_<layer>.dir). Python standard library only.
"""

import os
import subprocess
import sys

# Each layer and the layers it may use; "public" ones only through their public names.
LAYERS = {
    "core": {"internal": [], "public": []},
    "convert": {"internal": ["core"], "public": []},
    "circular": {"internal": ["core"], "public": []},
    "explog": {"internal": ["core"], "public": []},
    "gamma": {"internal": ["core"], "public": ["convert", "circular", "explog"]},
    "eval": {"internal": ["core"], "public": ["convert", "circular", "explog", "gamma"]},
    # The batches call one public operation of any family per element, and nothing else.
    "batch": {"internal": [], "public": ["core", "convert", "circular", "explog", "gamma"]},
}


def objects(build, layer):
    top = os.path.join(build, "CMakeFiles", "bcd58_%s.dir" % layer)
    found = []
    for root, _, files in os.walk(top):
        found += [os.path.join(root, f) for f in files if f.endswith(".o")]
    if not found:
        sys.exit("check_layers.py: no object files under %s (build the tree first)" % top)
    return sorted(found)


def symbols(paths, defined):
    """The demangled names the object files define (or leave undefined)."""
    args = ["nm", "-C", "--defined-only" if defined else "--undefined-only"] + paths
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split(None, 2 if defined else 1)
        if defined and len(parts) == 3 and parts[1] not in "tbdrn":  # external symbols only
            names.add(parts[2])
        elif not defined and len(parts) == 2 and parts[0] == "U":
            names.add(parts[1])
    return names


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    defined = {}
    undefined = {}
    for layer in LAYERS:
        paths = objects(build, layer)
        defined[layer] = symbols(paths, True)
        undefined[layer] = symbols(paths, False)
    faults = []
    for layer, rule in LAYERS.items():
        for name in sorted(undefined[layer] - defined[layer]):
            owners = [other for other in LAYERS if other != layer and name in defined[other]]
            for owner in owners:
                if owner in rule["internal"]:
                    continue
                if owner in rule["public"] and not name.startswith("bcd58::"):
                    continue
                faults.append("%s uses %s of %s" % (layer, name, owner))
    for fault in faults:
        print("check_layers.py: " + fault)
    if faults:
        sys.exit(1)
    print("check_layers.py: every layer links only against the layers below it")


if __name__ == "__main__":
    main()
