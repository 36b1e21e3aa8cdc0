#!/usr/bin/env bash
# Times the side-by-side benchmark pinned to one core and records the medians in docs/speed/,
# then rewrites docs/speed.md and docs/speed.png (`make bench` runs this).
#
#   tools/bench.sh [--rev REV] [--name current|baseline] [--cpu N] [--reps N] [--min-time S]
#                  [benchmark flags...]
#
# --rev REV    measure that revision's library with this tree's benchmark (default: this tree)
# --name NAME  the set to record: current (default) or baseline, the library before the
#              speed work
# --cpu N      the core to pin to (default: the one idlest over one second)
# --reps N     repetitions of each benchmark, whose median is recorded (default 9)
# --min-time S seconds per repetition (default 0.1)
# Further flags go to bcd58_bench, e.g. --benchmark_filter='^(exp|ln)/' to time some rows
# (the rows not timed then drop out of the recorded set).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/bench_tree.sh

rev="" name=current cpu="" reps=9 min_time=0.1
while [ $# -gt 0 ]; do
    case "$1" in
        --rev) rev="$2"; shift 2 ;;
        --name) name="$2"; shift 2 ;;
        --cpu) cpu="$2"; shift 2 ;;
        --reps) reps="$2"; shift 2 ;;
        --min-time) min_time="$2"; shift 2 ;;
        *) break ;;
    esac
done
case "$name" in current|baseline) ;; *) echo "--name is current or baseline" >&2; exit 2 ;; esac

# The core with the most idle time over one second, among those this process may use.
idlest_cpu() {
    local allowed before after
    allowed="$(taskset -cp $$ | sed 's/.*: //')"
    before="$(grep -E '^cpu[0-9]+ ' /proc/stat)"
    sleep 1
    after="$(grep -E '^cpu[0-9]+ ' /proc/stat)"
    paste -d' ' <(echo "$before") <(echo "$after") | awk -v allowed="$allowed" '
        BEGIN {
            n = split(allowed, parts, ",")
            for (i = 1; i <= n; i++) {
                if (split(parts[i], range, "-") == 2) {
                    for (c = range[1]; c <= range[2]; c++) ok[c] = 1
                } else ok[parts[i]] = 1
            }
        }
        {
            cpu = substr($1, 4) + 0
            idle = ($16 + $17) - ($5 + $6)
            if ((cpu in ok) && (best == "" || idle > best_idle)) { best = cpu; best_idle = idle }
        }
        END { print best }'
}

bench_tree "$rev"
[ -n "$cpu" ] || cpu="$(idlest_cpu)"
bin="$BUILD_DIR/bench/bcd58_bench"
raw="$BUILD_DIR/bench/times-$name.json"
echo "== $REVISION: the libraries agree on every row"
"$bin" --check >/dev/null || "$bin" --check
echo "== $REVISION: timing on core $cpu, $reps repetitions of ${min_time}s"
BCD58_REVISION="$REVISION" taskset -c "$cpu" "$bin" \
    --benchmark_repetitions="$reps" --benchmark_min_time="$min_time" \
    --benchmark_enable_random_interleaving=true --benchmark_display_aggregates_only=true \
    --benchmark_out="$raw" --benchmark_out_format=json "$@"
"$PYTHON" "$REPORT" times "$name" "$raw"
