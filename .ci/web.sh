#!/usr/bin/env bash
# The calculator page: laid out over the JavaScript package (make web), then driven in headless
# Chromium by puppeteer-core (installed by npm ci in web/), against a static server that the
# test starts over web/: results, a failure and its caret, the history, the palette, copying,
# and the variables and ans across a reload.
set -euo pipefail
cd "$(dirname "$0")/.."

# emscripten, node and npm are there from the package's step before this one (.ci/js.sh).
if ! command -v chromium >/dev/null; then
  echo "installing: chromium"
  if [ "$(id -u)" = 0 ]; then SUDO=""; else SUDO=sudo; fi
  timeout 300 $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive timeout 900 $SUDO apt-get install -y -qq chromium
fi

echo "== web page: build (make web)"
timeout 600 make web JOBS="${JOBS:-8}"
echo "== web page: dependencies (npm ci) and the test in headless Chromium"
(cd web && timeout 300 npm ci --no-audit --no-fund)
(cd web && CHROMIUM="$(command -v chromium)" timeout 300 node --test test/)
