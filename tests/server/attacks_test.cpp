// What one hostile client can do to everyone else, at a small scale, and the bounds that stop it.
#include "tests/server/in_process_protocol.h"

#include "game/clock.h"

#include <chrono>

namespace {

// The clients of these tests come from 127.0.0.1, as an attacker's would from its one address.
// 127.0.0.2, 127.0.0.3, ...: other addresses of this machine, one per attacking connection.
std::string Address(int n)
{
    return "127.0.0." + std::to_string(2 + n);
}

class Attacks : public In_Process_Protocol {
protected:
    void SetUp() override {}
    void Start(std::vector<std::string> extra = {})
    {
        extra.push_back("--trusted-address=");
        In_Process_Protocol::Start(extra);
    }
};

TEST_P(Attacks, AccountsMadeFromOneAddressAreLimitedPerHour)
{
    Start({"--accounts-per-hour", "2"});
    auto client = Connect();
    EXPECT_EQ(client->Create_Account("first", "secret"), 0);
    EXPECT_EQ(client->Create_Account("second", "secret"), 0);
    EXPECT_EQ(client->Create_Account("third", "secret"), 1);
    EXPECT_TRUE(Wait_For_Line("refused: over 2 accounts an hour from that address"));
    // The refusal is not a name taken: nothing was stored, and the accounts made still work.
    EXPECT_EQ(client->Log_In("third", "secret"), 1);
    EXPECT_EQ(client->Log_In("second", "secret"), 0);
}

// The lines one address causes share one allowance (30 at once, then one every 10 s): a client
// sending warning after warning uses it up, and even its being thrown out is held back then
// (the count of what was held back follows a minute later, reconnect_log_test.cpp).
TEST_P(Attacks, WarningsOfOneClientAreHeldToItsAddresssShareOfTheLog)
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
    auto other = Connect_From(Address(0));
    ASSERT_TRUE(Wait_For_Line("client 127.0.0.2:"));
    const size_t relayed = Lines_With("relayed from the server's position");
    EXPECT_GT(relayed, 0u);
    EXPECT_LT(relayed, size_t(JUMPS));
    EXPECT_EQ(Lines_With("thrown out"), 0u);
}

// Logins from connections that leave at once: the checks still waiting are taken back instead
// of keeping everyone else waiting, and every one counts as a failed guess from the moment it
// was sent.
TEST_P(Attacks, LoginsOfClientsThatLeaveAtOnceAreWithdrawnAndCountAsFailures)
{
    Start();
    Logged_In("victim").reset();
    Logged_In("other").reset();
    {
        SCOPED_TRACE("eight at once, more than the two threads check at a time");
        std::vector<std::unique_ptr<Link_Client>> leavers;
        for (int i = 0; i < 8; ++i)
            leavers.push_back(Connect_From(Address(i)));
        for (auto& leaver : leavers)
            leaver->Send(Bytes_Of(To_Server::Login_Request{"nobody", "guess"}));
        for (auto& leaver : leavers)
            leaver->Leave();
        EXPECT_TRUE(Wait_For_Lines("the check is withdrawn", 4));
        EXPECT_EQ(Connect()->Log_In("other", "secret"), 0);
    }
    {
        SCOPED_TRACE("five in a row from one address, each gone before its answer");
        for (int i = 0; i < 5; ++i) {
            auto leaver = Connect_From(Address(20));
            leaver->Send(Bytes_Of(To_Server::Login_Request{"victim", "guess"}));
            leaver->Leave();
        }
        // That address is shut for a while; the owner, from where they logged in before, is not.
        auto sixth = Connect_From(Address(20));
        sixth->Send(Bytes_Of(To_Server::Login_Request{"victim", "guess"}));
        EXPECT_TRUE(Wait_For_Line("refused unchecked: too many failed logins from that address"));
        EXPECT_EQ(Connect()->Log_In("victim", "secret"), 0);
    }
}

// Guesses sent all at once: the throttle counts those still being checked, and is asked again
// as each one's turn comes, so no more are checked than it allows one after the other. An
// address that has failed nowhere always gets its check.
TEST_P(Attacks, ParallelGuessesGetNoFurtherThanGuessesOneAfterTheOther)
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
        const size_t checked_before = Lines_With("failed login as");
        const size_t refused_before = Lines_With(c.refusal);
        std::vector<std::unique_ptr<Link_Client>> guessers;
        for (int i = 0; i < 8; ++i)
            guessers.push_back(Connect_From(c.one_address ? "127.0.0.20" : Address(10 + i)));
        for (auto& guesser : guessers)
            guesser->Send(Bytes_Of(To_Server::Login_Request{c.one_address ? "nobody" : "victim", "guess"}));
        size_t checked = 0, refused = 0;
        EXPECT_TRUE(Until([&] {
            checked = Lines_With("failed login as") - checked_before;
            refused = Lines_With(c.refusal) - refused_before;
            return checked + refused >= 8;
        }));
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(refused, c.refused);
    }
}

// A household behind one address logs in at the same moment: the checks wait their turn.
TEST_P(Attacks, ThreeLoginsFromOneAddressAtOnceAllSucceed)
{
    Start();
    const std::string names[] = {"mother", "father", "child"};
    std::vector<std::unique_ptr<Link_Client>> household;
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
TEST_P(Attacks, LoginsBeyondTheWholePasswordQueueAreAnsweredAtOnce)
{
    Start();
    constexpr int crowd = 40; // more than the 32 checks the queue holds in all
    const size_t checked_before = Lines_With("failed login as");
    std::vector<std::unique_ptr<Link_Client>> guessers;
    for (int i = 0; i < crowd; ++i)
        guessers.push_back(Connect_From(Address(40 + i)));
    for (int i = 0; i < crowd; ++i)
        guessers[i]->Send(Bytes_Of(To_Server::Login_Request{"nobody" + std::to_string(i), "guess"}));
    size_t checked = 0, refused = 0;
    EXPECT_TRUE(Until([&] {
        checked = Lines_With("failed login as") - checked_before;
        refused = Lines_With("the password queue is full");
        return checked + refused >= size_t(crowd);
    }, std::chrono::seconds(60))); // the queue's 32 checks run two at a time: seconds on a busy machine
    EXPECT_GT(refused, 0u) << checked << " of " << crowd << " were checked";
    EXPECT_EQ(checked + refused, size_t(crowd));
}

// Wrong guesses at another account between logins to one's own: a success clears only the
// failures it proves were the owner's typing, so the guesses still lock the address.
TEST_P(Attacks, LoggingInToOnesOwnAccountDoesNotWipeTheGuessesAtAnother)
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
    EXPECT_TRUE(Wait_For_Line("that address must now wait"));
    EXPECT_TRUE(Wait_For_Line("login as 'attacker' from 127.0.0.1:"));
    EXPECT_TRUE(Wait_For_Line("refused unchecked: too many failed logins"));
}

// Connections that never log in hold a slot each: past the login deadline they are closed, and a
// player who logged in is not.
TEST_P(Attacks, AConnectionThatDoesNotLogInInTimeIsClosed)
{
    Start({"--login-deadline", "3"});
    Connect()->Create_Account("player", "secret");
    auto player = Connect();
    ASSERT_EQ(player->Log_In("player", "secret"), 0);
    auto idler = Connect_From(Address(0));
    EXPECT_EQ(idler->Closed_With(std::chrono::seconds(10)), 1u);
    EXPECT_TRUE(Wait_For_Line("closed: it did not log in within 3 s"));
    EXPECT_EQ(player->Character_Names(), std::vector<std::string>{});
}

// Of the 255 slots, those kept for players who logged in are never taken by connections that
// have not.
TEST_P(Attacks, SlotsKeptForPlayersAreNotGivenToConnectionsThatHaveNotLoggedIn)
{
    Start({"--reserved-slots", "253"});
    auto player = Logged_In("player");
    auto first = Connect_From(Address(60)), second = Connect_From(Address(61));
    auto third = Connect_From(Address(62));
    EXPECT_EQ(third->Closed_With(), 2u); // "server full"
    EXPECT_TRUE(Wait_For_Line("refused: 2 connections have not logged in; the other 253 slots are kept"));
    EXPECT_EQ(player->Character_Names(), std::vector<std::string>{});
    EXPECT_TRUE(first->Connected());
}

ZORVA_ON_EVERY_BACKEND(Attacks);

} // namespace
