#pragma once
// A bare ENet host speaking the wire by hand, for tests that look at the exact bytes and flags
// our transport puts on a loopback socket, or that need a peer which misbehaves (a wrong version,
// a pong that lies, a peer that vanishes without a word).
#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

struct Raw_Event {
    ENetEventType type;
    ENetPeer* peer;
    uint8_t channel;
    uint32_t data;  // connect / disconnect data
    uint32_t flags; // packet flags
    std::vector<uint8_t> bytes;
};

class Raw_Enet_Peer {
public:
    // A server on 127.0.0.1 (any free port), or a client when server is false.
    explicit Raw_Enet_Peer(bool server)
    {
        enet_initialize();
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = 0;
        host = enet_host_create(server ? &address : nullptr, 4, 2, 0, 0);
    }
    ~Raw_Enet_Peer()
    {
        if (host)
            enet_host_destroy(host);
    }
    Raw_Enet_Peer(const Raw_Enet_Peer&) = delete;
    Raw_Enet_Peer& operator=(const Raw_Enet_Peer&) = delete;

    uint16_t Port() const { return host->address.port; }
    // Datagrams this host has received so far.
    uint32_t Datagrams_Received() const { return host->totalReceivedPackets; }

    ENetPeer* Connect(uint16_t port, uint32_t data)
    {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        return enet_host_connect(host, &address, 2, data);
    }

    // The next event within ms, servicing the host meanwhile.
    std::optional<Raw_Event> Next_Event(int ms)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        ENetEvent event;
        do {
            if (enet_host_service(host, &event, 5) > 0) {
                Raw_Event raw{event.type, event.peer, event.channelID, event.data, 0, {}};
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    raw.flags = event.packet->flags;
                    raw.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                    enet_packet_destroy(event.packet);
                }
                return raw;
            }
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

    // The next packet received on channel, skipping everything else, within ms.
    std::optional<Raw_Event> Next_Packet_On(uint8_t channel, int ms)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            auto event = Next_Event(5);
            if (event && event->type == ENET_EVENT_TYPE_RECEIVE && event->channel == channel)
                return event;
        }
        return std::nullopt;
    }

    void Send(ENetPeer* peer, uint8_t channel, const std::vector<uint8_t>& bytes, uint32_t flags)
    {
        enet_peer_send(peer, channel, enet_packet_create(bytes.data(), bytes.size(), flags));
        enet_host_flush(host);
    }

    // A goodbye with data, sent at once; nothing is serviced, so its acknowledgement waits unread
    // until the next Next_Event (whose first step sends the goodbye again if that took long).
    void Say_Goodbye(ENetPeer* peer, uint32_t data)
    {
        enet_peer_disconnect(peer, data);
        enet_host_flush(host);
    }

    // Gone without a goodbye: the other side only notices by its time-out.
    void Vanish()
    {
        enet_host_destroy(host);
        host = nullptr;
    }

private:
    ENetHost* host = nullptr;
};
