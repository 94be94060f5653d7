/*
 * Checks how layout text becomes named widgets over one shared atlas texture, and how a Messages
 * object registers itself and its widgets globally. Layout tests empty the shared object's widget
 * table, apply a short layout string, look a widget up by name and compare its size and texture
 * coordinates. Two tests build a second Messages instead. Because construction and deletion both
 * change The_Messages, those tests save the shared pointer first and put it back after the delete.
 */
#include "core/event_listener.h"
#include "graphics/texture.h"
#include "gui/messages.h"
#include "tests/gui/gui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using Messages_Test = Gui_Test;

// The shared Messages with the shipped layout forgotten, so that a test's own layout is all
// there is.
Messages& Messages_Without_Widgets()
{
    The_Messages->GUI_Widgets.clear();
    return *The_Messages;
}

// Texture coordinates are the entry's edges divided by the layout's WIDTH and HEIGHT: 400 / 512 =
// 0.78125 across and 300 / 512 = 0.5859375 down. The screen position starts at 0, 0 whatever the
// area.
TEST_F(Messages_Test, LayoutEntryBecomesAWidgetShowingItsAtlasArea)
{
    Messages& messages = Messages_Without_Widgets();
    messages.Apply_GUI_Layout("COUNT: 1 WIDTH: 512 HEIGHT: 512 NAME: Chat_GUI L: 0 T: 0 R: 400 B: 300");
    const Widget* chat = messages.Find_GUI_Widget("Chat_GUI");
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->name, "Chat_GUI");
    EXPECT_EQ(chat->texture, messages.gui_texture);
    EXPECT_EQ(chat->width, 400.0f);
    EXPECT_EQ(chat->height, 300.0f);
    EXPECT_EQ(chat->x, 0.0f);
    EXPECT_EQ(chat->y, 0.0f);
    EXPECT_EQ(chat->u, 0.0f);
    EXPECT_EQ(chat->v, 0.0f);
    EXPECT_FLOAT_EQ(chat->u_span, 0.78125f);
    EXPECT_FLOAT_EQ(chat->v_span, 0.5859375f);
    EXPECT_EQ(messages.Find_GUI_Widget("chat_gui"), nullptr) << "names are case-sensitive";
}

TEST_F(Messages_Test, OffsetAreaGivesFractionalCoordinates)
{
    Messages& messages = Messages_Without_Widgets();
    // One-letter lower-case labels without colons are read like the full ones. The area starts
    // inside the atlas, so u = 64 / 256 and v = 32 / 128, both 0.25, while the width 192.5 - 64 =
    // 128.5 keeps its fraction.
    messages.Apply_GUI_Layout("c 1 w 256 h 128 n Panel l 64 t 32 r 192.5 b 96");
    const Widget* panel = messages.Find_GUI_Widget("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->width, 128.5f);
    EXPECT_FLOAT_EQ(panel->height, 64.0f);
    EXPECT_FLOAT_EQ(panel->u, 0.25f);
    EXPECT_FLOAT_EQ(panel->v, 0.25f);
    EXPECT_FLOAT_EQ(panel->u_span, 128.5f / 256.0f);
    EXPECT_FLOAT_EQ(panel->v_span, 0.5f);
}

// The count decides how many entries are read: the complete Chat_GUI entry after it must be
// ignored.
TEST_F(Messages_Test, CountZeroLeavesNoWidgets)
{
    Messages& messages = Messages_Without_Widgets();
    messages.Apply_GUI_Layout("COUNT: 0 WIDTH: 512 HEIGHT: 512 NAME: Chat_GUI L: 0 T: 0 R: 400 B: 300");
    EXPECT_TRUE(messages.GUI_Widgets.empty());
    EXPECT_EQ(messages.Find_GUI_Widget("Chat_GUI"), nullptr);
}

TEST_F(Messages_Test, LaterEntryOfTheSameNameOverwritesTheWidget)
{
    Messages& messages = Messages_Without_Widgets();
    messages.Apply_GUI_Layout("c 1 w 100 h 100 n A l 0 t 0 r 10 b 10");
    const Widget* first = messages.Find_GUI_Widget("A");
    // Three entries with two distinct names leave two widgets. The last A wins: 80 - 50 = 30 wide,
    // 70 - 50 = 20 high, u = 50 / 100.
    messages.Apply_GUI_Layout("c 3 w 100 h 100 n A l 0 t 0 r 10 b 10 n B l 0 t 0 r 5 b 5 n A l 50 t 50 r 80 b 70");
    EXPECT_EQ(messages.GUI_Widgets.size(), 2u);
    const Widget* a = messages.Find_GUI_Widget("A");
    EXPECT_EQ(a, first) << "the same widget is reused, so pointers callers hold stay good";
    EXPECT_FLOAT_EQ(a->width, 30.0f);
    EXPECT_FLOAT_EQ(a->height, 20.0f);
    EXPECT_FLOAT_EQ(a->u, 0.5f);
}

// The constructor loads the HUD panel, the font with its glyph lists, the GUI atlas and the
// shipped layout with the entries the client looks up.
TEST_F(Messages_Test, ConstructionLoadsTheFontTheGuiImagesAndTheShippedLayout)
{
    Messages* shared = The_Messages;
    auto* own = new Messages();
    EXPECT_FALSE(own->persistent);
    EXPECT_EQ(own->hud_texture, Get_Texture("images/misc/new_gui.png"));
    EXPECT_EQ(own->font.texture, Get_Texture("images/misc/font.png"));
    EXPECT_NE(own->font.lists, 0u);
    EXPECT_EQ(own->gui_texture, Get_Texture("images/misc/gui.png"));
    const Widget* chat = own->Find_GUI_Widget("Chat_GUI");
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->texture, own->gui_texture);
    EXPECT_NE(own->Find_GUI_Widget("Small_Chat_GUI"), nullptr);
    // Deleting sets The_Messages to null, so the shared pointer can only be restored after this.
    delete own;
    The_Messages = shared;
}

TEST_F(Messages_Test, FoundWidgetDrawsWhereItWasPut)
{
    Messages& messages = Messages_Without_Widgets();
    // The atlas has to be swapped before the layout is applied, since a widget gets its texture
    // from gui_texture at that point.
    messages.gui_texture = Load_Texture(Write_Two_Colour_Image("atlas.bmp", 64, 64, {250, 0, 0, 255}, {0, 0, 250, 255}));
    messages.Apply_GUI_Layout("c 1 w 64 h 64 n Right_Half l 32 t 0 r 64 b 64");
    Widget* half = messages.Find_GUI_Widget("Right_Half");
    ASSERT_NE(half, nullptr);
    half->x = 50;
    half->y = 60;
    Clear_Screen();
    EXPECT_TRUE(half->Update());
    const Rgba blue{0, 0, 250, 255};
    const Rgba black{0, 0, 0, 255};
    // The 32 x 64 widget at (50, 60) covers columns 50 to 81 and rows 60 to 123. The pixels just
    // outside must stay black, and any red would mean the left half was sampled.
    EXPECT_EQ(Read_Pixel(50, 60), blue);
    EXPECT_EQ(Read_Pixel(81, 123), blue);
    EXPECT_EQ(Read_Pixel(49, 60), black);
    EXPECT_EQ(Read_Pixel(82, 60), black);
    EXPECT_EQ(Read_Pixel(50, 124), black);
}

TEST_F(Messages_Test, AllItsWidgetsListenWhileItLivesAndLeaveWithIt)
{
    // A second Messages for this test alone; the shared one comes back afterwards.
    Messages* shared = The_Messages;
    // Other listeners may already be registered, so the counts and positions below are relative to
    // this size.
    const std::size_t before = Event_Listeners.size();
    auto* own = new Messages();
    const std::size_t widgets =
        1 /* window */ + 1 /* input */ + 2 /* buttons */ + 1 /* the keys of play */ + own->GUI_Widgets.size();
    EXPECT_EQ(Event_Listeners.size(), before + widgets);
    // Registration order matters here: the window comes directly before its own input.
    EXPECT_EQ(Event_Listeners[before], &own->chat_window);
    EXPECT_EQ(Event_Listeners[before + 1], &own->chat_window.input);
    EXPECT_EQ(The_Messages, own);
    delete own;
    EXPECT_EQ(Event_Listeners.size(), before);
    EXPECT_EQ(The_Messages, nullptr);
    The_Messages = shared;
}

}
