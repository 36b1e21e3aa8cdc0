#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds on a working copy of its seed corpus,
# with the dictionary. Findings go to BUILD/findings; the script fails when any target found one.
# Usage: fuzz/run.sh BUILD SECONDS
set -uo pipefail
build=$1
seconds=$2
root=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/findings"
failed=()
for target in fuzz_eval fuzz_text fuzz_ops fuzz_dialogue; do
  seeds="$root/corpus/${target#fuzz_}"
  work="$build/corpus/${target#fuzz_}"
  mkdir -p "$work"
  echo "== $target for ${seconds} s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=4096 -dict="$root/bcd58.dict" -print_final_stats=1 \
      -artifact_prefix="$build/findings/$target-" "$work" "$seeds" >"$build/$target.log" 2>&1; then
    failed+=("$target")
    tail -n 40 "$build/$target.log"
  else
    grep -E '^stat::number_of_executed_units|^Done' "$build/$target.log" | tr '\n' ' '
    echo
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "findings in: ${failed[*]} (inputs in $build/findings)"
  exit 1
fi
