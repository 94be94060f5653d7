// Logins that succeed, over and over, from a few addresses, and a fresh player's login beside
// them: the order the real server's password threads answer them in, over UDP.
#include "tests/server/login_repeaters.h"
#include "tests/server/protocol_fixture.h"

namespace {

class Fresh_Login : public Protocol_Test {
protected:
    void SetUp() override {}
};

// Two connections from each of seven addresses logging in over and over, each again as soon as it
// is answered, keep both password threads busy. A player from an address that has had no check
// lately is checked next, ahead of their waiting logins, not after every address has had its turn:
// before it are answered only the two checks running when its login came, and perhaps a reply or
// two already on its way to a repeater when the test sent it.
TEST_P(Fresh_Login, IsCheckedAheadOfAddressesLoggingInOverAndOver)
{
    Start({"--trusted-address=", "--accounts-per-hour", "20"});
    if (!server)
        return;
    constexpr int ADDRESSES = 7;
    {
        auto maker = Connect();
        for (int n = 0; n < 2 * ADDRESSES; ++n)
            ASSERT_EQ(maker->Create_Account("repeat" + std::to_string(n), "secret"), 0);
        ASSERT_EQ(maker->Create_Account("fresh", "secret"), 0);
    }
    std::vector<std::string> addresses;
    for (int a = 0; a < ADDRESSES; ++a)
        addresses.push_back("127.0.0." + std::to_string(72 + a));
    Login_Repeaters repeaters(server->Port(), addresses, "repeat");
    // Every repeater has had a check (its address is no longer fresh) and has its next waiting.
    while (repeaters.Answered() < 2 * ADDRESSES)
        ASSERT_EQ(repeaters.Serve(), "");

    Test_Client fresh(server->Port(), "0_488", "127.0.0.82");
    fresh.Send(To_Server::Login_Request{"fresh", "secret"});
    const int answered_before = repeaters.Answered();
    std::optional<Bytes> reply;
    while (!(reply = fresh.Next(std::chrono::milliseconds(1))))
        ASSERT_EQ(repeaters.Serve(), "");
    const auto login = Read_As<To_Client::Login_Request_Reply>(*reply);
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->result, 0);
    // Last of the seven addresses' turns, it would follow 9.
    EXPECT_LE(repeaters.Answered() - answered_before, 4);
    EXPECT_EQ(repeaters.Refused(), 0); // every one a check
}

ZORVA_ON_EVERY_BACKEND(Fresh_Login);

} // namespace
