#pragma once
// The shared world in-process: its own registry, its outbox over a recording link instead of the
// transport, and a clock that moves only when the test says, over the test maps
// (world_test_maps.h) or others. What the world posts is delivered at the end of each step, as
// the server delivers it, and before the test looks at what a client was sent.
#include "game/clock.h"
#include "server/world/player_registry.h"
#include "server/world/shared_world.h"
#include "server/world/world_outbox.h"
#include "tests/server/recording_link.h"
#include "tests/server/temp_folder.h"
#include "tests/server/world_test_maps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class World_Test : public ::testing::Test {
protected:
    static constexpr uint8_t CITY = 0, HOUSE = 1;
    static constexpr uint32_t STEP_MS = 10; // how often the server's loop steps the world
    // After entering or standing again, no hit lands for this long.
    static constexpr uint32_t GUARD_MS = World_Rules{}.guard_ms;

    World_Test()
    {
        World_Test_Maps::Write(folder.path.string());
        Set_Clock_Source(&clock);
    }
    ~World_Test() override
    {
        world.reset();
        outbox.reset();
        Set_Clock_Source(nullptr);
    }

    void SetUp() override { Restart(0); }

    // A new, empty world; no evasion by default, so that every hit lands.
    void Restart(int evade_percent, const std::string& data_dir = "")
    {
        world.reset();
        players = std::make_unique<Player_Registry>();
        link = std::make_unique<Recording_Link>();
        outbox = std::make_unique<World_Outbox>(*link);
        world = std::make_unique<Shared_World>(World_Maps::Load(data_dir.empty() ? folder.path.string() : data_dir),
                                               *players, *outbox, World_Rules{evade_percent});
        world->Step(clock.Now());
    }

    // A character entering the world on map_id at (x, y) as the server's gate lets it in: put
    // down on the nearest free spot, its client told of the players on that map, and theirs of it.
    World_Player& Enter(const std::string& name, uint8_t map_id, float x, float y, int32_t health = FULL_HEALTH)
    {
        World_Player& player = *players->Add();
        player.peer = next_peer++;
        player.name = name;
        world->Place(player, {map_id, x, y});
        player.health = health;
        for (World_Player* other : players->On_Map(map_id, &player)) {
            player.knows.set(other->player_id);
            other->knows.set(player.player_id);
        }
        world->Enter(player, clock.Now());
        return player;
    }

    // The character leaves the world as the server's gate lets it go.
    void Leave(World_Player& player)
    {
        world->Leave(player);
        players->Remove(player.player_id);
    }

    // Time goes on by ms, the world stepped as the server's loop steps it.
    void Pass(uint32_t ms)
    {
        for (uint32_t passed = 0; passed < ms; passed += STEP_MS) {
            clock.Advance(STEP_MS);
            world->Step(clock.Now());
            outbox->Deliver_Due();
        }
    }

    // Time goes on until a message with that id waits for the player, for at most most_ms;
    // false when none came.
    bool Pass_Until(const World_Player& player, uint8_t id, uint32_t most_ms)
    {
        for (uint32_t passed = 0; passed < most_ms; passed += STEP_MS) {
            if (!Nothing_Of(player, id))
                return true;
            Pass(STEP_MS);
        }
        return !Nothing_Of(player, id);
    }

    // The client's messages as the server's dispatcher hands them over, stamped now.
    void Move(World_Player& player, float x, float y, float target_x, float target_y)
    {
        To_Server::Player_Moving move;
        move.x = x;
        move.y = y;
        std::string error;
        ASSERT_TRUE(Move_Target_To_U16(target_x, move.target_x, error)) << error;
        ASSERT_TRUE(Move_Target_To_U16(target_y, move.target_y, error)) << error;
        world->Move(player, clock.Now(), clock.Now(), move);
    }
    void Fire(World_Player& player, uint8_t kind, float spawn_x, float spawn_y, float aim_x, float aim_y)
    {
        world->Fire(player, clock.Now(), clock.Now(), To_Server::Weapon_Fired{kind, spawn_x, spawn_y, aim_x, aim_y});
    }

    template <typename Message> std::optional<Message> Next_Of(const World_Player& to, Message_Header* header = nullptr)
    {
        outbox->Deliver();
        return link->Next_Of<Message>(to.peer, header);
    }
    bool Nothing_Of(const World_Player& to, uint8_t id)
    {
        outbox->Deliver();
        return link->Nothing_Of(to.peer, id);
    }
    // Forgets everything the world has said so far.
    void Drain()
    {
        outbox->Deliver();
        link->Drain();
    }

    Temp_Folder folder;
    Manual_Clock clock{1000000};
    std::unique_ptr<Player_Registry> players;
    std::unique_ptr<Recording_Link> link;
    std::unique_ptr<World_Outbox> outbox;
    std::unique_ptr<Shared_World> world;
    Peer_Id next_peer = 100;
};
