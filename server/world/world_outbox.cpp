/*
 * Gathers messages and their recipients in flat vectors and hands them to the transport as one
 * batch. Each peer with something queued has an entry telling whether it is urgent and how long it
 * has waited. When only some peers are due, every message's recipients are split between two
 * queues, one sent and one kept, both in posting order.
 */
#include "server/world/world_outbox.h"

#include "game/clock.h"
#include "net/transport_wire.h"
#include "server/world/client_link.h"

#include <utility>

void World_Outbox::Posts::Add(std::span<const Peer_Id> to, const uint8_t* data, size_t length)
{
    // Offsets, since growing vectors move: after 8 bytes for 3 peers, 5 bytes for 2 are {8, 5, 3,
    // 2}.
    messages.push_back({bytes.size(), length, peers.size(), to.size()});
    bytes.insert(bytes.end(), data, data + length);
    peers.insert(peers.end(), to.begin(), to.end());
}

void World_Outbox::Posts::Clear()
{
    bytes.clear();
    peers.clear();
    messages.clear();
}

void World_Outbox::Post(std::span<const Peer_Id> to, const Bit_Stream& message)
{
    Post(to, message, true);
}

void World_Outbox::Post_Later(std::span<const Peer_Id> to, const Bit_Stream& message)
{
    Post(to, message, false);
}

void World_Outbox::Post(std::span<const Peer_Id> to, const Bit_Stream& message, bool at_once)
{
    if (to.empty())
        return;
    posted.Add(to, message.Data(), message.Length_In_Bytes());
    deliveries_posted += to.size();
    const uint32_t now = GetTime();
    for (Peer_Id peer : to) {
        // An existing entry keeps its older time, so new posts never prolong the wait.
        Waiting& peer_waiting = waiting.try_emplace(peer, Waiting{false, now}).first->second;
        peer_waiting.at_once = peer_waiting.at_once || at_once;
    }
}

void World_Outbox::Deliver()
{
    Send(posted);
    posted.Clear();
    waiting.clear();
}

void World_Outbox::Deliver_Due()
{
    const uint32_t now = GetTime();
    size_t due_peers = 0;
    for (auto& [peer, peer_waiting] : waiting) {
        // Unsigned subtraction survives the clock's wrap: since 4294967290, now 94 gives 100,
        // which is due.
        peer_waiting.due = peer_waiting.at_once || now - peer_waiting.since >= LATER_MS;
        due_peers += peer_waiting.due ? 1 : 0;
    }
    if (due_peers == 0)
        return;
    if (due_peers == waiting.size()) {
        Deliver();
        return;
    }
    due.Clear();
    kept.Clear();
    std::vector<Peer_Id> to_due, to_kept;
    for (const Posted_Message& message : posted.messages) {
        to_due.clear();
        to_kept.clear();
        for (size_t i = 0; i < message.peers; ++i) {
            const Peer_Id peer = posted.peers[message.first_peer + i];
            (waiting.at(peer).due ? to_due : to_kept).push_back(peer);
        }
        const uint8_t* data = posted.bytes.data() + message.first_byte;
        if (!to_due.empty())
            due.Add(to_due, data, message.length);
        if (!to_kept.empty())
            kept.Add(to_kept, data, message.length);
    }
    Send(due);
    // The old queue lands in kept, cleared before the next split.
    std::swap(posted, kept);
    std::erase_if(waiting, [](const auto& entry) { return entry.second.due; });
}

void World_Outbox::Send(const Posts& sent)
{
    if (sent.messages.empty())
        return;
    batch.clear();
    // Entries point into sent's vectors, which must stay unchanged until the call below.
    for (const Posted_Message& message : sent.messages)
        batch.push_back({sent.bytes.data() + message.first_byte, message.length,
                         std::span<const Peer_Id>(sent.peers.data() + message.first_peer, message.peers)});
    clients.Send_And_Flush(batch, RELIABLE_ORDERED, APPLICATION_CHANNEL);
}
