#pragma once
// What the server's sessions and its world need of the transport, and no more: messages to
// clients, and for the sessions the state of a connection and its closing. The server runs on
// the real transport through Transport_Link; tests give it a recording link and drive the world
// (through its outbox) and the sessions in-process, without sockets.
#include "net/connection_limits.h"
#include "net/message_catalogue.h"
#include "net/outgoing_message.h"
#include "net/packet.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class Bit_Stream;
class Transport_Server;

// Messages to clients.
class Client_Sender {
public:
    virtual ~Client_Sender() = default;
    // One message at once; false when the peer is not connected (nothing is sent then).
    virtual bool Send(Peer_Id peer, const Bit_Stream& message, Delivery delivery) = 0;
    // Each message to its peers, in order, then out together; answers how many sends were taken.
    virtual size_t Send_And_Flush(std::span<const Outgoing_Message> messages, int reliability, int channel) = 0;
};

// Messages to clients and their connections.
class Client_Link : public Client_Sender {
public:
    // The peer leaves with reason (1 on purpose, 2 server full, 3 refused) once what was sent to
    // it is out.
    virtual void Close_Peer(Peer_Id peer, uint32_t reason) = 0;
    virtual bool Is_Connected(Peer_Id peer) const = 0;
    virtual std::string Peer_Address(Peer_Id peer) const = 0; // "a.b.c.d:port"
    // Connection attempts the transport dropped since the last call (connection_limits.h).
    virtual std::vector<Refused_Connects> Take_Refused_Connects() = 0;
};

// The link over the server's transport.
class Transport_Link final : public Client_Link {
public:
    explicit Transport_Link(Transport_Server& transport) : transport(transport) {}

    bool Send(Peer_Id peer, const Bit_Stream& message, Delivery delivery) override;
    size_t Send_And_Flush(std::span<const Outgoing_Message> messages, int reliability, int channel) override;
    void Close_Peer(Peer_Id peer, uint32_t reason) override;
    bool Is_Connected(Peer_Id peer) const override;
    std::string Peer_Address(Peer_Id peer) const override;
    std::vector<Refused_Connects> Take_Refused_Connects() override;

private:
    Transport_Server& transport;
};
