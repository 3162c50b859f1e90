#!/usr/bin/env bash
# Runs the libFuzzer binaries of build-fuzz (scripts/fuzz_build.sh) whose names match
# FUZZ_RUN_MATCH (an extended regular expression; default: the online service's, the kit's
# and the transport's parsers), each for FUZZ_SECONDS seconds (default 10) from a copy of its
# seed corpus, so that a run never writes into the committed seeds. A crash, a failed check
# or a leak fails the run; the input that did it is kept in build-fuzz/fuzz-finds/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
MATCH="${FUZZ_RUN_MATCH:-^(onlineservice_|onlinekit_|datagram_parse|channel_reassembly|network_manager)}"
SECONDS_EACH="${FUZZ_SECONDS:-10}"
case "$SECONDS_EACH" in
    '' | *[!0-9]*) echo "FUZZ_SECONDS is a whole number of seconds, not '$SECONDS_EACH'" >&2; exit 2 ;;
esac
list="$BUILD_DIR/fuzz_targets.txt"
[ -f "$list" ] || { echo "$list: missing; run scripts/fuzz_build.sh first" >&2; exit 2; }
finds="$BUILD_DIR/fuzz-finds"
mkdir -p "$finds"
status=0
ran=0
while read -r name corpus; do
    [ -n "$name" ] || continue
    echo "${name%_fuzz}" | grep -qE "$MATCH" || continue
    binary="$BUILD_DIR/bin/$name"
    [ -x "$binary" ] || { echo "$binary: not built" >&2; status=1; continue; }
    work="$(mktemp -d)"
    cp -r "$corpus"/. "$work"/ 2>/dev/null || true
    # -timeout: one input taking longer than that is a hang, and a find.
    if "$binary" "$work" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$finds/$name-" >"$finds/$name.log" 2>&1; then
        echo "$name: $(grep -oE 'Done [0-9]+ runs' "$finds/$name.log" | tail -n 1 || echo 'ran')"
    else
        echo "$name: failed (log: $finds/$name.log)"
        tail -n 40 "$finds/$name.log"
        status=1
    fi
    rm -rf "$work"
    ran=$((ran + 1))
done <"$list"
[ "$ran" -gt 0 ] || { echo "no fuzz binary matches '$MATCH'" >&2; exit 1; }
exit $status
