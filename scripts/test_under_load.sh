#!/usr/bin/env bash
# Runs a configured build's whole suite several times in a row beside a CPU load, to find
# the checks that wait on the wall clock instead of on what they check: each round starts
# `stress-ng --cpu N` (N twice the machine's cores unless given), runs CTest at one job a
# core, stops the load, and logs the one-minute load average every 30 s beside the round.
#
#   scripts/test_under_load.sh [--build DIR] [--rounds R] [--cpu N] [--logs DIR] [CTEST ARGS...]
#
# e.g. scripts/test_under_load.sh --rounds 5 -LE window. DIR/roundK.log holds round K's CTest
# output, DIR/roundK.load its load averages; DIR/rounds.txt a line a round (its CTest result,
# wall seconds, lowest and highest one-minute load) and each failed test under it. Exits 1
# when a round failed. stress-ng is Debian's package of that name.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$ROOT/build"
rounds=5
cpu=$(($(nproc) * 2))
logs="$ROOT/build/under-load"
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build="$2"; shift 2 ;;
        --rounds) rounds="$2"; shift 2 ;;
        --cpu) cpu="$2"; shift 2 ;;
        --logs) logs="$2"; shift 2 ;;
        *) break ;;
    esac
done
case "$rounds$cpu" in *[!0-9]*) echo "--rounds and --cpu take whole numbers" >&2; exit 2 ;; esac
[ -f "$build/CTestTestfile.cmake" ] || { echo "no configured build in $build" >&2; exit 2; }
command -v stress-ng >/dev/null || { echo "stress-ng is not installed (Debian package stress-ng; scripts/common.sh's ensure_packages installs it)" >&2; exit 2; }
mkdir -p "$logs"
: >"$logs/rounds.txt"

stress_pid=""
load_pid=""
stop_load() {
    [ -n "$stress_pid" ] && kill "$stress_pid" 2>/dev/null && wait "$stress_pid" 2>/dev/null || true
    [ -n "$load_pid" ] && kill "$load_pid" 2>/dev/null && wait "$load_pid" 2>/dev/null || true
    stress_pid=""
    load_pid=""
}
trap stop_load EXIT

failed=0
for r in $(seq 1 "$rounds"); do
    log="$logs/round$r.log"
    load="$logs/round$r.load"
    stress-ng --cpu "$cpu" --timeout 0 >/dev/null 2>&1 &
    stress_pid=$!
    (while true; do echo "$(date -u +%H:%M:%S) $(cut -d' ' -f1-3 /proc/loadavg)"; sleep 30; done) >"$load" &
    load_pid=$!
    start=$SECONDS
    rc=0
    ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@" >"$log" 2>&1 || rc=$?
    wall=$((SECONDS - start))
    stop_load
    range=$(awk '{print $2}' "$load" | sort -n | sed -n '1p;$p' | tr '\n' ' ')
    echo "round $r: ctest $rc, $wall s, load $range, $(grep -h 'tests passed' "$log" || true)" >>"$logs/rounds.txt"
    grep -E '^[[:space:]]+[0-9]+ - ' "$log" >>"$logs/rounds.txt" || true
    [ "$rc" -eq 0 ] || failed=1
done
cat "$logs/rounds.txt"
exit "$failed"
