#!/usr/bin/env bash
# Compiles every fuzz binary with Debian's clang (-DQEL_FUZZ=ON, in build-fuzz beside the
# plain build) and runs none of them (scripts/fuzz_run.sh does): the libFuzzer build stays
# buildable. The corpus replays, which CI runs with the plain build, feed the same entry points. Optimised unless
# FUZZ_BUILD_TYPE names another CMake build type (CI compiles it with "None", unoptimised:
# it only checks that it builds).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
source "$ROOT/scripts/common.sh"
ensure_packages
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
mkdir -p "$BUILD_DIR"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${FUZZ_BUILD_TYPE:-Release}" -DQEL_UNITY=ON \
        -DQEL_FUZZ=ON -DQEL_BENCH=OFF >"$BUILD_DIR/configure.log" 2>&1 || { cat "$BUILD_DIR/configure.log"; exit 1; }
fi
log="$BUILD_DIR/build.log"
if ! cmake --build "$BUILD_DIR" --target qel_fuzzers >"$log" 2>&1; then
    grep -vE '^\[[0-9]+/[0-9]+\] ' "$log" | tail -n 200
    echo "the fuzz build failed (full log: $log)"
    exit 1
fi
echo "fuzz build: $(find "$BUILD_DIR/bin" -name '*_fuzz' -type f | wc -l) fuzz binaries compiled"
