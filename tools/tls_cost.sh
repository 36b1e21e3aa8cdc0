#!/usr/bin/env bash
# The cost of the library's thread storage: instructions per call of every bcd58 row of the
# benchmark under valgrind's callgrind, once as built (thread_local working storage) and once
# with the same code on plain static storage, and the difference in per cent. Instruction
# counts repeat exactly, so the figure holds on a busy machine.
#
#   tools/tls_cost.sh [--filter REGEX] [--jobs N]
#
# Builds both libraries under $BUILD/tls-cost/ (default build/tls-cost) and prints a Markdown
# table on standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
filter="/bcd58$" jobs=4
while [ $# -gt 0 ]; do
    case "$1" in
        --filter) filter="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        *) echo "unknown argument $1" >&2; exit 2 ;;
    esac
done
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 1; }
base="${BUILD:-build}/tls-cost"
for kind in thread_local plain; do
    flags=""
    # Defining the keyword away gives each thread_local variable static storage duration.
    [ "$kind" = plain ] && flags="-Dthread_local="
    cmake -S . -B "$base/$kind" -DCMAKE_BUILD_TYPE=Release -DBCD58_TESTS=OFF \
        -DCMAKE_CXX_FLAGS="$flags" >/dev/null
    cmake --build "$base/$kind" -j "$jobs" --target bcd58_count >/dev/null
done

# One row: "name,instructions with thread storage,instructions with static storage".
count() {
    local base="$1" name="$2" kind out calls total line="$2"
    for kind in thread_local plain; do
        out="$(mktemp)"
        calls="$(valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
            --toggle-collect='*counted_calls*' "$base/$kind/bench/bcd58_count" --count "$name" \
            2>/dev/null | sed -n 's/^calls: //p')"
        total="$(sed -n 's/^totals: //p' "$out")"
        rm -f "$out"
        line="$line,$(awk -v t="$total" -v c="$calls" 'BEGIN { printf "%.1f", t / c }')"
    done
    echo "$line"
}
export -f count

names="$("$base/thread_local/bench/bcd58_count" --benchmark_list_tests | grep -E -- "$filter")"
echo "Instructions per call, revision $(git rev-parse --short HEAD), $(valgrind --version):"
echo
echo "| row | thread_local | static | cost |"
echo "|---|---:|---:|---:|"
echo "$names" | xargs -P "$jobs" -I{} bash -c 'count "$@"' _ "$base" {} | sort -t, -k1,1 |
    awk -F, '{ printf "| %s | %.0f | %.0f | %+.2f %% |\n", $1, $2, $3, ($2 / $3 - 1) * 100 }'
