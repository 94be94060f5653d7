/*
 * Runs clients against an in-process server to check what a player is told on entering the world,
 * and what those already there are told when someone comes or goes. The tests bring clients in one
 * after another through Entered and keep each welcome, then compare later messages with the ids
 * and positions in it. The order of entering matters: a newcomer finds earlier players listed in
 * its welcome, while they hear of it by a separate message.
 */
#include "tests/server/in_process_protocol.h"

#include "net/packet.h"

namespace {

class World_Protocol : public In_Process_Protocol {
protected:
    // The first test expects this exact text back, so change both together.
    void SetUp() override { Start({"--motd", "Mind the rockets."}); }

    // A client in the world as a new character named name.
    std::unique_ptr<Link_Client> Entered(const std::string& user, const std::string& name, To_Client::Welcome_To_The_Game& welcome)
    {
        auto client = Logged_In(user);
        // If entering fails, welcome keeps what the caller passed in and the client is still
        // returned.
        if (auto read = client->Enter_As_New(name))
            welcome = *read;
        return client;
    }
};

TEST_P(World_Protocol, TwoPlayersOnTheSameMapSeeEachOther)
{
    To_Client::Welcome_To_The_Game first_welcome, second_welcome;
    auto first = Entered("alice", "Alice", first_welcome);
    // New characters start on the city's spawn region.
    EXPECT_EQ(first_welcome.map_id, 0);
    EXPECT_FLOAT_EQ(first_welcome.x, SPAWN_X);
    EXPECT_FLOAT_EQ(first_welcome.y, SPAWN_Y);
    EXPECT_TRUE(first_welcome.players.empty());
    EXPECT_NE(first_welcome.welcome_text.find("Alice"), std::string::npos);

    // The message of the day follows the welcome.
    auto motd = first->Next_As<To_Client::Server_Text>();
    ASSERT_TRUE(motd.has_value());
    EXPECT_EQ(motd->text, "Mind the rockets.");

    auto second = Entered("bob", "Bob", second_welcome);
    EXPECT_NE(second_welcome.player_id, first_welcome.player_id);
    // One entry, not two: Bob's own character is not in his list. The assert also guards the index
    // below.
    ASSERT_EQ(second_welcome.players.size(), 1u);
    const To_Client::Welcome_Player& listed = second_welcome.players[0];
    EXPECT_EQ(listed.player_id, first_welcome.player_id);
    EXPECT_EQ(listed.name, "Alice");
    EXPECT_FLOAT_EQ(listed.x, first_welcome.x);
    EXPECT_FLOAT_EQ(listed.y, first_welcome.y);
    EXPECT_FALSE(listed.walking);

    // The first hears of the second through 49.
    auto joined = first->Next_As<To_Client::New_Player_Joined>();
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(joined->player_id, second_welcome.player_id);
    EXPECT_EQ(joined->name, "Bob");
    EXPECT_FLOAT_EQ(joined->x, second_welcome.x);
    EXPECT_FLOAT_EQ(joined->y, second_welcome.y);

    // Leaving tells those who know.
    second->Leave();
    auto gone_bytes = first->Next_With_Id(MSGID_PLAYER_DISCONNECTED); // after the notice of Bob's entering
    ASSERT_TRUE(gone_bytes.has_value());
    auto gone = Read_As<To_Client::Player_Disconnected>(*gone_bytes);
    ASSERT_TRUE(gone.has_value());
    EXPECT_EQ(gone->player_id, second_welcome.player_id);
}

TEST_P(World_Protocol, AFreedPlayerIdGoesToTheNextPlayer)
{
    To_Client::Welcome_To_The_Game w1, w2, w3;
    auto first = Entered("one", "One", w1);
    auto second = Entered("two", "Two", w2);
    second->Leave();
    // Waiting here lets the server deal with the leaving before the third player enters; otherwise
    // the second's id might still be taken.
    ASSERT_TRUE(first->Next_With_Id(55).has_value());
    auto third = Entered("three", "Three", w3);
    EXPECT_EQ(w3.player_id, w2.player_id);
    ASSERT_EQ(w3.players.size(), 1u);
    EXPECT_EQ(w3.players[0].player_id, w1.player_id);
}

ZORVA_ON_EVERY_BACKEND(World_Protocol);

} // namespace
