#!/usr/bin/env bash
# The accuracy contracts: every figure that bcd.h, the README and docs/reference.md state must
# hold against the committed report docs/accuracy.md, every range that loses more than two
# digits must be named in bcd.h, and the report must be what the library measures now. Needs
# the build of `make test` (its family evaluator) and mpmath for /usr/bin/python3.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== accuracy figures of bcd.h, README.md and docs/reference.md hold against docs/accuracy.md"
python3 tools/check_claims.py

if ! /usr/bin/python3 -c "import mpmath" 2>/dev/null; then
  if [ "$(id -u)" = 0 ]; then
    echo "installing: python3-mpmath"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq python3-mpmath
  else
    echo "the accuracy measurement needs mpmath for /usr/bin/python3 (Debian: python3-mpmath)" >&2
    exit 1
  fi
fi
echo "== docs/accuracy.md is what make accuracy measures now (about half a minute)"
timeout 600 /usr/bin/python3 tools/accuracy.py --library build/tests/bcd58_family_eval --check
