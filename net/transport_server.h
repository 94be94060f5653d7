#pragma once
// The server side of the transport (wire in transport_wire.h), for the reference server, the
// bot's tests and the transport's own tests. Every packet from Receive carries the id of the
// peer that sent it; connection events (19, 21, 22) arrive as one-byte packets from that peer,
// and each peer's static data as the packet 24 + data, first of its packets.
#include "net/connection_limits.h"
#include "net/outgoing_message.h"
#include "net/packet.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class Bit_Stream;
class Clock_Source;
class Transport_Host;


class Transport_Server {
public:
    Transport_Server();
    explicit Transport_Server(const Clock_Source& clock);
    ~Transport_Server(); // every peer is told 21
    Transport_Server(const Transport_Server&) = delete;
    Transport_Server& operator=(const Transport_Server&) = delete;

    // Listens on bind_host:port ("" every address; port 0 any free port, see Port()).
    bool Start(const std::string& bind_host, uint16_t port, uint32_t max_connections = 255);
    // What one source address may do before it is a peer (connection_limits.h), and what was
    // refused of it since the last call.
    void Limit_Connections(const Connection_Limits& limits);
    std::vector<Refused_Connects> Take_Refused_Connects();
    // Answers the status query (net/status_query.h) with answer(most bytes), from the thread
    // that services the host.
    void Answer_Status_Queries(std::function<std::string(size_t most)> answer);
    void Stop();
    uint16_t Port() const;

    bool Send(const Bit_Stream& stream, int priority, int reliability, int channel, Peer_Id to);
    bool Send(const uint8_t* data, size_t length, int priority, int reliability, int channel,
              Peer_Id to);
    // Sends to each listed peer, one ENet packet shared by all; answers how many accepted it.
    size_t Send(const uint8_t* data, size_t length, int priority, int reliability, int channel,
                std::span<const Peer_Id> to);
    // Sends each message to its peers, then flushes: what the batch holds for one peer leaves
    // together. Answers how many sends were taken.
    size_t Send_And_Flush(std::span<const Outgoing_Message> messages, int reliability, int channel);
    // Sends to every connected peer but except; answers how many accepted it.
    size_t Send_To_All(const uint8_t* data, size_t length, int priority, int reliability,
                       int channel, Peer_Id except = UNASSIGNED_PLAYER_ID);

    Packet* Receive();
    void DeallocatePacket(Packet* packet);
    // Waits up to timeout_ms until Receive has a packet (on the socket, from this thread); true
    // when it has.
    bool Wait(uint32_t timeout_ms);
    // The same until a moment of the steady clock, to the microsecond.
    bool Wait_Until(std::chrono::steady_clock::time_point deadline);

    // Sends what medium and low priority sends have queued now: many messages to one peer then
    // leave in one datagram.
    void Flush();

    // The peer leaves with reason (1 on purpose, 3 refused) once what was sent to it is out.
    void Close_Peer(Peer_Id peer, uint32_t reason);

    bool Is_Connected(Peer_Id peer) const;
    std::vector<Peer_Id> Connected_Peers() const;
    std::vector<uint8_t> Static_Data(Peer_Id peer) const;
    uint32_t GetLastPing(Peer_Id peer) const;
    bool Has_Clock_Estimate(Peer_Id peer) const;
    std::string Peer_Address(Peer_Id peer) const; // "a.b.c.d:port"

private:
    std::unique_ptr<Transport_Host> host;
};
