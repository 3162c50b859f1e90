#!/bin/bash
# A host and a joiner as two processes over the local online service, each through the game's
# online manager and session: both must reach the lobby with the other listed, get ready,
# agree the start, count down together, race the stage through the online race until each holds both results, come back to the
# lobby, read both players' points from the service's leaderboard and leave cleanly, and the
# service must list no match afterwards. Full throttle steers no bend: the match's road
# stage is raced on the test stage's straight (the stand-in).
set -u
demo=$1 dir=$2 data=$3 race=$4
export QEL_ONLINE_SERVICE=127.0.0.1:$(cat "$dir/port")
# Each process is bounded (CI runs this): a stuck one is stopped and fails the test. Each waits
# for the other's steps however slowly a loaded machine brings them, up to a bound only a
# hang reaches (--hang-seconds), a little inside its time-out so that it says which step.
bound="--hang-seconds=300"
echo hostpw | timeout 330 "$demo" --host host host@example.org --data="$data" --race="$race" --stage-stand-in=TestStage --port=0 \
    $bound >"$dir/host.log" 2>&1 &
host=$!
# The joiner may use another service process on the same database (DIR/join-port).
join_service=$QEL_ONLINE_SERVICE
[ -f "$dir/join-port" ] && join_service=127.0.0.1:$(cat "$dir/join-port")
echo guestpw | QEL_ONLINE_SERVICE=$join_service timeout 330 "$demo" --join guest guest@example.org --data="$data" \
    --race="$race" --stage-stand-in=TestStage $bound >"$dir/join.log" 2>&1
joined=$?
wait $host
hosted=$?
echo "--- host"; cat "$dir/host.log"; echo "--- joiner"; cat "$dir/join.log"
[ $hosted -eq 0 ] && [ $joined -eq 0 ] || { echo "host $hosted, joiner $joined"; exit 1; }
grep -q '^racing' "$dir/host.log" && grep -q '^racing' "$dir/join.log" || { echo "a race was missing"; exit 1; }
# Each machine raced the stage and holds both results: its own and the other's, both
# finished, and the same race time for each player on both machines.
for log in host join; do
    grep -q '^race built: 2 participant(s)' "$dir/$log.log" || { echo "the $log machine built no race of two"; exit 1; }
    grep -q '^race started at' "$dir/$log.log" || { echo "the $log machine's race did not start"; exit 1; }
    for nick in host guest; do
        grep -q "^result: $nick [0-9a-f]* [0-9.]* s finished" "$dir/$log.log" ||
            { echo "the $log machine has no finished result of $nick"; exit 1; }
    done
    grep -q '^race closed$' "$dir/$log.log" || { echo "the $log machine did not close its race"; exit 1; }
done
# Both machines agreed one start through the start handshake, counted down and started at
# the agreed network time (the host no longer starts at its first step): the same agreed
# count-down end on both, each started at it (within a step or so of its own frame; a
# joiner's network time is its estimate of the host's, which the next round trip may set back
# by a few milliseconds, so its start may read up to 50 ms before the agreed end), after at
# least the five seconds of the count-down's steps, and the two starts close together.
agreed() { sed -n 's/^start agreed: the count-down ends at network time \([0-9]*\)$/\1/p' "$dir/$1.log"; }
startnet() { sed -n 's/^race started at [0-9.]* s, network time \([0-9]*\)$/\1/p' "$dir/$1.log"; }
startrace() { sed -n 's/^race started at \([0-9]*\)\.[0-9]* s, .*/\1/p' "$dir/$1.log"; }
for log in host join; do
    grep -q ' 249 start handshake begun$' "$dir/$log.log" || { echo "the $log machine ran no start handshake"; exit 1; }
    e=$(agreed $log) t=$(startnet $log) r=$(startrace $log)
    [ -n "$e" ] && [ -n "$t" ] && [ -n "$r" ] || { echo "the $log machine agreed no start ('$e', '$t', '$r')"; exit 1; }
    [ $((t - e)) -ge -50 ] && [ $((t - e)) -le 500 ] || { echo "the $log machine started at $t, not at the agreed $e"; exit 1; }
    [ "$r" -ge 5 ] || { echo "the $log machine started at race time $r s, before its count-down ran"; exit 1; }
    sed -n '/ 250 agreed start/,/^race started/p' "$dir/$log.log" | grep -q '^race started' ||
        { echo "the $log machine started before the agreed start"; exit 1; }
    sed -n '1,/^race started/p' "$dir/$log.log" | grep -q ' 226 count-down step 4$' ||
        { echo "the $log machine did not count down"; exit 1; }
done
[ "$(agreed host)" = "$(agreed join)" ] || { echo "the machines agreed different starts"; exit 1; }
d=$(( $(startnet host) - $(startnet join) ))
[ ${d#-} -le 300 ] || { echo "the machines started ${d#-} ms apart"; exit 1; }
for nick in host guest; do
    a=$(sed -n "s/^result: $nick [0-9a-f]* \([0-9.]*\) s finished.*/\1/p" "$dir/host.log")
    b=$(sed -n "s/^result: $nick [0-9a-f]* \([0-9.]*\) s finished.*/\1/p" "$dir/join.log")
    [ -n "$a" ] && [ "$a" = "$b" ] || { echo "the machines differ on $nick's time ($a, $b)"; exit 1; }
done
grep -q '^result: host .* (this machine)$' "$dir/host.log" && grep -q '^result: guest .* (this machine)$' "$dir/join.log" ||
    { echo "a machine's own result is not its own car's"; exit 1; }
# Once every car was over the line each machine saw the other's car at its finish: the last
# state the other machine sent of it, as the phantom's states hold it here, is at the line
# or past it (the grid is at z 14, the line at z 190; the body's origin may stand a few
# metres behind the car's front). The machine waits for those states however late they come
# (a loaded machine reads them late), so this reads where the car was sent, not how far its
# phantom, which follows on the machine's own race clock, got in some window of time.
seen() { sed -n "s/^seen: $2 at ([-0-9]*, [-0-9]*, \([-0-9]*\))\$/\1/p" "$dir/$1.log"; }
for pair in "host guest" "join host"; do
    set -- $pair
    z=$(seen "$1" "$2")
    [ -n "$z" ] && [ "$z" -gt 185 ] || { echo "the $1 machine did not see $2's car at the finish (z '$z')"; exit 1; }
done
grep -q '^state 8$' "$dir/host.log" && grep -q '^state 8$' "$dir/join.log" || { echo "a race started unarbitrated"; exit 1; }
# Each machine reports its own player alone, and the service takes each machine's report.
for log in host join; do
    grep -q '^statistics written$' "$dir/$log.log" || { echo "the $log machine's statistics were not accepted"; exit 1; }
done
# Both read the written race back from the service: the winner's points first.
for log in host join; do
    grep -q '^ranking: 1 host 30$' "$dir/$log.log" && grep -q '^ranking: 2 guest 20$' "$dir/$log.log" ||
        { echo "the $log machine's leaderboard does not list both players' points"; exit 1; }
done
grep -q '^in the lobby of 2 players, the host listed, the stage the host.s$' "$dir/join.log" ||
    { echo "the joiner did not take the host's welcome"; exit 1; }
grep -q '^lobby: joiner [0-9a-f]* on grid slot 1$' "$dir/host.log" || { echo "the joiner has no grid slot"; exit 1; }
grep -q '^racing.*, 2 on the grid$' "$dir/join.log" || { echo "the joiner's grid is not the host's"; exit 1; }
grep -q '^back in the lobby$' "$dir/host.log" && grep -q '^back in the lobby$' "$dir/join.log" ||
    { echo "a machine did not come back to the lobby"; exit 1; }
listed=$(echo guestpw | "$demo" --list guest guest@example.org)
echo "--- listing"; echo "$listed"
echo "$listed" | grep -q '^matches listed: 0$' || { echo "the service still lists a match"; exit 1; }
