/*
 * Forwards each call to the transport and returns its answer unchanged, with no check or state of
 * its own.
 */
#include "net/bit_stream.h"
#include "net/transport_server.h"
#include "server/world/client_link.h"

bool Transport_Link::Send(Peer_Id peer, const Bit_Stream& message, Delivery delivery)
{
    // The delivery is unpacked in the order the transport takes it, with the peer last.
    return transport.Send(message, delivery.priority, delivery.reliability, delivery.channel, peer);
}

size_t Transport_Link::Send_And_Flush(std::span<const Outgoing_Message> messages, int reliability, int channel)
{
    // One reliability and one channel serve the whole batch; no priority is passed.
    return transport.Send_And_Flush(messages, reliability, channel);
}

void Transport_Link::Close_Peer(Peer_Id peer, uint32_t reason)
{
    transport.Close_Peer(peer, reason);
}

bool Transport_Link::Is_Connected(Peer_Id peer) const
{
    return transport.Is_Connected(peer);
}

std::string Transport_Link::Peer_Address(Peer_Id peer) const
{
    return transport.Peer_Address(peer);
}

std::vector<Refused_Connects> Transport_Link::Take_Refused_Connects()
{
    return transport.Take_Refused_Connects();
}
