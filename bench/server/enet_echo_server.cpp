// The floor of a relay: a bare ENet host set up like the game's transport (2 channels, the same
// largest packet and peer time-out) that sends every channel-0 packet straight back to its sender
// with the flags it came with and flushes at once. It waits on its socket and does nothing else.
//   enet_echo_server   prints "port N" once it listens on 127.0.0.1, runs until SIGTERM/SIGINT
#include "net/transport_wire.h"

#include <enet/enet.h>

#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t stop_requested = 0;
void Request_Stop(int)
{
    stop_requested = 1;
}
} // namespace

int main()
{
    if (enet_initialize() != 0) {
        std::fprintf(stderr, "enet_echo_server: enet_initialize failed\n");
        return 1;
    }
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    ENetHost* host = enet_host_create(&address, 16, TRANSPORT_CHANNEL_COUNT, 0, 0);
    if (!host) {
        std::fprintf(stderr, "enet_echo_server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    host->maximumPacketSize = MAXIMUM_PACKET_SIZE;
    std::signal(SIGTERM, Request_Stop);
    std::signal(SIGINT, Request_Stop);
    std::printf("port %u\n", unsigned(host->address.port));
    std::fflush(stdout);

    ENetEvent event;
    while (!stop_requested) {
        if (enet_host_service(host, &event, 100) <= 0)
            continue;
        if (event.type == ENET_EVENT_TYPE_CONNECT)
            enet_peer_timeout(event.peer, 0, PEER_TIMEOUT_MINIMUM_MS, PEER_TIMEOUT_MAXIMUM_MS);
        if (event.type != ENET_EVENT_TYPE_RECEIVE)
            continue;
        if (event.channelID == APPLICATION_CHANNEL) {
            const enet_uint32 flags = event.packet->flags & (ENET_PACKET_FLAG_RELIABLE | ENET_PACKET_FLAG_UNSEQUENCED);
            ENetPacket* echo = enet_packet_create(event.packet->data, event.packet->dataLength, flags);
            if (echo && enet_peer_send(event.peer, APPLICATION_CHANNEL, echo) != 0)
                enet_packet_destroy(echo);
            enet_host_flush(host);
        }
        enet_packet_destroy(event.packet);
    }
    enet_host_destroy(host);
    enet_deinitialize();
    return 0;
}
