#!/usr/bin/env bash
# The main job until the game program can start: load the sample installation (built by the
# build under build/sample/) through the game's own layers, with the expected digest of its
# data.mix from the build's setting (build/sample-data-mix.sha1), and report what it loaded;
# drive the sample car on the sample stage with the scripted input table; run one race of
# it through the sample race flow; then run every benchmark and print its figures. Fails
# when the sample installation does not load, the drive breaks a drive band or the race
# does not run as its flow says.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
status=0
echo "== sampleload"
"$BUILD_DIR/bin/sampleload" "$BUILD_DIR/sample" --data-mix-digest-file="$BUILD_DIR/sample-data-mix.sha1" || status=$?
echo "== drivedemo"
"$BUILD_DIR/bin/drivedemo" "$BUILD_DIR/sample" || status=$?
echo "== racedemo"
"$BUILD_DIR/bin/racedemo" "$BUILD_DIR/sample" || status=$?
for b in "$BUILD_DIR"/bin/*_bench; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" --benchmark_min_time=0.05 2>/dev/null
done
exit $status
