// What one hostile client can do to everyone else, at a small scale, and the bounds that stop it.
#include "tests/server/protocol_fixture.h"

#include "net/clock.h"
#include "tests/server/raw_peer.h"

#include <algorithm>

namespace {

size_t Lines_With(Server_Process& server, const std::string& text)
{
    const std::vector<std::string> lines = server.Lines();
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

class Attacks : public Protocol_Test {
protected:
    void SetUp() override {}
};

TEST_F(Attacks, AccountsMadeFromOneAddressAreLimitedPerHour)
{
    Start({"--accounts-per-hour", "2"});
    auto client = Connect();
    EXPECT_EQ(client->Create_Account("first", "secret"), 0);
    EXPECT_EQ(client->Create_Account("second", "secret"), 0);
    EXPECT_EQ(client->Create_Account("third", "secret"), 1);
    EXPECT_TRUE(server->Wait_For_Line("refused: over 2 accounts an hour from that address"));
    // The refusal is not a name taken: nothing was stored, and the accounts made still work.
    EXPECT_EQ(client->Log_In("third", "secret"), 1);
    EXPECT_EQ(client->Log_In("second", "secret"), 0);
}

TEST_F(Attacks, WarningsOfOneClientAreRateLimitedAndWhatWasLeftOutIsCounted)
{
    Start();
    auto client = Logged_In("jumper");
    ASSERT_EQ(client->Create_Character("Jumper"), 0);
    client->Send(To_Server::Entering_World_Request{"Jumper"});
    ASSERT_TRUE(client->Next_With_Id(71).has_value());

    // Every one a jump across the map, each one a warning.
    constexpr int JUMPS = 30;
    for (int i = 0; i < JUMPS; ++i) {
        Bit_Stream stream;
        std::string error;
        ASSERT_TRUE(Build_Player_Moving(stream, GetTime(), 900, float(500 + i), 320, 240, error)) << error;
        client->Send(stream.Bytes());
    }
    client->Send(Bytes{49}); // then a message that is not one, to be thrown out
    ASSERT_TRUE(server->Wait_For_Line("thrown out"));
    EXPECT_EQ(Lines_With(*server, "relayed from the server's position"), 10u);
    EXPECT_TRUE(server->Wait_For_Line("(20 earlier warnings about this client left out)"));
}

} // namespace
