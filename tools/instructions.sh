#!/usr/bin/env bash
# Instructions per call of every benchmark row under valgrind's callgrind, a figure that repeats
# exactly on a busy machine. Records them in docs/speed/NAME-instructions.csv and rewrites
# docs/speed.md.
#
#   tools/instructions.sh [--rev REV] [--name current|baseline] [--filter REGEX] [--jobs N]
#
# --rev REV       count that revision's library with this tree's benchmark (default: this tree)
# --name NAME     the set to record: current (default) or baseline, the library before the
#                 speed work
# --filter REGEX  count only the benchmarks whose names match (e.g. '^(exp|ln)/'); the
#                 table is then written to standard output only
# --jobs N        valgrind runs at a time (default 4)
#
# Each benchmark runs its row's 16 calls once as a warm-up and once inside counted_calls,
# where alone callgrind collects; the count is that total over the number of calls.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/bench_tree.sh

rev="" name=current filter="" jobs=4
while [ $# -gt 0 ]; do
    case "$1" in
        --rev) rev="$2"; shift 2 ;;
        --name) name="$2"; shift 2 ;;
        --filter) filter="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        *) echo "unknown argument $1" >&2; exit 2 ;;
    esac
done
case "$name" in current|baseline) ;; *) echo "--name is current or baseline" >&2; exit 2 ;; esac
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 1; }

bench_tree "$rev"
bin="$BUILD_DIR/bench/bcd58_count"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One benchmark: "name,instructions per call".
count_one() {
    local bin="$1" work="$2" name="$3" file calls total
    file="$work/$(echo "$name" | tr '/' '_')"
    calls="$(valgrind --tool=callgrind --callgrind-out-file="$file.out" --collect-atstart=no \
        --toggle-collect='*counted_calls*' "$bin" --count "$name" 2>"$file.log" |
        sed -n 's/^calls: //p')"
    total="$(sed -n 's/^totals: //p' "$file.out")"
    if [ -z "$calls" ] || [ -z "$total" ]; then
        echo "$name: no count (see the valgrind log below)" >&2
        cat "$file.log" >&2
        return 1
    fi
    awk -v n="$name" -v t="$total" -v c="$calls" 'BEGIN { printf "%s,%.1f\n", n, t / c }'
}
export -f count_one

"$bin" --benchmark_list_tests | { if [ -n "$filter" ]; then grep -E -- "$filter"; else cat; fi; } \
    >"$work/names"
xargs -P "$jobs" -I{} bash -c 'count_one "$@"' _ "$bin" "$work" {} <"$work/names" \
    >"$work/counts"

compiler="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")"
{
    echo "# revision: $REVISION"
    echo "# date: $(date -u +%Y-%m-%dT%H:%M:%SZ)"
    echo "# valgrind: $(valgrind --version)"
    echo "# compiler: $("$compiler" --version | head -1)"
    echo "benchmark,instructions_per_call"
    # In the binary's order.
    while read -r n; do grep -m1 "^$n," "$work/counts"; done <"$work/names"
} >"$work/table.csv"

if [ -n "$filter" ]; then
    cat "$work/table.csv"
else
    mkdir -p docs/speed
    cp "$work/table.csv" "docs/speed/$name-instructions.csv"
    echo "wrote docs/speed/$name-instructions.csv"
    "$PYTHON" "$REPORT" render
fi
