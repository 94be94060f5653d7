// Other players as this client sees them: placed by movement messages and caught up for the
// time on the wire, walked on by the Network on our map only, stored by copy in the Network's
// registry, drawn with a health bar; and the Network's lookups by player id.
#include "entities/player.h"
#include "entities/remote_player.h"
#include "graphics/texture.h"
#include "net/network.h"
#include "tests/entities/arena.h"
#include "tests/support/test_window.h"
#include "world/character.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

class Remote_Player_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        arena = std::make_unique<Arena>(100, 60);
        network = std::make_unique<Network>();
        local = std::make_unique<Player>();
        The_Player = local.get();
        Local_Character = local.get();
        local->x = 2000;
        local->y = 1500;
        local->player_id = 1;
        local->name = "me";
    }
    void TearDown() override
    {
        local.reset();
        network.reset();
        arena.reset();
    }

    Remote_Player& Store(const Remote_Player& temporary)
    {
        return network->other_players.emplace(temporary.player_id, temporary).first->second;
    }

    uint32_t Now() const { return arena->clock.Now(); }

    std::unique_ptr<Arena> arena;
    std::unique_ptr<Network> network;
    std::unique_ptr<Player> local;
};

TEST_F(Remote_Player_Test, AMovementMessageIsCaughtUpForItsTimeOnTheWire)
{
    struct Case {
        const char* what;
        uint32_t age; // how long before now the message was stamped; 0 and "future" are no age
        bool future;
        float expected_x;
    };
    const Case cases[] = {
        {"120 ms old: 24 px along", 120, false, 124},
        {"stamped now: none", 0, false, 100},
        {"stamped after our clock: none", 30, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Remote_Player other(9, 0, 0, "walker", 0);
        const uint32_t stamp = c.future ? Now() + c.age : Now() - c.age;
        // From (100, 300) towards a target straight to the right of its centre.
        other.Set_Movement(stamp, 100, 300, 900 + 9.5f, 300 + 18.5f);
        EXPECT_NEAR(other.x, c.expected_x, 0.01f);
        EXPECT_FLOAT_EQ(other.y, 300);
        EXPECT_FLOAT_EQ(other.vx, 200);
        EXPECT_FLOAT_EQ(other.vy, 0);
        EXPECT_FLOAT_EQ(other.move_target_x, 909.5f);
    }
}

TEST_F(Remote_Player_Test, TheCatchUpStopsAtAWall)
{
    arena->Make_Solid(4, 10); // pixels 128..159 across, 320..351 down
    Remote_Player other(9, 0, 0, "walker", 0);
    other.Set_Movement(Now() - 500, 80, 300, 600, 318.5f);
    EXPECT_FLOAT_EQ(other.x, 128 - 19 - 1);
    EXPECT_FLOAT_EQ(other.move_target_x, -1) << "the bump stops it";
}

TEST_F(Remote_Player_Test, ALongCatchUpOrPassEndsOnTheTargetNotAtTheWallBeyond)
{
    arena->Make_Solid(13, 9); // pixels 416..447 across, 288..351 down: 207 px beyond the target
    arena->Make_Solid(13, 10);
    {
        Remote_Player caught_up(9, 0, 0, "walker", 0);
        caught_up.Set_Movement(Now() - 30000, 100, 300, 209.5f, 318.5f);
        EXPECT_FLOAT_EQ(caught_up.x, 200);
        EXPECT_FLOAT_EQ(caught_up.move_target_x, -1);
    }

    Remote_Player walking(10, 0, 0, "walker", 0);
    walking.Set_Movement(Now(), 100, 300, 209.5f, 318.5f);
    arena->Advance(30000);
    walking.Update();
    EXPECT_FLOAT_EQ(walking.x, 200);
    EXPECT_FLOAT_EQ(walking.move_target_x, -1);
}

// However old the message (without a stamp the time since is the whole clock), the catch-up ends
// where the server's 10 ms walk ends: on the target 100 px away, or at the wall 50 px ahead.
TEST_F(Remote_Player_Test, AMovementMessageOfAnyAgeEndsOnItsTargetOrAtTheFirstWall)
{
    arena->Make_Solid(17, 9); // x 544..575, y 288..319
    const struct {
        const char* what;
        uint32_t stamp;
    } ages[] = {{"stamped 10 s ago", Now() - 10000}, {"no stamp", 0}};
    for (const auto& age : ages) {
        SCOPED_TRACE(age.what);
        Remote_Player to_target(9, 0, 0, "walker", 0);
        to_target.Set_Movement(age.stamp, 100, 150, 210, 168);
        EXPECT_FLOAT_EQ(to_target.x, 210 - 9.5f);
        EXPECT_FLOAT_EQ(to_target.y, 168 - 18.5f);
        EXPECT_FALSE(to_target.Walking());
        Remote_Player to_wall(10, 0, 0, "walker", 0);
        to_wall.Set_Movement(age.stamp, 475, 280, 700, 298.5f);
        EXPECT_FLOAT_EQ(to_wall.x, 544 - 19 - 1);
        EXPECT_FLOAT_EQ(to_wall.y, 280);
        EXPECT_FALSE(to_wall.Walking());
    }
}

TEST_F(Remote_Player_Test, ATargetOnTheReportedCentreLeavesThePlayerStanding)
{
    Remote_Player other(9, 0, 0, "walker", 0);
    other.Set_Movement(Now() - 100, 100, 300, 109.5f, 318.5f);
    EXPECT_FLOAT_EQ(other.vx, 0);
    EXPECT_FLOAT_EQ(other.vy, 0);
    EXPECT_FLOAT_EQ(other.x, 100);
    EXPECT_FLOAT_EQ(other.y, 300);
}

TEST_F(Remote_Player_Test, AWalkingPlayerIsBuiltWhereItWasAndCaughtUpToWhereItIsNow)
{
    Remote_Player other(9, 100, 100, "walker", 0, Now() - 200, 0, 200, 109.5f, 600);
    EXPECT_FLOAT_EQ(other.y, 100) << "the map it walks on may not be loaded yet";
    other.Catch_Up();
    EXPECT_FLOAT_EQ(other.x, 100);
    EXPECT_NEAR(other.y, 140, 0.01f);
    other.Catch_Up();
    EXPECT_NEAR(other.y, 140, 0.01f) << "caught up once";
    Remote_Player standing(10, 100, 100, "stander", 3);
    EXPECT_FLOAT_EQ(standing.vx, 0);
    EXPECT_FLOAT_EQ(standing.move_target_x, -1);
    EXPECT_EQ(standing.map_id, 3);
    EXPECT_EQ(standing.Get_Name(), "stander");
}

TEST_F(Remote_Player_Test, AStoredCopyKeepsItsWalkAndStartsWithFullHealth)
{
    Remote_Player* kept = nullptr;
    {
        // As the message handlers do: a temporary, copied into the registry, then gone.
        Remote_Player temporary(9, 100, 100, "walker", 0, Now(), 0, 200, 109.5f, 600);
        temporary.Stats[0] = 30;
        kept = &Store(temporary);
    }
    Remote_Player& stored = *kept;
    EXPECT_EQ(stored.Stats.at(0), 100);
    EXPECT_EQ(stored.player_id, 9);
    EXPECT_EQ(stored.Get_Name(), "walker");
    EXPECT_FLOAT_EQ(stored.vy, 200);

    arena->Advance(100);
    stored.Update();
    EXPECT_NEAR(stored.y, 120, 0.01f) << "walked on at 200 px/s instead of jumping to the target";
    EXPECT_FLOAT_EQ(stored.move_target_y, 600);
    for (int i = 0; i < 300 && stored.move_target_y >= 0; ++i) {
        arena->Advance(10);
        stored.Update();
    }
    EXPECT_FLOAT_EQ(stored.y + stored.height * 0.5f, 600) << "and stopped on it";
}

TEST_F(Remote_Player_Test, TheNetworkWalksOnlyThePlayersOnOurMap)
{
    Remote_Player& here = Store(Remote_Player(9, 100, 100, "here", 0, Now(), 200, 0, 900, 118.5f));
    Remote_Player& elsewhere = Store(Remote_Player(10, 100, 400, "elsewhere", 1, Now(), 200, 0, 900, 418.5f));
    arena->Advance(100);
    network->Update();
    EXPECT_NEAR(here.x, 120, 0.01f);
    EXPECT_FLOAT_EQ(elsewhere.x, 100);
}

// Pixels in row y of the screen from x0 to x1 (excluded) that are reddish.
int Red_Run(int y, int x0, int x1)
{
    int count = 0;
    for (int x = x0; x < x1; ++x) {
        const Rgba p = Read_Pixel(x, y);
        if (p.r > 60 && p.g < p.r / 2 && p.b < p.r / 2)
            ++count;
    }
    return count;
}

TEST_F(Remote_Player_Test, DrawnOnlyOnOurMapAndInViewWithItsHealthBar)
{
    Camera_X = 1000;
    Camera_Y = 1000;
    Remote_Player other(9, 1300, 1200, "other", 0); // screen (300, 200)
    other.Stats[0] = 50;
    Clear_Screen();
    other.Draw();
    // The bar: 16 of 32 pixels at half health, 10 high, 5 left of and 17 above the corner.
    EXPECT_EQ(Red_Run(200 - 17 + 5, 280, 340), 16);
    EXPECT_TRUE(Anything_Drawn(300, 200, 319, 237)) << "the player's frame";

    other.Stats[0] = 0;
    Clear_Screen();
    other.Draw();
    EXPECT_EQ(Red_Run(200 - 17 + 5, 280, 340), 0);

    other.Stats[0] = 100;
    other.map_id = 4;
    Clear_Screen();
    other.Draw();
    EXPECT_FALSE(Anything_Drawn(280, 170, 340, 240)) << "drawn though on another map";

    other.map_id = 0;
    other.x = 1000 + 801; // just beyond the view's right edge
    Clear_Screen();
    other.Draw();
    EXPECT_FALSE(other.Is_On_Screen({Camera_X, Camera_Y}));
    other.x = 1000 + 800; // touching it counts as in view
    EXPECT_TRUE(other.Is_On_Screen({Camera_X, Camera_Y}));
}

// The character's frame at screen (300, 200).
std::vector<Rgba> Frame_At_300_200()
{
    std::vector<Rgba> pixels;
    for (int y = 200; y < 237; ++y)
        for (int x = 300; x < 319; ++x)
            pixels.push_back(Read_Pixel(x, y));
    return pixels;
}

// Every player wears "images/player/player": ours and the others, whatever their names.
TEST_F(Remote_Player_Test, EveryPlayerWearsThePlayersSheet)
{
    Camera_X = 1000;
    Camera_Y = 1000;
    auto drawn = [](Player& who) {
        Clear_Screen();
        who.Draw();
        return Frame_At_300_200();
    };
    Player alice_at_home;
    alice_at_home.name = "Alice";
    alice_at_home.x = 1300;
    alice_at_home.y = 1200;
    const std::vector<Rgba> at_home = drawn(alice_at_home);
    EXPECT_EQ(alice_at_home.sprites.texture, Get_Texture("images/player/player.png"));
    for (const char* name : {"Alice", "Bob", "Carol", "Dave", "Erin", "Frank", "bot7"}) {
        SCOPED_TRACE(name);
        Remote_Player other(10, 1300, 1200, name, 0);
        EXPECT_EQ(drawn(other), at_home);
    }
}

TEST_F(Remote_Player_Test, LookupsByIdSearchInTheirOwnOrder)
{
    Store(Remote_Player(5, 0, 0, "five", 0));
    EXPECT_EQ(network->Get_Player(5), &network->other_players.at(5));
    EXPECT_EQ(network->Get_Player(1), local.get());
    EXPECT_EQ(network->Get_Characters_Name(5), "five");
    EXPECT_EQ(network->Get_Characters_Name(1), "me");

    // Our own id also listed as another player: the registry wins one lookup, we win the other.
    Store(Remote_Player(1, 0, 0, "twin", 0));
    EXPECT_EQ(network->Get_Player(1), &network->other_players.at(1));
    EXPECT_EQ(network->Get_Characters_Name(1), "me");
}

using Remote_Player_Death_Test = Remote_Player_Test;

TEST_F(Remote_Player_Death_Test, LookupsOfAnUnknownIdAreFatal)
{
    Share_Working_Directory_With_Death_Tests();
    const auto aborted = ::testing::KilledBySignal(SIGABRT);
    EXPECT_EXIT(network->Get_Player(77), aborted, "");
    EXPECT_THAT(Read_Log_File(), ::testing::HasSubstr("COULD NOT FIND A PLAYER FROM NETWORK::GET_PLAYER()!!!\n\n"));
    EXPECT_EXIT(network->Get_Characters_Name(77), aborted, "");
    EXPECT_THAT(Read_Log_File(),
                ::testing::HasSubstr("TRYING TO GET A CHARACTERS NAME WHOS ID DOESN'T MATCH UP, INSIDE "
                                     "NET::GET_CHARACTERS_NAME\n\n"));
}

} // namespace
