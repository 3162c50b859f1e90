#!/bin/bash
# The start of an online race between two processes on one machine: a host and a joiner,
# each one machine of the netsync test program, over UDP on the loopback interface. Both
# must pass the start handshake, agree on one start time and begin the count-down at it:
# not before, and in the frame that reaches it (the frame before began short of it, however
# long a busy machine's frames take), on the steady clock both share.
set -u
tests=$1 dir=$2
rm -rf "$dir" && mkdir -p "$dir" || exit 1
filter=--gtest_filter=StartTwoProcesses.OneMachinePassesTheHandshakeWithTheOtherProcess
QEL_START_ROLE=host QEL_START_DIR=$dir "$tests" $filter >"$dir/host.log" 2>&1 &
host=$!
QEL_START_ROLE=join QEL_START_DIR=$dir "$tests" $filter >"$dir/join.log" 2>&1
joined=$?
wait $host
hosted=$?
echo "--- host"; cat "$dir/host.log"; echo "--- joiner"; cat "$dir/join.log"
[ $hosted -eq 0 ] && [ $joined -eq 0 ] || { echo "host $hosted, joiner $joined"; exit 1; }
value() { sed -n "s/^$1 \([0-9]*\)$/\1/p" "$2"; }
hostStart=$(value "start time" "$dir/host.log") joinStart=$(value "start time" "$dir/join.log")
hostAt=$(value "started at" "$dir/host.log") joinAt=$(value "started at" "$dir/join.log")
hostBefore=$(value "frame before at" "$dir/host.log") joinBefore=$(value "frame before at" "$dir/join.log")
[ -n "$hostStart" ] && [ -n "$joinStart" ] && [ -n "$hostAt" ] && [ -n "$joinAt" ] &&
  [ -n "$hostBefore" ] && [ -n "$joinBefore" ] || { echo "a machine did not start"; exit 1; }
[ "$hostStart" = "$joinStart" ] || { echo "start times differ: $hostStart and $joinStart"; exit 1; }
for pair in "$hostAt $hostBefore" "$joinAt $joinBefore"; do
  set -- $pair
  [ $1 -ge $hostStart ] && [ $2 -lt $hostStart ] ||
    { echo "a count-down began at $1, not at $hostStart in the frame after the one begun at $2"; exit 1; }
done
echo "both began at the start time $hostStart: $((hostAt - hostStart)) and $((joinAt - hostStart)) ms into their frames"
