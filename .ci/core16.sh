#!/usr/bin/env bash
# The Debian package as a user installs it: built by `make deb` (prefix /usr, no tests), its
# contents and Depends checked, and lintian without a single error or warning. Then the double
# conversions as a standard library without the floating-point <charconv> forms builds them
# (libc++ before 17, emscripten): the conversion tests and the digit-identity net, in the "C"
# locale and under a comma-decimal one.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v lintian >/dev/null || need+=(lintian)
command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
command -v localedef >/dev/null || need+=(libc-bin)
[ -f /usr/share/i18n/locales/de_DE ] || need+=(locales)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  if [ "$(id -u)" = 0 ]; then SUDO=""; else SUDO=sudo; fi
  timeout 300 $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive timeout 900 $SUDO apt-get install -y -qq "${need[@]}"
fi

echo "== Debian package: make deb, its contents and Depends, lintian"
timeout 900 make deb DEB_BUILD=build-deb >/dev/null
version=$(sed -n 's/^project(bcd58 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb="build-deb/bcd58_${version}-1_$(dpkg --print-architecture).deb"
test -f "$deb" || { echo "no $deb" >&2; ls build-deb/*.deb >&2; exit 1; }
contents=$(dpkg-deb -c "$deb")
for path in ./usr/include/bcd58/decimal.hpp ./usr/include/bcd58/bcd.h ./usr/bin/bcd58-eval \
    ./usr/share/man/man1/bcd58.1.gz ./usr/share/man/man1/bcd58-eval.1.gz \
    ./usr/share/doc/bcd58/copyright ./usr/share/doc/bcd58/changelog.Debian.gz \
    "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/pkgconfig/bcd58.pc"; do
  grep -q " $path\$" <<<"$contents" || { echo "$deb lacks $path" >&2; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libc6' <<<"$depends" || { echo "Depends without libc6: '$depends'" >&2; exit 1; }
echo "Depends: $depends"
timeout 600 lintian --fail-on error,warning "$deb"

echo "== double conversions without the floating-point <charconv>: conversion tests and the net"
cmake -S . -B build-nocharconv -DCMAKE_BUILD_TYPE=Release -DBCD58_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-DBCD58_NO_CHARCONV >/dev/null
timeout 900 cmake --build build-nocharconv -j "$(nproc)" --target test_convert test_golden >/dev/null
BCD58_REQUIRE_LOCALE=1 build-nocharconv/tests/test_convert --gtest_brief=1
# snprintf and strtod follow the caller's rounding mode, so that test is for <charconv> alone.
BCD58_REQUIRE_LOCALE=1 build-nocharconv/tests/test_golden --gtest_brief=1 \
  --gtest_filter='-*RoundingMode*'
