#!/usr/bin/env bash
# Shared by run.sh and test.sh: install what is missing, configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
# The plain build: a sanitizer build's tests read its sample (QEL_SAMPLE_FROM).
PLAIN_BUILD_DIR="$BUILD_DIR"

# QEL_SANITIZE=address: AddressSanitizer with UndefinedBehaviorSanitizer and leak detection;
# QEL_SANITIZE=thread: ThreadSanitizer. Each builds in a folder of its own beside the plain
# one (build-address, build-thread), so switching never rebuilds the others.
QEL_SANITIZE="${QEL_SANITIZE:-}"
case "$QEL_SANITIZE" in
    "") ;;
    address | thread) BUILD_DIR="$BUILD_DIR-$QEL_SANITIZE" ;;
    *) echo "QEL_SANITIZE is address or thread, not '$QEL_SANITIZE'" >&2; exit 2 ;;
esac
# Address, leak and thread reports go to files here, besides failing their program, so that
# a report from a program whose failure a check expects (a refused input, a tool's error
# exit) is not lost. Undefined-behaviour reports stay on the error output: beside
# AddressSanitizer, GCC's runtime writes them nowhere else.
SANITIZER_REPORTS="$BUILD_DIR/sanitizer-reports"

# xvfb and openbox: the launcher window's tests run on a virtual screen, with and without a
# window manager. clang and libclang-rt-14-dev (its libFuzzer and sanitizer run-times, only
# recommended by clang): the libFuzzer build (scripts/fuzz_build.sh). postgresql and libpq-dev:
# the online service's PostgreSQL back end and the tests that run it on a private server.
# libopenal-dev: the sound device heard (platform/audio). espeak-ng: the sample's co-driver
# speaks its calls through it (the sample build's voice banks).
# libepoxy-dev and libgl1-mesa-dri: the game's window draws with OpenGL 3.3 (its tests on Mesa's
# software rasteriser under Xvfb). xdotool: the game's window played through the X server's
# keyboard in tests. libxfixes-dev: the window tests read the cursor the screen shows. lld:
# LLVM's linker, which links the build's programs and libraries much faster than GNU ld.
# libssl-dev and openssl: the online service's TLS for games on other machines, and the tests'
# certificates made in the build. iproute2 and util-linux: the tests that play across network
# namespaces of their own (ip, unshare, nsenter). stress-ng: the load beside which
# scripts/test_under_load.sh runs the suite.
PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libxml2-dev libsqlite3-dev libcrypt-dev
          libbullet-dev libbullet-extras-dev ccache libsdl2-dev libsdl2-ttf-dev libx11-dev libxext-dev libxfixes-dev libfreetype-dev fonts-dejavu-core xvfb
          openbox clang libclang-rt-14-dev postgresql libpq-dev libopenal-dev libepoxy-dev libgl1-mesa-dri
          xdotool espeak-ng lld libssl-dev openssl iproute2 util-linux stress-ng)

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

# The run-time options of the sanitizer build: stop at the first report, look for leaks,
# suppress only what the committed files under cmake/sanitizers/ name (third-party code).
sanitizer_environment() {
    [ -n "$QEL_SANITIZE" ] || return 0
    local supp="$ROOT/cmake/sanitizers"
    local log="log_path=$SANITIZER_REPORTS/report"
    rm -rf "$SANITIZER_REPORTS"
    mkdir -p "$SANITIZER_REPORTS"
    if [ "$QEL_SANITIZE" = address ]; then
        export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:$log"
        export LSAN_OPTIONS="suppressions=$supp/lsan.supp"
        export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"
    else
        export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp:$log"
    fi
}

# Prints every report the sanitizers wrote and fails if there was one.
sanitizer_reports_check() {
    [ -n "$QEL_SANITIZE" ] || return 0
    local reports=()
    local r
    for r in "$SANITIZER_REPORTS"/report*; do
        [ -e "$r" ] || continue
        # A program whose only leaks were suppressed still writes the table of suppressions
        # it used: that is no report.
        grep -qE 'ERROR: |WARNING: |runtime error' "$r" || continue
        reports+=("$r")
    done
    [ ${#reports[@]} -eq 0 ] && return 0
    for r in "${reports[@]}"; do
        echo "==== $r"
        cat "$r"
    done
    echo "sanitizer reports: ${#reports[@]} (QEL_SANITIZE=$QEL_SANITIZE)"
    return 1
}

# build_all [TARGET...]: configures once and builds the targets named, or everything.
build_all() {
    # A sanitizer build reads the plain build's sample, built first by the plain build's own
    # tools (a no-op when that build is up to date, as in CI after the plain run).
    local sample_from=""
    if [ -n "$QEL_SANITIZE" ]; then
        sample_from="$PLAIN_BUILD_DIR"
        (QEL_SANITIZE="" BUILD_DIR="$PLAIN_BUILD_DIR" build_all sample_installation sample_packages sample_saves)
    fi
    sanitizer_environment
    # ccache: the base directory is the checkout, so clones in other folders share hits.
    export CCACHE_BASEDIR="$ROOT"
    export CCACHE_NOHASHDIR=true
    # Room for the plain and both sanitizer builds of several checkouts: at 5 GB they pushed
    # each other out of the cache and every switch rebuilt most of the code.
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
    # Unity batches unless QEL_UNITY=OFF: a clean build takes well under half the time. A
    # build folder keeps the choice it was configured with unless QEL_UNITY asks otherwise.
    local unity="${QEL_UNITY:-ON}"
    # The compiler: GCC, the game's compiler, for every build here; QEL_COMPILER=clang compiles
    # the plain build with Debian's clang instead, in about two thirds of GCC's CPU time and
    # with the same race (the sanitizer runs' suppressions and report handling are GCC's).
    local compiler="${QEL_COMPILER:-gcc}"
    local cc cxx
    case "$compiler" in
        gcc) cc=cc cxx=c++ ;;
        clang) cc=clang cxx=clang++ ;;
        *) echo "QEL_COMPILER is gcc or clang, not '$compiler'" >&2; exit 2 ;;
    esac
    local configured="" configured_cxx="" configured_from=""
    mkdir -p "$BUILD_DIR"
    if [ -f "$BUILD_DIR/CMakeCache.txt" ]; then
        configured="$(sed -n 's/^QEL_UNITY:BOOL=//p' "$BUILD_DIR/CMakeCache.txt")"
        configured_cxx="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")"
        configured_from="$(sed -n 's/^QEL_SAMPLE_FROM:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")"
    fi
    # A folder configured with another compiler starts again: CMake keeps a folder's compiler.
    if [ -n "$configured_cxx" ] && [ "$(readlink -f "$configured_cxx")" != "$(readlink -f "$(command -v "$cxx")")" ]; then
        rm -rf "$BUILD_DIR/CMakeCache.txt" "$BUILD_DIR/CMakeFiles" "$BUILD_DIR/build.ninja"
    fi
    if [ ! -f "$BUILD_DIR/build.ninja" ] || { [ -n "${QEL_UNITY:-}" ] && [ "$configured" != "$QEL_UNITY" ]; } \
           || [ "$configured_from" != "$sample_from" ]; then
        # Sanitizer builds leave the benchmarks out: their figures mean nothing there.
        local bench=ON
        [ -n "$QEL_SANITIZE" ] && bench=OFF
        CC="$cc" CXX="$cxx" cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQEL_UNITY="$unity" \
              -DQEL_SANITIZE="$QEL_SANITIZE" -DQEL_BENCH="$bench" -DQEL_SAMPLE_FROM="$sample_from" \
              >"$BUILD_DIR/configure.log" 2>&1 \
            || { cat "$BUILD_DIR/configure.log"; exit 1; }
    fi
    # Quiet on success but for compiler warnings; the whole log on failure.
    local log="$BUILD_DIR/build.log"
    # The targets named (test.sh names a sanitizer label's, cmake/TestLabels.cmake), or all.
    local target=()
    [ $# -gt 0 ] && target=(--target "$@")
    # As many compiles at once as the CPUs this process may use (taskset), unless
    # CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
    export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
    if ! cmake --build "$BUILD_DIR" "${target[@]}" >"$log" 2>&1; then
        grep -vE '^\[[0-9]+/[0-9]+\] ' "$log" | tail -n 200
        sanitizer_reports_check || true
        echo "build failed (full log: $log)"
        exit 1
    fi
    grep -E 'warning:' "$log" || true
}
