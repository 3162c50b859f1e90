#!/bin/sh
# The launcher's dialog ends on the system's first request: Qel2 started on a display shows
# the launcher's window; once it is on the screen (xdotool finds a visible window of the
# process), one SIGTERM is sent, and the program must end within the bound, saying so, with
# the code 128 + 15 and nothing started.
# Usage: LauncherEndSignalCheck.sh QEL2 INSTALLATION WORK (on a display: OnVirtualDisplay.sh)
set -u
qel2="$1"
installation="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
QEL_APPDATA="$work/appdata"
XDG_CONFIG_HOME="$work/config"
export QEL_APPDATA XDG_CONFIG_HOME
"$qel2" --installation="$installation" >"$work/out.txt" 2>&1 &
pid=$!
if ! timeout 120 xdotool search --sync --onlyvisible --pid "$pid" >"$work/windows.txt" 2>&1; then
    echo "the launcher's window never showed:" >&2
    cat "$work/out.txt" >&2
    kill -KILL "$pid" 2>/dev/null
    exit 1
fi
kill -TERM "$pid"
# A wait on the process itself; the bound only a dialog that ignores the signal reaches.
if ! timeout 30 tail --pid="$pid" -f /dev/null; then
    echo "Qel2 did not end on the first SIGTERM in the launcher's dialog" >&2
    kill -KILL "$pid" 2>/dev/null
    exit 1
fi
code=0
wait "$pid" || code=$?
if [ "$code" -ne 143 ]; then
    echo "Qel2 ended with $code, not 143 (128 + SIGTERM):" >&2
    cat "$work/out.txt" >&2
    exit 1
fi
if ! grep -q "^Qel2: ended by signal 15 in the launcher's dialog; nothing is started$" "$work/out.txt"; then
    echo "Qel2 should say it ended in the launcher's dialog:" >&2
    cat "$work/out.txt" >&2
    exit 1
fi
