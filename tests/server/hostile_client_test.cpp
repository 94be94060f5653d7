// Clients that break the protocol are sent away with reason 3 and a log line; a well-behaved
// client connected at the same time goes on being served.
#include "tests/server/in_process_protocol.h"

namespace {

// The first packet is taken by value, so the caller's copy stays whole and can still serve for
// other cases.
Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Hostile_Client : public In_Process_Protocol {
protected:
    void SetUp() override
    {
        Start();
        // Without a database Start() returns before making a server, and the Connect() inside
        // Logged_In would then dereference a null pointer.
        if (IsSkipped())
            return;
        // The name Witness matters later: Expect_Bystander_Served compares against it, and the
        // impostor tries to enter the world with it.
        bystander = Logged_In("bystander");
        ASSERT_EQ(bystander->Create_Character("Witness"), 0);
    }

    // The bystander still gets answers.
    void Expect_Bystander_Served()
    {
        // Comparing the whole list also catches a hostile client that added or removed a character
        // on this account.
        EXPECT_EQ(bystander->Character_Names(), std::vector<std::string>{"Witness"});
    }

    // As a member of the derived fixture it is destroyed before the base destructor resets the
    // server it was made from.
    std::unique_ptr<Link_Client> bystander;
};

TEST_P(Hostile_Client, BrokenPacketsAreThrownOut)
{
    const Bytes login = Bytes_Of(To_Server::Login_Request{"bystander", "secret"});
    const struct {
        const char* what;
        std::vector<Bytes> packets;
    } cases[] = {
        {"an id no client sends", {{49, 1, 2, 3}}},
        {"a transport id", {{16}}},
        {"a login cut inside its password", {Bytes(login.begin(), login.end() - 3)}},
        {"a login cut inside a length", {{62, 5}}},
        {"a login with a byte too many", {Concat(login, {0})}},
        {"a string longer than the packet", {{66, 0xff, 0xff, 'a', 'b'}}},
        {"a time stamp cut short", {{23, 1, 2}}},
        {"a character request before logging in", {{64}}},
        {"a move before entering the world", {{23, 0, 0, 0, 0, 79, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0}}},
        {"a chat line before entering the world", {{57, 2, 0, 'h', 'i'}}},
        {"static data twice", {{24, '0', '_', '4', '8', '8', 0}}},
        {"a forged goodbye", {{21}}},
        {"an empty packet", {{}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto hostile = Connect();
        for (const auto& packet : c.packets)
            hostile->Send(packet);
        EXPECT_EQ(hostile->Closed_With(), 3u);
        Expect_Bystander_Served();
    }
    // The wait is satisfied by at least 13 lines, one per case; the equality after it then fails
    // if anyone was thrown out twice or the bystander was too.
    EXPECT_TRUE(Wait_For_Lines("thrown out", std::size(cases)));
    EXPECT_EQ(Lines_With("thrown out"), std::size(cases));
}

TEST_P(Hostile_Client, OutOfOrderRequestsOfALoggedInClientAreThrownOut)
{
    auto in_world = Connect();
    ASSERT_EQ(in_world->Create_Account("player", "secret"), 0);
    ASSERT_EQ(in_world->Log_In("player", "secret"), 0);
    ASSERT_EQ(in_world->Create_Character("Hero"), 0);
    in_world->Send(To_Server::Entering_World_Request{"Hero"});
    // The login below must reach a server that has already let the player into the world, so this
    // answer is awaited first.
    ASSERT_TRUE(in_world->Next_With_Id(71).has_value());

    in_world->Send(To_Server::Login_Request{"player", "secret"}); // a second login from the world
    EXPECT_TRUE(in_world->Next_With_Id(ID_CONNECTION_LOST).has_value());
    EXPECT_TRUE(Wait_For_Line("out of order: login while in the world"));

    // Entering as a character of another account.
    auto impostor = Logged_In("impostor");
    // The character does exist, so only the check of who owns it can refuse this request.
    impostor->Send(To_Server::Entering_World_Request{"Witness"});
    EXPECT_TRUE(impostor->Next_With_Id(ID_CONNECTION_LOST).has_value());
    Expect_Bystander_Served();
}

TEST_P(Hostile_Client, AFloodIsThrownOut)
{
    // Each request alone is fine (a refused account creation, answered at once).
    const Bytes refused = Bytes_Of(Account_Request("ab", "secret"));
    auto flooder = Connect();
    for (int i = 0; i < 300; ++i)
        flooder->Send(refused);
    EXPECT_EQ(flooder->Closed_With(), 3u);
    EXPECT_TRUE(Wait_For_Line("thrown out: flood"));
    Expect_Bystander_Served();

    // Big packets spend the byte budget long before the packet budget.
    To_Server::Account_Creation_Request big_request = Account_Request("ab", "secret");
    // Ten of these come to about 40,000 bytes in far fewer packets than the 300 sent above.
    big_request.first_name.assign(4000, 'x');
    const Bytes big = Bytes_Of(big_request);
    auto heavy = Connect();
    for (int i = 0; i < 10; ++i)
        heavy->Send(big);
    EXPECT_EQ(heavy->Closed_With(), 3u);
    Expect_Bystander_Served();
    // The log spans the whole test, so the count of two includes the first flooder's line.
    EXPECT_TRUE(Wait_For_Lines("thrown out: flood", 2));
    EXPECT_EQ(Lines_With("thrown out: flood"), 2u);
}

TEST_P(Hostile_Client, PacketsPiledUpBehindAPasswordCheckAreBounded)
{
    auto piler = Connect();
    // No answer is awaited between sends, so logins queue up while the first password is being
    // checked.
    for (int i = 0; i < 20; ++i)
        piler->Send(Bytes_Of(To_Server::Login_Request{"bystander", "wrong"}));
    EXPECT_EQ(piler->Closed_With(), 3u);
    Expect_Bystander_Served();
}

ZORVA_ON_EVERY_BACKEND(Hostile_Client);

} // namespace
