#!/bin/bash
# Starts the local online service for the online demo's tests (a fresh account store with
# the three demo accounts, the competition statistics the installation FILES describes, a free
# port written to DIR/port, its process id to DIR/pid), or stops the one it started. The
# arguments after the fourth are more options of the service's (such as
# --record-limit=Photos:1). DIR/profiles lists the accounts' profile ids ("NICK ID" lines).
set -eu
command=$1 olservice=$2 dir=$3 files=${4:-}
options=("${@:5}")
if [ "$command" = stop ]; then
    [ -f "$dir/pid" ] && kill "$(cat "$dir/pid")" 2>/dev/null || true
    rm -f "$dir/pid" "$dir/port"
    exit 0
fi
rm -rf "$dir"
mkdir -p "$dir"
: >"$dir/profiles"
for account in host guest watcher; do
    said=$(echo "${account}pw" | "$olservice" add-account "$dir/accounts.db" "$account" "$account@example.org")
    echo "$account ${said##* }" >>"$dir/profiles"
done
# The log is made here: the background child opens its own redirection only when it runs,
# which may be after the first look below.
: >"$dir/service.log"
nohup "$olservice" serve "$dir/accounts.db" --port=0 --statistics="$files" "${options[@]}" >"$dir/service.log" 2>&1 &
echo $! >"$dir/pid"
for _ in $(seq 100); do
    port=$(sed -n 's/^listening on [0-9.]*:\([0-9]*\)$/\1/p' "$dir/service.log")
    if [ -n "$port" ]; then
        echo "$port" >"$dir/port"
        exit 0
    fi
    sleep 0.1
done
echo "olservice did not start: $(cat "$dir/service.log")" >&2
exit 1
