// Accounts made an hour: from one address, and from all addresses together. The server runs
// in-process with peers from addresses the test gives them, on the game's clock, which the test
// moves.
#include "tests/server/in_process_server.h"

#include <gtest/gtest.h>

namespace {

class Account_Limits : public ::testing::Test {
protected:
    Account_Limits() { Set_Clock_Source(&clock); }
    ~Account_Limits() override { Set_Clock_Source(nullptr); }

    std::optional<uint8_t> Create(In_Process_Server& world, const std::string& from, const std::string& user)
    {
        const Peer_Id peer = world.Connect(std::nullopt, from);
        world.Deliver(peer, Bytes_Of(Account_Request(user, "secret")));
        auto reply = world.Wait_For<To_Client::Account_Creation_Reply>(peer);
        return reply ? std::optional<uint8_t>(reply->result) : std::nullopt;
    }

    Manual_Clock clock{1'000'000};
};

TEST_F(Account_Limits, ManyAddressesMakingAFewEachAreHeldToTheWorldWideLimit)
{
    In_Process_Server world({}, 20,
                            {"--accounts-per-hour", "2", "--all-accounts-per-hour", "3", "--trusted-address", "10.0.0.99"});
    testing::internal::CaptureStdout();
    const struct {
        const char* from;
        const char* user;
        uint8_t result; // 0 made, 1 refused ("name taken")
    } steps[] = {
        {"10.0.0.1", "first", 0}, {"10.0.0.1", "second", 0}, {"10.0.0.1", "third", 1}, // the address's 2
        {"10.0.0.2", "fourth", 0},                                                      // 3 in all
        {"10.0.0.3", "fifth", 1},                                                       // over 3 in all
        {"10.0.0.99", "bot", 0},                                                        // trusted: not counted
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.user);
        EXPECT_EQ(Create(world, step.from, step.user), step.result);
    }
    // Refilled evenly over the hour: a third of it brings one back.
    clock.Advance(20 * 60'000);
    EXPECT_EQ(Create(world, "10.0.0.4", "sixth"), 0);
    EXPECT_EQ(Create(world, "10.0.0.5", "seventh"), 1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("refused: over 2 accounts an hour from that address"), std::string::npos) << log;
    EXPECT_NE(log.find("refused: over 3 accounts an hour from all addresses"), std::string::npos) << log;
}

} // namespace
