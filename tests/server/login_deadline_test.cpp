// How long a connection may stay without logging in: long enough for a person at the account
// form while the server has room, and only under pressure the longest idle make room. The server
// runs in-process on the game's clock, which the test moves.
#include "tests/server/in_process_server.h"

#include <gtest/gtest.h>

namespace {

class Login_Deadline : public ::testing::Test {
protected:
    Login_Deadline() { Set_Clock_Source(&clock); }
    ~Login_Deadline() override { Set_Clock_Source(nullptr); }

    // Moves the clock second by second, ticking the server as its loop does.
    void Pass_Seconds(In_Process_Server& world, int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            clock.Advance(1000);
            world.server->Tick();
        }
    }

    Manual_Clock clock{1'000'000};
};

TEST_F(Login_Deadline, APersonAtTheFormMayTakeTenMinutesOnAServerWithRoom)
{
    In_Process_Server world;
    const struct {
        int idle_s;
        bool still_there;
    } cases[] = {{60, true}, {599, true}, {600, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idle_s);
        const Peer_Id newcomer = world.Connect();
        Pass_Seconds(world, c.idle_s);
        EXPECT_EQ(world.link.closed.count(newcomer), c.still_there ? 0u : 1u);
        if (!c.still_there) {
            EXPECT_EQ(world.link.closed[newcomer], uint32_t(DISCONNECT_ON_PURPOSE));
            continue;
        }
        world.Deliver(newcomer, Bytes_Of(Account_Request("idler" + std::to_string(c.idle_s), "secret")));
        auto reply = world.Wait_For<To_Client::Account_Creation_Reply>(newcomer);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->result, 0);
    }
}

// Two slots for connections that have not logged in: a newcomer takes the place of the one idle
// longest, once that has been idle half a minute; before that, the newcomer is the one refused.
TEST_F(Login_Deadline, WhenTheirShareIsFullTheLongestIdleMakeRoom)
{
    In_Process_Server world({}, 20, {"--reserved-slots", "253"});
    const Peer_Id first = world.Connect();
    Pass_Seconds(world, 5);
    const Peer_Id second = world.Connect();
    Pass_Seconds(world, 5);
    const Peer_Id too_soon = world.Connect();
    EXPECT_EQ(world.link.closed[too_soon], uint32_t(DISCONNECT_SERVER_FULL));

    // The first speaks (a name too short, refused), so the second is now the idler.
    Pass_Seconds(world, 20);
    world.Deliver(first, Bytes_Of(Account_Request("ab", "secret")));
    Pass_Seconds(world, 10);
    const Peer_Id newcomer = world.Connect();
    EXPECT_EQ(world.link.closed[second], uint32_t(DISCONNECT_ON_PURPOSE));
    EXPECT_EQ(world.link.closed.count(first), 0u);
    EXPECT_EQ(world.link.closed.count(newcomer), 0u);
    // Now the first has been idle only 10 s and the newcomer none: the next is refused.
    const Peer_Id next = world.Connect();
    EXPECT_EQ(world.link.closed[next], uint32_t(DISCONNECT_SERVER_FULL));
    EXPECT_EQ(world.link.closed.count(first), 0u);
}

} // namespace
