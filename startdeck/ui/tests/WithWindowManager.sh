#!/bin/sh
# Runs a test program on the current display with a window manager beside it. The manager
# keeps its files in a folder of its own, removed afterwards, and ends with the test.
set -eu
manager="$1"
shift
home="$(mktemp -d)"
HOME="$home" XDG_CONFIG_HOME="$home" XDG_CACHE_HOME="$home" XDG_DATA_HOME="$home" "$manager" >"$home/log" 2>&1 &
pid=$!
status=0
QEL_TEST_WINDOW_MANAGER="$manager" "$@" || status=$?
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
rm -rf "$home"
exit "$status"
