#pragma once
// Players of the shared world's protocol tests and what they send, for the suite in the test's
// own process and the one over UDP alike: a fixture says how it makes a client, where its store
// is and how the guard after entering is waited out; entering the world is the same for both.
#include "game/clock.h"
#include "server/store/game_store.h"
#include "tests/server/test_client.h"
#include "tests/server/world_test_maps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

constexpr uint8_t CITY = 0, HOUSE = 1;

struct Player {
    std::unique_ptr<Protocol_Client> client;
    std::string name;
    uint8_t id = 0;
    float x = 0, y = 0;
};

// The next message of that type (others skipped), with its header.
template <typename Message>
std::optional<Message> Next_Of(Protocol_Client& client, Message_Header* header = nullptr,
                               std::chrono::milliseconds limit = std::chrono::seconds(3))
{
    auto bytes = client.Next_With_Id(Message::ID, limit);
    if (!bytes)
        return std::nullopt;
    if (header) {
        Bit_Reader in(bytes->data(), bytes->size());
        Read_Header(in, *header);
    }
    return Read_As<Message>(*bytes);
}

inline Bytes Move_Bytes(float x, float y, float target_x, float target_y)
{
    Bit_Stream stream;
    std::string error;
    EXPECT_TRUE(Build_Player_Moving(stream, GetTime(), x, y, target_x, target_y, error)) << error;
    return stream.Bytes();
}

inline Bytes Shot_Bytes(uint8_t kind, float spawn_x, float spawn_y, float aim_x, float aim_y)
{
    Bit_Stream stream;
    Build_Weapon_Fired(stream, GetTime(), kind, spawn_x, spawn_y, aim_x, aim_y);
    return stream.Bytes();
}

inline Bytes Chat_Bytes(const std::string& text)
{
    Bit_Stream stream;
    Build_Chat_Text(stream, text.c_str());
    return stream.Bytes();
}

class World_Players {
protected:
    virtual ~World_Players() = default;

    // A new client of the server, connected.
    virtual std::unique_ptr<Protocol_Client> New_Client() = 0;
    // The store the server plays on.
    virtual Game_Store& Store() = 0;
    // Past the time after entering in which no hit lands.
    virtual void Wait_Out_The_Guard() = 0;
    static constexpr std::chrono::milliseconds GUARD{2000};

    // A player who entered the world on map_id at (x, y) with that health; a new account and
    // character unless it played before on this store.
    Player Enter(const std::string& name, uint8_t map_id, float x, float y, int32_t health = 100,
                 bool played_before = false)
    {
        Player player;
        player.name = name;
        player.client = New_Client();
        if (!played_before) {
            EXPECT_EQ(player.client->Create_Account(name, "secret"), 0);
        }
        EXPECT_EQ(player.client->Log_In(name, "secret"), 0);
        if (!played_before) {
            EXPECT_EQ(player.client->Create_Character(name), 0);
        }
        {
            Game_Store& store = Store();
            auto character = store.Find_Character(store.Find_Account(name)->id, name);
            EXPECT_TRUE(store.Save_Character(character->id, {map_id, x, y}, health));
        }
        player.client->Send(To_Server::Entering_World_Request{name});
        auto welcome = Next_Of<To_Client::Welcome_To_The_Game>(*player.client);
        EXPECT_TRUE(welcome.has_value()) << name;
        player.x = x;
        player.y = y;
        if (welcome) {
            player.id = welcome->player_id;
            EXPECT_EQ(welcome->map_id, map_id);
            player.x = welcome->x; // where the server put it down
            player.y = welcome->y;
        }
        return player;
    }

    static void Drain_All(std::initializer_list<Player*> players)
    {
        for (Player* player : players)
            player->client->Drain();
    }

    // Alice enters at (100, 100) and Bob at (300, 100) with 40 health; one rocket of hers kills him.
    void Alice_Kills_Bob(Player& alice, Player& bob)
    {
        alice = Enter("Alice", CITY, 100, 100);
        bob = Enter("Bob", CITY, 300, 100, 40);
        Wait_Out_The_Guard();
        Drain_All({&alice, &bob});
        alice.client->Send(Shot_Bytes(2, 105, 110, 309.5f, 118.5f));
        ASSERT_TRUE(Next_Of<To_Client::Player_Died>(*alice.client).has_value());
    }
};
