#!/usr/bin/env bash
# Measures the CPU seconds each test costs: every test command of a configured build runs
# under GNU time (its own and its waited-for children's user and system time), the suite
# runs through CTest with its usual fixtures, locks and labels, and the costliest tests are
# listed with the suite's total. Wall time is what CTest reports; CPU time is what a machine
# with fewer cores than tests at once pays, so the suite's cost is judged by it.
#
#   scripts/test_cpu.sh [--build DIR] [--top N] [--out FILE] [CTEST ARGS...]
#
# e.g. scripts/test_cpu.sh --top 30 -j6 -LE window. The build's CTest files are restored
# afterwards (a configure writes them again anyway). FILE gets one line a test:
# "cpu_seconds user system wall name", costliest first.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$ROOT/build"
top=30
out=""
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build="$(cd "$2" && pwd)"; shift 2 ;;
        --top) top="$2"; shift 2 ;;
        --out) out="$2"; shift 2 ;;
        *) break ;;
    esac
done
[ -x /usr/bin/time ] || { echo "test_cpu.sh needs GNU time (/usr/bin/time, Debian's 'time')" >&2; exit 2; }
[ -f "$build/CTestTestfile.cmake" ] || { echo "no configured build at $build" >&2; exit 2; }

times="$(mktemp -d)"
mapfile -t files < <(find "$build" -name CTestTestfile.cmake -not -path '*/_deps/*')
restore() {
    local f
    for f in "${files[@]}"; do
        [ -f "$f.cpu-orig" ] && mv -f "$f.cpu-orig" "$f"
    done
    return 0
}
trap restore EXIT
for f in "${files[@]}"; do
    cp -p "$f" "$f.cpu-orig"
    # add_test([=[NAME]=] "COMMAND" ...) becomes add_test([=[NAME]=] "/usr/bin/time" ... "COMMAND" ...).
    sed -i -E "s#^add_test\(\[=\[([^]]+)\]=\] #add_test([=[\1]=] \"/usr/bin/time\" \"-o\" \"$times/\1\" \"-f\" \"%U %S %e\" #" "$f"
done

status=0
start=$(date +%s)
ctest --test-dir "$build" "$@" || status=$?
end=$(date +%s)
restore

table="$(mktemp)"
for t in "$times"/*; do
    [ -e "$t" ] || continue
    # GNU time prints "Command exited with non-zero status N" first for a failing command.
    # A test killed at its time-out has no times: it is left out of the table.
    read -r user sys wall < <(grep -E '^[0-9.]+ [0-9.]+ [0-9.:]+$' "$t" | tail -n 1) || continue
    awk -v u="$user" -v s="$sys" -v w="$wall" -v n="$(basename "$t")" 'BEGIN { printf "%.2f %.2f %.2f %s %s\n", u + s, u, s, w, n }'
done | sort -gr >"$table"
rm -rf "$times"

echo "costliest $top tests (CPU s = user + system, wall s):"
head -n "$top" "$table" | awk '{ printf "%9.1f %9.1f  %s\n", $1, $4, $5 }'
awk -v wall=$((end - start)) '{ c += $1; n++ } END { printf "%d tests: %.0f CPU s, %d s wall\n", n, c, wall }' "$table"
[ -n "$out" ] && cp "$table" "$out"
rm -f "$table"
exit $status
