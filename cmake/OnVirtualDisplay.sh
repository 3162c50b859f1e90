#!/bin/sh
# Runs a test program on a virtual X server of its own, with a window manager beside it
# when one is named ("-" for none). The server picks a free display number itself and
# tells it (-displayfd), so runs started at once, from this build or another, never share
# a display. The server and the manager keep their files in a folder of their own, removed
# afterwards, and end with the test.
# Usage: OnVirtualDisplay.sh XVFB MANAGER|- PROGRAM [ARGUMENT...]
set -eu
xvfb="$1"
manager="$2"
shift 2
home="$(mktemp -d)"
server=""
wm=""
finish() {
    [ -n "$wm" ] && { kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; }
    [ -n "$server" ] && { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
    rm -rf "$home"
}
trap finish EXIT
mkfifo "$home/display"
"$xvfb" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$home/display" >"$home/server.log" 2>&1 &
server=$!
number=""
read -r number <"$home/display" || true
if [ -z "$number" ]; then
    echo "the virtual X server did not start:" >&2
    cat "$home/server.log" >&2
    exit 1
fi
DISPLAY=":$number"
export DISPLAY
if [ "$manager" != "-" ]; then
    HOME="$home" XDG_CONFIG_HOME="$home" XDG_CACHE_HOME="$home" XDG_DATA_HOME="$home" "$manager" >"$home/manager.log" 2>&1 &
    wm=$!
    QEL_TEST_WINDOW_MANAGER="$manager"
    export QEL_TEST_WINDOW_MANAGER
fi
status=0
"$@" || status=$?
exit "$status"
