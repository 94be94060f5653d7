// The transport over real sockets on 127.0.0.1: every host binds an ephemeral port, so these
// run in parallel with anything else.
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "game/clock.h"
#include "net/outgoing_message.h"
#include "net/packet.h"
#include "net/transport_client.h"
#include "net/transport_server.h"
#include "net/transport_wire.h"
#include "tests/net/hex.h"
#include "tests/net/raw_enet_peer.h"
#include "tests/net/waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// As an array its sizeof is 6, the zero included; a pointer would give the pointer's size. With
// the id byte in front, the packet on the wire has 7 bytes.
const char GAME_VERSION[] = "0_488"; // sent with its terminating zero

// A server and a client that are fully connected, with their start-up packets already taken on
// both sides, so a test's first Next_Packet returns something the test itself caused.
struct Connected_Pair {
    explicit Connected_Pair(uint32_t max_connections = MAXIMUM_SERVER_PEERS)
    {
        EXPECT_TRUE(server.Start("127.0.0.1", 0, max_connections));
        // Has to come before Connect, because the static data goes out as the first packet of the
        // new connection.
        client.SetStaticClientData(UNASSIGNED_PLAYER_ID, GAME_VERSION, sizeof GAME_VERSION);
        client.Connect("127.0.0.1", server.Port(), 0, 0, 0);
        EXPECT_EQ(Hex_Of(Next_Packet(client)), "12");
        auto incoming = Next_Packet(server);
        EXPECT_EQ(Hex_Of(incoming), "13");
        // The id is known only from the sender of this packet. If it never came, peer keeps the
        // unassigned value and the expectation above has already failed.
        if (incoming)
            peer = incoming->sender;
        EXPECT_EQ(Hex_Of(Next_Packet(server)), "18 30 5f 34 38 38 00");
    }
    Transport_Server server;
    Transport_Client client;
    Peer_Id peer = UNASSIGNED_PLAYER_ID;
};

TEST(Transport, StaticDataReachesTheServerBeforeAnyOtherPacket)
{
    Transport_Server server;
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    ASSERT_NE(server.Port(), 0);
    Transport_Client client;
    client.SetStaticClientData(UNASSIGNED_PLAYER_ID, GAME_VERSION, sizeof GAME_VERSION);
    EXPECT_FALSE(client.IsConnected());
    const uint8_t request[] = {62, 0, 0, 0, 0};
    // Before the connection stands a send is refused with false, so the caller has to wait for it
    // and try again.
    EXPECT_FALSE(client.Send(request, sizeof request, LOW_PRIORITY, RELIABLE_ORDERED, 0));

    client.Connect("127.0.0.1", server.Port(), 0, 0, 0);
    auto accepted = Next_Packet(client);
    EXPECT_EQ(Hex_Of(accepted), "12");
    EXPECT_TRUE(client.IsConnected());
    // Sent as soon as the client is accepted and before the server has read anything; it still
    // comes third, behind 13 and the static data.
    EXPECT_TRUE(client.Send(request, sizeof request, LOW_PRIORITY, RELIABLE_ORDERED, 0));

    auto incoming = Next_Packet(server);
    ASSERT_EQ(Hex_Of(incoming), "13");
    Peer_Id peer = incoming->sender;
    auto static_data = Next_Packet(server);
    EXPECT_EQ(Hex_Of(static_data), "18 30 5f 34 38 38 00");
    EXPECT_EQ(static_data->sender, peer);
    EXPECT_EQ(static_data->bit_size, 56u);
    auto message = Next_Packet(server);
    EXPECT_EQ(Hex_Of(message), "3e 00 00 00 00");
    EXPECT_EQ(message->sender, peer);

    EXPECT_EQ(Hex(server.Static_Data(peer)), "30 5f 34 38 38 00");
    EXPECT_TRUE(server.Is_Connected(peer));
    EXPECT_EQ(server.Connected_Peers(), std::vector<Peer_Id>{peer});
    // Only the start is compared, as the client's port is chosen by the system and not known here.
    // rfind with position 0 can match at the start alone.
    EXPECT_EQ(server.Peer_Address(peer).rfind("127.0.0.1:", 0), 0u);
}

TEST(Transport, DisconnectOnPurposeGives21OnTheOtherSide)
{
    {
        SCOPED_TRACE("client leaves");
        Connected_Pair pair;
        pair.client.Disconnect(100);
        // The leaving side changes its state at once, without waiting for the server, and gets no
        // 15 of its own; the short wait at the end of the block checks that.
        EXPECT_FALSE(pair.client.IsConnected());
        EXPECT_EQ(Hex_Of(Next_Packet(pair.server)), "15");
        EXPECT_FALSE(pair.server.Is_Connected(pair.peer));
        EXPECT_TRUE(pair.server.Connected_Peers().empty());
        EXPECT_EQ(Next_Packet(pair.client, 200), nullptr); // no event for the side that left
    }
    {
        SCOPED_TRACE("server closes the peer");
        Connected_Pair pair;
        pair.server.Close_Peer(pair.peer, DISCONNECT_ON_PURPOSE);
        EXPECT_FALSE(pair.server.Is_Connected(pair.peer));
        EXPECT_EQ(Hex_Of(Next_Packet(pair.client)), "15");
        EXPECT_FALSE(pair.client.IsConnected());
        EXPECT_EQ(Next_Packet(pair.server, 200), nullptr);
        const uint8_t chat[] = {57, 0, 0};
        // Once the peer is closed its id is no longer a valid target, and the send reports false
        // at once.
        EXPECT_FALSE(pair.server.Send(chat, sizeof chat, LOW_PRIORITY, RELIABLE_ORDERED, 0, pair.peer));
    }
    {
        SCOPED_TRACE("server stops");
        Connected_Pair pair;
        // Stopping says goodbye to the connected clients, so they get the same 15 as from a single
        // Close_Peer and need not run into a time-out.
        pair.server.Stop();
        EXPECT_EQ(Hex_Of(Next_Packet(pair.client)), "15");
        EXPECT_FALSE(pair.client.IsConnected());
    }
}

// The server may take a peer's connect event after the peer has already gone: the address is
// still known for every line about it, until the program has taken the news of its leaving.
TEST(Transport, APeerThatLeavesAtOnceKeepsItsAddressUntilItsLastEventIsTaken)
{
    Transport_Server server;
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    Transport_Client client;
    client.SetStaticClientData(UNASSIGNED_PLAYER_ID, GAME_VERSION, sizeof GAME_VERSION);
    client.Connect("127.0.0.1", server.Port(), 0, 0, 0);
    ASSERT_EQ(Hex_Of(Next_Packet(client)), "12");
    // Asks for the list of peers instead of taking packets, so that 13 and the static data stay in
    // the queue while the client leaves again.
    ASSERT_TRUE(Eventually([&] { return !server.Connected_Peers().empty(); }));
    client.Disconnect(100);
    ASSERT_TRUE(Eventually([&] { return server.Connected_Peers().empty(); }));

    // The peer has already gone, yet its events still come out complete and in order: 13, 18, 15.
    // The address has to last as long, and is dropped when 15 is taken.
    auto incoming = Next_Packet(server);
    ASSERT_EQ(Hex_Of(incoming), "13");
    const Peer_Id peer = incoming->sender;
    EXPECT_EQ(server.Peer_Address(peer).rfind("127.0.0.1:", 0), 0u) << server.Peer_Address(peer);
    EXPECT_EQ(Hex_Of(Next_Packet(server)), "18 30 5f 34 38 38 00");
    EXPECT_EQ(server.Peer_Address(peer).rfind("127.0.0.1:", 0), 0u) << server.Peer_Address(peer);
    EXPECT_EQ(Hex_Of(Next_Packet(server)), "15");
    EXPECT_EQ(server.Peer_Address(peer), ""); // gone for good: nothing is kept for it
}

// A server may close a connection the client is not reading (one that did not log in in time,
// while the player sits on a menu); the next connection must not start with that old goodbye.
TEST(Transport, ConnectingAgainDropsWhatTheOldConnectionLeftUnread)
{
    Connected_Pair pair;
    pair.server.Close_Peer(pair.peer, DISCONNECT_ON_PURPOSE);
    // Watches the state and leaves the packet 15 unread on purpose: that leftover is what the next
    // Connect has to discard.
    ASSERT_TRUE(Eventually([&] { return !pair.client.IsConnected(); }));
    pair.client.Connect("127.0.0.1", pair.server.Port(), 0, 0, 0);
    EXPECT_EQ(Hex_Of(Next_Packet(pair.client)), "12");
}

// A server whose goodbye was not acknowledged in time sends it again, to where the connection
// was: a connection made again from there must not take that for its own end (a connecting ENet
// peer has no session yet to tell the two apart).
TEST(Transport, AGoodbyeSentAgainDoesNotEndTheNextConnection)
{
    // A bare host does its network work only when the test calls it, which lets the test decide
    // when the acknowledgement is read.
    Raw_Enet_Peer server(true);
    Transport_Client client;
    client.Connect("127.0.0.1", server.Port(), 0, 0, 0);
    const auto first = server.Next_Event(3000);
    ASSERT_TRUE(first && first->type == ENET_EVENT_TYPE_CONNECT);
    ASSERT_EQ(Hex_Of(Next_Packet(client)), "12");
    // Sent but not serviced afterwards, so the acknowledgement waits unread and ENet takes the
    // goodbye for unanswered the next time it runs.
    server.Say_Goodbye(first->peer, DISCONNECT_ON_PURPOSE);
    ASSERT_EQ(Hex_Of(Next_Packet(client)), "15");
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), 0, 0, 0));
    // Well past the goodbye's time to be acknowledged (a few round trips of loopback) before the
    // server reads the acknowledgement: it sends the goodbye again first, then answers the new
    // attempt.
    std::this_thread::sleep_for(1500ms);
    std::optional<Raw_Event> event;
    do
        event = server.Next_Event(5000);
    while (event && event->type != ENET_EVENT_TYPE_CONNECT);
    ASSERT_TRUE(event) << "the new connection never completed";
    EXPECT_EQ(Hex_Of(Next_Packet(client)), "12");
    EXPECT_TRUE(client.IsConnected());
}

TEST(Transport, WhatWasSentBeforeClosingAPeerStillArrives)
{
    Connected_Pair pair;
    const uint8_t reply[] = {63, 0};
    ASSERT_TRUE(pair.server.Send(reply, sizeof reply, LOW_PRIORITY, RELIABLE_ORDERED, 0, pair.peer));
    // Closing right after the send must not overtake it: the reply still arrives first, then the
    // end of the connection. The reason decides the id, so a refusal gives 16 where a purposeful
    // close gives 15.
    pair.server.Close_Peer(pair.peer, DISCONNECT_REFUSED);
    EXPECT_EQ(Hex_Of(Next_Packet(pair.client)), "3f 00");
    EXPECT_EQ(Hex_Of(Next_Packet(pair.client)), "16"); // reason 3 is a lost connection to a client
}

TEST(Transport, FullServerAnswers20)
{
    // Room for one client, which the pair itself takes up, so the second has to be turned away.
    Connected_Pair pair(1);
    Transport_Client second;
    second.Connect("127.0.0.1", pair.server.Port(), 0, 0, 0);
    std::vector<std::string> seen;
    // The second client may see 12 before the refusal, so those packets are passed over. The loop
    // stops at the first other packet or after two seconds without one.
    while (auto packet = Next_Packet(second, 2000)) {
        seen.push_back(Hex_Of(packet));
        if (seen.back() != "12")
            break;
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "14");
    EXPECT_FALSE(second.IsConnected());
    EXPECT_EQ(Next_Packet(pair.server, 300), nullptr); // the server program never heard of it
    EXPECT_TRUE(pair.client.IsConnected());
}

TEST(Transport, WrongTransportVersionIsRefused)
{
    Transport_Server server;
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    Raw_Enet_Peer stranger(false);
    // The version travels as the data of ENet's connect request, so one number higher is all it
    // takes to be a stranger.
    stranger.Connect(server.Port(), TRANSPORT_VERSION + 1);
    std::optional<Raw_Event> event;
    // The connection may come about at ENet's level before it is refused, so a connect event is
    // skipped. The reason arrives as the data of the disconnect event.
    do
        event = stranger.Next_Event(3000);
    while (event && event->type != ENET_EVENT_TYPE_DISCONNECT);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->data, DISCONNECT_REFUSED);
    // The refusal stays inside the transport: the server program gets neither a 13 nor a goodbye
    // for a stranger.
    EXPECT_EQ(Next_Packet(server, 300), nullptr);
    EXPECT_TRUE(server.Connected_Peers().empty());
}

TEST(Transport, ClientThatVanishesGives22WithinTenSeconds)
{
    Transport_Server server;
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    // This client sends no static data, so no 18 comes after the 13 and the next packet can only
    // be the news of its loss.
    Raw_Enet_Peer client(false);
    client.Connect(server.Port(), TRANSPORT_VERSION);
    auto connected = client.Next_Event(3000);
    ASSERT_TRUE(connected && connected->type == ENET_EVENT_TYPE_CONNECT);
    client.Next_Event(200); // lets the last handshake step out
    ASSERT_EQ(Hex_Of(Next_Packet(server)), "13");
    client.Vanish();
    auto start = std::chrono::steady_clock::now();
    // Waits a little longer than the limit, so that a slow 16 is still seen and then fails on the
    // measured time below.
    EXPECT_EQ(Hex_Of(Next_Packet(server, 10500)), "16");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_TRUE(server.Connected_Peers().empty());
}

TEST(Transport, ServerThatVanishesGives22WithinTenSeconds)
{
    Raw_Enet_Peer server(true);
    Transport_Client client;
    client.Connect("127.0.0.1", server.Port(), 0, 0, 0);
    auto connected = server.Next_Event(3000);
    ASSERT_TRUE(connected && connected->type == ENET_EVENT_TYPE_CONNECT);
    // The client puts its transport version into the connect data, the same field the server
    // checks when it refuses a stranger.
    EXPECT_EQ(connected->data, TRANSPORT_VERSION);
    EXPECT_EQ(Hex_Of(Next_Packet(client)), "12");
    EXPECT_TRUE(client.IsConnected());
    server.Vanish();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Hex_Of(Next_Packet(client, 10500)), "16");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_FALSE(client.IsConnected());
}

TEST(Transport, AConnectionThatNeverSucceedsHandsNothing)
{
    Raw_Enet_Peer deaf(true); // bound, never serviced: nothing answers
    Transport_Client client;
    // True means that the attempt has begun, not that it will succeed; the outcome shows later in
    // IsConnected and the packets.
    EXPECT_TRUE(client.Connect("127.0.0.1", deaf.Port(), 0, 0, 0));
    EXPECT_EQ(client.Server_Host(), "127.0.0.1");
    auto start = std::chrono::steady_clock::now();
    // Watched for half a second more than the ten seconds within which a lost connection is
    // reported, so a late event for the failed attempt would be caught as well.
    while (std::chrono::steady_clock::now() - start < 10500ms) {
        EXPECT_FALSE(client.IsConnected());
        ASSERT_EQ(Next_Packet(client, 100), nullptr);
    }
}

// The static data leaves first, as one reliable 7-byte packet on channel 0, and clock pings
// start only once asked for.
TEST(Transport, BytesOnTheWireFromAClient)
{
    Raw_Enet_Peer server(true);
    Transport_Client client;
    client.SetStaticClientData(UNASSIGNED_PLAYER_ID, GAME_VERSION, sizeof GAME_VERSION);
    client.Connect("127.0.0.1", server.Port(), 0, 0, 0);
    auto first = server.Next_Packet_On(APPLICATION_CHANNEL, 3000);
    ASSERT_TRUE(first);
    EXPECT_EQ(Hex(first->bytes), "18 30 5f 34 38 38 00");
    EXPECT_TRUE(first->flags & ENET_PACKET_FLAG_RELIABLE);
    // The wait is as long as the one after StartOccasionalPing below, within which a ping has to
    // come, so the silence here means something.
    EXPECT_FALSE(server.Next_Packet_On(CLOCK_CHANNEL, 1500)) << "pinged before StartOccasionalPing";

    client.StartOccasionalPing();
    auto ping = server.Next_Packet_On(CLOCK_CHANNEL, 1500);
    ASSERT_TRUE(ping);
    // One byte for the kind and four for the sender's clock; a pong has nine bytes, as it echoes
    // that clock and adds its own.
    EXPECT_EQ(ping->bytes.size(), 5u);
    EXPECT_EQ(ping->bytes[0], CLOCK_PING);

    struct Case {
        int reliability;
        // The packet flags ENet should receive. The three reliable kinds share the same ones,
        // since ENet keeps reliable packets of a channel in order anyway. UNRELIABLE alone is
        // unsequenced and may be overtaken.
        bool reliable, unsequenced;
    } cases[] = {
        {UNRELIABLE, false, true},
        {UNRELIABLE_SEQUENCED, false, false},
        {RELIABLE, true, false},
        {RELIABLE_ORDERED, true, false},
        {RELIABLE_SEQUENCED, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reliability " << c.reliability);
        // The second byte repeats the kind, so a packet left over from an earlier row could not
        // pass for this one.
        const uint8_t message[] = {79, static_cast<uint8_t>(c.reliability)};
        ASSERT_TRUE(client.Send(message, sizeof message, HIGH_PRIORITY, c.reliability, 0));
        // Pings are running by now; reading the application channel alone keeps them out of the
        // comparison.
        auto sent = server.Next_Packet_On(APPLICATION_CHANNEL, 2000);
        ASSERT_TRUE(sent);
        EXPECT_EQ(Hex(sent->bytes), Hex(message, sizeof message));
        EXPECT_EQ((sent->flags & ENET_PACKET_FLAG_RELIABLE) != 0, c.reliable);
        EXPECT_EQ((sent->flags & ENET_PACKET_FLAG_UNSEQUENCED) != 0, c.unsequenced);
    }
}

TEST(Transport, RefusedSends)
{
    Connected_Pair pair;
    const uint8_t message[] = {79};
    // The clock channel belongs to the transport's own pings and pongs, so a program's message is
    // refused there.
    EXPECT_FALSE(pair.client.Send(message, 1, HIGH_PRIORITY, RELIABLE_ORDERED, CLOCK_CHANNEL));
    EXPECT_FALSE(pair.client.Send(message, 1, HIGH_PRIORITY, 5, 0));
    std::vector<uint8_t> too_big(MAXIMUM_PACKET_SIZE + 1, 80);
    EXPECT_FALSE(pair.client.Send(too_big.data(), too_big.size(), LOW_PRIORITY, RELIABLE_ORDERED, 0));
    EXPECT_FALSE(pair.server.Send(too_big.data(), too_big.size(), LOW_PRIORITY, RELIABLE_ORDERED, 0, pair.peer));
    // With one byte fewer the vector is exactly at the limit, which shows that the limit itself is
    // still allowed and arrives whole.
    too_big.pop_back();
    ASSERT_TRUE(pair.client.Send(too_big.data(), too_big.size(), LOW_PRIORITY, RELIABLE_ORDERED, 0));
    auto largest = Next_Packet(pair.server);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->length, MAXIMUM_PACKET_SIZE);
    EXPECT_EQ(pair.server.Send(message, 1, LOW_PRIORITY, RELIABLE_ORDERED, 0, pair.peer + 1000), false);
}

TEST(Transport, PongsAreAnsweredAndClockJunkIsNeverHandedOn)
{
    Raw_Enet_Peer server(true);
    Transport_Client client;
    client.Connect("127.0.0.1", server.Port(), 0, 0, 0);
    auto connected = server.Next_Event(3000);
    ASSERT_TRUE(connected && connected->type == ENET_EVENT_TYPE_CONNECT);
    ASSERT_EQ(Hex_Of(Next_Packet(client)), "12");

    // Three messages for the clock channel: a pong cut short at three bytes, one of an unknown
    // kind with a ping's length, and a proper ping. Only the last may be answered.
    server.Send(connected->peer, CLOCK_CHANNEL, {2, 1, 2}, ENET_PACKET_FLAG_RELIABLE);
    server.Send(connected->peer, CLOCK_CHANNEL, {9, 0, 0, 0, 0}, ENET_PACKET_FLAG_RELIABLE);
    server.Send(connected->peer, CLOCK_CHANNEL, Make_Clock_Ping(0x11223344), ENET_PACKET_FLAG_RELIABLE);
    server.Send(connected->peer, APPLICATION_CHANNEL, {80, 0, 0}, ENET_PACKET_FLAG_RELIABLE);

    auto pong = server.Next_Packet_On(CLOCK_CHANNEL, 2000);
    ASSERT_TRUE(pong);
    ASSERT_EQ(pong->bytes.size(), 9u);
    // Fourteen characters are the first five bytes: the kind and the echoed clock, low byte first.
    // The other four hold the client's own clock, which the test cannot predict.
    EXPECT_EQ(Hex(pong->bytes).substr(0, 14), "02 44 33 22 11");
    // Sent last, yet the first packet handed on, so nothing from the clock channel reached the
    // program.
    EXPECT_EQ(Hex_Of(Next_Packet(client)), "50 00 00");
    EXPECT_EQ(Next_Packet(client, 200), nullptr);
}

// Every client of a server is pinged at once when it connects and then once a second, whoever
// connected before or after it and whoever left meanwhile.
TEST(Transport, EveryClientIsPingedOnConnectingAndThenOnceASecond)
{
    using Clock = std::chrono::steady_clock;
    Transport_Server server;
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    struct Client {
        const char* name;
        // Times since the start of the test. An hour stands for not leaving during the test, and a
        // leaving time below one second marks the client whose pings are not judged.
        Clock::duration connects_at, leaves_at;
        std::unique_ptr<Raw_Enet_Peer> host = std::make_unique<Raw_Enet_Peer>(false);
        ENetPeer* peer = nullptr;
        std::optional<Clock::time_point> connected;
        std::vector<Clock::time_point> pings;
    };
    Client clients[] = {
        {"leaving at once", 0ms, 150ms}, {"first", 0ms, 1h}, {"second", 300ms, 1h}, {"third", 600ms, 1h}};
    const auto start = Clock::now();
    // The last client connects after 600 ms, which leaves it about two seconds: enough for the
    // ping on connecting and at least one more.
    while (Clock::now() - start < 2600ms) {
        for (Client& client : clients) {
            const auto now = Clock::now() - start;
            if (!client.peer && now >= client.connects_at)
                client.peer = client.host->Connect(server.Port(), TRANSPORT_VERSION);
            // The state check keeps the goodbye from being sent on every round, as the peer leaves
            // the connected state with the first call.
            if (client.connected && now >= client.leaves_at && client.peer->state == ENET_PEER_STATE_CONNECTED)
                enet_peer_disconnect(client.peer, DISCONNECT_ON_PURPOSE);
            if (!client.peer)
                continue;
            // With a time of 0 the host is still serviced once, for up to 5 ms, so one thread can
            // keep all four clients going in turn.
            auto event = client.host->Next_Event(0);
            if (event && event->type == ENET_EVENT_TYPE_CONNECT)
                client.connected = Clock::now();
            if (event && event->type == ENET_EVENT_TYPE_RECEIVE && event->channel == CLOCK_CHANNEL) {
                auto message = Read_Clock_Message(event->bytes.data(), event->bytes.size());
                if (message && message->kind == CLOCK_PING)
                    client.pings.push_back(Clock::now());
            }
        }
    }
    for (const Client& client : clients) {
        if (client.leaves_at < 1s)
            continue;
        SCOPED_TRACE(client.name);
        ASSERT_TRUE(client.connected);
        ASSERT_GE(client.pings.size(), 2u);
        // Measured from each client's own connection: a timer shared by the whole server could
        // leave a newcomer waiting for most of a second.
        EXPECT_LT(client.pings[0] - *client.connected, 400ms);
        for (size_t i = 1; i < client.pings.size(); ++i) {
            // The lower bound would catch extra pings set off by another client's arrival, the
            // upper one a ping lost when somebody left. The bounds are wide to allow for a busy
            // machine.
            EXPECT_GT(client.pings[i] - client.pings[i - 1], 800ms) << "ping " << i;
            EXPECT_LT(client.pings[i] - client.pings[i - 1], 1500ms) << "ping " << i;
        }
    }
}

// A pong that echoes a clock value 40 ms older than the ping's makes a round trip of 40 ms and
// the time the ping and the pong really took (on a loaded machine, tens of milliseconds); the
// next, 90 ms, shows that the latest one counts, not the best.
TEST(Transport, GetLastPingAnswersTheLatestRoundTrip)
{
    Raw_Enet_Peer server(true);
    Transport_Client client;
    client.StartOccasionalPing();
    EXPECT_EQ(client.GetLastPing(), 0u);
    client.Connect("127.0.0.1", server.Port(), 0, 0, 0);
    for (uint32_t delay : {40u, 90u}) {
        SCOPED_TRACE(delay);
        auto ping = server.Next_Packet_On(CLOCK_CHANNEL, 2000);
        ASSERT_TRUE(ping);
        auto message = Read_Clock_Message(ping->bytes.data(), ping->bytes.size());
        ASSERT_TRUE(message && message->kind == CLOCK_PING);
        server.Send(ping->peer, CLOCK_CHANNEL, Make_Clock_Pong(message->sent_clock - delay, 0), 0);
        EXPECT_TRUE(Eventually([&] { return client.GetLastPing() >= delay; }));
        EXPECT_LE(client.GetLastPing(), delay + (GetTime() - message->sent_clock));
    }
}

// Two hosts an hour apart: a stamp arrives in the receiver's clock, within rtt / 2 + 2 ms of
// the sender's moment.
TEST(Transport, TimeStampsArriveInTheReceiversClock)
{
    const uint32_t HOUR = 3600 * 1000;
    // Both clocks run in the same process, so the offset between them is known exactly and the
    // error of the estimate can be measured.
    Offset_Clock client_clock(0);
    Offset_Clock server_clock(HOUR);
    Transport_Server server(server_clock);
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    Transport_Client client(client_clock);
    client.StartOccasionalPing();
    client.Connect("127.0.0.1", server.Port(), 0, 0, 0);
    ASSERT_EQ(Hex_Of(Next_Packet(client)), "12");
    auto incoming = Next_Packet(server);
    ASSERT_EQ(Hex_Of(incoming), "13");
    Peer_Id peer = incoming->sender;
    // No static data was set here, yet the server still gets the packet 18, holding nothing but
    // its id.
    ASSERT_EQ(Hex_Of(Next_Packet(server)), "18");
    // Both directions are tested, and a stamp can be moved into the other clock only after an
    // offset has been estimated, so both ends are waited for.
    ASSERT_TRUE(Eventually([&] { return client.Has_Clock_Estimate() && server.Has_Clock_Estimate(peer); }));

    // Builds ten bytes: 17, the stamp, the message id, and the stamp again as the body, which
    // gives the receiver the sender's original value to compare with.
    auto stamped = [](uint32_t stamp, uint8_t id) {
        Bit_Stream stream;
        stream.Write_U8(ID_TIMESTAMP);
        stream.Write_U32(stamp);
        stream.Write_U8(id);
        stream.Write_U32(stamp); // the body keeps the sender's value: only bytes 1 to 4 change
        return stream;
    };
    auto stamp_of = [](const std::shared_ptr<Packet>& packet) {
        Bit_Reader in(packet->data, packet->length);
        uint8_t first, id;
        uint32_t stamp, body;
        EXPECT_TRUE(in.Read_U8(first) && in.Read_U32(stamp) && in.Read_U8(id) && in.Read_U32(body));
        return std::pair{stamp, body};
    };
    {
        SCOPED_TRACE("client to server");
        uint32_t sent = client_clock.Now();
        ASSERT_TRUE(client.Send(stamped(sent, 79), HIGH_PRIORITY, RELIABLE_ORDERED, 0));
        auto packet = Next_Packet(server);
        ASSERT_TRUE(packet);
        auto [stamp, body] = stamp_of(packet);
        EXPECT_EQ(body, sent);
        // The difference is taken unsigned and then read as signed, so a stamp slightly early
        // gives a small negative number: 3604999 against an expected 3605000 is -1.
        int32_t error = static_cast<int32_t>(stamp - (sent + HOUR));
        EXPECT_LE(std::abs(error), static_cast<int32_t>(server.GetLastPing(peer) / 2 + 2));
    }
    {
        SCOPED_TRACE("server to client");
        uint32_t sent = server_clock.Now();
        ASSERT_TRUE(server.Send(stamped(sent, 58), HIGH_PRIORITY, RELIABLE_ORDERED, 0, peer));
        auto packet = Next_Packet(client);
        ASSERT_TRUE(packet);
        auto [stamp, body] = stamp_of(packet);
        EXPECT_EQ(body, sent);
        // In this direction the hour is subtracted, because the client's clock is the one behind.
        // The difference is formed in the same unsigned way, so a result below zero wraps round
        // consistently.
        int32_t error = static_cast<int32_t>(stamp - (sent - HOUR));
        EXPECT_LE(std::abs(error), static_cast<int32_t>(client.GetLastPing() / 2 + 2));
    }
}

// Connects the clients one after the other: the server's ids for them, in their order, as far
// as each connection was told to both ends.
std::vector<Peer_Id> Connect_Each(Transport_Server& server, std::span<Transport_Client> clients)
{
    std::vector<Peer_Id> peers;
    for (Transport_Client& client : clients) {
        client.Connect("127.0.0.1", server.Port(), 0, 0, 0);
        EXPECT_EQ(Hex_Of(Next_Packet(client)), "12");
        auto incoming = Next_Packet(server);
        EXPECT_EQ(Hex_Of(incoming), "13");
        EXPECT_EQ(Hex_Of(Next_Packet(server)), "18");
        if (!incoming || incoming->length != 1)
            break;
        peers.push_back(incoming->sender);
    }
    return peers;
}

TEST(Transport, ServerSendsToOneManyOrAll)
{
    Transport_Server server;
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    Transport_Client clients[3];
    const std::vector<Peer_Id> peers = Connect_Each(server, clients);
    ASSERT_EQ(peers.size(), std::size(clients));
    EXPECT_NE(peers[0], peers[1]);
    EXPECT_NE(peers[1], peers[2]);

    const uint8_t to_all[] = {80, 1};
    EXPECT_EQ(server.Send_To_All(to_all, 2, LOW_PRIORITY, RELIABLE_ORDERED, 0, peers[0]), 2u);
    const uint8_t to_two[] = {80, 2};
    std::vector<Peer_Id> two{peers[0], peers[2]};
    EXPECT_EQ(server.Send(to_two, 2, LOW_PRIORITY, RELIABLE_ORDERED, 0, two), 2u);

    EXPECT_EQ(Hex_Of(Next_Packet(clients[0])), "50 02");
    EXPECT_EQ(Hex_Of(Next_Packet(clients[1])), "50 01");
    EXPECT_EQ(Hex_Of(Next_Packet(clients[2])), "50 01");
    EXPECT_EQ(Hex_Of(Next_Packet(clients[2])), "50 02");
    EXPECT_EQ(Next_Packet(clients[1], 100), nullptr);

    // An id is never given to a newcomer, so a stale one names nobody.
    clients[0].Disconnect(100);
    ASSERT_EQ(Hex_Of(Next_Packet(server)), "15");
    Transport_Client late;
    late.Connect("127.0.0.1", server.Port(), 0, 0, 0);
    auto incoming = Next_Packet(server);
    ASSERT_EQ(Hex_Of(incoming), "13");
    EXPECT_NE(incoming->sender, peers[0]);
    EXPECT_FALSE(server.Send(to_all, 2, LOW_PRIORITY, RELIABLE_ORDERED, 0, peers[0]));
}

// A batch leaves in two flushes, from a slot that moves on with every batch: wherever the first
// flush starts, each peer gets exactly its own messages, in order, and a packet the first flush
// sent unreliably is still there for the peers of the second.
TEST(Transport, ABatchReachesEachPeerInOrderWhereverItsFlushStarts)
{
    constexpr uint32_t LIMIT = 3; // 3 + 16 spare slots: the start comes round in 19 batches
    Transport_Server server;
    ASSERT_TRUE(server.Start("127.0.0.1", 0, LIMIT));
    Transport_Client clients[LIMIT];
    const std::vector<Peer_Id> peers = Connect_Each(server, clients);
    ASSERT_EQ(peers.size(), std::size(clients));
    const std::vector<Peer_Id> all = peers, first_and_last{peers[0], peers[2]}, middle{peers[1]};
    std::vector<std::string> expected[LIMIT];
    for (int round = 0; round < 20; ++round) {
        const int reliability = round % 2 ? UNRELIABLE : RELIABLE_ORDERED;
        const uint8_t one[] = {80, uint8_t(round), 1}, two[] = {80, uint8_t(round), 2}, three[] = {80, uint8_t(round), 3};
        const Outgoing_Message batch[] = {{one, 3, all}, {two, 3, first_and_last}, {three, 3, middle}};
        EXPECT_EQ(server.Send_And_Flush(batch, reliability, 0), 6u);
        for (const Outgoing_Message& message : batch)
            for (Peer_Id to : message.to)
                for (size_t c = 0; c < LIMIT; ++c)
                    if (peers[c] == to)
                        expected[c].push_back(Hex(message.data, message.length));
        // Each round read before the next. ENet may drop unreliable packets (its throttle, under
        // load): those that come must be the peer's own, in order.
        for (size_t c = 0; c < LIMIT; ++c) {
            std::vector<std::string> got;
            while (got.size() < expected[c].size())
                if (auto packet = Next_Packet(clients[c]))
                    got.push_back(Hex_Of(packet));
                else
                    break;
            if (reliability == UNRELIABLE) {
                auto next = expected[c].begin();
                for (const std::string& message : got) {
                    next = std::find(next, expected[c].end(), message);
                    ASSERT_NE(next, expected[c].end()) << message << " to client " << c << ", round " << round;
                    ++next;
                }
            } else {
                EXPECT_EQ(got, expected[c]) << "client " << c << ", round " << round;
            }
            expected[c].clear();
        }
    }
    for (Transport_Client& client : clients)
        EXPECT_EQ(Next_Packet(client, 50), nullptr);
}

// The program may sleep on the transport instead of polling it: Wait ends once there is
// something to Receive, however it came (a packet, an event), and says false after its time.
TEST(Transport, WaitEndsWhenSomethingCanBeReceived)
{
    Connected_Pair pair;
    // Both queues are empty after the set-up, so the wait runs out and returns false, and Receive
    // confirms that nothing was there.
    EXPECT_FALSE(pair.client.Wait(20));
    EXPECT_EQ(pair.client.Receive(), nullptr);
    EXPECT_FALSE(pair.server.Wait(20));

    const uint8_t message[] = {80, 1};
    // The sender needs a thread of its own, since this one is blocked in Wait. The 50 ms pause
    // makes it likely that the wait has begun before the message goes out.
    std::thread later([&] {
        std::this_thread::sleep_for(50ms);
        pair.server.Send(message, 2, MEDIUM_PRIORITY, RELIABLE_ORDERED, 0, pair.peer);
        pair.server.Flush();
    });
    ASSERT_TRUE(pair.client.Wait(5000));
    later.join();
    // A waiting time of 0: after Wait has returned true, the packet must already be there to take.
    EXPECT_EQ(Hex_Of(Next_Packet(pair.client, 0)), "50 01");

    pair.client.Send(message, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0);
    ASSERT_TRUE(pair.server.Wait(5000));
    EXPECT_EQ(Hex_Of(Next_Packet(pair.server, 0)), "50 01");

    // A departure has to wake a sleeping server just as a message does, or it would learn of it
    // only after the time it asked for.
    pair.client.Disconnect(100);
    ASSERT_TRUE(pair.server.Wait(5000));
    EXPECT_EQ(Hex_Of(Next_Packet(pair.server, 0)), "15");
}


// A server's program thread can fall behind with others' input, taking one packet at a time off a
// queue that never empties (a world busy with a crowd): it then never services the host itself,
// and the transport's own thread must, or a listener who sends nothing would be heard of no more
// and time out, and what the program sends it would never leave. Longer than both the silence
// limit and ENet's own timeout.
TEST(Transport, AListenerIsKeptWhileTheProgramWorksThroughOthersBacklog)
{
    Connected_Pair listener;
    Transport_Server& server = listener.server;
    Transport_Client flooder;
    flooder.SetStaticClientData(UNASSIGNED_PLAYER_ID, GAME_VERSION, sizeof GAME_VERSION);
    flooder.Connect("127.0.0.1", server.Port(), 0, 0, 0);
    ASSERT_EQ(Hex_Of(Next_Packet(server)), "13");
    ASSERT_EQ(Hex_Of(Next_Packet(flooder)), "12");
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        // 400 a second, twice what the program below takes.
        const uint8_t input[] = {80, 2};
        while (flooding) {
            for (int i = 0; i < 4; ++i)
                flooder.Send(input, sizeof input, HIGH_PRIORITY, RELIABLE_ORDERED, 0);
            std::this_thread::sleep_for(10ms);
        }
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(PEER_TIMEOUT_MAXIMUM_MS + 1000);
    int told = 0, backlog_empty = 0, taken = 0;
    auto next_tell = std::chrono::steady_clock::now();
    std::vector<uint8_t> lost_peers;
    while (std::chrono::steady_clock::now() < until) {
        if (Packet* packet = server.Receive()) {
            ++taken;
            if (packet->length == 1 && packet->data[0] == ID_CONNECTION_LOST)
                lost_peers.push_back(packet->sender);
            server.DeallocatePacket(packet);
        } else if (taken > 100) {
            ++backlog_empty;
        }
        if (std::chrono::steady_clock::now() >= next_tell) {
            const uint8_t news[] = {80, uint8_t(told++)};
            server.Send(news, sizeof news, MEDIUM_PRIORITY, RELIABLE_ORDERED, 0, listener.peer);
            next_tell += 100ms;
        }
        std::this_thread::sleep_for(5ms); // the program's work on that packet
    }
    flooding = false;
    flood.join();
    EXPECT_EQ(backlog_empty, 0); // the program was behind all along
    EXPECT_TRUE(lost_peers.empty());
    EXPECT_TRUE(listener.client.IsConnected());
    int heard = 0;
    EXPECT_TRUE(Eventually([&] {
        while (auto packet = Next_Packet(listener.client, 0))
            heard += packet->length == 2 && packet->data[0] == 80;
        return heard == told;
    }, 5000)) << heard << " of " << told;
}

} // namespace
