// The world's outbox over a real transport on 127.0.0.1: nothing leaves before the step's
// delivery, then everything in the order posted, to exactly its recipients, and what one peer
// gets in a step rides one datagram. In-process: news that may wait waits for its peer's next
// news to have at once, or its time, and never overtakes nor is overtaken.
#include "net/bit_stream.h"
#include "game/clock.h"
#include "net/transport_client.h"
#include "net/transport_server.h"
#include "net/transport_wire.h"
#include "server/world/client_link.h"
#include "server/world/world_outbox.h"
#include "tests/net/raw_enet_peer.h"
#include "tests/net/waiting.h"
#include "tests/server/recording_link.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Bit_Stream Message(uint8_t id, uint8_t value)
{
    Bit_Stream stream;
    stream.Write_U8(id);
    stream.Write_U8(value);
    return stream;
}

Peer_Id Accept(Transport_Server& server)
{
    auto incoming = Next_Packet(server);
    EXPECT_EQ(Hex_Of(incoming), "13");
    return incoming ? incoming->sender : UNASSIGNED_PLAYER_ID;
}

TEST(World_Outbox, HoldsWhatIsPostedUntilDeliveredThenSendsItInOrderToItsRecipients)
{
    Transport_Server server;
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    Transport_Client clients[2];
    std::vector<Peer_Id> peers;
    for (Transport_Client& client : clients) {
        client.Connect("127.0.0.1", server.Port(), 0, 0, 0);
        ASSERT_EQ(Hex_Of(Next_Packet(client)), "12");
        peers.push_back(Accept(server));
        ASSERT_EQ(Hex_Of(Next_Packet(server)), "18");
    }
    Transport_Link link(server);
    World_Outbox outbox(link);
    outbox.Post(peers, Message(80, 1));
    outbox.Post(std::vector<Peer_Id>{peers[1]}, Message(80, 2));
    outbox.Post(std::vector<Peer_Id>{}, Message(80, 3));
    outbox.Post(std::vector<Peer_Id>{peers[0]}, Message(80, 4));
    EXPECT_EQ(outbox.Posted(), 3u);
    EXPECT_EQ(Next_Packet(clients[0], 100), nullptr);
    EXPECT_EQ(Next_Packet(clients[1], 0), nullptr);

    outbox.Deliver();
    EXPECT_EQ(outbox.Posted(), 0u);
    EXPECT_EQ(Hex_Of(Next_Packet(clients[0])), "50 01");
    EXPECT_EQ(Hex_Of(Next_Packet(clients[0])), "50 04");
    EXPECT_EQ(Hex_Of(Next_Packet(clients[1])), "50 01");
    EXPECT_EQ(Hex_Of(Next_Packet(clients[1])), "50 02");

    // A recipient that has gone takes nothing; the others still get their copy.
    clients[0].Disconnect(100);
    ASSERT_EQ(Hex_Of(Next_Packet(server)), "15");
    outbox.Post(peers, Message(80, 5));
    outbox.Deliver();
    EXPECT_EQ(Hex_Of(Next_Packet(clients[1])), "50 05");
    EXPECT_EQ(Next_Packet(clients[1], 100), nullptr);
}

TEST(World_Outbox, WhatAStepHoldsForOnePeerRidesOneDatagram)
{
    Transport_Server server;
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    Raw_Enet_Peer raw(false);
    ASSERT_NE(raw.Connect(server.Port(), TRANSPORT_VERSION), nullptr);
    auto connected = raw.Next_Event(3000);
    ASSERT_TRUE(connected && connected->type == ENET_EVENT_TYPE_CONNECT);
    raw.Next_Event(20); // its acknowledgement completes the connection on the server's side
    const Peer_Id peer = Accept(server);
    // The server's first clock ping has come: the next one is a second away.
    ASSERT_TRUE(raw.Next_Packet_On(CLOCK_CHANNEL, 3000));

    Transport_Link link(server);
    World_Outbox outbox(link);
    for (uint8_t i = 1; i <= 5; ++i)
        outbox.Post(std::vector<Peer_Id>{peer}, Message(80, i));
    const uint32_t before = raw.Datagrams_Received();
    outbox.Deliver();
    for (uint8_t i = 1; i <= 5; ++i) {
        auto event = raw.Next_Packet_On(APPLICATION_CHANNEL, 3000);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->bytes, (std::vector<uint8_t>{80, i}));
    }
    // One datagram, or two when the next clock ping came on its own meanwhile.
    EXPECT_LE(raw.Datagrams_Received() - before, 2u);
}

// The bytes of what waits for peer, in order.
std::vector<std::vector<uint8_t>> Taken(Recording_Link& link, Peer_Id peer)
{
    const auto taken = link.Take_All(peer);
    return {taken.begin(), taken.end()};
}

TEST(World_Outbox, NewsThatMayWaitLeavesWithThePeersNextNewsOrOnceItHasWaitedItsTime)
{
    Manual_Clock clock(5000);
    Set_Clock_Source(&clock);
    Recording_Link link;
    World_Outbox outbox(link);
    const Peer_Id a = 1, b = 2;
    using Bytes = std::vector<std::vector<uint8_t>>;

    outbox.Post_Later(std::vector<Peer_Id>{a, b}, Message(80, 1));
    outbox.Post(std::vector<Peer_Id>{a}, Message(80, 2));
    outbox.Post_Later(std::vector<Peer_Id>{b}, Message(80, 3));
    outbox.Deliver_Due();
    EXPECT_EQ(Taken(link, a), (Bytes{{80, 1}, {80, 2}}));
    EXPECT_EQ(Taken(link, b), Bytes{});

    // b's news waits until the oldest of it has waited its time, then leaves in order.
    clock.Advance(World_Outbox::LATER_MS - 1);
    outbox.Post_Later(std::vector<Peer_Id>{b}, Message(80, 4));
    outbox.Deliver_Due();
    EXPECT_EQ(Taken(link, b), Bytes{});
    clock.Advance(1);
    outbox.Deliver_Due();
    EXPECT_EQ(Taken(link, b), (Bytes{{80, 1}, {80, 3}, {80, 4}}));
    EXPECT_EQ(outbox.Posted(), 0u);

    // What waits leaves ahead of news for the same peer that cannot wait, and a full delivery
    // takes everything.
    outbox.Post_Later(std::vector<Peer_Id>{a}, Message(80, 5));
    outbox.Post_Later(std::vector<Peer_Id>{b}, Message(80, 6));
    outbox.Deliver_Due();
    clock.Advance(10);
    outbox.Post(std::vector<Peer_Id>{a}, Message(80, 7));
    outbox.Deliver_Due();
    EXPECT_EQ(Taken(link, a), (Bytes{{80, 5}, {80, 7}}));
    EXPECT_EQ(Taken(link, b), Bytes{});
    outbox.Deliver();
    EXPECT_EQ(Taken(link, b), (Bytes{{80, 6}}));
    Set_Clock_Source(nullptr);
}

} // namespace
