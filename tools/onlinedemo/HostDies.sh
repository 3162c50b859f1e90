#!/bin/bash
# The host of a match dies (kill -9) under a racing joiner, once in the race's count-down and
# once mid-race: the joiner's race ends as soon as its link to the host is known lost, with
# the session failure (42, 0) and no statistics, and the joiner is done within 15 s of the
# kill. Two onlinedemo processes over the local online service.
set -u
demo=$1 dir=$2 data=$3 race=$4
export QEL_ONLINE_SERVICE=127.0.0.1:$(cat "$dir/port")
status=0
for moment in count-down race; do
    case $moment in
        count-down) mark=' 226 count-down step' ;;
        race) mark='^race started at' ;;
    esac
    hostlog=$dir/dies-$moment-host.log joinlog=$dir/dies-$moment-join.log
    # The host runs bare, so that the kill reaches it; the joiner is bounded (CI runs this).
    echo hostpw | "$demo" --host host host@example.org --data="$data" --race="$race" --stage-stand-in=TestStage --port=0 >"$hostlog" 2>&1 &
    host=$!
    # It waits for the host's steps up to a hang's bound, however slowly a loaded machine
    # brings them: what is measured is how soon it sees the host gone.
    echo guestpw | timeout 100 "$demo" --join guest guest@example.org --data="$data" --race="$race" --stage-stand-in=TestStage \
        --hang-seconds=90 >"$joinlog" 2>&1 &
    joiner=$!
    killed=""
    for _ in $(seq 900); do
        if grep -q "$mark" "$hostlog"; then
            kill -9 $host
            killed=$(date +%s%N)
            break
        fi
        kill -0 $host 2>/dev/null || break
        sleep 0.1
    done
    wait $joiner
    joined=$?
    ended=$(date +%s%N)
    kill -9 $host 2>/dev/null
    wait $host 2>/dev/null
    echo "--- $moment: host"; cat "$hostlog"; echo "--- $moment: joiner (exit $joined)"; cat "$joinlog"
    if [ -z "$killed" ]; then
        echo "the host never reached the $moment"
        status=1
        continue
    fi
    took=$(( (ended - killed) / 1000000 ))
    echo "the joiner was done $took ms after the kill"
    [ $took -le 15000 ] || { echo "the joiner took $took ms (at most 15 s)"; status=1; }
    [ $joined -ne 124 ] && [ $joined -ne 0 ] || { echo "the joiner ended with $joined: not a lost match"; status=1; }
    if [ $moment = count-down ]; then want='^race ended: the match was lost at race time [0-9.]* s in the count-down, error (42, 0)$'
    else want='^race ended: the match was lost at race time [0-9.]* s, error (42, 0)$'; fi
    grep -q "$want" "$joinlog" || { echo "the joiner's race did not end as lost in the $moment"; status=1; }
    grep -q '^race closed$' "$joinlog" || { echo "the joiner did not close its race"; status=1; }
    ! grep -q '^statistics\|^ranking:' "$joinlog" || { echo "the lost race counted"; status=1; }
done
exit $status
