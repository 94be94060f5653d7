// The floor of the server's sending: a bare ENet host set up like the server's (2 channels, 255
// peers plus 16 spare slots, no bandwidth limit, the same largest packet and peer time-out) that
// waits on its socket until a packet arrives or its next step is due, and at every step sends each
// of the step's packets, reliable, as one ENet packet shared by every peer, then flushes once. The
// steps are read from a file, one line a step of packet sizes in bytes ("18 18 31", or empty for a
// step with nothing to say), replayed in turn. It answers clock pings and pings every peer once a
// second as the transport does; it neither reads nor decodes nor walks anything.
// Given the datagrams a second the server sent, it keeps to them as the server does when some
// clients have nothing in view to hear: such a peer's packets wait for a later step, at most
// 100 ms, and leave together (the peers that wait are taken in turn).
//   enet_broadcast_floor STEPS_FILE STEP_MS PEERS [DATAGRAMS_PER_SECOND]
// prints "port N" once it listens on 127.0.0.1 and "ready" once PEERS peers are connected; runs
// until SIGTERM/SIGINT.
#include "bare_enet_host.h"

#include "net/transport_wire.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr size_t SPARE_SERVER_SLOTS = 16; // as the transport keeps, to tell newcomers "server full"
constexpr enet_uint32 LONGEST_WAIT_MS = 100; // the server's bound for news a client need not see at once

std::vector<std::vector<size_t>> Read_Steps(const char* path)
{
    std::vector<std::vector<size_t>> steps;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream sizes(line);
        std::vector<size_t>& step = steps.emplace_back();
        for (size_t size = 0; sizes >> size;)
            if (size > 0 && size <= MAXIMUM_PACKET_SIZE)
                step.push_back(size);
    }
    return steps;
}

// A packet held for a peer that waits keeps a reference of ours, so that ENet does not free it
// when the other peers have had it acknowledged.
void Hold(ENetPacket* packet)
{
    ++packet->referenceCount;
}
void Release(ENetPacket* packet)
{
    if (--packet->referenceCount == 0)
        enet_packet_destroy(packet);
}

// Clock pings and pongs go unsequenced on their channel, as the transport sends them.
void Send_Clock_Message(ENetPeer* peer, const std::vector<uint8_t>& message)
{
    ENetPacket* packet = enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet && enet_peer_send(peer, CLOCK_CHANNEL, packet) != 0)
        enet_packet_destroy(packet);
}

struct Floor_Peer {
    ENetPeer* peer;
    enet_uint32 last_ping = 0;
    std::vector<ENetPacket*> waiting; // held, oldest first
    enet_uint32 waiting_since = 0;
};

// What arrives: acknowledgements (ENet's own), the receivers' static data and their clock pings,
// which are answered, and connects and leaves.
void Handle(const ENetEvent& event, std::vector<Floor_Peer>& peers)
{
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
        enet_peer_timeout(event.peer, 0, PEER_TIMEOUT_MINIMUM_MS, PEER_TIMEOUT_MAXIMUM_MS);
        peers.push_back({event.peer, enet_time_get()});
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        std::erase_if(peers, [&](const Floor_Peer& p) {
            if (p.peer != event.peer)
                return false;
            std::for_each(p.waiting.begin(), p.waiting.end(), Release);
            return true;
        });
        break;
    case ENET_EVENT_TYPE_RECEIVE: {
        const std::optional<Clock_Message> message =
            event.channelID == CLOCK_CHANNEL ? Read_Clock_Message(event.packet->data, event.packet->dataLength) : std::nullopt;
        if (message && message->kind == CLOCK_PING)
            Send_Clock_Message(event.peer, Make_Clock_Pong(message->sent_clock, enet_time_get()));
        enet_packet_destroy(event.packet);
        break;
    }
    case ENET_EVENT_TYPE_NONE:
        break;
    }
}

// The step's packets to every peer, except that at most `sends` peers (those that waited longest
// past LONGEST_WAIT_MS always) are sent what they hold; the rest keep it for a later step.
void Send_Step(const std::vector<size_t>& sizes, std::vector<Floor_Peer>& peers, enet_uint32 now, size_t sends,
               size_t& turn)
{
    static const std::vector<uint8_t> bytes(MAXIMUM_PACKET_SIZE, 0);
    for (size_t size : sizes) {
        ENetPacket* packet = enet_packet_create(bytes.data(), size, ENET_PACKET_FLAG_RELIABLE);
        if (!packet)
            continue;
        Hold(packet); // until every peer holds it
        for (Floor_Peer& p : peers) {
            if (p.waiting.empty())
                p.waiting_since = now;
            Hold(packet);
            p.waiting.push_back(packet);
        }
        Release(packet);
    }
    auto send = [](Floor_Peer& p) {
        for (ENetPacket* packet : p.waiting) {
            enet_peer_send(p.peer, APPLICATION_CHANNEL, packet);
            Release(packet);
        }
        p.waiting.clear();
    };
    for (Floor_Peer& p : peers)
        if (!p.waiting.empty() && now - p.waiting_since >= LONGEST_WAIT_MS) {
            send(p);
            sends -= std::min<size_t>(sends, 1);
        }
    for (size_t looked = 0; looked < peers.size() && sends > 0; ++looked) {
        Floor_Peer& p = peers[turn++ % peers.size()];
        if (!p.waiting.empty()) {
            send(p);
            --sends;
        }
    }
    for (Floor_Peer& p : peers) {
        if (now - p.last_ping < CLOCK_PING_INTERVAL_MS)
            continue;
        p.last_ping = now;
        Send_Clock_Message(p.peer, Make_Clock_Ping(now));
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s STEPS_FILE STEP_MS PEERS [DATAGRAMS_PER_SECOND]\n", argv[0]);
        return 2;
    }
    const std::vector<std::vector<size_t>> steps = Read_Steps(argv[1]);
    const enet_uint32 step_ms = enet_uint32(std::max(1, std::atoi(argv[2])));
    const size_t wanted_peers = size_t(std::max(1, std::atoi(argv[3])));
    const double datagrams_per_second = argc == 5 ? std::atof(argv[4]) : 0; // 0: no bound
    if (steps.empty()) {
        std::fprintf(stderr, "enet_broadcast_floor: no steps in %s\n", argv[1]);
        return 1;
    }
    ENetHost* host = Open_Bare_Enet_Host(MAXIMUM_SERVER_PEERS + SPARE_SERVER_SLOTS, "enet_broadcast_floor");
    if (!host)
        return 1;

    std::vector<Floor_Peer> peers;
    ENetEvent event;
    while (!Stop_Requested() && peers.size() < wanted_peers)
        if (enet_host_service(host, &event, 100) > 0)
            Handle(event, peers);
    std::printf("ready\n");
    std::fflush(stdout);

    size_t step = 0, turn = 0;
    const enet_uint32 started = enet_time_get();
    const enet_uint32 sent_before = host->totalSentPackets;
    enet_uint32 next_step = started;
    while (!Stop_Requested()) {
        const enet_uint32 now = enet_time_get();
        if (!ENET_TIME_LESS(now, next_step)) {
            // What the bound leaves for this step: each peer sent to costs one datagram.
            size_t sends = peers.size();
            if (datagrams_per_second > 0) {
                const double owed = datagrams_per_second * ENET_TIME_DIFFERENCE(now, started) / 1000.0 -
                                    double(host->totalSentPackets - sent_before);
                sends = size_t(std::clamp(owed, 0.0, double(peers.size())));
            }
            Send_Step(steps[step++ % steps.size()], peers, now, sends, turn);
            enet_host_flush(host);
            next_step += step_ms;
            if (ENET_TIME_LESS(next_step, now)) // fallen a step behind: carry on from now
                next_step = now + step_ms;
            continue;
        }
        if (enet_host_service(host, &event, ENET_TIME_DIFFERENCE(next_step, now)) > 0)
            Handle(event, peers);
    }
    Close_Bare_Enet_Host(host);
    return 0;
}
