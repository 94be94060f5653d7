#include "tests/server/protocol_fixture.h"

#include "net/bit_reader.h"
#include "net/packet.h"
#include "server/game_store.h"

#include <csignal>
#include <sys/wait.h>

namespace {

struct Listed_Player {
    uint8_t id = 0;
    float x = 0, y = 0;
    bool walking = false;
    std::string name;
};

struct Welcome_Seen {
    uint8_t player_id = 0, map_id = 0;
    float x = 0, y = 0;
    std::string text;
    std::vector<Listed_Player> players;
};

bool Read_Text(Bit_Reader& in, std::string& text)
{
    uint16_t length = 0;
    if (!in.Read_U16(length) || in.Unread_Bytes() < length)
        return false;
    text.assign(reinterpret_cast<const char*>(in.Cursor()), length);
    return in.Skip_Bytes(length);
}

// The welcome as the client reads it; nothing when it does not parse to its last byte.
std::optional<Welcome_Seen> Read_Welcome(const Bytes& bytes)
{
    Bit_Reader in(bytes.data(), bytes.size());
    uint8_t id = 0;
    uint32_t stamp = 0;
    if (!in.Read_U8(id) || (id == 23 && (!in.Read_U32(stamp) || !in.Read_U8(id))) || id != 71)
        return std::nullopt;
    Welcome_Seen w;
    uint8_t count = 0;
    if (!in.Read_U8(w.player_id) || !in.Read_U8(w.map_id) || !in.Read_F32(w.x) || !in.Read_F32(w.y) ||
        !Read_Text(in, w.text) || !in.Read_U8(count))
        return std::nullopt;
    for (int i = 0; i < count; ++i) {
        Listed_Player p;
        if (!in.Read_U8(p.id) || !in.Read_F32(p.x) || !in.Read_F32(p.y) || !in.Read_Bool(p.walking))
            return std::nullopt;
        if (p.walking && !in.Skip_Bytes(12))
            return std::nullopt;
        if (!Read_Text(in, p.name))
            return std::nullopt;
        w.players.push_back(p);
    }
    if (in.Unread_Bytes() != 0)
        return std::nullopt;
    return w;
}

class World_Protocol : public Protocol_Test {
protected:
    void SetUp() override { Start({"--motd", "Mind the rockets."}); }

    // A client in the world as a new character named name.
    std::unique_ptr<Test_Client> Entered(const std::string& user, const std::string& name, Welcome_Seen& welcome)
    {
        auto client = Logged_In(user);
        EXPECT_EQ(client->Create_Character(name), 0);
        client->Send(Name_Request_Bytes(70, name));
        auto reply = client->Next();
        EXPECT_TRUE(reply.has_value());
        auto read = reply ? Read_Welcome(*reply) : std::nullopt;
        EXPECT_TRUE(read.has_value());
        if (read)
            welcome = *read;
        return client;
    }
};

TEST_F(World_Protocol, TwoPlayersOnTheSameMapSeeEachOther)
{
    Welcome_Seen first_welcome, second_welcome;
    auto first = Entered("alice", "Alice", first_welcome);
    // New characters start on the city's spawn region.
    EXPECT_EQ(first_welcome.map_id, 0);
    EXPECT_FLOAT_EQ(first_welcome.x, SPAWN_X);
    EXPECT_FLOAT_EQ(first_welcome.y, SPAWN_Y);
    EXPECT_TRUE(first_welcome.players.empty());
    EXPECT_NE(first_welcome.text.find("Alice"), std::string::npos);

    // The message of the day follows the welcome.
    auto motd = first->Next();
    ASSERT_TRUE(motd.has_value());
    size_t offset = 1;
    EXPECT_EQ((*motd)[0], 80);
    EXPECT_EQ(Read_Text_At(*motd, offset), "Mind the rockets.");

    auto second = Entered("bob", "Bob", second_welcome);
    EXPECT_NE(second_welcome.player_id, first_welcome.player_id);
    ASSERT_EQ(second_welcome.players.size(), 1u);
    const Listed_Player& listed = second_welcome.players[0];
    EXPECT_EQ(listed.id, first_welcome.player_id);
    EXPECT_EQ(listed.name, "Alice");
    EXPECT_FLOAT_EQ(listed.x, first_welcome.x);
    EXPECT_FLOAT_EQ(listed.y, first_welcome.y);
    EXPECT_FALSE(listed.walking);

    // The first hears of the second through 49.
    auto joined = first->Next_With_Id(49);
    ASSERT_TRUE(joined.has_value());
    Bit_Reader in(joined->data(), joined->size());
    uint8_t id = 0, player = 0;
    float x = 0, y = 0;
    std::string name;
    ASSERT_TRUE(in.Read_U8(id) && in.Read_U8(player) && in.Read_F32(x) && in.Read_F32(y) && Read_Text(in, name));
    EXPECT_EQ(in.Unread_Bytes(), 0u);
    EXPECT_EQ(player, second_welcome.player_id);
    EXPECT_EQ(name, "Bob");
    EXPECT_FLOAT_EQ(x, second_welcome.x);
    EXPECT_FLOAT_EQ(y, second_welcome.y);

    // Leaving tells those who know.
    second->Leave();
    auto gone = first->Next_With_Id(55);
    ASSERT_TRUE(gone.has_value());
    EXPECT_EQ(*gone, (Bytes{55, second_welcome.player_id}));
}

TEST_F(World_Protocol, AFreedPlayerIdGoesToTheNextPlayer)
{
    Welcome_Seen w1, w2, w3;
    auto first = Entered("one", "One", w1);
    auto second = Entered("two", "Two", w2);
    second->Leave();
    ASSERT_TRUE(first->Next_With_Id(55).has_value());
    auto third = Entered("three", "Three", w3);
    EXPECT_EQ(w3.player_id, w2.player_id);
    ASSERT_EQ(w3.players.size(), 1u);
    EXPECT_EQ(w3.players[0].id, w1.player_id);
}

TEST_F(World_Protocol, ACharacterComesBackWhereItWasSaved)
{
    Welcome_Seen welcome;
    {
        auto client = Entered("saver", "Saver", welcome);
        client->Leave();
        ASSERT_TRUE(server->Wait_For_Line("left the world"));
    }
    EXPECT_EQ(server->Stop(SIGTERM) & 0xffff, 0);

    // Move the character while the server is down, as a map change would have.
    {
        std::string error;
        auto store = Game_Store::Open(Database(), error);
        ASSERT_NE(store, nullptr) << error;
        auto account = store->Find_Account("saver");
        ASSERT_TRUE(account.has_value());
        auto saver = store->Find_Character(account->id, "Saver");
        ASSERT_TRUE(saver.has_value());
        EXPECT_FLOAT_EQ(saver->place.x, welcome.x);
        ASSERT_TRUE(store->Save_Character(saver->id, {3, 150.5f, 90.f}, 77));
    }
    Start();
    auto client = Connect();
    ASSERT_EQ(client->Log_In("saver", "secret"), 0);
    client->Send(Name_Request_Bytes(70, "Saver"));
    auto reply = client->Next();
    ASSERT_TRUE(reply.has_value());
    auto back = Read_Welcome(*reply);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->map_id, 3);
    EXPECT_FLOAT_EQ(back->x, 150.5f);
    EXPECT_FLOAT_EQ(back->y, 90.f);
}

TEST_F(World_Protocol, StoppingTheServerSendsEveryoneAwayOnPurposeAndSaves)
{
    Welcome_Seen w1, w2;
    auto in_world = Entered("player", "Player", w1);
    auto at_menu = Connect();

    const int status = server->Stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(in_world->Next_With_Id(ID_DISCONNECTION_NOTIFICATION).has_value());
    EXPECT_TRUE(at_menu->Next_With_Id(ID_DISCONNECTION_NOTIFICATION).has_value());

    std::string error;
    auto store = Game_Store::Open(Database(), error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->Integrity_Check(), "ok");
    bool said_saved = false;
    for (const auto& line : server->Lines())
        said_saved = said_saved || line.find("'Player' (player " + std::to_string(w1.player_id) + ") left the world") != std::string::npos;
    EXPECT_TRUE(said_saved);
}

} // namespace
