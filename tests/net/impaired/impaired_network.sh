#!/usr/bin/env bash
# The server and bots on two network namespaces joined through an impaired link: nftables drops
# 10 % of the UDP packets each way on the server's side, and a VDE wirefilter delays both
# directions of the server's link by 100 ms +- 30 ms. Needs root, iproute2, nftables, vde_switch
# and wirefilter; without them it says why and ends with 77, which ctest counts as skipped.
#   impaired_network.sh SERVER_PROGRAM BOTS_PROGRAM DATA_DIR
set -uo pipefail
server_program=$1 bots_program=$2 data_dir=$3
SKIPPED=77
skip() { echo "impaired network test skipped: $*"; exit $SKIPPED; }

[[ $(id -u) -eq 0 ]] || skip "it needs root (network namespaces, taps, nftables)"
for tool in ip nft vde_switch wirefilter setsid ping; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (Debian: iproute2, nftables, vde-switch, vde-wirefilter, iputils-ping)"
done

# Names of our own, so that parallel runs never meet.
tag=$$
server_ns=zorva-s$tag bots_ns=zorva-b$tag wire_ns=zorva-w$tag
work=$(mktemp -d /tmp/zorva-impaired.XXXXXX)
server_pid=
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  # The switch and the filter run detached inside the wire namespace: end them by their ids.
  for pid in $(ip netns pids "$wire_ns" 2>/dev/null); do kill "$pid" 2>/dev/null; done
  ip netns del "$server_ns" 2>/dev/null
  ip netns del "$bots_ns" 2>/dev/null
  ip netns del "$wire_ns" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

ip netns add "$wire_ns" 2>/dev/null || skip "network namespaces cannot be made here"
ip netns add "$server_ns" && ip netns add "$bots_ns" || skip "network namespaces cannot be made here"
in_wire() { ip netns exec "$wire_ns" "$@"; }

set -e
# The server's link: veth into the wire namespace, bridged with tap A; tap B sits on the bots'
# bridge; the wirefilter carries frames between A (through a VDE hub) and B.
ip link add s0 netns "$server_ns" type veth peer name s0-wire netns "$wire_ns"
ip link add b0 netns "$bots_ns" type veth peer name b0-wire netns "$wire_ns"
in_wire ip link add server-side type bridge
in_wire ip link add bots-side type bridge
in_wire ip tuntap add tap-a mode tap
in_wire ip tuntap add tap-b mode tap
in_wire ip link set s0-wire master server-side
in_wire ip link set tap-a master server-side
in_wire ip link set b0-wire master bots-side
in_wire ip link set tap-b master bots-side
for link in s0-wire b0-wire server-side bots-side tap-a tap-b lo; do in_wire ip link set "$link" up; done
ip -n "$server_ns" addr add 10.213.7.1/24 dev s0
ip -n "$bots_ns" addr add 10.213.7.2/24 dev b0
ip -n "$server_ns" link set s0 up
ip -n "$server_ns" link set lo up
ip -n "$bots_ns" link set b0 up
ip -n "$bots_ns" link set lo up
# ARP requests would suffer the loss too: the two hosts know each other up front.
server_mac=$(ip -n "$server_ns" -o link show s0 | grep -o 'link/ether [0-9a-f:]*' | cut -d' ' -f2)
bots_mac=$(ip -n "$bots_ns" -o link show b0 | grep -o 'link/ether [0-9a-f:]*' | cut -d' ' -f2)
ip -n "$server_ns" neigh replace 10.213.7.2 lladdr "$bots_mac" dev s0 nud permanent
ip -n "$bots_ns" neigh replace 10.213.7.1 lladdr "$server_mac" dev b0 nud permanent

in_wire vde_switch --daemon --hub --tap tap-a --sock "$work/switch" </dev/null >"$work/switch.log" 2>&1
in_wire setsid -f sh -c "sleep infinity | wirefilter -v $work/switch:tap://tap-b -d 100+30" \
  </dev/null >"$work/wirefilter.log" 2>&1

ip netns exec "$server_ns" nft -f - <<'NFT'
table inet zorva_loss {
  chain incoming { type filter hook input priority 0; meta l4proto udp numgen random mod 100 < 10 counter drop; }
  chain outgoing { type filter hook output priority 0; meta l4proto udp numgen random mod 100 < 10 counter drop; }
}
NFT

# The link works and is as slow as asked before anything runs on it.
for attempt in $(seq 1 50); do
  ip netns exec "$bots_ns" ping -c 1 -W 1 10.213.7.1 >/dev/null 2>&1 && break
  sleep 0.2
done
echo "the impaired link, 10 pings:"
ip netns exec "$bots_ns" ping -c 10 -i 0.2 -q 10.213.7.1 | tail -n 2 || true
set +e

# The walker says a line every 150 ms, faster than anyone types, so that many lines are on the
# impaired link at once, and a loss holds them back to arrive together: the chat budget is above
# all of its 40 lines, so that none is dropped however they bunch.
ip netns exec "$server_ns" "$server_program" --address 10.213.7.1 --port 50000 --trusted-address 10.213.7.2 \
  --chat-lines-per-second 50 \
  --database "$work/world.db" --data-dir "$data_dir" </dev/null >"$work/server.log" 2>&1 &
server_pid=$!
for attempt in $(seq 1 100); do
  grep -q "listening on" "$work/server.log" && break
  sleep 0.1
done
grep -q "listening on" "$work/server.log" || { echo "the server did not start:"; cat "$work/server.log"; exit 1; }

ip netns exec "$bots_ns" "$bots_program" 10.213.7.1 50000
status=$?
echo "UDP packets the server's side dropped:"
ip netns exec "$server_ns" nft list table inet zorva_loss | grep -o 'chain [a-z]*\|packets [0-9]*' | paste - - || true
if [[ $status -ne 0 ]]; then
  echo "--- server log (last lines)"
  tail -n 200 "$work/server.log"
fi
exit $status
