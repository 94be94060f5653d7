#pragma once
// What the transport hands the program: one received message, or a one-byte connection event,
// with the identity of the peer it came from. Packets come from Receive() and go back through
// DeallocatePacket() of the host that gave them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A peer of a host, for as long as its connection lasts. Ids are never reused within a host,
// so an id kept after the peer left names nobody instead of a newcomer.
using Peer_Id = uint32_t;
constexpr Peer_Id UNASSIGNED_PLAYER_ID = 0;

// data points into the packet's own bytes, so a packet is never copied or moved: Make builds
// one, and it lives behind its pointer until it is given back.
struct Packet {
    // The packet of length bytes from data, as sent by sender.
    static std::unique_ptr<Packet> Make(Peer_Id sender, const uint8_t* data, size_t length);

    Packet(const Packet&) = delete;
    Packet& operator=(const Packet&) = delete;

    Peer_Id sender = UNASSIGNED_PLAYER_ID;
    uint8_t* data = nullptr;  // points into bytes
    uint32_t length = 0;      // in bytes
    uint32_t bit_size = 0;    // length * 8
    std::vector<uint8_t> bytes;
    // GetTime() when it was made, as the transport took it from the socket: a program that falls
    // behind still knows when it came.
    uint32_t arrived_at = 0;

private:
    Packet() = default;
};

// Packet identifiers of the transport below the first game message id.
enum Transport_Packet_Id : uint8_t {
    ID_REMOTE_DISCONNECTION_NOTIFICATION = 12,
    ID_REMOTE_CONNECTION_LOST = 13,
    ID_REMOTE_NEW_INCOMING_CONNECTION = 14,
    ID_REMOTE_EXISTING_CONNECTION = 15,
    ID_CONNECTION_REQUEST_ACCEPTED = 18,
    ID_NEW_INCOMING_CONNECTION = 19,
    ID_NO_FREE_INCOMING_CONNECTIONS = 20,
    ID_DISCONNECTION_NOTIFICATION = 21,
    ID_CONNECTION_LOST = 22,
    ID_TIMESTAMP = 23,
    ID_RECEIVED_STATIC_DATA = 24,
};

// Packets whose first byte is this or more are game messages.
constexpr uint8_t FIRST_GAME_MESSAGE_ID = 48;

enum Packet_Priority : int {
    SYSTEM_PRIORITY = 0,
    HIGH_PRIORITY = 1,
    MEDIUM_PRIORITY = 2,
    LOW_PRIORITY = 3,
};

enum Packet_Reliability : int {
    UNRELIABLE = 0,
    UNRELIABLE_SEQUENCED = 1,
    RELIABLE = 2,
    RELIABLE_ORDERED = 3,
    RELIABLE_SEQUENCED = 4,
};
