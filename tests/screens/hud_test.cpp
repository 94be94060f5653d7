// The head-up display drawn by Messages' in-game pass, read back from the window.
#include "core/engine.h"
#include "entities/npc.h"
#include "entities/player.h"
#include "entities/remote_player.h"
#include "entities/weapon.h"
#include "gui/messages.h"
#include "net/network.h"
#include "screens/name_tags.h"
#include "screens/screen_text.h"
#include "screens/weapon_in_hand.h"
#include "tests/screens/screen_script.h"
#include "net/clock.h"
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
        Local_Character = nullptr;
        Gui_Test::TearDown();
    }

    // The pixel row through the health bar after one HUD pass with these values.
    std::vector<Rgba> Bar_Row(int health, int maximum)
    {
        player.Stats[STAT_HEALTH] = health;
        player.Stats[STAT_MAX_HEALTH] = maximum;
        Clear_Screen();
        The_Messages->Update();
        return Capture({0, 522, 800, 1});
    }

    Character player;
};

TEST_F(Hud_Test, HealthBarIsTheHealthFractionOfAHundredPixelsUnclamped)
{
    const std::vector<Rgba> no_bar = Bar_Row(50, 0);
    struct Case {
        int health, maximum, width;
    };
    for (const Case c : {Case{37, 100, 37}, Case{150, 100, 150}, Case{100, 100, 100}, Case{1, 2, 50}, Case{0, 100, 0}}) {
        SCOPED_TRACE(testing::Message() << c.health << " of " << c.maximum);
        const std::vector<Rgba> row = Bar_Row(c.health, c.maximum);
        int first = -1;
        int last = -1;
        for (int x = 0; x < 800; ++x)
            if (!(row[x] == no_bar[x])) {
                if (first < 0)
                    first = x;
                last = x;
            }
        if (c.width == 0) {
            EXPECT_EQ(first, -1);
            continue;
        }
        EXPECT_EQ(first, 585);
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
    const std::string fps = "FPS:" + The_Engine->Get_FPS_String();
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
    EXPECT_FALSE(Lit(above_head));
    The_Messages->Chat_Items[speaker.player_id].push_back(Chat_Item{speaker.player_id, GetTime(), "hi"});
    Clear_Screen();
    The_Messages->Update();
    EXPECT_TRUE(Lit(above_head));
    The_Messages->Chat_Items.clear();
    The_Player = nullptr;
}

TEST_F(Hud_Test, OverHeadTextsStayInsideTheMapView)
{
    Network network;
    Player speaker;
    speaker.x = 400;
    speaker.y = 536; // below the view: the text would hang over the panel
    The_Player = &speaker;
    const Region panel{0, 500, 800, 100};
    Clear_Screen();
    The_Messages->Update();
    const std::vector<Rgba> bare_panel = Capture(panel);
    The_Messages->Chat_Items[speaker.player_id].push_back(Chat_Item{speaker.player_id, GetTime(), "over the panel"});
    Clear_Screen();
    The_Messages->Update();
    EXPECT_EQ(Capture(panel), bare_panel) << "the over-head text was drawn over the panel";

    speaker.y = 520; // the text's lower part still in the view, its upper part above the panel
    Clear_Screen();
    The_Messages->Update();
    EXPECT_TRUE(Lit({300, 480, 200, 20})) << "what is inside the view is still drawn";
    The_Messages->Chat_Items.clear();
    The_Player = nullptr;
}

// Which of the three tag colours a lit pixel is a shade of; nullptr for none or unlit.
const char* Hue_Of(float r, float g, float b)
{
    const float top = std::max({r, g, b});
    if (top < 0.3f)
        return nullptr;
    r /= top, g /= top, b /= top;
    auto near = [](float value, float wanted) { return std::abs(value - wanted) < 0.12f; };
    if (near(r, 1) && near(g, 1) && near(b, 1))
        return "white";
    if (near(r, 1) && near(g, 0.85f) && near(b, 0.2f))
        return "gold";
    if (near(r, 0.45f) && near(g, 0.85f) && near(b, 1))
        return "light blue";
    return nullptr;
}
const char* Hue_Of(const Rgba& p) { return Hue_Of(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f); }
const char* Hue_Of(const Tag_Colour& c) { return Hue_Of(c.red, c.green, c.blue); }

// Where Draw_Name_Tag puts a name over a character standing at (x, y) with the camera at 0, 0.
float Name_X(float x, const std::string& name)
{
    return x + 9.5f - float(name.size()) * 14.0f * NAME_SCALE * 0.5f;
}

TEST_F(Hud_Test, NamesHangOverHeadsInTheirColoursOnlyForTheLocalMap)
{
    Network network;
    Player me;
    me.name = "Alice";
    me.x = 400;
    me.y = 300;
    me.map_id = 0;
    The_Player = &me;
    Camera_X = Camera_Y = 0;
    network.other_players.emplace(4, Remote_Player(4, 200, 200, "Bob", 0));
    network.other_players.emplace(5, Remote_Player(5, 600, 200, "Carol", 3)); // on another map
    Npc guide("scripts/city_guide.lua", 600, 400);
    Clear_Screen();
    The_Messages->Update();

    EXPECT_FALSE(Lit({560, 160, 100, 30})) << "Carol is not on our map";
    struct Tag {
        float x, y;
        std::string name;
        Tag_Colour colour;
    };
    for (const Tag& tag : {Tag{400, 300, "Alice", OWN_NAME}, Tag{200, 200, "Bob", PLAYER_NAME},
                           Tag{600, 400, "City guide", NPC_NAME}}) {
        SCOPED_TRACE(tag.name);
        // The name's band holds lit pixels of its own colour's hue (the glyphs are filtered, and
        // blend into the black around them), and none of the other two.
        const Region band = Text_Region(Name_X(tag.x, tag.name), tag.y - 27, tag.name, NAME_SCALE);
        std::map<std::string, int> hues;
        for (const Rgba& p : Capture(band))
            if (const char* hue = Hue_Of(p))
                ++hues[hue];
        EXPECT_GT(hues[Hue_Of(tag.colour)], 3 * int(tag.name.size()));
        EXPECT_EQ(hues.size(), 1u) << "another tag colour in " << tag.name << "'s band";
    }
    The_Player = nullptr;
}

TEST_F(Hud_Test, NamesStayInsideTheMapView)
{
    Network network;
    Player me;
    me.name = "Alice_The_Long";
    me.x = 400;
    The_Player = &me;
    Camera_X = Camera_Y = 0;
    const Region panel{0, 500, 800, 100};
    me.y = 5000; // nowhere near the view
    Clear_Screen();
    The_Messages->Update();
    const std::vector<Rgba> bare_panel = Capture(panel);

    me.y = 530; // the name would hang over the panel
    Clear_Screen();
    The_Messages->Update();
    EXPECT_EQ(Capture(panel), bare_panel) << "a name was drawn over the panel";

    me.y = 30; // above the top of the view: cut at the window's edge, not moved
    Clear_Screen();
    The_Messages->Update();
    EXPECT_TRUE(Lit({300, 0, 200, 10}));
    The_Player = nullptr;
}

TEST_F(Hud_Test, TheWeaponInHandFollowsTheCKey)
{
    Network network;
    Player me;
    me.x = 400;
    me.y = 300;
    The_Player = &me;
    // The name and the picture, over the panel.
    const Region in_hand{int(WEAPON_NAME_X), int(WEAPON_NAME_Y), 200, int(WEAPON_PICTURE_Y - WEAPON_NAME_Y) + 16};
    Weapon* const held = me.weapon;
    me.weapon = nullptr;
    Clear_Screen();
    The_Messages->Update();
    const std::vector<Rgba> empty_handed = Capture(in_hand);
    me.weapon = held;

    std::vector<std::vector<Rgba>> shown;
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
        Real_Key(SDLK_c, false);
        The_Engine->Update();
        me.Handle_Input();
    }
    EXPECT_NE(shown[0], shown[1]) << "the gun and the burst gun look alike";
    EXPECT_NE(shown[1], shown[2]) << "the burst gun and the rockets look alike";
    EXPECT_NE(shown[0], shown[2]) << "the gun and the rockets look alike";
    EXPECT_EQ(shown[3], shown[0]) << "round to the gun again";
    The_Player = nullptr;
}

TEST_F(Hud_Test, AShakeOfTheWorldLeavesTheHudWhereItIs)
{
    const std::vector<Rgba> still = Bar_Row(50, 100);
    glPushMatrix();
    glTranslatef(-14.0f, 9.0f, 0.0f); // what a running shake leaves in the matrix
    const std::vector<Rgba> shaken = Bar_Row(50, 100);
    glPopMatrix();
    EXPECT_EQ(shaken, still);
}

TEST_F(Hud_Test, LayoutWithoutTheSmallChatPanelEndsTheProgram)
{
    Share_Working_Directory_With_Death_Tests();
    EXPECT_DEATH(
        {
            Messages fresh;
            fresh.GUI_Widgets.erase("Small_Chat_GUI");
            fresh.Update();
        },
        "");
    EXPECT_NE(Read_Log_File().find("COULDNT FIND THE SMALL CHAT WIDGET INSIDE MESSAGES::UPDATE !! BAILING OUT!!"),
              std::string::npos);
}

} // namespace
