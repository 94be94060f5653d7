// Clients that break the protocol are sent away with reason 3 and a log line; a well-behaved
// client connected at the same time goes on being served.
#include "tests/server/protocol_fixture.h"

#include "tests/server/raw_peer.h"

namespace {

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Hostile_Client : public Protocol_Test {
protected:
    // A skip raised inside Start() returns from Start() alone, so SetUp has to ask IsSkipped()
    // itself before it uses the server. An ASSERT that fails here keeps the test body from
    // running, so the tests can take for granted that the bystander is logged in and owns Witness.
    void SetUp() override
    {
        Start();
        if (IsSkipped())
            return;
        bystander = Logged_In("bystander");
        ASSERT_EQ(bystander->Create_Character("Witness"), 0);
    }

    // The bystander still gets answers.
    void Expect_Bystander_Served()
    {
        // A full round trip: the request has to reach the server and the exact list has to come
        // back, so a connection that is open but no longer answered fails as well.
        EXPECT_EQ(bystander->Character_Names(), std::vector<std::string>{"Witness"});
    }

    std::unique_ptr<Test_Client> bystander;
};

TEST_F(Hostile_Client, BrokenPacketsAreThrownOut)
{
    // A complete, well-formed login, from which the cut and lengthened cases are made. Strings in
    // the table carry a two-byte length, low byte first: 2, 0 goes before "hi", while 0xff, 0xff
    // announces 65535 characters with two present, and 62, 5 stops after half a length.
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
        // Each case gets a connection of its own, so the disconnect that follows can come from no
        // other case's packets.
        Raw_Peer hostile(server->Port());
        for (const auto& packet : c.packets)
            hostile.Send(packet);
        EXPECT_EQ(hostile.Wait_For_Disconnect(), 3u);
        Expect_Bystander_Served();
    }
    // The peer can see its disconnect before the log line has been read, so wait for the lines
    // first. The count below is then exact: 13 cases must give 13 lines, and a second line for one
    // peer, or one for the bystander, would make 14.
    EXPECT_TRUE(server->Wait_For_Lines("thrown out", std::size(cases)));
    size_t thrown_out = 0;
    for (const auto& line : server->Lines())
        thrown_out += line.find("thrown out") != std::string::npos;
    EXPECT_EQ(thrown_out, std::size(cases));
}

TEST_F(Hostile_Client, OutOfOrderRequestsOfALoggedInClientAreThrownOut)
{
    auto in_world = Connect();
    ASSERT_EQ(in_world->Create_Account("player", "secret"), 0);
    ASSERT_EQ(in_world->Log_In("player", "secret"), 0);
    ASSERT_EQ(in_world->Create_Character("Hero"), 0);
    in_world->Send(To_Server::Entering_World_Request{"Hero"});
    // The reply to the entry is awaited so that the next login is judged in the state the log line
    // names, "while in the world".
    ASSERT_TRUE(in_world->Next_With_Id(71).has_value());

    in_world->Send(To_Server::Login_Request{"player", "secret"}); // a second login from the world
    EXPECT_TRUE(in_world->Next_With_Id(ID_CONNECTION_LOST).has_value());
    EXPECT_TRUE(server->Wait_For_Line("out of order: login while in the world"));

    // Entering as a character of another account.
    auto impostor = Logged_In("impostor");
    // Witness exists, made by the bystander in SetUp, so what gets this client thrown out is whose
    // character it is and not an unknown name.
    impostor->Send(To_Server::Entering_World_Request{"Witness"});
    EXPECT_TRUE(impostor->Next_With_Id(ID_CONNECTION_LOST).has_value());
    Expect_Bystander_Served();
}

TEST_F(Hostile_Client, AFloodIsThrownOut)
{
    // Each request alone is fine (a refused account creation, answered at once).
    const Bytes refused = Bytes_Of(Account_Request("ab", "secret"));
    Raw_Peer flooder(server->Port());
    for (int i = 0; i < 300; ++i)
        flooder.Send(refused);
    EXPECT_EQ(flooder.Wait_For_Disconnect(), 3u);
    EXPECT_TRUE(server->Wait_For_Line("thrown out: flood"));
    Expect_Bystander_Served();

    // Big packets spend the byte budget long before the packet budget.
    To_Server::Account_Creation_Request big_request = Account_Request("ab", "secret");
    // Ten of these carry at least 40,000 bytes in names alone, yet are few beside the 300 packets
    // sent above.
    big_request.first_name.assign(4000, 'x');
    const Bytes big = Bytes_Of(big_request);
    Raw_Peer heavy(server->Port());
    for (int i = 0; i < 10; ++i)
        heavy.Send(big);
    EXPECT_EQ(heavy.Wait_For_Disconnect(), 3u);
    Expect_Bystander_Served();
    // One line from flooder and one from heavy. The exact count below also shows that packets
    // still arriving after the budget is spent add no further line for the same peer.
    EXPECT_TRUE(server->Wait_For_Lines("thrown out: flood", 2)); // the line may still be on its way
    size_t floods = 0;
    for (const auto& line : server->Lines())
        floods += line.find("thrown out: flood") != std::string::npos;
    EXPECT_EQ(floods, 2u);
}

TEST_F(Hostile_Client, PacketsPiledUpBehindAPasswordCheckAreBounded)
{
    Raw_Peer piler(server->Port());
    // The account is real and the password wrong, so each login needs a password check and none of
    // them can log the peer in. The packets are sent without waiting for a reply, so they pile up
    // while a check is under way.
    for (int i = 0; i < 20; ++i)
        piler.Send(Bytes_Of(To_Server::Login_Request{"bystander", "wrong"}));
    EXPECT_EQ(piler.Wait_For_Disconnect(), 3u);
    Expect_Bystander_Served();
}

} // namespace
