// The log's allowance holds across connections: an address reconnecting again and again gets no
// more lines than one that stays. In-process, on the game's clock, which the test moves.
#include "tests/server/in_process_server.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

size_t Lines_With(const std::string& log, const std::string& text)
{
    std::istringstream lines(log);
    size_t found = 0;
    for (std::string line; std::getline(lines, line);)
        found += line.find(text) != std::string::npos;
    return found;
}

TEST(Reconnecting, OneAddressReconnectingFiveTimesASecondForThirtySecondsWritesAtMostAHundredLines)
{
    Manual_Clock clock(1'000'000);
    Set_Clock_Source(&clock);
    {
        In_Process_Server world;
        testing::internal::CaptureStdout();
        for (int i = 0; i < 5 * 30; ++i) {
            const Peer_Id peer = world.Connect(std::nullopt, "10.0.0.7");
            world.Deliver(peer, Bytes_Of(Account_Request("ab", "secret"))); // refused: too short
            world.link.Close_Peer(peer, 0);
            world.Deliver(peer, {ID_DISCONNECTION_NOTIFICATION});
            clock.Advance(200);
            world.server->Tick();
        }
        clock.Advance(60'000); // the summary is due
        world.server->Tick();
        world.Connect(std::nullopt, "10.0.0.8");
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_LE(Lines_With(log, "10.0.0.7"), 100u) << log;
        EXPECT_EQ(Lines_With(log, "log lines about 10.0.0.7"), 1u) << log;
        EXPECT_EQ(Lines_With(log, "client 10.0.0.8:"), 1u) << log; // another address is not held back
    }
    Set_Clock_Source(nullptr);
}

} // namespace
