// The scripted stand-in server that the client's tests talk to: what it records of the client
// and what it plays back, over the real transport on 127.0.0.1.
#include "game/clock.h"
#include "net/message_ids.h"
#include "net/packet.h"
#include "net/transport_client.h"
#include "tests/support/scripted_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

const char VERSION[] = "0_488";

struct Client {
    Client()
    {
        transport.SetStaticClientData(UNASSIGNED_PLAYER_ID, VERSION, sizeof VERSION);
    }
    // The next packet other than the connection's own 18, or nothing after two seconds.
    Bytes Next()
    {
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Packet* packet = transport.Receive()) {
                Bytes bytes(packet->data, packet->data + packet->length);
                transport.DeallocatePacket(packet);
                if (bytes != Bytes{ID_CONNECTION_REQUEST_ACCEPTED})
                    return bytes;
            }
            std::this_thread::sleep_for(1ms);
        }
        return {};
    }
    void Send(const Bytes& bytes)
    {
        ASSERT_TRUE(transport.Send(bytes.data(), bytes.size(), LOW_PRIORITY, RELIABLE_ORDERED, 0));
    }
    Transport_Client transport;
};

TEST(Scripted_Server, RecordsStaticDataAndEveryPacketInOrder)
{
    Scripted_Server server;
    Client client;
    ASSERT_TRUE(Connect_Client(client.transport, server));
    const Bytes stamped = Time_Stamped(1234, {MSGID_WEAPON_FIRED, 2});
    client.Send({MSGID_CHARACTER_SELECTION_REQUEST});
    client.Send(stamped);
    ASSERT_TRUE(server.Wait_For_Received(2));

    EXPECT_EQ(server.Static_Data(), Bytes(VERSION, VERSION + sizeof VERSION));
    const std::vector<Bytes> received = server.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], (Bytes{MSGID_CHARACTER_SELECTION_REQUEST}));
    // The stamp arrives in the server's clock: both share this process's clock, but once a
    // clock pong has come back the offset estimate may be a millisecond or two off zero.
    ASSERT_EQ(received[1].size(), stamped.size());
    EXPECT_EQ(received[1][0], stamped[0]);
    EXPECT_EQ(Bytes(received[1].begin() + 5, received[1].end()), Bytes(stamped.begin() + 5, stamped.end()));
    const auto stamp_of = [](const Bytes& b) {
        return int32_t(uint32_t(b[1]) | uint32_t(b[2]) << 8 | uint32_t(b[3]) << 16 | uint32_t(b[4]) << 24);
    };
    EXPECT_NEAR(stamp_of(received[1]), 1234, 5);
}

TEST(Scripted_Server, AnswersEachRequestWithItsOwnRuleOnce)
{
    Scripted_Server server;
    server.Reply_To(MSGID_LOGIN_REQUEST, {Send({MSGID_LOGIN_REQUEST_REPLY, 1})});
    server.Reply_To(MSGID_LOGIN_REQUEST, {Send({MSGID_LOGIN_REQUEST_REPLY, 0})});
    // A stamped request is matched by the id after its stamp.
    server.Reply_To(MSGID_PLAYER_MOVING, {Send({MSGID_SERVER_TEXT, 0, 0})});
    Client client;
    ASSERT_TRUE(Connect_Client(client.transport, server));

    client.Send({MSGID_CHARACTER_SELECTION_REQUEST}); // no rule: no answer
    client.Send({MSGID_LOGIN_REQUEST});
    EXPECT_EQ(client.Next(), (Bytes{MSGID_LOGIN_REQUEST_REPLY, 1}));
    client.Send({MSGID_LOGIN_REQUEST});
    EXPECT_EQ(client.Next(), (Bytes{MSGID_LOGIN_REQUEST_REPLY, 0}));
    client.Send(Time_Stamped(5, {MSGID_PLAYER_MOVING}));
    EXPECT_EQ(client.Next(), (Bytes{MSGID_SERVER_TEXT, 0, 0}));
    client.Send({MSGID_LOGIN_REQUEST}); // both login rules are used up
    EXPECT_EQ(client.Next(), Bytes{});
}

TEST(Scripted_Server, PlaysScriptsInOrderWithPausesAndDropsTheClientLast)
{
    Scripted_Server server;
    // Given before the client connects: played once it has.
    server.Play({Send({MSGID_MISSED, 1}), Pause(200), Send({MSGID_MISSED, 2}), Drop_Client()});
    Client client;
    ASSERT_TRUE(Connect_Client(client.transport, server));

    EXPECT_EQ(client.Next(), (Bytes{MSGID_MISSED, 1}));
    const auto before_second = std::chrono::steady_clock::now();
    EXPECT_EQ(client.Next(), (Bytes{MSGID_MISSED, 2}));
    EXPECT_GE(std::chrono::steady_clock::now() - before_second, 150ms);
    EXPECT_EQ(client.Next(), Bytes{ID_DISCONNECTION_NOTIFICATION});
    EXPECT_TRUE(server.Wait_Until_Played());
}

// The stamp is taken when the step plays, after the pause before it, not when the script is given.
TEST(Scripted_Server, StampsAMessageTheGivenTimeBeforeItLeaves)
{
    Scripted_Server server;
    Client client;
    ASSERT_TRUE(Connect_Client(client.transport, server));
    const uint32_t given = GetTime();
    server.Play({Pause(300), Send_Stamped_Ago(1000, {MSGID_MISSED, 1})});
    const Bytes received = client.Next();
    const uint32_t arrived = GetTime();

    ASSERT_EQ(received.size(), 7u);
    EXPECT_EQ(received[0], ID_TIMESTAMP);
    EXPECT_EQ(Bytes(received.begin() + 5, received.end()), (Bytes{MSGID_MISSED, 1}));
    const uint32_t stamp = uint32_t(received[1]) | uint32_t(received[2]) << 8 | uint32_t(received[3]) << 16 |
                           uint32_t(received[4]) << 24;
    // A clock pong may leave the offset estimate a few milliseconds off zero.
    EXPECT_GE(int32_t(stamp - (given + 300 - 1000)), -5);
    EXPECT_LE(int32_t(stamp - (arrived - 1000)), 5);
}

TEST(Scripted_Server, HandBuiltFieldsAreLittleEndian)
{
    Bytes bytes;
    Append_U16(bytes, 0x0102);
    Append_U32(bytes, 0x03040506);
    Append_F32(bytes, 1.0f);
    Append_String(bytes, "ab");
    EXPECT_EQ(bytes, (Bytes{0x02, 0x01, 0x06, 0x05, 0x04, 0x03, 0x00, 0x00, 0x80, 0x3F, 2, 0, 'a', 'b'}));
    EXPECT_EQ(Time_Stamped(0x0A0B0C0D, {MSGID_HIT}), (Bytes{ID_TIMESTAMP, 0x0D, 0x0C, 0x0B, 0x0A, MSGID_HIT}));
}

} // namespace
