#!/usr/bin/env bash
# Builds the JavaScript package into js/dist: the library and the evaluator as one WebAssembly
# module (bcd58.wasm, no emscripten JavaScript glue), the ES module and its type declarations.
# Needs emscripten (emcc, emcmake) and cmake. BUILD_WASM names the build folder of the library
# (default build-wasm at the top of the tree); the test module for the digests is built too.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
build=${BUILD_WASM:-$top/build-wasm}
jobs=${JOBS:-8}

command -v emcc >/dev/null || { echo "build.sh: emcc (emscripten) is needed" >&2; exit 1; }
# The package has the project's version.
version=$(sed -n 's/^project(bcd58 VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
package_version=$(sed -n 's/^  "version": "\(.*\)",$/\1/p' "$here/package.json")
if [ "$version" != "$package_version" ]; then
  echo "build.sh: js/package.json has version $package_version, the project $version" >&2
  exit 1
fi

emcmake cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBCD58_TESTS=OFF \
  -DBCD58_BENCH=OFF -DBCD58_INSTALL=OFF \
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target bcd58

# The library's public C functions that the module exports, and the module's own entry points.
library=(
  version is_well_formed abs neg chs from_text parse to_text add sub cmp max min mul div mod
  round int frac sqrt hypot sin cos tan csc sec cot abs_sin asin acos atan atan2 acot acsc asec
  ln log10 exponent exp pow exp10 sinh cosh tanh csch sech coth asinh acosh atanh acsch asech
  acoth gamma lngamma fact poly to_double from_double format_sci format_fixed
)
own=(
  js_heap_base js_constant js_eval js_eval_token js_eval_message js_function_name js_function_arg_count
  js_variable_slots js_variable_name js_variable_value js_variable_assign js_variable_delete
  js_ans
)
exports=""
for f in "${library[@]}"; do exports+="_bcd_$f,"; done
for f in "${own[@]}"; do exports+="_$f,"; done
exports=${exports%,}

mkdir -p "$here/dist"
# Standalone module: its memory is its own and exported, it grows when the JavaScript side
# needs room for a long text, and the stack is sized for the evaluator's deepest nesting.
emcc -O3 -std=c++17 -fno-exceptions -fno-rtti -Wall -Wextra -I"$top" -I"$top/include" \
  "$here/src/exports.cpp" "$build/libbcd58.a" -o "$here/dist/bcd58.wasm" \
  --no-entry -sSTANDALONE_WASM=1 -sEXPORTED_FUNCTIONS="$exports" \
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=4MB -sTOTAL_STACK=2MB -sERROR_ON_UNDEFINED_SYMBOLS=1

cp "$here/src/bcd58.js" "$here/src/bcd58.d.ts" "$here/dist/"
# npm packs the LICENSE of the package folder; it is the project's.
cp "$top/LICENSE" "$here/LICENSE"
echo "built $here/dist/bcd58.wasm ($(stat -c %s "$here/dist/bcd58.wasm") bytes)"

# The digit-identity net compiled with the same library, for the tests: a node program with
# emscripten's loader and the module inside it (emscripten's optimizer needs acorn).
mkdir -p "$here/test-build"
NODE_PATH=${NODE_PATH:-/usr/share/nodejs} emcc -O2 -std=c++17 -Wall -Wextra -I"$top" \
  -I"$top/include" -I"$top/tests" "$top/tests/golden/golden_cases.cpp" "$here/test/golden_main.cpp" \
  "$build/libbcd58.a" -o "$here/test-build/golden.cjs" -sSINGLE_FILE=1 -sENVIRONMENT=node \
  -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=2MB
