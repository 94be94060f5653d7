// The head-up display drawn by Messages' in-game pass, read back from the window.
#include "core/engine.h"
#include "entities/npc.h"
#include "entities/player.h"
#include "entities/remote_player.h"
#include "entities/weapon.h"
#include "gui/messages.h"
#include "net/network.h"
#include "screens/screen_text.h"
#include "screens/target_name.h"
#include "screens/weapon_in_hand.h"
#include "tests/screens/screen_script.h"
#include "game/clock.h"
#include "tests/support/test_window.h"
#include "world/camera.h"
#include "world/character.h"

#include <GL/gl.h>
#include <SDL/SDL.h>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <gtest/gtest.h>

namespace {

// The tests put known values into what the HUD pass reads (the character's stats, the player, chat
// items, the target), clear the window, run Messages::Update once and read pixels back. Several
// expectations compare two passes that differ in one thing only, so the panel's own picture never
// has to be known. Game globals such as Local_Character and The_Player point at objects owned by
// the fixture or by the test's stack, so they are set to null again before those objects die.
constexpr Text_Colour WHITE{1.0f, 1.0f, 1.0f, 1.0f};

class Hud_Test : public Gui_Test {
protected:
    void SetUp() override
    {
        Gui_Test::SetUp();
        Local_Character = &player;
    }
    void TearDown() override
    {
        // Let go here because player is a member of the fixture, which is destroyed after
        // TearDown.
        Local_Character = nullptr;
        Gui_Test::TearDown();
    }

    // The pixel row through the health bar after one HUD pass with these values.
    std::vector<Rgba> Bar_Row(int health, int maximum)
    {
        player.Stats[STAT_HEALTH] = health;
        player.Stats[STAT_MAX_HEALTH] = maximum;
        // Each pass starts from a cleared window, so that no pixel of an earlier, longer bar can
        // be counted as part of this one.
        Clear_Screen();
        The_Messages->Update();
        // A Region is x, y, width, height: this is row 522 over the full 800 pixels, so an
        // overlong bar is seen to its end.
        return Capture({0, 522, 800, 1});
    }

    Character player;
};

TEST_F(Hud_Test, HealthBarIsTheHealthFractionOfAHundredPixelsUnclamped)
{
    // The reference row: with a maximum of 0 no bar is expected, even at health 50. Whatever
    // differs from it later is counted as bar.
    const std::vector<Rgba> no_bar = Bar_Row(50, 0);
    struct Case {
        int health, maximum, width;
    };
    // The width is 100 * health / maximum: 1 of 2 gives 50 pixels, and 150 of 100 gives 150, from
    // x = 585 to 734, past the hundred pixels of a full bar.
    for (const Case c : {Case{37, 100, 37}, Case{150, 100, 150}, Case{100, 100, 100}, Case{1, 2, 50}, Case{0, 100, 0}}) {
        SCOPED_TRACE(testing::Message() << c.health << " of " << c.maximum);
        const std::vector<Rgba> row = Bar_Row(c.health, c.maximum);
        // -1 stands for no differing pixel; the scan below keeps the leftmost and the rightmost
        // one.
        int first = -1;
        int last = -1;
        for (int x = 0; x < 800; ++x)
            if (!(row[x] == no_bar[x])) {
                if (first < 0)
                    first = x;
                last = x;
            }
        // A bar of no width leaves the row equal to the reference, so there is no left edge or
        // colour to check.
        if (c.width == 0) {
            EXPECT_EQ(first, -1);
            continue;
        }
        EXPECT_EQ(first, 585);
        // Both ends are part of the bar, hence the + 1: 37 of 100 runs from 585 to 621.
        EXPECT_EQ(last - first + 1, c.width);
        EXPECT_GT(row[585].r, row[585].g) << "a red bar";
    }
}

TEST_F(Hud_Test, PanelFrameRateAndPingAreDrawn)
{
    Network network; // not connected: no ping measured yet
    Clear_Screen();
    ASSERT_TRUE(The_Messages->Update()) << "Messages stays registered";
    EXPECT_TRUE(Lit({0, 500, 800, 100})) << "the bottom panel";
    EXPECT_FALSE(Lit({0, 100, 500, 300})) << "nothing over the map view";
    // Built from the engine's own string after the pass, so the test holds at whatever frame rate
    // it runs.
    const std::string fps = "FPS:" + The_Engine->Get_FPS_String();
    // Shows_Text clears the region it has read, so the two Lit checks have to come first.
    EXPECT_TRUE(Shows_Text(700, 0, fps, 1.0f, WHITE));
    EXPECT_TRUE(Shows_Text(575, 0, "PING:0", 1.0f, WHITE));
}

TEST_F(Hud_Test, OverHeadTextsAreDrawnAboveTheirSpeaker)
{
    Network network;
    Player speaker;
    speaker.x = 400;
    speaker.y = 300;
    The_Player = &speaker;
    const Region above_head{380, 265, 80, 30};
    Clear_Screen();
    The_Messages->Update();
    // Dark before the chat item exists: this shows that the light found later comes from the text
    // and not from the speaker's figure, which starts at y = 300, below this region's last row,
    // 294.
    EXPECT_FALSE(Lit(above_head));
    The_Messages->Chat_Items[speaker.player_id].push_back(Chat_Item{speaker.player_id, GetTime(), "hi"});
    Clear_Screen();
    The_Messages->Update();
    EXPECT_TRUE(Lit(above_head));
    The_Messages->Chat_Items.clear();
    // speaker lives on this stack frame, so the global must not keep its address.
    The_Player = nullptr;
}

// The over-head texts are drawn without a clip: one hanging below the view shows over the panel.
TEST_F(Hud_Test, OverHeadTextsAreDrawnUnclipped)
{
    Network network;
    Player speaker;
    speaker.x = 400;
    speaker.y = 536; // below the view: the text hangs over the panel
    The_Player = &speaker;
    const Region panel{0, 500, 800, 100};
    Clear_Screen();
    The_Messages->Update();
    // The panel is lit by itself, so Lit could not tell a text over it; the bare panel is kept for
    // comparison instead.
    const std::vector<Rgba> bare_panel = Capture(panel);
    The_Messages->Chat_Items[speaker.player_id].push_back(Chat_Item{speaker.player_id, GetTime(), "over the panel"});
    Clear_Screen();
    The_Messages->Update();
    EXPECT_NE(Capture(panel), bare_panel) << "the over-head text was cut at the map view";
    The_Messages->Chat_Items.clear();
    The_Player = nullptr;
}

// No name hangs over anyone: not over us, not over the other players, not over the townsfolk.
// The combat target's name shows in the panel instead, cut to what fits before the emblem.
TEST_F(Hud_Test, NoNameOverAnyHeadAndTheTargetsNameInThePanel)
{
    Network network;
    Player me;
    me.name = "Alice";
    me.x = 400;
    me.y = 300;
    The_Player = &me;
    // With the camera at the origin, map and screen positions are the same. The regions below
    // follow from that: for y = 300 the band is rows 260 to 294, ending just above the head.
    Camera_X = Camera_Y = 0;
    // A reference to the entry inside the network's list, not to a copy, so the renaming below
    // changes the very player that me.target points at.
    Remote_Player& bob = network.other_players.emplace(4, Remote_Player(4, 200, 200, "Bob", 0)).first->second;
    Npc guide("scripts/city_guide.lua", 600, 400);
    Clear_Screen();
    The_Messages->Update();
    for (const Region above : {Region{330, 260, 160, 35}, Region{130, 160, 160, 35}, Region{530, 360, 160, 35}})
        EXPECT_FALSE(Lit(above)) << "something over a head at " << above.x << ", " << above.y;
    const Region target_line{int(TARGET_NAME_X), int(TARGET_NAME_Y), 115, 10};
    const std::vector<Rgba> without_target = Capture(target_line);

    constexpr Text_Colour MARKER_RED{1.0f, 0.45f, 0.4f, 1.0f};
    struct Case {
        std::string name, shown;
    };
    // The second name has 20 characters, of which the first 13 are expected to show.
    for (const Case& c : {Case{"Bob", "Bob"}, Case{"Bartholomew_The_Bold", "Bartholomew_T"}}) {
        SCOPED_TRACE(c.name);
        bob.name = c.name;
        // The expected picture needs a panel without a target; the text is then drawn on it by
        // hand. Were the target still set, the name would be drawn twice.
        me.target = nullptr;
        Clear_Screen();
        The_Messages->Update();
        Draw_Screen_Text(TARGET_NAME_X, TARGET_NAME_Y, c.shown, TARGET_NAME_SCALE, MARKER_RED);
        const std::vector<Rgba> expected = Capture(target_line);
        me.target = &bob;
        Clear_Screen();
        The_Messages->Update();
        EXPECT_EQ(Capture(target_line), expected) << "the panel with " << c.shown << " over it";
    }
    // Clearing the target has to bring back the bare line, so no name may linger from the passes
    // before.
    me.target = nullptr;
    Clear_Screen();
    The_Messages->Update();
    EXPECT_EQ(Capture(target_line), without_target) << "a name without a target";
    The_Player = nullptr;
}

TEST_F(Hud_Test, TheWeaponInHandFollowsTheCKey)
{
    Network network;
    Player me;
    me.x = 400;
    me.y = 300;
    The_Player = &me;
    // The name, over the panel.
    const Region in_hand{int(WEAPON_NAME_X), int(WEAPON_NAME_Y), 115, 12};
    // The weapon is taken away for one pass to get the empty-handed picture, and put back before
    // the loop calls Kind() on it.
    Weapon* const held = me.weapon;
    me.weapon = nullptr;
    Clear_Screen();
    The_Messages->Update();
    const std::vector<Rgba> empty_handed = Capture(in_hand);
    me.weapon = held;

    std::vector<std::vector<Rgba>> shown;
    // One press of c per round: the kinds go 0, 1, 2 and back to 0, so the fourth picture shows
    // the wrap.
    for (uint8_t kind : {0, 1, 2, 0}) {
        SCOPED_TRACE(int(kind));
        ASSERT_EQ(me.weapon->Kind(), kind);
        Clear_Screen();
        The_Messages->Update();
        shown.push_back(Capture(in_hand));
        EXPECT_NE(shown.back(), empty_handed) << "nothing shows the weapon";
        // c, as a person presses it.
        Real_Key(SDLK_c, true);
        The_Engine->Update();
        me.Handle_Input();
        // The release gets its own update and Handle_Input, so that the next round's press is a
        // new stroke and not a key still held.
        Real_Key(SDLK_c, false);
        The_Engine->Update();
        me.Handle_Input();
    }
    // All three pairs are compared, since two pictures that differ from a third may still equal
    // each other.
    EXPECT_NE(shown[0], shown[1]) << "the gun and the burst gun look alike";
    EXPECT_NE(shown[1], shown[2]) << "the burst gun and the rockets look alike";
    EXPECT_NE(shown[0], shown[2]) << "the gun and the rockets look alike";
    EXPECT_EQ(shown[3], shown[0]) << "round to the gun again";
    // The projectiles' pictures are the first shot's to load, not the HUD's.
    for (const char* picture : {"images/bullets/bullet.png", "images/bullets/rocket.png"})
        EXPECT_EQ(The_Engine->texture_cache.count(picture), 0u) << picture;
    The_Player = nullptr;
}

// A running shake shifts everything drawn later in the frame, the HUD too.
TEST_F(Hud_Test, AShakeOfTheWorldJoltsTheHudWithIt)
{
    const Region bar{585, 515, 100, 15};
    player.Stats[STAT_HEALTH] = 50;
    player.Stats[STAT_MAX_HEALTH] = 100;
    Clear_Screen();
    The_Messages->Update();
    const std::vector<Rgba> still = Capture(bar);
    // The shift is pushed for this one pass and popped before anything else is drawn.
    glPushMatrix();
    glTranslatef(-14.0f, 9.0f, 0.0f); // what a running shake leaves in the matrix
    Clear_Screen();
    The_Messages->Update();
    glPopMatrix();
    // The old place must have changed as well; otherwise a bar that never moved could go
    // unnoticed.
    EXPECT_NE(Capture(bar), still);
    EXPECT_EQ(Capture({bar.x - 14, bar.y + 9, bar.width, bar.height}), still) << "the bar, 14 left and 9 down";
}

TEST_F(Hud_Test, LayoutWithoutTheSmallChatPanelEndsTheProgram)
{
    Share_Working_Directory_With_Death_Tests();
    // The block runs in a child process, so neither the missing widget nor the exit touches this
    // one.
    EXPECT_DEATH(
        {
            Messages fresh;
            fresh.GUI_Widgets.erase("Small_Chat_GUI");
            fresh.Update();
        },
        "");
    // The child wrote its reason to the log and this process reads it, so both need the same
    // working directory.
    EXPECT_NE(Read_Log_File().find("COULDNT FIND THE SMALL CHAT WIDGET INSIDE MESSAGES::UPDATE !! BAILING OUT!!"),
              std::string::npos);
}

} // namespace
