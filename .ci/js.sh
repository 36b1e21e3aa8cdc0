#!/usr/bin/env bash
# The JavaScript package: built with emscripten, its tests under node (the net's digests through
# the WebAssembly build among them, and the module in headless Chromium), then packed and
# installed offline into an empty folder, where one line of node prints Sin(0.5) as a user of
# the package would.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v emcc >/dev/null || need+=(emscripten)
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
command -v chromium >/dev/null || need+=(chromium)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  if [ "$(id -u)" = 0 ]; then SUDO=""; else SUDO=sudo; fi
  timeout 300 $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive timeout 900 $SUDO apt-get install -y -qq "${need[@]}"
fi

echo "== JavaScript package: build (emscripten)"
timeout 600 js/build.sh
wasm_size=$(stat -c %s js/dist/bcd58.wasm)
wasm_gzipped=$(gzip -9 -c js/dist/bcd58.wasm | wc -c)
echo "bcd58.wasm: $wasm_size bytes, $wasm_gzipped gzipped"
# The bound of the module's size: 300 KB, or 120 KB gzipped.
if [ "$wasm_size" -gt 307200 ] && [ "$wasm_gzipped" -gt 122880 ]; then
  echo "bcd58.wasm is larger than 300 KB and than 120 KB gzipped" >&2
  exit 1
fi

echo "== JavaScript package: dependencies (npm ci) and tests (node --test)"
(cd js && timeout 300 npm ci --no-audit --no-fund)
# Here the browser test is required (it fails rather than skip without Chromium) and the net
# runs its long mode too (about ten seconds under WebAssembly).
(cd js && BCD58_REQUIRE_BROWSER=1 BCD58_GOLDEN_LONG=1 timeout 600 node --test test/)
echo "== JavaScript benchmark, brief: bcd58 and decimal.js agree on every row"
(cd js && timeout 300 node bench/bench.js --quick)

echo "== JavaScript package: npm pack, installed offline into an empty folder"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd js && timeout 120 npm pack --pack-destination "$scratch" >/dev/null)
mkdir "$scratch/user"
(cd "$scratch/user" && timeout 120 npm install --offline --no-audit --no-fund "$scratch"/bcd58-*.tgz >/dev/null)
sine=$(cd "$scratch/user" &&
  timeout 60 node --input-type=module -e "import { sin } from 'bcd58'; console.log(sin('0.5').toString())")
echo "Sin(0.5) = $sine"
[ "$sine" = "+4.794255386042030002732879352155713880818033679406006751889E-0001" ]
