#!/usr/bin/env bash
# The calculator at a terminal, after `make test`: the build found libedit (installed by
# .ci/run), so the session test typed into bcd58-eval through a pseudo-terminal with line
# editing, history and completion, and did not leave that part out.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== bcd58-eval: the session with libedit, through a pseudo-terminal"
libs=$(ldd build/bcd58-eval)
if ! grep -q 'libedit' <<<"$libs"; then
  echo "bcd58-eval was built without libedit (Debian: libedit-dev)" >&2
  exit 1
fi
out=$(timeout 120 build/tests/test_frontend --gtest_filter='Session.*:Completion.*' 2>&1) || {
  echo "$out"
  exit 1
}
if ! grep -q '^\[       OK \] Session.EditsRecallsAndCompletesWithLibedit' <<<"$out"; then
  echo "$out"
  echo "the session test with libedit did not run" >&2
  exit 1
fi
# A read error and a clamped literal, as a user meets them.
if build/bcd58-eval < / 2>/dev/null; then
  echo "bcd58-eval < / succeeded" >&2
  exit 1
fi
note=$(build/bcd58-eval 1e10000 2>&1 >/dev/null)
grep -q 'clamped to +9999' <<<"$note"
