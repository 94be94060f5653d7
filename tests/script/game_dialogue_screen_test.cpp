#include "script/game_dialogue_screen.h"

#include "core/engine.h"
#include "script/conversation.h"
#include "script/conversation_node.h"
#include "tests/script/scripted_game_screen.h"
#include "tests/support/test_window.h"

#include <SDL/SDL.h>

#include <gtest/gtest.h>

namespace {
class Game_Dialogue_Screen_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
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

    EXPECT_EQ(screen.node_frames_shown, 5u);
    EXPECT_TRUE(The_Engine->quit);
    EXPECT_TRUE(Conversation_Nodes.empty());
}
}
