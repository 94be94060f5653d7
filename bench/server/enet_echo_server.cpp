// The floor of a relay: a bare ENet host set up like the game's transport (2 channels, the same
// largest packet and peer time-out) that sends every channel-0 packet straight back to its sender
// with the flags it came with and flushes at once. It waits on its socket and does nothing else.
//   enet_echo_server ADDRESS   prints "port N" once it listens there, runs until SIGTERM/SIGINT
#include "bare_enet_host.h"

#include "net/transport_wire.h"

#include <enet/enet.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ADDRESS\n", argv[0]);
        return 2;
    }
    ENetHost* host = Open_Bare_Enet_Host(argv[1], 16, "enet_echo_server");
    if (!host)
        return 1;
    ENetEvent event;
    while (!Stop_Requested()) {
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
    Close_Bare_Enet_Host(host);
    return 0;
}
