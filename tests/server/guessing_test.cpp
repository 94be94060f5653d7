// Guesses at an account never shut its owner out. The server runs in-process with peers from
// addresses the test gives them; its clock moves only while no password check is running, so the
// time the server makes a login wait is measured on its own clock, whatever the machine's load.
#include "tests/server/in_process_server.h"

#include <gtest/gtest.h>

namespace {

class Guessing : public ::testing::Test {
protected:
    Guessing() { Set_Clock_Source(&clock); }
    ~Guessing() override { Set_Clock_Source(nullptr); }

    // Ticks until every peer has its answer; the server's clock moves 10 ms a turn while no
    // check runs. Nothing for a peer that got none.
    std::vector<std::optional<uint8_t>> Answers(const std::vector<Peer_Id>& peers)
    {
        std::vector<std::optional<uint8_t>> answers(peers.size());
        const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (size_t open = peers.size(); open > 0 && std::chrono::steady_clock::now() < patience;) {
            world.server->Tick();
            for (size_t i = 0; i < peers.size(); ++i)
                if (!answers[i] && !world.link.Nothing_Of(peers[i], MSGID_LOGIN_REQUEST_REPLY)) {
                    answers[i] = world.link.Next_Of<To_Client::Login_Request_Reply>(peers[i])->result;
                    --open;
                }
            if (world.server->Password_Jobs_Running() == 0) {
                clock.Advance(10);
                waited_ms += 10;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return answers;
    }
    std::optional<uint8_t> Log_In(Peer_Id peer, const std::string& user, const std::string& password)
    {
        world.Deliver(peer, Bytes_Of(To_Server::Login_Request{user, password}));
        return Answers({peer})[0];
    }
    // The owner's account "owner" (password "secret"), logged in once from home and left again.
    void Make_Owner(const std::string& home)
    {
        const Peer_Id first = world.Connect(std::nullopt, home);
        world.Deliver(first, Bytes_Of(Account_Request("owner", "secret")));
        ASSERT_EQ(world.Wait_For<To_Client::Account_Creation_Reply>(first)->result, 0);
        ASSERT_EQ(Log_In(first, "owner", "secret"), 0);
        world.link.Close_Peer(first, 0);
        world.Deliver(first, {ID_DISCONNECTION_NOTIFICATION});
    }

    Manual_Clock clock{1'000'000};
    In_Process_Server world;
    uint64_t waited_ms = 0; // by the server's clock
};

TEST_F(Guessing, FortyGuessesFromOneAddressAndTheOwnerFromAnotherGetsInWithinSeconds)
{
    Make_Owner("10.0.0.1");
    const Peer_Id guesser = world.Connect(std::nullopt, "10.9.9.9");
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(Log_In(guesser, "owner", "guess" + std::to_string(i)), 1) << i;
    // From a place the owner never logged in from.
    const Peer_Id owner = world.Connect(std::nullopt, "10.0.0.2");
    waited_ms = 0;
    EXPECT_EQ(Log_In(owner, "owner", "secret"), 0);
    EXPECT_LE(waited_ms, 5000u);
}

TEST_F(Guessing, TwentyAddressesGuessingAndTheOwnerFromAnAddressItUsedBeforeGetsIn)
{
    Make_Owner("10.0.0.1");
    std::vector<Peer_Id> guessers;
    for (int i = 0; i < 20; ++i)
        guessers.push_back(world.Connect(std::nullopt, "10.7.0." + std::to_string(i + 1)));
    size_t refused_unchecked = 0;
    for (int round = 0; round < 5; ++round) {
        testing::internal::CaptureStdout();
        for (Peer_Id guesser : guessers)
            world.Deliver(guesser, Bytes_Of(To_Server::Login_Request{"owner", "guess" + std::to_string(round)}));
        for (const auto& answer : Answers(guessers))
            EXPECT_EQ(answer, 1);
        const std::string log = testing::internal::GetCapturedStdout();
        for (size_t at = log.find("refused unchecked: over 30 checks an hour"); at != std::string::npos;
             at = log.find("refused unchecked: over 30 checks an hour", at + 1))
            ++refused_unchecked;
    }
    EXPECT_GT(refused_unchecked, 0u); // the account's checks for strangers ran out
    // The owner at home, mistyping first: an address with a failure, let in by having logged in
    // from there before.
    const Peer_Id owner = world.Connect(std::nullopt, "10.0.0.1");
    EXPECT_EQ(Log_In(owner, "owner", "secrte"), 1);
    waited_ms = 0;
    EXPECT_EQ(Log_In(owner, "owner", "secret"), 0);
    EXPECT_LE(waited_ms, 10u); // no wait put on a vouched address
}

} // namespace
