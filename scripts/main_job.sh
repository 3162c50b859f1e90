#!/usr/bin/env bash
# The main job: load the sample installation (built by the build under build/sample/) through
# the game's own layers, with the expected digest of its data.mix from the build's setting
# (build/sample-data-mix.sha1), and report what it loaded; start the game program Qel2 on it
# until it enters the main menu and print its start-up report; drive the sample car on the sample stage with
# the scripted input table; run one race of it through the sample race flow; race the
# sample's single stage in Qel2 from the main menu to the finish and print how many of its
# race frames drew the race world with the race camera and the car; then run every benchmark
# and print its figures. Fails when the sample installation does not load, Qel2 does not
# start and end with 0 or reports an input/output error ("IOError"), a race frame of Qel2's
# race is drawn short of the race world, its camera or the car, the drive breaks a drive band,
# the race does not run as its flow says, or a benchmark stops or gives up without measuring
# ("ERROR OCCURRED").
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
qel2_log="$BUILD_DIR/qel2-main-job.log"
QEL_APPDATA="$BUILD_DIR/qel2-appdata" "$BUILD_DIR/bin/Qel2" --installation="$BUILD_DIR/sample" \
    --data-mix-digest-file="$BUILD_DIR/sample-data-mix.sha1" --frames=20000000 --frame-time=0.04 --stop-in=MainMenu \
    --input-script="$BUILD_DIR/qel2-main-job-inputs.txt" --report --no-window 2>&1 | tee "$qel2_log" \
    || status=$?
# An input/output error the archives reported (a file the game asked for and did not find).
if grep -q "IOError" "$qel2_log"; then echo "Qel2 reported input/output errors"; status=1; fi
echo "== Qel2 single stage"
# The sample's single stage raced from the main menu by the committed script the game's own
# runs play (its set-up pages, the count-down, the finish and back to the menus), the sample
# rally's last stage (the mixed stage's 5 km of bends) driven by the computer driver of the
# player's car, since the script's keys steer no bend. Every race frame from the start of the racing to the
# finish must draw the race world's scenes through the race camera with the car's objects.
race_script="$ROOT/game/flow/program/scripts/single_stage.txt"
race_log="$BUILD_DIR/qel2-main-job-race.log"
QEL_APPDATA="$BUILD_DIR/qel2-appdata-race" "$BUILD_DIR/bin/Qel2" --installation="$BUILD_DIR/sample" \
    --data-mix-digest-file="$BUILD_DIR/sample-data-mix.sha1" --frames=2000000 --frame-time=0.04 \
    --computer-drives-player --input-script="$race_script" --report --no-window > "$race_log" 2>&1 || status=$?
grep -E "^Qel2 (race|menus|inputs|main loop)" "$race_log" || true
if grep -q "IOError" "$race_log"; then grep "IOError" "$race_log" | head -5; echo "Qel2's race reported input/output errors"; status=1; fi
drawn="$(grep -E '^Qel2 race frames drawn [0-9]+ of [0-9]+' "$race_log" || true)"
if [ -z "$drawn" ]; then
    echo "Qel2 printed no race frames drawn"
    status=1
fi
while read -r _ _ _ _ n _ m _; do
    [ -n "${n:-}" ] || continue
    if [ "$n" != "${m%,}" ] || [ "${m%,}" = "0" ]; then echo "Qel2 drew $n of ${m%,} race frames"; status=1; fi
done <<< "$drawn"
# And in each of them the car's wheels stood where its physics wheels are.
placed="$(grep -E "^Qel2 race frames with the car's wheels at its physics wheels: [0-9]+ of [0-9]+" "$race_log" || true)"
if [ -z "$placed" ]; then echo "Qel2 printed no race frames with the car's wheels"; status=1; fi
while read -r line; do
    [ -n "$line" ] || continue
    n="$(echo "$line" | sed -E 's/.*: ([0-9]+) of ([0-9]+).*/\1/')"
    m="$(echo "$line" | sed -E 's/.*: ([0-9]+) of ([0-9]+).*/\2/')"
    if [ "$n" != "$m" ] || [ "$m" = "0" ]; then echo "Qel2 drew the car's wheels away from its physics wheels in $((m - n)) of $m frames"; status=1; fi
done <<< "$placed"
echo "== drivedemo"
"$BUILD_DIR/bin/drivedemo" "$BUILD_DIR/sample" || status=$?
echo "== racedemo"
"$BUILD_DIR/bin/racedemo" "$BUILD_DIR/sample" || status=$?
for b in "$BUILD_DIR"/bin/*_bench; do
    [ -x "$b" ] || continue
    name="$(basename "$b")"
    echo "== $name"
    # The figures only; a benchmark that stops or finds its own goal broken fails the job.
    bench_log="$BUILD_DIR/$name-main-job.log"
    "$b" --benchmark_min_time=0.05 2>/dev/null | tee "$bench_log" || { echo "$name failed"; status=1; }
    # A benchmark that gave up ("ERROR OCCURRED") ends with 0 yet measured nothing: each one
    # named fails the job.
    while read -r skipped _; do
        [ -n "${skipped:-}" ] || continue
        echo "$name: $skipped measured nothing"
        status=1
    done <<< "$(grep -F "ERROR OCCURRED" "$bench_log" || true)"
done
exit $status
