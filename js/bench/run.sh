#!/usr/bin/env bash
# Times bcd58 beside decimal.js on one core (BENCH_CORE, default 2) and rewrites the speed table
# of docs/web.md, docs/web.png and docs/web/bench.json. Options go to bench.js (--quick).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$here/../dist/bcd58.wasm" ] || "$here/../build.sh"
[ -d "$here/../node_modules/decimal.js" ] || (cd "$here/.." && npm ci --no-audit --no-fund)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
taskset -c "${BENCH_CORE:-2}" node "$here/bench.js" --json "$out" "$@"
/usr/bin/python3 "$here/report.py" "$out"
