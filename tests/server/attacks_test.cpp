// What one hostile client can do to everyone else, at a small scale, and the bounds that stop it.
#include "tests/server/protocol_fixture.h"

#include "net/clock.h"
#include "tests/server/raw_peer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

size_t Lines_With(Server_Process& server, const std::string& text)
{
    const std::vector<std::string> lines = server.Lines();
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// The clients of these tests come from 127.0.0.1, as an attacker's would from its one address.
// Polls the server's lines until the condition holds (true) or the patience (five seconds) runs out.
template <typename Condition>
bool Eventually(Condition condition, std::chrono::seconds patience = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// 127.0.0.2, 127.0.0.3, ...: other addresses of this machine, one per attacking connection.
std::string Address(int n)
{
    return "127.0.0." + std::to_string(2 + n);
}

class Attacks : public Protocol_Test {
protected:
    void SetUp() override {}
    void Start(std::vector<std::string> extra = {})
    {
        extra.push_back("--trusted-address=");
        Protocol_Test::Start(extra);
    }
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

// The lines one address causes share one allowance (30 at once, then one every 10 s): a client
// sending warning after warning uses it up, and even its being thrown out is held back then
// (the count of what was held back follows a minute later, reconnect_log_test.cpp).
TEST_F(Attacks, WarningsOfOneClientAreHeldToItsAddresssShareOfTheLog)
{
    Start();
    auto client = Logged_In("jumper");
    ASSERT_EQ(client->Create_Character("Jumper"), 0);
    client->Send(To_Server::Entering_World_Request{"Jumper"});
    ASSERT_TRUE(client->Next_With_Id(71).has_value());

    // Every one a jump across the map, each one a warning.
    constexpr int JUMPS = 40;
    for (int i = 0; i < JUMPS; ++i) {
        Bit_Stream stream;
        std::string error;
        ASSERT_TRUE(Build_Player_Moving(stream, GetTime(), 900, float(500 + i), 320, 240, error)) << error;
        client->Send(stream.Bytes());
    }
    client->Send(Bytes{49}); // then a message that is not one, to be thrown out
    ASSERT_TRUE(client->Next_With_Id(ID_CONNECTION_LOST).has_value());
    // A line from another address comes after whatever the server said about this one.
    Raw_Peer other(server->Port(), Address(0).c_str());
    ASSERT_TRUE(server->Wait_For_Line("client 127.0.0.2:"));
    const size_t relayed = Lines_With(*server, "relayed from the server's position");
    EXPECT_GT(relayed, 0u);
    EXPECT_LT(relayed, size_t(JUMPS));
    EXPECT_EQ(Lines_With(*server, "thrown out"), 0u);
}

// Logins from connections that leave at once: the checks still waiting are taken back instead
// of keeping everyone else waiting, and every one counts as a failed guess from the moment it
// was sent.
TEST_F(Attacks, LoginsOfClientsThatLeaveAtOnceAreWithdrawnAndCountAsFailures)
{
    Start();
    Logged_In("victim").reset();
    Logged_In("other").reset();
    {
        SCOPED_TRACE("eight at once, more than the two threads check at a time");
        std::vector<std::unique_ptr<Raw_Peer>> leavers;
        for (int i = 0; i < 8; ++i)
            leavers.push_back(std::make_unique<Raw_Peer>(server->Port(), Address(i).c_str()));
        for (auto& leaver : leavers)
            leaver->Send(Bytes_Of(To_Server::Login_Request{"nobody", "guess"}));
        for (auto& leaver : leavers)
            leaver->Service(std::chrono::milliseconds(5)); // delivered
        for (auto& leaver : leavers)
            leaver->Leave();
        EXPECT_TRUE(server->Wait_For_Lines("the check is withdrawn", 4));
        EXPECT_EQ(Connect()->Log_In("other", "secret"), 0);
    }
    {
        SCOPED_TRACE("five in a row from one address, each gone before its answer");
        for (int i = 0; i < 5; ++i) {
            Raw_Peer leaver(server->Port(), Address(20).c_str());
            leaver.Send(Bytes_Of(To_Server::Login_Request{"victim", "guess"}));
            leaver.Service(std::chrono::milliseconds(20)); // delivered
            leaver.Leave();
        }
        // That address is shut for a while; the owner, from where they logged in before, is not.
        Raw_Peer sixth(server->Port(), Address(20).c_str());
        sixth.Send(Bytes_Of(To_Server::Login_Request{"victim", "guess"}));
        EXPECT_TRUE(server->Wait_For_Line("refused unchecked: too many failed logins from that address"));
        EXPECT_EQ(Connect()->Log_In("victim", "secret"), 0);
    }
}

// Guesses sent all at once: the throttle counts those still being checked, and is asked again
// as each one's turn comes, so no more are checked than it allows one after the other. An
// address that has failed nowhere always gets its check.
TEST_F(Attacks, ParallelGuessesGetNoFurtherThanGuessesOneAfterTheOther)
{
    Start();
    Logged_In("victim").reset();
    const struct {
        const char* what;
        bool one_address;
        size_t checked, refused;
        const char* refusal;
    } cases[] = {
        {"from eight addresses", false, 8, 0, "refused unchecked"}, // each one's first: never refused
        {"from one address", true, 5, 3, "refused unchecked: too many failed logins"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t checked_before = Lines_With(*server, "failed login as");
        const size_t refused_before = Lines_With(*server, c.refusal);
        std::vector<std::unique_ptr<Raw_Peer>> guessers;
        for (int i = 0; i < 8; ++i)
            guessers.push_back(
                std::make_unique<Raw_Peer>(server->Port(), c.one_address ? "127.0.0.20" : Address(10 + i).c_str()));
        for (auto& guesser : guessers)
            guesser->Send(Bytes_Of(To_Server::Login_Request{c.one_address ? "nobody" : "victim", "guess"}));
        size_t checked = 0, refused = 0;
        EXPECT_TRUE(Eventually([&] {
            checked = Lines_With(*server, "failed login as") - checked_before;
            refused = Lines_With(*server, c.refusal) - refused_before;
            return checked + refused >= 8;
        }));
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(refused, c.refused);
    }
}

// A household behind one address logs in at the same moment: the checks wait their turn.
TEST_F(Attacks, ThreeLoginsFromOneAddressAtOnceAllSucceed)
{
    Start();
    const std::string names[] = {"mother", "father", "child"};
    std::vector<std::unique_ptr<Test_Client>> household;
    for (const std::string& name : names) {
        household.push_back(Connect());
        ASSERT_EQ(household.back()->Create_Account(name, "secret"), 0) << name;
    }
    for (size_t i = 0; i < household.size(); ++i)
        household[i]->Send(To_Server::Login_Request{names[i], "secret"});
    for (auto& member : household) {
        auto reply = member->Next_With_Id(MSGID_LOGIN_REQUEST_REPLY);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(Read_As<To_Client::Login_Request_Reply>(*reply)->result, 0);
    }
}

// A crowd of addresses, each within its own share, still cannot queue more checks than the
// whole queue holds: the rest are answered at once, so an honest login never waits behind them.
TEST_F(Attacks, LoginsBeyondTheWholePasswordQueueAreAnsweredAtOnce)
{
    Start();
    constexpr int crowd = 40; // more than the 32 checks the queue holds in all
    const size_t checked_before = Lines_With(*server, "failed login as");
    std::vector<std::unique_ptr<Raw_Peer>> guessers;
    for (int i = 0; i < crowd; ++i)
        guessers.push_back(std::make_unique<Raw_Peer>(server->Port(), Address(40 + i).c_str()));
    for (int i = 0; i < crowd; ++i)
        guessers[i]->Send(Bytes_Of(To_Server::Login_Request{"nobody" + std::to_string(i), "guess"}));
    size_t checked = 0, refused = 0;
    EXPECT_TRUE(Eventually([&] {
        // Answered, so that the server's silence limit does not drop a guesser whose check is
        // still queued (its check would then be withdrawn and never logged).
        for (auto& guesser : guessers)
            guesser->Service(std::chrono::milliseconds(1));
        checked = Lines_With(*server, "failed login as") - checked_before;
        refused = Lines_With(*server, "the password queue is full");
        return checked + refused >= size_t(crowd);
    }, std::chrono::seconds(60))); // the queue's 32 checks run two at a time: seconds on a busy machine
    EXPECT_GT(refused, 0u) << checked << " of " << crowd << " were checked";
    EXPECT_EQ(checked + refused, size_t(crowd));
}

// Wrong guesses at another account between logins to one's own: a success clears only the
// failures it proves were the owner's typing, so the guesses still lock the address.
TEST_F(Attacks, LoggingInToOnesOwnAccountDoesNotWipeTheGuessesAtAnother)
{
    Start();
    Logged_In("victim").reset();
    auto attacker = Logged_In("attacker");
    int guesses = 0;
    for (; guesses < 20; ++guesses) {
        if (attacker->Log_In("victim", "guess" + std::to_string(guesses)) != 1)
            break;
        if (attacker->Log_In("attacker", "secret") != 0)
            break; // refused: the address is locked
    }
    EXPECT_EQ(guesses, 4); // the fifth guess locked it, so the next login of its own was refused
    EXPECT_TRUE(server->Wait_For_Line("that address must now wait"));
    EXPECT_TRUE(server->Wait_For_Line("login as 'attacker' from 127.0.0.1:"));
    EXPECT_TRUE(server->Wait_For_Line("refused unchecked: too many failed logins"));
}

// Connections that never log in hold a slot each: past the login deadline they are closed, and a
// player who logged in is not.
TEST_F(Attacks, AConnectionThatDoesNotLogInInTimeIsClosed)
{
    Start({"--login-deadline", "3"});
    Connect()->Create_Account("player", "secret");
    auto player = Connect();
    ASSERT_EQ(player->Log_In("player", "secret"), 0);
    Raw_Peer idler(server->Port(), Address(0).c_str());
    EXPECT_EQ(idler.Wait_For_Disconnect(std::chrono::seconds(10)), 1u);
    EXPECT_TRUE(server->Wait_For_Line("closed: it did not log in within 3 s"));
    EXPECT_EQ(player->Character_Names(), std::vector<std::string>{});
}

// Handshakes that are never finished hold ENet's slots for seconds: from one address, no more
// than its share are let in, so that an honest player still gets a connection.
TEST_F(Attacks, HalfOpenHandshakesFromOneAddressCannotFillTheServer)
{
    Start();
    Half_Open_Handshakes flood(server->Port(), Address(40).c_str(), 300);
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the server has taken them in
    auto honest = Connect();
    EXPECT_EQ(honest->Create_Account("honest", "secret"), 0);
    EXPECT_TRUE(server->Wait_For_Line("connection attempts from 127.0.0.42: "));
    EXPECT_TRUE(server->Wait_For_Line(" over 5 a second"));
}

TEST_F(Attacks, ConnectionsFromOneAddressAreCapped)
{
    Start({"--sessions-per-address", "2"});
    Raw_Peer first(server->Port(), Address(50).c_str()), second(server->Port(), Address(50).c_str());
    EXPECT_THROW(Raw_Peer(server->Port(), Address(50).c_str(), std::chrono::seconds(2)), std::runtime_error);
    Raw_Peer elsewhere(server->Port(), Address(51).c_str());
    EXPECT_TRUE(elsewhere.Connected());
    EXPECT_TRUE(server->Wait_For_Line("1 with 2 connections from there already"));
}

// Of the 255 slots, those kept for players who logged in are never taken by connections that
// have not.
TEST_F(Attacks, SlotsKeptForPlayersAreNotGivenToConnectionsThatHaveNotLoggedIn)
{
    Start({"--reserved-slots", "253"});
    auto player = Logged_In("player");
    Raw_Peer first(server->Port(), Address(60).c_str()), second(server->Port(), Address(61).c_str());
    Raw_Peer third(server->Port(), Address(62).c_str());
    EXPECT_EQ(third.Wait_For_Disconnect(), 2u); // "server full"
    EXPECT_TRUE(server->Wait_For_Line("refused: 2 connections have not logged in; the other 253 slots are kept"));
    EXPECT_EQ(player->Character_Names(), std::vector<std::string>{});
    EXPECT_TRUE(first.Connected());
}

} // namespace
