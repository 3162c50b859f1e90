#!/bin/bash
# The two-process race of TwoProcesses.sh with the host and the joiner on two service
# processes that share one database: the host's listing, the arbitration, the reports and
# the leaderboard all pass from one process to the other.
set -u
olservice=$1 demo=$2 files=$3 race=$4
dir=$(mktemp -d)
trap 'kill $(cat "$dir"/*.pid 2>/dev/null) 2>/dev/null; rm -rf "$dir"' EXIT
echo hostpw | "$olservice" add-account "$dir/accounts.db" host host@example.org >/dev/null || exit 1
echo guestpw | "$olservice" add-account "$dir/accounts.db" guest guest@example.org >/dev/null || exit 1
for name in first second; do
    "$olservice" serve "$dir/accounts.db" --port=0 --statistics="$files" >"$dir/$name.log" 2>&1 &
    echo $! >"$dir/$name.pid"
done
port() {
    for _ in $(seq 200); do
        p=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$dir/$1.log")
        [ -n "$p" ] && { echo "$p"; return 0; }
        sleep 0.1
    done
    echo "olservice did not start: $(cat "$dir/$1.log")" >&2
    return 1
}
port first >"$dir/port" && port second >"$dir/join-port" || exit 1
[ "$(cat "$dir/port")" != "$(cat "$dir/join-port")" ] || { echo "one service, not two"; exit 1; }
"$(dirname "$0")/TwoProcesses.sh" "$demo" "$dir" "$files" "$race"
status=$?
echo "--- first service"; cat "$dir/first.log"; echo "--- second service"; cat "$dir/second.log"
exit $status
