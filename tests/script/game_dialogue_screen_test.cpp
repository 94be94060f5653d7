/*
 * Runs the dialogue on a real window, with events from SDL's queue and pixels read back from
 * OpenGL, where the window tests use a recorder. The first test checks event translation alone;
 * the others install a scripted screen and run whole conversations through it. The event queue,
 * the engine's quit flag, the installed screen and the node list are global, so each test must
 * leave them clean for the next.
 */
#include "script/game_dialogue_screen.h"

#include "core/engine.h"
#include "gui/messages.h"
#include "script/conversation.h"
#include "script/conversation_node.h"
#include "tests/script/scripted_game_screen.h"
#include "tests/support/test_window.h"

#include <SDL/SDL.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {
// A rectangle whose x and y name its top left corner, with y growing downwards.
struct Box {
    int x, y, width, height;
};

// True when some pixel of the box (screen coordinates, back buffer) passes the test.
bool Any_Pixel(Box box, const std::function<bool(Rgba)>& test)
{
    std::vector<Rgba> pixels(static_cast<std::size_t>(box.width * box.height));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom, so the box's lower edge is passed: y = 65 with height 20
    // starts at SCREEN_HEIGHT - 85.
    glReadPixels(box.x, SCREEN_HEIGHT - box.y - box.height, box.width, box.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    for (const Rgba& p : pixels)
        if (test(p))
            return true;
    return false;
}

// The glyphs are smooth, so their pixels are told apart by hue, not by exact colour. The panel
// behind them is dark blue.
bool White(Rgba p) { return p.r >= 200 && p.g >= 200 && p.b >= 200; }
// Answer labels: (0.5, 1.0, 0.5).
bool Light_Green(Rgba p) { return p.g >= 200 && p.r >= 0.42 * p.g && p.r <= 0.65 * p.g && p.b <= 0.7 * p.g; }
// The NPC's line: (0.3, 1.0, 0.3) at alpha 0.8.
bool Line_Green(Rgba p) { return p.g >= 150 && p.r < 0.42 * p.g && p.b < 0.6 * p.g; }

class Game_Dialogue_Screen_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        // A Messages object left by an earlier test is used again instead of building a second
        // one.
        if (The_Messages == nullptr)
            new Messages();
        // Events still queued from opening the window or from an earlier test would upset the
        // exact event count and could answer a node.
        SDL_Event ignored;
        while (SDL_PollEvent(&ignored)) {
        }
        The_Engine->quit = false;
    }
    void TearDown() override
    {
        The_Engine->quit = false;
        Delete_Conversation_Nodes();
    }
};

TEST_F(Game_Dialogue_Screen_Test, TranslatesSdlEventsAndEndsTheGame)
{
    Game_Dialogue_Screen screen;
    Push_Key(SDLK_2, true);
    // A key release must arrive as OTHER, or one key press would count twice.
    Push_Key(SDLK_2, false);
    Push_Quit();
    Push_Key(SDLK_ESCAPE, true);

    std::vector<Talk_Event> events;
    Talk_Event event;
    while (screen.Poll_Event(event))
        events.push_back(event);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, Talk_Event::KEY_DOWN);
    EXPECT_EQ(events[0].key, SDLK_2);
    EXPECT_EQ(events[1].kind, Talk_Event::OTHER);
    EXPECT_EQ(events[2].kind, Talk_Event::QUIT);
    EXPECT_EQ(events[3].kind, Talk_Event::KEY_DOWN);
    EXPECT_EQ(events[3].key, SDLK_ESCAPE);

    EXPECT_EQ(screen.Key_State(), SDL_GetKeyState(nullptr));
    EXPECT_FALSE(The_Engine->quit) << "translating is not acting";
    screen.Set_Quit();
    EXPECT_TRUE(The_Engine->quit);
}

TEST_F(Game_Dialogue_Screen_Test, ATalkRunsOnTheRealEventQueue)
{
    Scripted_Game_Screen screen;
    // The installed pointer refers to a local object, so it is reset to null before the test
    // returns.
    Set_Dialogue_Screen(&screen);
    Conversation talk;
    const int start = talk.Create_Root("Hello.");
    talk.Create_Bail("Bye.");
    talk.Create_Loopback("More?");
    const int deeper = talk.Expand(start, "Go on.", "Deeper.");
    talk.Add(deeper, "Further.", "Deepest.");
    // 3 is beyond the root's one answer, then 1, 1, then ESC on the loopback.
    screen.node_frames = {{SDLK_3}, {SDLK_1}, {SDLK_1}, {}, {SDLK_ESCAPE}};

    talk.Do_Conversation();
    Set_Dialogue_Screen(nullptr);

    // The root is shown twice because 3 is ignored, the deeper node once, and the loopback twice,
    // for the empty batch and for ESC.
    EXPECT_EQ(screen.node_frames_shown, 5u);
    EXPECT_TRUE(The_Engine->quit);
    EXPECT_TRUE(Conversation_Nodes.empty());
}

TEST_F(Game_Dialogue_Screen_Test, TheNodeIsDrawnOnThePanelWithItsAnswers)
{
    Scripted_Game_Screen screen;
    Set_Dialogue_Screen(&screen);
    Conversation talk;
    talk.Create_Root("abcdefghijklmnopqrstuvwxyzabcde"); // 31 characters, no blank
    talk.Create_Bail("Bye.");
    talk.Create_Loopback("More?");
    talk.Add(0, "First", "One.");
    talk.Add(0, "Second", "Two.");
    screen.node_frames = {{SDLK_q}};
    // Without this flag the test would pass unnoticed if the callback with all its checks never
    // ran.
    bool checked = false;
    // The pixels are read before the swap because the back buffer's content is undefined after it.
    screen.before_swap = [&](std::size_t) {
        checked = true;
        EXPECT_NE(Read_Pixel(400, 250), (Rgba{0, 0, 0, 0})) << "the dialogue panel";
        // Thirty characters of 16.8 pixels take 504, so a box 505 wide covers the whole first
        // piece.
        EXPECT_TRUE(Any_Pixel({215, 65, 505, 20}, Line_Green)) << "the first 30 characters";
        EXPECT_TRUE(Any_Pixel({215, 95, 20, 20}, Line_Green)) << "the 31st character under them";
        // The 31st character ends near x = 232, so from 240 on the second row must be empty. Text
        // there would mean the line was broken too early.
        EXPECT_FALSE(Any_Pixel({240, 95, 480, 20}, Line_Green)) << "nothing beside the 31st";
        EXPECT_FALSE(Any_Pixel({215, 125, 505, 20}, Line_Green)) << "no third piece";
        EXPECT_TRUE(Any_Pixel({25, 420, 20, 20}, White)) << "number 1";
        EXPECT_TRUE(Any_Pixel({25, 470, 20, 20}, White)) << "number 2";
        EXPECT_FALSE(Any_Pixel({25, 520, 20, 20}, White)) << "no number 3";
        EXPECT_TRUE(Any_Pixel({70, 420, 100, 20}, Light_Green)) << "first label";
        EXPECT_TRUE(Any_Pixel({70, 470, 120, 20}, Light_Green)) << "second label";
        EXPECT_FALSE(Any_Pixel({70, 520, 120, 20}, Light_Green)) << "no third label";
    };

    talk.Do_Conversation();
    Set_Dialogue_Screen(nullptr);
    EXPECT_TRUE(checked);
}
}
