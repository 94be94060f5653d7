/*
 * Checks the order of work in the main loop: what still runs after a quit or a state change, what
 * is cleared before drawing, when hits are tested and how shutting down proceeds. Small objects
 * registered in the World's layers write their names to a journal or look at the screen while a
 * pass runs, so their place in the pass can be read afterwards. World, engine, game state, camera
 * and local character are globals, so the fixture and the tests set them up and put them back by
 * hand.
 */
#include "core/engine.h"
#include "core/game_loop.h"
#include "core/game_state.h"
#include "entities/screen_shake.h"
#include "graphics/texture.h"
#include "tests/support/test_window.h"
#include "world/camera.h"
#include "world/character.h"
#include "game/collision.h"
#include "world/projectile.h"
#include "world/game_object.h"
#include "world/map.h"
#include "world/world.h"

#include <SDL/SDL.h>
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Journals its name and then runs its action. The World owns a registered Step and deletes it,
// which fires on_delete. The journal is held by reference and must outlive the Step.
struct Step : Game_Object {
    Step(std::vector<std::string>& journal, std::string name, std::function<void()> act = {})
        : journal(journal), name(std::move(name)), act(std::move(act)) {}
    ~Step() override
    {
        if (on_delete)
            on_delete();
    }
    bool Update() override
    {
        journal.push_back(name);
        if (act)
            act();
        return true;
    }
    std::vector<std::string>& journal;
    std::string name;
    std::function<void()> act;
    std::function<void()> on_delete;
};

class Game_Loop_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        The_World.Create_Layers();
        The_Engine->quit = false;
        Game_State = GAME_STATE_IN_GAME;
    }
    // Deletes the Steps while the journal they refer to still exists.
    void TearDown() override { The_World.Clear(); }
    std::vector<std::string> journal;
};

TEST_F(Game_Loop_Test, QuitInTheMiddleOfAPassFinishesThatPassThenLeaves)
{
    // Layer 0 updates before layer 1, so "hud" in the journal proves that the pass went on after
    // the flag was set.
    The_World.Register(new Step(journal, "actor", [] { The_Engine->quit = true; }), 0);
    The_World.Register(new Step(journal, "hud"), 1);
    Run_Main_Loop();
    EXPECT_EQ(journal, (std::vector<std::string>{"actor", "hud"}));
}

TEST_F(Game_Loop_Test, StateChangeInTheMiddleOfAPassStillRunsTheRestOfIt)
{
    The_World.Register(new Step(journal, "actor", [] { Game_State = GAME_STATE_DISCONNECTED; }), 0);
    The_World.Register(new Step(journal, "hud"), 1);
    Run_Pass();
    EXPECT_EQ(journal, (std::vector<std::string>{"actor", "hud"}));
    EXPECT_EQ(Game_State, GAME_STATE_DISCONNECTED) << "the next pass runs the disconnected screen";
    Game_State = 8; // no screen and not in game: the World does not run
    Run_Pass();
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(Game_Loop_Test, EscapeDuringTheInGamePollEndsTheLoopAfterThatPass)
{
    The_World.Register(new Step(journal, "actor"), 0);
    // Empties the queue of start-up events, so that Escape is left for the loop's own Poll to
    // find.
    The_Engine->input.Poll();
    Press_Key(SDLK_ESCAPE, 27);
    Run_Main_Loop();
    EXPECT_EQ(journal, (std::vector<std::string>{"actor"}));
}

TEST_F(Game_Loop_Test, ClosingLineIsWrittenWhileTheWorldStillExists)
{
    bool closing_line_seen_by_world_object = false;
    auto* step = new Step(journal, "actor");
    // Runs from the Step's destructor during Shut_Down. Had the World been emptied before the
    // closing line was written, the flag would stay false.
    step->on_delete = [&] {
        closing_line_seen_by_world_object =
            Read_Log_File().find("----------====Game terminating successfully====---------\n\n") != std::string::npos;
    };
    The_World.Register(step, 0);
    Shut_Down();
    EXPECT_TRUE(closing_line_seen_by_world_object);
    EXPECT_EQ(The_Engine, nullptr);
    EXPECT_TRUE(The_World.Layer(0).empty());
}

TEST_F(Game_Loop_Test, TheInGamePassClearsWhatTheMapLeavesUndrawnAndOnlyThat)
{
    struct Case {
        const char* what;
        int columns, rows;
        bool shaking;
        bool cleared;
    };
    const Case cases[] = {
        {"a room smaller than the view", 10, 10, false, true},
        {"a map filling the view", 100, 100, false, false},
        {"a map filling the view, jolted by a shake", 100, 100, true, true},
    };
    Camera_X = 0;
    Camera_Y = 0;
    for (const Case& c : cases) {
        Map map; // no tilesets: whatever the pass does not clear keeps the old frame's red
        map.columns = c.columns;
        map.rows = c.rows;
        std::unique_ptr<Screen_Shake> shake = c.shaking ? std::make_unique<Screen_Shake>(15) : nullptr;
        // Paints the whole 800 by 600 screen red, standing for the previous frame.
        Draw_Texture_Coloured(0, 0, 0, 800, 600, 1, 0, 0, 1);
        Rgba beside_the_room{};
        // Reads the pixel during the World pass. Black means the pass cleared the screen first;
        // red means it left the old frame alone.
        auto* probe = new Step(journal, "probe", [&] { beside_the_room = Read_Pixel(700, 400); });
        The_World.Register(probe, 1);
        Run_In_Game_Pass();
        EXPECT_EQ(beside_the_room == (Rgba{0, 0, 0, 255}), c.cleared) << c.what << ": " << beside_the_room;
        // The probe refers to a local of this iteration, so it must go before that local does. The
        // layers are then made again for the next case.
        The_World.Clear();
        The_World.Create_Layers();
    }
}

// A shot that counts its hits and draws nothing.
struct Still_Shot : Projectile {
    Still_Shot(float at_x, float at_y)
    {
        x = at_x;
        y = at_y;
        width = height = 5;
    }
    bool Update() override { return true; }
    void Draw() override {}
    void Hit_Wall() override {}
    void Hit_Character() override { ++hits; }
    int hits = 0;
};

TEST_F(Game_Loop_Test, TheHitTestRunsOnWhatTheWorldPassLeft)
{
    Character target;
    target.width = 19;
    target.height = 37;
    target.x = 300;
    target.y = 300;
    // Points the global at a local object, so it is set back to null before the test returns.
    Local_Character = &target;
    Still_Shot* shot = nullptr;
    // The shot reaches the target during the World pass: the same pass must find the hit.
    The_World.Register(new Step(journal, "fires", [&] { shot = new Still_Shot(310, 330); }), 1);
    Run_In_Game_Pass();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->hit) << "the hit test ran before the World pass";
    EXPECT_EQ(shot->hits, 1);
    // The shot was never registered in the World, so the test deletes it itself.
    delete shot;
    Local_Character = nullptr;
}

} // namespace
