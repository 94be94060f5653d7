/*
 * Queues messages in flat byte and peer vectors until a delivery sends them all as one batch, in
 * posting order.
 */
#include "server/world_outbox.h"

#include "net/transport_wire.h"
#include "server/client_link.h"

void World_Outbox::Post(std::span<const Peer_Id> to, const Bit_Stream& message)
{
    if (to.empty())
        return;
    // Must come before the inserts: the sizes now are where this message starts.
    messages.push_back({bytes.size(), message.Length_In_Bytes(), peers.size(), to.size()});
    bytes.insert(bytes.end(), message.Data(), message.Data() + message.Length_In_Bytes());
    peers.insert(peers.end(), to.begin(), to.end());
}

void World_Outbox::Deliver()
{
    if (messages.empty())
        return;
    batch.clear();
    for (const Posted_Message& message : messages)
        batch.push_back({bytes.data() + message.first_byte, message.length,
                         std::span<const Peer_Id>(peers.data() + message.first_peer, message.peers)});
    clients.Send_And_Flush(batch, RELIABLE_ORDERED, APPLICATION_CHANNEL);
    // Only after sending, as the batch points into these vectors.
    messages.clear();
    bytes.clear();
    peers.clear();
}
