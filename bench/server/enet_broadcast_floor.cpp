// The floor of the server's sending: a bare ENet host set up like the server's (2 channels, 255
// peers plus 16 spare slots, no bandwidth limit, the same largest packet and peer time-out) that
// waits on its socket until a packet arrives or its next step is due, and at every step sends
// what the server sent in as long: the same datagrams a second, the same packets (one ENet
// command a recipient) a second and bytes a packet. A step's packets are made once and shared by
// the peers sent to in that step, as the server shares a message among its recipients; the peers
// are taken in turn, so that each waits as long as the datagrams a second leave it, and its
// packets of that step leave together in one flush. It answers clock pings and pings every peer
// once a second as the transport does; it neither reads nor decodes nor walks anything.
//   enet_broadcast_floor ADDRESS PEERS STEP_MS FIGURES_FILE
// prints "port N" once it listens on ADDRESS and "ready" once PEERS peers are connected; runs
// until SIGTERM/SIGINT. FIGURES_FILE holds "DATAGRAMS_PER_S PACKETS_PER_S BYTES_PER_PACKET", the
// server's; it is read at every SIGUSR1, which also prints "sent P packets D datagrams" (counted
// from the start) and starts the bound afresh from that moment. Before the first, it sends
// nothing but pings.
#include "bare_enet_host.h"

#include "net/transport_wire.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {
constexpr size_t SPARE_SERVER_SLOTS = 16; // as the transport keeps, to tell newcomers "server full"

volatile std::sig_atomic_t report_requested = 0;
void Request_Report(int)
{
    report_requested = 1;
}

struct Server_Figures {
    double datagrams_per_s = 0, packets_per_s = 0, bytes_per_packet = 0;
};

Server_Figures Read_Figures(const char* path)
{
    Server_Figures figures;
    std::ifstream in(path);
    in >> figures.datagrams_per_s >> figures.packets_per_s >> figures.bytes_per_packet;
    if (!in)
        return {};
    figures.bytes_per_packet = std::clamp(figures.bytes_per_packet, 1.0, double(MAXIMUM_PACKET_SIZE));
    return figures;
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
        std::erase_if(peers, [&](const Floor_Peer& p) { return p.peer == event.peer; });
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

// What the floor has sent, and the bound it keeps to since the last report.
struct Sending {
    Server_Figures server;
    uint64_t packets = 0; // application packets handed to a peer (one command each)
    enet_uint32 since = 0;
    uint64_t packets_before = 0, datagrams_before = 0;
    size_t turn = 0;
};

// The step's share of what the bound still owes: `sends` peers, taken in turn, each given the
// same packets of the server's size, made once for all of them.
void Send_Step(ENetHost* host, std::vector<Floor_Peer>& peers, enet_uint32 now, Sending& sending)
{
    static const std::vector<uint8_t> bytes(MAXIMUM_PACKET_SIZE, 0);
    const double seconds = ENET_TIME_DIFFERENCE(now, sending.since) / 1000.0;
    const double owed_datagrams =
        sending.server.datagrams_per_s * seconds - double(host->totalSentPackets - sending.datagrams_before);
    const double owed_packets = sending.server.packets_per_s * seconds - double(sending.packets - sending.packets_before);
    // Whole packets only: what is left of one stays owed to the next step.
    const size_t packets = size_t(std::max(0.0, std::floor(owed_packets)));
    size_t sends = size_t(std::clamp(owed_datagrams, 0.0, double(peers.size())));
    sends = std::min(sends, packets); // a datagram carries a packet at least
    if (sends > 0) {
        // The first `more` peers sent to get one packet more than the others.
        const size_t each = packets / sends, more = packets % sends;
        const size_t size = size_t(std::lround(sending.server.bytes_per_packet));
        std::vector<ENetPacket*> step_packets;
        for (size_t i = 0; i < each + (more > 0 ? 1 : 0); ++i)
            if (ENetPacket* packet = enet_packet_create(bytes.data(), size, ENET_PACKET_FLAG_RELIABLE))
                step_packets.push_back(packet);
        for (size_t sent = 0; sent < sends; ++sent) {
            ENetPeer* peer = peers[sending.turn++ % peers.size()].peer;
            const size_t given = std::min(step_packets.size(), each + (sent < more ? 1 : 0));
            for (size_t i = 0; i < given; ++i)
                if (enet_peer_send(peer, APPLICATION_CHANNEL, step_packets[i]) == 0)
                    ++sending.packets;
        }
        for (ENetPacket* packet : step_packets)
            if (packet->referenceCount == 0)
                enet_packet_destroy(packet);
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
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s ADDRESS PEERS STEP_MS FIGURES_FILE\n", argv[0]);
        return 2;
    }
    const size_t wanted_peers = size_t(std::max(1, std::atoi(argv[2])));
    const enet_uint32 step_ms = enet_uint32(std::max(1, std::atoi(argv[3])));
    const char* figures_path = argv[4];
    ENetHost* host = Open_Bare_Enet_Host(argv[1], MAXIMUM_SERVER_PEERS + SPARE_SERVER_SLOTS, "enet_broadcast_floor");
    if (!host)
        return 1;
    std::signal(SIGUSR1, Request_Report);

    std::vector<Floor_Peer> peers;
    ENetEvent event;
    while (!Stop_Requested() && peers.size() < wanted_peers)
        if (enet_host_service(host, &event, 100) > 0)
            Handle(event, peers);
    std::printf("ready\n");
    std::fflush(stdout);

    Sending sending;
    enet_uint32 next_step = enet_time_get();
    while (!Stop_Requested()) {
        const enet_uint32 now = enet_time_get();
        if (report_requested) {
            report_requested = 0;
            std::printf("sent %llu packets %llu datagrams\n", static_cast<unsigned long long>(sending.packets),
                        static_cast<unsigned long long>(host->totalSentPackets));
            std::fflush(stdout);
            sending.server = Read_Figures(figures_path);
            sending.since = now;
            sending.packets_before = sending.packets;
            sending.datagrams_before = host->totalSentPackets;
            next_step = now;
        }
        if (!ENET_TIME_LESS(now, next_step) && !peers.empty()) {
            Send_Step(host, peers, now, sending);
            enet_host_flush(host);
            next_step += step_ms;
            if (ENET_TIME_LESS(next_step, now)) // fallen a step behind: carry on from now
                next_step = now + step_ms;
            continue;
        }
        if (enet_host_service(host, &event, std::min<enet_uint32>(ENET_TIME_DIFFERENCE(next_step, now), step_ms)) > 0)
            Handle(event, peers);
    }
    Close_Bare_Enet_Host(host);
    return 0;
}
