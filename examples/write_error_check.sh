#!/bin/sh
# Runs PROGRAM with its standard output on /dev/full and succeeds when it fails with status 1
# and says "write error" on standard error.
#   write_error_check.sh PROGRAM ERROR_FILE [ARGUMENT ...]
program=$1
errors=$2
shift 2
"$program" "$@" > /dev/full 2> "$errors"
status=$?
grep -q 'write error' "$errors" && [ "$status" -eq 1 ]
