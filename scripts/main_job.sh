#!/usr/bin/env bash
# The main job: load the sample installation (built by the build under build/sample/) through
# the game's own layers, with the expected digest of its data.mix from the build's setting
# (build/sample-data-mix.sha1), and report what it loaded; start the game program Qel2 on it
# until it enters the main menu and print its start-up report; drive the sample car on the sample stage with
# the scripted input table; run one race of it through the sample race flow; then run every
# benchmark and print its figures. Fails when the sample installation does not load, Qel2
# does not start and end with 0, the drive breaks a drive band or the race does not run as
# its flow says.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
status=0
echo "== sampleload"
"$BUILD_DIR/bin/sampleload" "$BUILD_DIR/sample" --data-mix-digest-file="$BUILD_DIR/sample-data-mix.sha1" || status=$?
echo "== Qel2"
# The game program itself from its start-up flow until it enters the main menu (at most
# 20,000,000 frames while the worker loads), its launcher settings kept in the build. The
# start page waits for a pad to press start: the script presses it once the page is there.
printf '# the start page: pad 0 presses start\nwait Start\n0 pad 0:start\n' > "$BUILD_DIR/qel2-main-job-inputs.txt"
QEL_APPDATA="$BUILD_DIR/qel2-appdata" "$BUILD_DIR/bin/Qel2" --installation="$BUILD_DIR/sample" \
    --data-mix-digest-file="$BUILD_DIR/sample-data-mix.sha1" --frames=20000000 --frame-time=0.04 --stop-in=MainMenu \
    --input-script="$BUILD_DIR/qel2-main-job-inputs.txt" --report --no-window \
    || status=$?
echo "== drivedemo"
"$BUILD_DIR/bin/drivedemo" "$BUILD_DIR/sample" || status=$?
echo "== racedemo"
"$BUILD_DIR/bin/racedemo" "$BUILD_DIR/sample" || status=$?
for b in "$BUILD_DIR"/bin/*_bench; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    # The figures only; a benchmark that stops or finds its own goal broken fails the job.
    "$b" --benchmark_min_time=0.05 2>/dev/null || { echo "$(basename "$b") failed"; status=1; }
done
exit $status
