/*
 * Pins the byte layouts and lookup results of the transport's wire helpers, then the clock offset
 * worked out from ping and pong times. Nothing here opens a host or socket: the helpers take plain
 * buffers and numbers, and ENet supplies only its flag values. The table-driven tests name the
 * failing row through SCOPED_TRACE. Clock values are unsigned 32-bit, so their sums and
 * differences are meant to wrap.
 */
#include "net/clock_estimate.h"
#include "net/packet.h"
#include "net/transport_wire.h"
#include "tests/net/hex.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

namespace {

TEST(Transport_Wire, ClockPingAndPongBytes)
{
    // Clocks travel low byte first after the one-byte kind, whatever the host's own byte order.
    EXPECT_EQ(Hex(Make_Clock_Ping(0x01020304)), "01 04 03 02 01");
    // A pong carries the ping's clock first, then the replier's, which makes nine bytes against a
    // ping's five.
    EXPECT_EQ(Hex(Make_Clock_Pong(0x0a0b0c0d, 0xffffffff)), "02 0d 0c 0b 0a ff ff ff ff");
}

TEST(Transport_Wire, ClockMessagesAreReadOrDropped)
{
    struct Case {
        const char* hex;
        bool accepted;
        Clock_Message_Kind kind;
        // Compared only in accepted rows; a ping has no replier clock and must read back as 0.
        uint32_t sent, replier;
    } cases[] = {
        {"01 04 03 02 01", true, CLOCK_PING, 0x01020304, 0},
        {"02 0d 0c 0b 0a 01 00 00 00", true, CLOCK_PONG, 0x0a0b0c0d, 1},
        {"01 04 03 02", false, CLOCK_PING, 0, 0},                // short ping
        {"02 0d 0c 0b 0a 01 00 00", false, CLOCK_PONG, 0, 0},    // short pong
        {"03 00 00 00 00 00 00 00 00", false, CLOCK_PING, 0, 0}, // unknown kind
        {"", false, CLOCK_PING, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        std::vector<uint8_t> bytes = Bytes_From_Hex(c.hex);
        // The empty row may pass a null pointer with size 0, so the length has to be checked
        // before the kind byte is read.
        auto message = Read_Clock_Message(bytes.data(), bytes.size());
        ASSERT_EQ(message.has_value(), c.accepted);
        if (!message)
            continue;
        EXPECT_EQ(message->kind, c.kind);
        EXPECT_EQ(message->sent_clock, c.sent);
        EXPECT_EQ(message->replier_clock, c.replier);
    }
}

TEST(Transport_Wire, ReliabilityAndPriorityMapping)
{
    EXPECT_EQ(Enet_Flags_For_Reliability(UNRELIABLE), ENET_PACKET_FLAG_UNSEQUENCED);
    // With no flags ENet sends unreliably but drops late arrivals, so only plain UNRELIABLE needs
    // the unsequenced flag.
    EXPECT_EQ(Enet_Flags_For_Reliability(UNRELIABLE_SEQUENCED), 0u);
    // ENet delivers reliable packets in order within a channel, so the three reliable kinds share
    // one flag.
    EXPECT_EQ(Enet_Flags_For_Reliability(RELIABLE), ENET_PACKET_FLAG_RELIABLE);
    EXPECT_EQ(Enet_Flags_For_Reliability(RELIABLE_ORDERED), ENET_PACKET_FLAG_RELIABLE);
    EXPECT_EQ(Enet_Flags_For_Reliability(RELIABLE_SEQUENCED), ENET_PACKET_FLAG_RELIABLE);
    EXPECT_FALSE(Enet_Flags_For_Reliability(5));
    EXPECT_FALSE(Enet_Flags_For_Reliability(-1));

    EXPECT_TRUE(Priority_Flushes_At_Once(SYSTEM_PRIORITY));
    EXPECT_TRUE(Priority_Flushes_At_Once(HIGH_PRIORITY));
    EXPECT_FALSE(Priority_Flushes_At_Once(MEDIUM_PRIORITY));
    EXPECT_FALSE(Priority_Flushes_At_Once(LOW_PRIORITY));
}

TEST(Transport_Wire, DisconnectReasonsBecomeEventIds)
{
    // The side matters only for a full server: the client is told there is no free connection,
    // while the server sees a lost one. Unlisted reasons such as 77 also count as lost.
    struct Case {
        uint32_t reason;
        bool client;
        uint8_t id;
    } cases[] = {
        {DISCONNECT_ON_PURPOSE, true, ID_DISCONNECTION_NOTIFICATION},
        {DISCONNECT_ON_PURPOSE, false, ID_DISCONNECTION_NOTIFICATION},
        {DISCONNECT_SERVER_FULL, true, ID_NO_FREE_INCOMING_CONNECTIONS},
        {DISCONNECT_SERVER_FULL, false, ID_CONNECTION_LOST},
        {DISCONNECT_REFUSED, true, ID_CONNECTION_LOST},
        {0, true, ID_CONNECTION_LOST}, // ENet's timeout
        {77, false, ID_CONNECTION_LOST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reason " << c.reason << " client " << c.client);
        EXPECT_EQ(Disconnect_Event_Id(c.reason, c.client), c.id);
    }
}

TEST(Transport_Wire, TimeStampIsRewrittenToTheReceiversClock)
{
    // The offset is subtracted from the four bytes after a leading 17, modulo 2^32: 0x3e8 - 1000
    // gives 0, and 0x10 - 0xfffffff0 gives 0x20. Bytes after the stamp stay untouched.
    struct Case {
        const char* before;
        uint32_t offset;
        const char* after;
    } cases[] = {
        {"17 e8 03 00 00 4f", 1000, "17 00 00 00 00 4f"},
        {"17 00 00 00 00 4f", 1, "17 ff ff ff ff 4f"},            // wraps below zero
        {"17 10 00 00 00 4f", 0xfffffff0, "17 20 00 00 00 4f"},   // our clock ahead of theirs
        {"17 e8 03 00", 1000, "17 e8 03 00"},                     // too short: left alone
        {"4f e8 03 00 00", 1000, "4f e8 03 00 00"},               // no time stamp
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        std::vector<uint8_t> bytes = Bytes_From_Hex(c.before);
        Rewrite_Time_Stamp(bytes.data(), bytes.size(), c.offset);
        EXPECT_EQ(Hex(bytes), c.after);
    }
}

TEST(Clock_Estimate, NothingBeforeTheFirstPong)
{
    Clock_Estimate estimate;
    EXPECT_FALSE(estimate.Has_Estimate());
    EXPECT_EQ(estimate.Last_Round_Trip(), 0u);
    // Zero is also a possible real offset, so Has_Estimate is what tells the two apart.
    EXPECT_EQ(estimate.Offset(), 0u);
}

TEST(Clock_Estimate, OffsetFromTheQuickestOfTheLatestEightPongs)
{
    Clock_Estimate estimate;
    // Ping sent at 1000 by us, answered at 5000 by them, seen back at 1010: rtt 10, offset
    // 5000 + 5 - 1010.
    estimate.Add_Pong(1000, 5000, 1010);
    EXPECT_TRUE(estimate.Has_Estimate());
    EXPECT_EQ(estimate.Last_Round_Trip(), 10u);
    EXPECT_EQ(estimate.Offset(), 3995u);

    estimate.Add_Pong(2000, 6100, 2040); // slower: the first one still rules
    EXPECT_EQ(estimate.Last_Round_Trip(), 40u);
    // This pong alone would give 6100 + 20 - 2040 = 4080. The last round trip follows the newest
    // pong, the offset the quickest.
    EXPECT_EQ(estimate.Offset(), 3995u);

    // Nine pongs in all, so the window of eight drops the first. The quickest left take 20 and
    // each gives 7010 + 10 - 3020 = 4000.
    for (uint32_t i = 0; i < 7; ++i) // seven more slow ones push the quick one out
        estimate.Add_Pong(3000 + i * 1000, 7000 + i * 1000 + 10, 3020 + i * 1000);
    EXPECT_EQ(estimate.Last_Round_Trip(), 20u);
    EXPECT_EQ(estimate.Offset(), 4000u);
}

TEST(Clock_Estimate, WorksAcrossTheClockWrap)
{
    Clock_Estimate estimate;
    // 4 - 0xfffffffa wraps to 10, and the offset is 100 + 5 - 4 = 101.
    estimate.Add_Pong(0xfffffffa, 100, 4); // rtt 10 across the wrap
    EXPECT_EQ(estimate.Last_Round_Trip(), 10u);
    EXPECT_EQ(estimate.Offset(), 101u);
}

} // namespace
