#include "tests/server/raw_peer.h"

#include <enet/enet.h>

#include <stdexcept>
#include <string>

namespace {
void Initialise_Enet()
{
    // The function-local static runs enet_initialize once per process, however many peers are
    // made; a failure is remembered, so later calls throw too.
    static const bool initialised = enet_initialize() == 0;
    if (!initialised)
        throw std::runtime_error("enet_initialize failed");
}
} // namespace

Raw_Peer::Raw_Peer(uint16_t port, const char* from, std::chrono::milliseconds limit)
{
    Initialise_Enet();
    ENetAddress local{};
    enet_address_set_host_ip(&local, from);
    // Port 0 lets the system pick a free local port, so several peers can share one address.
    local.port = 0;
    host = enet_host_create(&local, 1, 2, 0, 0);
    if (!host)
        throw std::runtime_error("enet_host_create failed");
    ENetAddress server{};
    enet_address_set_host(&server, "127.0.0.1");
    server.port = port;
    peer = enet_host_connect(host, &server, 2, 1);
    ENetEvent event;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!connected && std::chrono::steady_clock::now() < deadline) {
        if (enet_host_service(host, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
            connected = true;
    }
    if (!connected) {
        enet_host_destroy(host); // a constructor that throws gets no destructor
        throw std::runtime_error("the raw peer could not connect");
    }
    // The explicit length 6 keeps the terminating zero, so 7 bytes go out: 24, five characters and
    // 0.
    const std::string version("0_488\0", 6);
    std::vector<uint8_t> static_data{24};
    static_data.insert(static_data.end(), version.begin(), version.end());
    Send(static_data);
}

Raw_Peer::~Raw_Peer()
{
    // A reset drops the connection without notifying the server.
    if (connected)
        enet_peer_reset(peer);
    enet_host_destroy(host);
}

void Raw_Peer::Leave()
{
    if (!connected)
        return;
    enet_peer_disconnect_now(peer, 0);
    connected = false;
}

void Raw_Peer::Send(const std::vector<uint8_t>& bytes, bool reliable)
{
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    enet_peer_send(peer, 0, packet);
    enet_host_flush(host);
}

void Raw_Peer::Service(std::chrono::milliseconds span)
{
    const auto deadline = std::chrono::steady_clock::now() + span;
    ENetEvent event;
    while (std::chrono::steady_clock::now() < deadline) {
        if (enet_host_service(host, &event, 5) <= 0)
            continue;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            ++received;
            enet_packet_destroy(event.packet);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            connected = false;
            reason = event.data;
            return;
        }
    }
}

// Works in slices of 20 ms, so it can overrun limit by about one slice. A disconnect that an
// earlier Service saw is answered at once from the stored reason; after Leave the answer is
// nothing.
std::optional<uint32_t> Raw_Peer::Wait_For_Disconnect(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (connected && std::chrono::steady_clock::now() < deadline)
        Service(std::chrono::milliseconds(20));
    return connected ? std::nullopt : reason;
}

Half_Open_Handshakes::Half_Open_Handshakes(uint16_t port, const char* from, int count)
{
    Initialise_Enet();
    ENetAddress local{};
    enet_address_set_host_ip(&local, from);
    // One peer slot for each attempt, since enet_host_connect returns null when no slot is free.
    host = enet_host_create(&local, size_t(count), 2, 0, 0);
    if (!host)
        throw std::runtime_error("enet_host_create failed");
    ENetAddress server{};
    enet_address_set_host(&server, "127.0.0.1");
    server.port = port;
    for (int i = 0; i < count; ++i)
        enet_host_connect(host, &server, 2, 1);
    enet_host_flush(host); // the attempts go out; the answers are never read
}

Half_Open_Handshakes::~Half_Open_Handshakes()
{
    enet_host_destroy(host);
}
