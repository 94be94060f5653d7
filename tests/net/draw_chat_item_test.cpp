// The chat texts over characters' heads, read back from the screen.
#include "core/engine.h"
#include "entities/player.h"
#include "gui/messages.h"
#include "net/network_mediator.h"
#include "tests/net/in_game_fixture.h"
#include "world/camera.h"

#include <GL/gl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// The screen rows, top to bottom, where a run of lit pixels starts in columns [left, right).
std::vector<int> Lit_Run_Starts(int left, int right)
{
    std::vector<uint8_t> pixels(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<int> starts;
    bool lit_above = false;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        bool lit = false;
        for (int x = left; x < right && !lit; ++x)
            lit = pixels[(size_t(SCREEN_HEIGHT - 1 - y) * SCREEN_WIDTH + x) * 4] > 128;
        if (lit && !lit_above)
            starts.push_back(y);
        lit_above = lit;
    }
    return starts;
}

// The leftmost lit column of the screen, or -1.
int Leftmost_Lit_Column()
{
    std::vector<uint8_t> pixels(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (int x = 0; x < SCREEN_WIDTH; ++x)
        for (int row = 0; row < SCREEN_HEIGHT; ++row)
            if (pixels[(size_t(row) * SCREEN_WIDTH + x) * 4] > 128)
                return x;
    return -1;
}

using Draw_Chat_Item_Test = In_Game_Test;

TEST_F(Draw_Chat_Item_Test, ThreeItemsSit52_38And24PixelsAboveTheOwner)
{
    // Where the top of an "H" at scale 0.8 lights up, below the point it is drawn at.
    Clear_Screen();
    The_Messages->Draw_Text_Scaled(300, 100, "H", 0, 0.8f);
    const std::vector<int> reference = Lit_Run_Starts(0, SCREEN_WIDTH);
    ASSERT_EQ(reference.size(), 1u);
    const int glyph_top = reference[0] - 100;
    const int glyph_left = Leftmost_Lit_Column() - 300;

    The_Player->player_id = 3;
    The_Player->x = 340;
    The_Player->y = 300;
    Camera_X = 20;
    Camera_Y = 0;
    const std::map<uint8_t, std::list<Chat_Item>> items = {{3, {{3, 0, "H"}, {3, 0, "H"}, {3, 0, "H"}}}};
    Clear_Screen();
    Network_Mediator::Draw_Chat_Item(items);

    EXPECT_THAT(Lit_Run_Starts(0, SCREEN_WIDTH), ::testing::ElementsAre(248 + glyph_top, 262 + glyph_top, 276 + glyph_top));
    // Half the text's 14 px advance left of the owner's right edge, in screen pixels: 340 - 20 - 7 + 19.
    EXPECT_EQ(Leftmost_Lit_Column(), 332 + glyph_left);
}

TEST_F(Draw_Chat_Item_Test, ItemsOfSomeoneWeDoNotKnowAreSkippedWithAConsoleLine)
{
    const std::map<uint8_t, std::list<Chat_Item>> items = {{9, {{9, 0, "lost"}}}};
    Clear_Screen();
    ::testing::internal::CaptureStdout();
    Network_Mediator::Draw_Chat_Item(items);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "cant find a player when looking up the sender of a Draw_Chat_Item in Network_Mediator::Draw_Chat_Item\n");
    EXPECT_THAT(Lit_Run_Starts(0, SCREEN_WIDTH), ::testing::IsEmpty());
}

} // namespace
