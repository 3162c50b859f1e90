#!/usr/bin/env bash
# Shared by run.sh and test.sh: install what is missing, configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libxml2-dev
          libbullet-dev libbullet-extras-dev ccache libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core xvfb)

ensure_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

build_all() {
    # ccache: the base directory is the checkout, so clones in other folders share hits.
    export CCACHE_BASEDIR="$ROOT"
    export CCACHE_NOHASHDIR=true
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
    # Unity batches unless QEL_UNITY=OFF: a clean build takes well under half the time. A
    # build folder keeps the choice it was configured with unless QEL_UNITY asks otherwise.
    local unity="${QEL_UNITY:-ON}"
    local configured=""
    mkdir -p "$BUILD_DIR"
    if [ -f "$BUILD_DIR/CMakeCache.txt" ]; then
        configured="$(sed -n 's/^QEL_UNITY:BOOL=//p' "$BUILD_DIR/CMakeCache.txt")"
    fi
    if [ ! -f "$BUILD_DIR/build.ninja" ] || { [ -n "${QEL_UNITY:-}" ] && [ "$configured" != "$QEL_UNITY" ]; }; then
        cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQEL_UNITY="$unity" >"$BUILD_DIR/configure.log" 2>&1 \
            || { cat "$BUILD_DIR/configure.log"; exit 1; }
    fi
    # Quiet on success but for compiler warnings; the whole log on failure.
    local log="$BUILD_DIR/build.log"
    if ! cmake --build "$BUILD_DIR" >"$log" 2>&1; then
        grep -vE '^\[[0-9]+/[0-9]+\] ' "$log" | tail -n 200
        echo "build failed (full log: $log)"
        exit 1
    fi
    grep -E 'warning:' "$log" || true
}
