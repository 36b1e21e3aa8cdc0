# Shared by tools/bench.sh and tools/instructions.sh (sourced, not run): the source tree and
# build directory to measure, and the Python that writes the report.
#
# bench_tree [REV]
#   Without REV: the working tree, built in $BUILD (default build), named by its commit (with
#   "-dirty" when source files differ from it; docs/ and README.md do not count).
#   With REV: that revision's files, extracted under $BUILD/at-<commit>/src, with this tree's
#   bench/ in place of its own, so that an earlier library is measured by the same benchmark;
#   built in $BUILD/at-<commit>/build without tests.
# Sets TREE, BUILD_DIR, REVISION and PYTHON, and builds the benchmark targets.

bench_tree() {
    local root rev sha
    root="$(git rev-parse --show-toplevel)"
    rev="${1:-}"
    local build="${BUILD:-build}"
    case "$build" in /*) ;; *) build="$root/$build" ;; esac
    local cmake_args=(-DCMAKE_BUILD_TYPE=Release)
    if [ -z "$rev" ]; then
        TREE="$root"
        BUILD_DIR="$build"
        REVISION="$(git -C "$root" rev-parse --short HEAD)"
        if ! git -C "$root" diff --quiet HEAD -- . ':!docs' ':!README.md'; then
            REVISION="$REVISION-dirty"
        fi
    else
        sha="$(git -C "$root" rev-parse --short "$rev^{commit}")" || return 1
        TREE="$build/at-$sha/src"
        BUILD_DIR="$build/at-$sha/build"
        REVISION="$sha"
        if [ "$(cat "$TREE/.extracted" 2>/dev/null)" != "$sha" ]; then
            rm -rf "$TREE"
            mkdir -p "$TREE"
            git -C "$root" archive "$sha" | tar -x -C "$TREE"
            echo "$sha" >"$TREE/.extracted"
        fi
        # Timestamps kept, so that an unchanged benchmark is not rebuilt.
        rm -rf "$TREE/bench"
        cp -rp "$root/bench" "$TREE/bench"
        cmake_args+=(-DBCD58_TESTS=OFF)
    fi
    cmake -S "$TREE" -B "$BUILD_DIR" "${cmake_args[@]}" >/dev/null || return 1
    cmake --build "$BUILD_DIR" -j "${JOBS:-4}" --target bcd58_bench bcd58_count || {
        echo "the benchmark needs Google Benchmark, MPFR and Boost" \
            "(libbenchmark-dev libmpfr-dev libboost-dev)" >&2
        return 1
    }
    # The report's picture needs matplotlib, which Debian's python has.
    PYTHON=python3
    if /usr/bin/python3 -c 'import matplotlib' 2>/dev/null; then PYTHON=/usr/bin/python3; fi
    REPORT="$root/bench/report.py"
}
