/*
 * Puts a server program's calls through to one Transport_Host built in the server role, which
 * holds the connections and the lock over them, while this class keeps no peer state of its own.
 * Start opens that host, Receive hands out its queued packets, and each goes back through
 * DeallocatePacket. Only a broadcast takes more than one call to the host: it lists the peers
 * first, then sends.
 */
#include "net/transport_server.h"

#include "net/bit_stream.h"
#include "net/transport_host.h"
#include "net/transport_wire.h"

Transport_Server::Transport_Server() : Transport_Server(Game_Time_Clock()) {}

// The host keeps clock by reference, so the source passed in must outlive this server.
Transport_Server::Transport_Server(const Clock_Source& clock)
    : host(std::make_unique<Transport_Host>(Transport_Host::Role::SERVER, clock))
{
}

// Defined here, where Transport_Host is a complete type: the header only declares it, and
// unique_ptr could not delete it there.
Transport_Server::~Transport_Server() = default;

bool Transport_Server::Start(const std::string& bind_host, uint16_t port, uint32_t max_connections)
{
    return host->Open(bind_host, port, max_connections);
}

void Transport_Server::Limit_Connections(const Connection_Limits& limits)
{
    host->Limit_Connections(limits);
}

std::vector<Refused_Connects> Transport_Server::Take_Refused_Connects()
{
    return host->Take_Refused_Connects();
}

// answer is called with the host's mutex held, and that mutex is not recursive, so it must not
// call back into this server.
void Transport_Server::Answer_Status_Queries(std::function<std::string(size_t most)> answer)
{
    host->Answer_Status_Queries(std::move(answer));
}

// The reason makes the peers report 21, a leaving on purpose, where another reason could reach
// them as 22.
void Transport_Server::Stop()
{
    host->Close(DISCONNECT_ON_PURPOSE);
}

uint16_t Transport_Server::Port() const
{
    return host->Port();
}

bool Transport_Server::Send(const Bit_Stream& stream, int priority, int reliability, int channel,
                            Peer_Id to)
{
    return Send(stream.Data(), stream.Length_In_Bytes(), priority, reliability, channel, to);
}

bool Transport_Server::Send(const uint8_t* data, size_t length, int priority, int reliability,
                            int channel, Peer_Id to)
{
    return host->Send(to, data, length, priority, reliability, channel);
}

size_t Transport_Server::Send(const uint8_t* data, size_t length, int priority, int reliability,
                              int channel, std::span<const Peer_Id> to)
{
    return host->Send(to, data, length, priority, reliability, channel);
}

size_t Transport_Server::Send_And_Flush(std::span<const Outgoing_Message> messages, int reliability, int channel)
{
    return host->Send_And_Flush(messages, reliability, channel);
}

// Works on a snapshot: a peer that connects after the list was taken misses this message. With
// peers 1, 2 and 3 and except 2, the list is 1, 3 and the answer at most 2. The default except is
// no peer's id, so nobody is skipped.
size_t Transport_Server::Send_To_All(const uint8_t* data, size_t length, int priority,
                                     int reliability, int channel, Peer_Id except)
{
    std::vector<Peer_Id> to;
    for (Peer_Id peer : host->Connected_Peers())
        if (peer != except)
            to.push_back(peer);
    return Send(data, length, priority, reliability, channel, to);
}

Packet* Transport_Server::Receive()
{
    return host->Receive();
}

void Transport_Server::DeallocatePacket(Packet* packet)
{
    Transport_Host::Deallocate(packet);
}

bool Transport_Server::Wait(uint32_t timeout_ms)
{
    return host->Wait(timeout_ms);
}

bool Transport_Server::Wait_Until(std::chrono::steady_clock::time_point deadline)
{
    return host->Wait_Until(deadline);
}

void Transport_Server::Flush()
{
    host->Flush();
}

void Transport_Server::Close_Peer(Peer_Id peer, uint32_t reason)
{
    host->Close_Peer(peer, reason);
}

bool Transport_Server::Is_Connected(Peer_Id peer) const
{
    return host->Is_Connected(peer);
}

std::vector<Peer_Id> Transport_Server::Connected_Peers() const
{
    return host->Connected_Peers();
}

std::vector<uint8_t> Transport_Server::Static_Data(Peer_Id peer) const
{
    return host->Static_Data(peer);
}

uint32_t Transport_Server::GetLastPing(Peer_Id peer) const
{
    return host->Last_Ping(peer);
}

// Tells whether an offset exists, not its value: an estimated offset of 0 still answers true.
bool Transport_Server::Has_Clock_Estimate(Peer_Id peer) const
{
    return host->Clock_Offset(peer).has_value();
}

std::string Transport_Server::Peer_Address(Peer_Id peer) const
{
    return host->Peer_Address(peer);
}
