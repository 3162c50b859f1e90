#!/bin/bash
# Runs an online check (the cmake command after WORK and CERTIFICATES) as if on three
# machines: network namespaces of its own, made without root in a user namespace, the
# service's with a bridge (10.77.0.1, the name "service.test" in the check's own hosts file)
# and one for each game (the host 10.77.0.2, the joiner 10.77.0.3), each with its loopback and
# a veth pair to the bridge. The service listens on the bridge's address with TLS (the build's
# test certificates in CERTIFICATES); each game reaches it by name and trusts the test
# authority, and the games reach each other across the bridge. Where the machine makes no
# user namespaces the check is skipped (exit 77) with a message that says so.
#   TwoMachinesCheck.sh WORK CERTIFICATES CMAKE ARGS...
set -eu
work=$1 certificates=$2
shift 2
if [ "${QEL_TWO_MACHINES_INSIDE:-}" != 1 ]; then
    if ! unshare -rnm --fork true 2>/dev/null || ! unshare -rnm --fork ip link add probe0 type bridge 2>/dev/null; then
        echo "network namespaces unavailable: this machine refuses 'unshare -rnm' (user and network namespaces) or a bridge in one; the two-machine match is skipped"
        exit 77
    fi
    QEL_TWO_MACHINES_INSIDE=1 exec unshare -rnm --fork "$0" "$work" "$certificates" "$@"
fi

holders=()
finish() {
    for pid in "${holders[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap finish EXIT

net="$work-net"
rm -rf "$net"
mkdir -p "$net"
ip link set lo up
ip link add br0 type bridge
ip link set br0 type bridge stp_state 0 forward_delay 0
ip addr add 10.77.0.1/24 dev br0
ip link set br0 up
own=$(readlink /proc/self/ns/net)
n=2
pids=()
for side in host join; do
    # A process holds each game's namespace; the games enter it (nsenter).
    unshare -n sleep 1200 &
    pid=$!
    holders+=("$pid")
    for _ in $(seq 2000); do
        [ "$(readlink "/proc/$pid/ns/net" 2>/dev/null)" != "$own" ] && [ -n "$(readlink "/proc/$pid/ns/net" 2>/dev/null)" ] && break
        sleep 0.01
    done
    if [ "$(readlink "/proc/$pid/ns/net")" = "$own" ]; then
        echo "the $side machine's network namespace was never made" >&2
        exit 1
    fi
    ip link add "v$side" type veth peer name eth0 netns "$pid"
    ip link set "v$side" master br0
    ip link set "v$side" up
    nsenter -t "$pid" -n ip link set lo up
    nsenter -t "$pid" -n ip addr add "10.77.0.$n/24" dev eth0
    nsenter -t "$pid" -n ip link set eth0 up
    pids+=("$pid")
    n=$((n + 1))
done
# The service's name, in this check's own mount namespace only.
printf '127.0.0.1 localhost\n10.77.0.1 service.test\n' >"$net/hosts"
mount --bind "$net/hosts" /etc/hosts
{
    echo "service 10.77.0.1 (service.test); host $(nsenter -t "${pids[0]}" -n ip -4 -o addr show dev eth0 | awk '{print $4}');" \
         "joiner $(nsenter -t "${pids[1]}" -n ip -4 -o addr show dev eth0 | awk '{print $4}')"
} >"$net/addresses"
cat "$net/addresses"
# The cmake program first, then what this check adds, then the check's own definitions and
# its script (cmake reads no definition after -P).
cmake=$1
shift
"$cmake" "-DHOST_RUN=nsenter -t ${pids[0]} -n --" "-DJOIN_RUN=nsenter -t ${pids[1]} -n --" -DSERVICE_HOST=service.test \
    "-DSERVICE_AUTHORITY=$certificates/ca.pem" \
    "-DSERVICE_OPTIONS=--listen=10.77.0.1;--certificate=$certificates/service.pem;--key=$certificates/service-key.pem" "$@"
