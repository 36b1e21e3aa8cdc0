#!/usr/bin/env bash
# The same digits on every target: the library, its unit tests and the digit-identity net
# built and run for x86-64 without SIMD (BCD58_NO_SIMD) and for i386 (g++ -m32), and the net
# built for aarch64 and s390x (big-endian) with Debian's cross compilers and run under
# qemu-user, and for wasm32 with emscripten and run under node. Every build treats warnings
# as errors; every step has a time bound; a missing toolchain fails the run.
# Build trees go to build-cross/ (BUILD_CROSS overrides it); `make cross` runs this script.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${BUILD_CROSS:-build-cross}
jobs=${JOBS:-8}

# What the targets need beyond the host's build: the 32-bit libraries for g++ -m32 (not
# gcc-multilib, which conflicts with the cross compilers), the cross compilers, qemu-user,
# emscripten with node, npm for acorn, and GoogleTest's sources.
packages=(lib32stdc++-12-dev libc6-dev-i386 lib32gcc-12-dev g++-aarch64-linux-gnu
  g++-s390x-linux-gnu qemu-user emscripten nodejs npm libgtest-dev cmake g++ make)
need=()
for p in "${packages[@]}"; do
  case $p in
    nodejs) command -v node >/dev/null && continue ;;
    npm) command -v npm >/dev/null && continue ;;
  esac
  dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  if [ "$(id -u)" = 0 ]; then SUDO=""; else SUDO=sudo; fi
  timeout 900 $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive timeout 900 $SUDO apt-get install -y -qq "${need[@]}"
fi
for tool in g++ aarch64-linux-gnu-g++ s390x-linux-gnu-g++ qemu-aarch64 qemu-s390x emcc node npm; do
  command -v "$tool" >/dev/null || { echo "cross: $tool is missing" >&2; exit 1; }
done
gtest_source=/usr/src/googletest
[ -f "$gtest_source/CMakeLists.txt" ] || { echo "cross: no GoogleTest sources at $gtest_source" >&2; exit 1; }

# emcc's JavaScript optimizer needs the acorn module: from npm into the build tree.
mkdir -p "$out"
if [ ! -f "$out/node/node_modules/acorn/package.json" ]; then
  echo "== acorn for emscripten (npm)"
  timeout 300 npm install --silent --no-save --no-package-lock --no-audit --no-fund \
    --prefix "$out/node" acorn
fi
export NODE_PATH="$root/$out/node/node_modules${NODE_PATH:+:$NODE_PATH}"

times=()
step() {  # step NAME SECONDS COMMAND...: runs the command (or an exported function) in the bound
  local name=$1 bound=$2 start
  shift 2
  echo "== cross: $name"
  start=$(date +%s)
  if ! timeout "$bound" bash -c '"$@"' step "$@"; then
    echo "cross: $name failed (or took more than $bound s)" >&2
    exit 1
  fi
  times+=("$name: $(($(date +%s) - start)) s")
}

# build TREE TARGET CMAKE-ARGS...: a Release build, warnings as errors, of TARGET (everything
# when empty) in $out/TREE.
build() {
  local tree=$1 target=$2
  shift 2
  cmake -S . -B "$out/$tree" -DCMAKE_BUILD_TYPE=Release -DBCD58_WERROR=ON -DBCD58_BENCH=OFF \
    -DBCD58_INSTALL=OFF "$@" >/dev/null
  cmake --build "$out/$tree" -j "$jobs" ${target:+--target "$target"}
}
# net RUNNER... BINARY: the ordinary net, whose exit status says whether every digest matched.
net() {
  "$@" --gtest_filter='DigitIdentity.EveryOperationMatchesItsCommittedDigest'
}
export out jobs
export -f build net

# x86-64 without SIMD: the scalar forms of every routine, with all the unit tests.
step "scalar build" 600 build scalar "" -DCMAKE_CXX_FLAGS=-DBCD58_NO_SIMD
step "scalar tests and net" 300 ctest --test-dir "$out/scalar" --output-on-failure -j "$jobs"

# No GMP exists for the other targets (its tests there report themselves as skipped); the
# scalar build keeps the requirement of the CI run.
foreign() {
  env -u BCD58_REQUIRE_GMP bash -c '"$@"' foreign "$@"
}
export -f foreign

# i386: 32-bit size_t and long, no unsigned __int128, no SSE2.
step "i386 build" 600 foreign build i386 "" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i386.cmake \
  -DBCD58_GTEST_SOURCE="$gtest_source"
step "i386 tests and net" 300 ctest --test-dir "$out/i386" --output-on-failure -j "$jobs"
# The long net (about 1.2 million cases) where it runs natively: a few seconds each.
step "scalar and i386 long net" 300 env BCD58_GOLDEN_LONG=1 bash -c \
  'for t in scalar i386; do "$out/$t/tests/test_golden" --gtest_filter="DigitIdentity.Long*" || exit 1; done'

# aarch64 and s390x: everything built, the net run under qemu-user. wasm32: the library and
# the net, run under node (the programs and their tests need a POSIX terminal and processes).
for target in aarch64 s390x; do
  step "$target build" 600 foreign build "$target" "" \
    -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$target.cmake" -DBCD58_GTEST_SOURCE="$gtest_source"
  step "$target net (qemu-$target)" 300 \
    net "qemu-$target" -L "/usr/$target-linux-gnu" "$out/$target/tests/test_golden"
done
step "wasm32 build" 600 foreign build wasm32 test_golden -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/wasm32.cmake \
  -DBCD58_GTEST_SOURCE="$gtest_source" -Dgtest_disable_pthreads=ON
step "wasm32 net (node)" 300 net node "$out/wasm32/tests/test_golden.js"

echo "== cross: every target matches the committed digests"
printf '   %s\n' "${times[@]}"
