// The whole road of a talk in the real client: the player walks up to the city guide on the city
// map, selects it with c, presses t, and answers through the guide's tree with keys that arrive
// through SDL's event queue. The talk's third screen is saved as dialogue.png in the build folder
// (docs/dialogue.png is a copy).
#include "core/engine.h"
#include "entities/npc.h"
#include "entities/player.h"
#include "graphics/screenshot.h"
#include "gui/messages.h"
#include "game/clock.h"
#include "net/network.h"
#include "script/script_engine.h"
#include "tests/script/scripted_game_screen.h"
#include "tests/support/test_window.h"
#include "world/camera.h"
#include "world/character.h"
#include "world/map.h"
#include "world/world.h"

#include <SDL/SDL.h>
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {
constexpr uint8_t CITY_MAP = 0;
constexpr float GUIDE_X = 1350.0f; // where cityA.map puts the guide
constexpr float GUIDE_Y = 960.0f;

void Save_Screen(const std::string& path)
{
    std::string error;
    ASSERT_TRUE(Save_Screenshot(path, error)) << error;
}

class Talk_To_Npc_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        Set_Clock_Source(&clock);
        The_Engine->quit = false;
        new Messages();
        new Network();
        new Script_Engine();
        The_Map = new Map();
        The_Map->persistent = true;
        The_World.Register(The_Map, -1);
        The_Map->Load_Map(CITY_MAP);
        The_Player = new Player();
        Local_Character = The_Player;
        The_Player->persistent = true;
        The_World.Register(The_Player, 0);
        The_Map->Set_Overlay(Draw_Player_Overlay);
        Set_Dialogue_Screen(&screen);
    }

    void TearDown() override
    {
        Set_Dialogue_Screen(nullptr);
        The_World.Clear();
        Local_Character = nullptr;
        delete The_Script_Engine;
        delete The_Network;
        delete The_Messages;
        Set_Clock_Source(nullptr);
    }

    // One in-game pass, 16 ms after the last, with the chat line as the HUD runs it.
    void Pass()
    {
        clock.Advance(16);
        The_Engine->Update();
        The_World.Run_Frame();
        The_Messages->chat_window.Update();
        SDL_GL_SwapBuffers();
    }

    void Tap(int key)
    {
        Real_Key(key, true);
        Pass();
        Real_Key(key, false);
        Pass();
    }

    float Distance_To_Guide() const
    {
        return std::hypot(The_Player->x - GUIDE_X, The_Player->y - GUIDE_Y);
    }

    Manual_Clock clock{50000};
    Scripted_Game_Screen screen;
};

TEST_F(Talk_To_Npc_Test, WalkSelectTalkAndAnswerTwoLevelsDeep)
{
    // On the plaza, out of talking distance.
    The_Player->x = 1130.0f;
    The_Player->y = 1060.0f;
    Pass();
    ASSERT_GE(Distance_To_Guide(), 200.0f);
    ASSERT_TRUE(The_Player->nearby_npcs.empty());

    // Right click just left of the guide and walk there.
    const int aim_x = 1320 - Camera_X;
    const int aim_y = 1000 - Camera_Y;
    Real_Mouse_Button(aim_x, aim_y, SDL_BUTTON_RIGHT, true);
    Pass();
    Real_Mouse_Button(aim_x, aim_y, SDL_BUTTON_RIGHT, false);
    for (int i = 0; i < 400 && The_Player->move_target_x >= 0.0f; ++i)
        Pass();
    EXPECT_LT(The_Player->move_target_x, 0.0f) << "the walk never ended";
    EXPECT_LT(Distance_To_Guide(), 200.0f);
    ASSERT_EQ(The_Player->nearby_npcs.size(), 1u);

    Tap(SDLK_c);
    ASSERT_NE(The_Player->selected_npc, nullptr);
    EXPECT_EQ(The_Player->selected_npc->Get_Script(), "scripts/city_guide.lua");

    // "How do I fight?", then "Can I change weapons?", then leave with q.
    screen.node_frames = {{SDLK_2}, {SDLK_1}, {}, {SDLK_q}};
    const std::string shot = std::string(ZORVA_SCREENSHOT_DIR) + "/dialogue.png";
    screen.before_swap = [&](std::size_t frame) {
        if (frame == 2)
            Save_Screen(shot);
    };
    Real_Key(SDLK_t, true);
    Pass(); // the talk runs inside this pass
    Real_Key(SDLK_t, false);

    ASSERT_EQ(screen.node_frames_shown, 4u);
    auto labels = [&](std::size_t frame) {
        std::vector<std::string> out;
        const std::vector<std::string>& texts = screen.texts[frame];
        for (std::size_t i = 0; i + 1 < texts.size(); ++i)
            if (texts[i] == std::to_string(out.size() + 1))
                out.push_back(texts[++i]);
        return out;
    };
    using Strings = std::vector<std::string>;
    EXPECT_EQ(labels(0), (Strings{"How do I get around?", "How do I fight?", "How do I talk to people?"}));
    EXPECT_EQ(labels(1), (Strings{"Can I change weapons?", "Let me ask something else."}));
    EXPECT_EQ(labels(2), (Strings{"How do I pick a target?", "Let me ask something else."}));
    EXPECT_EQ(screen.texts[3], screen.texts[2]) << "3 frames of the same node until q";
    EXPECT_EQ(The_Player->selected_npc, nullptr);
    EXPECT_FALSE(The_Engine->quit);
    EXPECT_FALSE(The_Messages->chat_window.input.focused) << "the t that started the talk focused the chat line";

    // The game goes on: the next pass runs, and no new talk starts without a new selection.
    Pass();
    Tap(SDLK_t);
    EXPECT_EQ(screen.node_frames_shown, 4u);
}
}
