#pragma once
// The one road from the world to the players' connections. The world posts its messages here as
// it goes; each world step ends with Deliver_Due, which hands what is due to the transport in the
// order posted: each message is one packet shared by its recipients, and what a step holds for
// one peer leaves in one datagram (as far as the datagram's size allows), with one flush.
//
// News a player cannot see (a hit far off, a chat line) may wait: posted "later", it leaves with
// the next datagram its peer gets anyway, or once it has waited LATER_MS. A crowd where everyone
// hears of something every step then costs each peer a datagram every LATER_MS rather than every
// step. A peer's messages always leave in the order posted.
#include "net/bit_stream.h"
#include "net/outgoing_message.h"
#include "net/packet.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

class Client_Sender;

class World_Outbox {
public:
    static constexpr uint32_t LATER_MS = 100;

    explicit World_Outbox(Client_Sender& clients) : clients(clients) {}

    // Nothing is sent for an empty list.
    void Post(std::span<const Peer_Id> to, const Bit_Stream& message);
    void Post_Later(std::span<const Peer_Id> to, const Bit_Stream& message);
    // Everything posted for the peers with something to have at once or something that has
    // waited LATER_MS, reliable and ordered; the rest waits.
    void Deliver_Due();
    // Everything posted, now (before a message that goes to a peer another way).
    void Deliver();
    size_t Posted() const { return posted.messages.size(); }
    // Messages times their recipients, posted since the outbox was made: the fan-out of what the
    // world was told between two readings.
    uint64_t Deliveries_Posted() const { return deliveries_posted; }

private:
    struct Posted_Message {
        size_t first_byte, length, first_peer, peers;
    };
    struct Waiting {
        bool at_once = false;
        uint32_t since = 0; // clock when its oldest message waiting was posted
        bool due = false;   // in this delivery
    };
    struct Posts {
        std::vector<uint8_t> bytes;
        std::vector<Peer_Id> peers;
        std::vector<Posted_Message> messages;
        void Add(std::span<const Peer_Id> to, const uint8_t* data, size_t length);
        void Clear();
    };

    void Post(std::span<const Peer_Id> to, const Bit_Stream& message, bool at_once);
    void Send(const Posts& due);

    Client_Sender& clients;
    Posts posted;
    uint64_t deliveries_posted = 0;
    std::unordered_map<Peer_Id, Waiting> waiting;
    // Kept to reuse their memory.
    Posts due, kept;
    std::vector<Outgoing_Message> batch;
};
