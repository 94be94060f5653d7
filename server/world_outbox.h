#pragma once
// The one road from the world to the players' connections. The world posts its messages here as
// it goes; each world step ends with Deliver, which hands them all to the transport in the order
// posted: each message is one packet shared by its recipients, and what a step holds for one
// peer leaves in one datagram (as far as the datagram's size allows), with one flush.
#include "net/bit_stream.h"
#include "net/outgoing_message.h"
#include "net/packet.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class Client_Sender;

class World_Outbox {
public:
    explicit World_Outbox(Client_Sender& clients) : clients(clients) {}

    // Nothing is sent for an empty list.
    void Post(std::span<const Peer_Id> to, const Bit_Stream& message);
    // Everything posted since the last delivery, reliable and ordered; then it is forgotten.
    void Deliver();
    size_t Posted() const { return messages.size(); }

private:
    struct Posted_Message {
        size_t first_byte, length, first_peer, peers;
    };

    Client_Sender& clients;
    std::vector<uint8_t> bytes;
    std::vector<Peer_Id> peers;
    std::vector<Posted_Message> messages;
    std::vector<Outgoing_Message> batch; // kept to reuse its memory
};
