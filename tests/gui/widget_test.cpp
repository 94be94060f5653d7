/*
 * Exercises text boxes, buttons, check boxes and the plain Widget through real input and real
 * drawing. Widgets register themselves as event listeners, so typed keys reach a focused box
 * during Begin_Frame, while clicks take effect when the test then calls Update. Looks are checked
 * by single pixels, or by capturing a region and comparing it with the same picture drawn by hand.
 * Many tests therefore clear the screen before each drawing, and release the mouse before the next
 * click.
 */
#include "core/engine.h"
#include "core/event_listener.h"
#include "graphics/texture.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/messages.h"
#include "gui/text_box.h"
#include "gui/widget.h"
#include "tests/gui/gui_fixture.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr Rgba BLACK{0, 0, 0, 255};
constexpr Rgba WHITE{255, 255, 255, 255};
// The two colours swap their red and blue values, so a mix-up of images or of colour channels
// shows in one pixel.
constexpr Rgba NORMAL{200, 30, 30, 255};
constexpr Rgba HOVER{30, 30, 200, 255};

using Widget_Test = Gui_Test;

// ---- Text boxes -----------------------------------------------------------------------------

TEST_F(Widget_Test, CapacityIsWidthOverFourteen)
{
    struct Case {
        float width;
        uint32_t chars;
    } const cases[] = {{200, 14}, {250, 17}, {300, 21}, {600, 42}, {13, 0}};
    // The division rounds down: 250 / 14 is 17.86 and gives 17, and a box 13 wide has no room for
    // even one character.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(Text_Box(0, 0, c.width, 30, "", false, 1.0f).Max_Chars(), c.chars);
    }
}

TEST_F(Widget_Test, FullBoxDropsFurtherCharacters)
{
    Text_Box box(100, 100, 250, 30, "Name", false, 1.0f);
    box.focused = true;
    // The box holds 17 characters, so the 18th, r, is dropped. One poll delivers the whole queue,
    // and no Update is needed for typing.
    Type("abcdefghijklmnopqr"); // 18 characters
    Begin_Frame();
    EXPECT_EQ(box.Get_Text(), "abcdefghijklmnopq");
    EXPECT_EQ(box.length, 17u);
    EXPECT_EQ(box.text[17], '\0');
}

TEST_F(Widget_Test, BackspaceRemovesTheLastCharacterOnlyWhenThereIsOneAndTheBoxIsFocused)
{
    struct Case {
        const char* what;
        const char* text;
        bool focused;
        const char* after;
    } const cases[] = {
        {"focused, two characters", "ab", true, "a"},
        {"focused, empty", "", true, ""},
        {"unfocused", "ab", false, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text_Box box(100, 100, 250, 30, "", c.text, false, 1.0f);
        box.focused = c.focused;
        Press_Key(SDLK_BACKSPACE, 8);
        Begin_Frame();
        EXPECT_EQ(box.Get_Text(), c.after);
        // The length is stored apart from the text, so backspace has to change both; on an empty
        // box it must stay 0 and not wrap round.
        EXPECT_EQ(box.length, std::string(c.after).size());
    }
}

TEST_F(Widget_Test, OnlyPrintableAsciiEntersABox)
{
    Text_Box box(100, 100, 600, 30, "", false, 1.0f);
    box.focused = true;
    // The Unicode value decides, not the key: SDLK_a with 31 is refused here, while SDLK_a with
    // '~' is accepted below. A key with no character, such as an arrow, carries 0.
    struct Key {
        int sym;
        uint16_t unicode;
    } const refused[] = {
        {SDLK_TAB, 9}, {SDLK_RETURN, 13}, {SDLK_ESCAPE, 27}, {SDLK_DELETE, 127}, {233, 233} /* é */,
        {SDLK_UP, 0},  {SDLK_F1, 0},      {0, 0x263A} /* a smiley */,  {SDLK_a, 31},
    };
    for (const Key& k : refused)
        Press_Key(k.sym, k.unicode);
    // Space (32) and '~' (126) are the two ends of the accepted range.
    Press_Key(SDLK_SPACE, ' ');
    Press_Key(SDLK_a, '~');
    Begin_Frame();
    The_Engine->quit = false; // the Escape above asked to quit
    EXPECT_EQ(box.Get_Text(), " ~");
}

TEST_F(Widget_Test, AKeyUpTypesNothing)
{
    Text_Box box(100, 100, 250, 30, "", false, 1.0f);
    box.focused = true;
    // Push_Key with false queues a release alone, still carrying 'a', so the box has to look at
    // the event's direction as well as its character.
    Push_Key(SDLK_a, false, 'a');
    Begin_Frame();
    EXPECT_EQ(box.Get_Text(), "");
}

TEST_F(Widget_Test, MaskedBoxShowsStarsButKeepsItsText)
{
    Text_Box masked(100, 100, 250, 30, "", true, 1.0f);
    masked.focused = true;
    Type("abc");
    Begin_Frame();
    EXPECT_EQ(masked.Get_Text(), "abc");
    masked.focused = false; // no caret in the comparison
    const Region box{100, 100, 250, 30};

    Clear_Screen();
    masked.Update();
    const auto shown = Capture(box);

    // An unmasked box holding three stars is the reference: the masked box must look exactly like
    // it, which also shows that one star is drawn per character.
    Text_Box stars(100, 100, 250, 30, "", "***", false, 1.0f);
    Clear_Screen();
    stars.Update();
    EXPECT_EQ(shown, Capture(box));

    Text_Box plain(100, 100, 250, 30, "", "abc", false, 1.0f);
    Clear_Screen();
    plain.Update();
    EXPECT_NE(shown, Capture(box)) << "the font draws '*' and 'abc' alike: the comparison proves nothing";
}

TEST_F(Widget_Test, InitialTextIsCutToTheCapacity)
{
    // 200 / 14 gives 14 characters, and the fourteenth is the space after "longer", which is kept.
    Text_Box box(100, 100, 200, 30, "", "a text longer than fourteen", false, 1.0f);
    EXPECT_EQ(box.Get_Text(), "a text longer ");
    EXPECT_EQ(box.length, 14u);
    Text_Box empty(100, 100, 200, 30, "", "", false, 1.0f);
    EXPECT_EQ(empty.length, 0u);
}

TEST_F(Widget_Test, SetTextLongerThanTheBufferKeepsWhatFits)
{
    Text_Box box(0, 0, 200, 30, "", false, 1.0f);
    // Set_Text is bound by the buffer, not by the width: this box has room for 14 typed
    // characters, yet the text fills the buffer up to its terminator.
    box.Set_Text(std::string(5000, 'x'));
    EXPECT_EQ(box.length, Text_Box::BUFFER_SIZE - 1);
    EXPECT_EQ(box.text[Text_Box::BUFFER_SIZE - 1], '\0');
}

TEST_F(Widget_Test, AWideBoxNeverTypesPastItsBuffer)
{
    // By width this box would take 20000 / 14 = 1428 characters, so the buffer is the limit that
    // matters. Starting two below its size leaves room for y and the terminator, and z is dropped.
    Text_Box box(0, 0, 20000, 30, "", false, 1.0f);
    box.Set_Text(std::string(Text_Box::BUFFER_SIZE - 2, 'x'));
    box.focused = true;
    Type("yz");
    Begin_Frame();
    EXPECT_EQ(box.length, Text_Box::BUFFER_SIZE - 1);
    EXPECT_EQ(box.Get_Text().back(), 'y');
    EXPECT_EQ(box.text[Text_Box::BUFFER_SIZE - 1], '\0');
}

TEST_F(Widget_Test, ClickingASecondBoxMovesTheFocusInTheSameFrame)
{
    Text_Box first(100, 100, 250, 30, "", false, 1.0f);
    Text_Box second(100, 200, 250, 30, "", false, 1.0f);

    Press_Left(150, 110);
    Begin_Frame();
    // Both boxes are updated after every click, because a box gives up its focus in its own Update
    // when the click lies outside it.
    first.Update();
    second.Update();
    EXPECT_TRUE(first.focused);
    EXPECT_FALSE(second.focused);
    // The release and the poll after it end this click, so that the next press is seen as a new
    // one.
    Release_Left(150, 110);
    Begin_Frame();

    // 100 + 250 = 350 and 200 + 30 = 230.
    Press_Left(350, 230); // the bottom-right corner counts as inside
    Begin_Frame();
    first.Update();
    second.Update();
    EXPECT_FALSE(first.focused);
    EXPECT_TRUE(second.focused);
    Release_Left(350, 230);
    Begin_Frame();

    // Typing goes to whichever box is focused, so this checks that the first box has really
    // stopped accepting keys.
    Type("q");
    Begin_Frame();
    EXPECT_EQ(first.Get_Text(), "");
    EXPECT_EQ(second.Get_Text(), "q");

    Press_Left(600, 400); // elsewhere: nobody keeps it
    Begin_Frame();
    first.Update();
    second.Update();
    EXPECT_FALSE(second.focused);
    Release_Left(600, 400);
}

TEST_F(Widget_Test, CaretBlinksAtTheEndOfTheTextWhileFocused)
{
    Text_Box box(100, 100, 250, 30, "", "abc", false, 1.0f);
    // Text starts 10 pixels inside the box and advances 14 per character, so the caret after "abc"
    // stands at x 100 + 10 + 42 = 152.
    const Region caret_cell{100 + 3 * 14 + 10, 115, 16, 17}; // right of "abc", clear of its glyphs

    box.focused = true;
    clock.Set(CARET_HIDDEN);
    Clear_Screen();
    box.Update();
    const auto hidden = Capture(caret_cell);

    clock.Set(CARET_SHOWN);
    Clear_Screen();
    box.Update();
    const auto shown = Capture(caret_cell);
    EXPECT_NE(hidden, shown);

    // The caret's expected look is built by hand: a white box, then a green underscore at 152,
    // 115.
    Clear_Screen();
    Draw_Texture_Coloured(0, 100, 100, 250, 30, 1, 1, 1, 1);
    The_Messages->Draw_Text_Coloured(152, 115, "_", 0, 1.0f, 0.2f, 1.0f, 0.2f, 1.0f);
    EXPECT_EQ(shown, Capture(caret_cell));

    // The clock still stands in the visible half of the blink, so the caret can only be missing
    // here because the focus is gone.
    box.focused = false;
    Clear_Screen();
    box.Update();
    EXPECT_EQ(hidden, Capture(caret_cell));
}

TEST_F(Widget_Test, LabelSitsAboveAndTextInsideAtTheBoxScale)
{
    // The region reaches beyond the box on all sides, so a label or text drawn in the wrong place
    // is caught too.
    const Region around{80, 60, 300, 100};
    for (float scale : {1.0f, 0.65f}) {
        SCOPED_TRACE(scale);
        Text_Box box(100, 100, 250, 30, "Password", "secret", false, scale);
        Clear_Screen();
        box.Update();
        const auto drawn = Capture(around);

        Clear_Screen();
        Draw_Texture_Coloured(0, 100, 100, 250, 30, 1, 1, 1, 1);
        // The label's distance above the box shrinks with the scale: 15 pixels at 1.0 and 9.75 at
        // 0.65. The text's offset inside the box, 10 and 15, does not.
        The_Messages->Draw_Text_Coloured(100, 100 - 15 * scale, "Password", 0, scale, 0.2f, 1.0f, 0.2f, 1.0f);
        The_Messages->Draw_Text_Coloured(110, 115, "secret", 0, scale, 0.2f, 1.0f, 0.2f, 1.0f);
        EXPECT_EQ(drawn, Capture(around));
    }
}

// ---- Buttons --------------------------------------------------------------------------------

TEST_F(Widget_Test, ButtonEdgesAreInsideButCheckBoxEdgesAreNot)
{
    // The button spans x 100 to 150 and y 100 to 120 with its edges included. The check box is 16
    // pixels wide, so x 300 and 316 are both outside and 301 is the first column that counts.
    Button button(100, 100, 50, 20, "", "");
    Check_Box box(300, 100, "", 1, false);
    struct Case {
        const char* what;
        int x, y;
        bool button_clicked;
        bool box_toggled;
    } const cases[] = {
        {"button right edge", 150, 110, true, false},
        {"button bottom edge", 120, 120, true, false},
        {"button top-left corner", 100, 100, true, false},
        {"button, one pixel outside", 151, 110, false, false},
        {"box right edge", 316, 108, false, false},
        {"box bottom edge", 308, 116, false, false},
        {"box left edge", 300, 108, false, false},
        {"box inside", 301, 101, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The box keeps its state from case to case, so a toggle is judged against the value just
        // before the click.
        const bool was_checked = box.checked;
        Press_Left(c.x, c.y);
        Begin_Frame();
        // A button reports a click by returning false from Update, hence the negation.
        EXPECT_EQ(!button.Update(), c.button_clicked);
        box.Update();
        EXPECT_EQ(box.checked != was_checked, c.box_toggled);
        Release_Left(c.x, c.y);
        Begin_Frame();
    }
}

TEST_F(Widget_Test, ClickedButtonIsNotDrawnThenShowsItsHoverImage)
{
    Button button(100, 100, 50, 20, Write_Solid_Image("ok1.bmp", 8, 8, NORMAL),
                  Write_Solid_Image("ok2.bmp", 8, 8, HOVER));
    // The pointer is moved away first, since it may rest over the button from an earlier test and
    // bring up the hover image.
    Warp_Mouse(400, 400);
    Begin_Frame();
    EXPECT_TRUE(button.Update());
    EXPECT_EQ(Read_Pixel(125, 110), NORMAL);

    Press_Left(125, 110);
    Begin_Frame();
    // In the frame of the click Update returns false and draws nothing, so the pixel keeps the
    // cleared black.
    EXPECT_FALSE(button.Update());
    EXPECT_EQ(Read_Pixel(125, 110), BLACK);

    // A held button must not count as a second click, so Update returns true again and drawing
    // resumes.
    Begin_Frame(); // still held, still over it
    EXPECT_TRUE(button.Update());
    EXPECT_EQ(Read_Pixel(125, 110), HOVER);
    Release_Left(125, 110);
}

TEST_F(Widget_Test, ButtonWithoutImagesIsAPlainQuadThatLightensUnderTheMouse)
{
    Button button(100, 100, 50, 20, "", "");
    EXPECT_EQ(button.normal_texture, 0u);
    EXPECT_EQ(button.hover_texture, 1u);
    // Over black: colour times alpha.
    Warp_Mouse(400, 400);
    Begin_Frame();
    button.Update();
    const Rgba normal = Read_Pixel(125, 110);
    // Blending over black leaves colour times alpha: red is 0.4 * 0.9 * 255 = 91.8. The tolerance
    // of 2 allows for rounding in the frame buffer.
    EXPECT_NEAR(normal.r, 0.4 * 0.9 * 255, 2);
    EXPECT_NEAR(normal.g, 0.3 * 0.9 * 255, 2);
    EXPECT_NEAR(normal.b, 0.4 * 0.9 * 255, 2);

    Warp_Mouse(125, 110);
    Begin_Frame();
    button.Update();
    const Rgba hover = Read_Pixel(125, 110);
    // Hover is brighter although its alpha is lower: green goes from 0.3 * 0.9 = 0.27 to 0.6 * 0.8
    // = 0.48 of full.
    EXPECT_NEAR(hover.r, 0.5 * 0.8 * 255, 2);
    EXPECT_NEAR(hover.g, 0.6 * 0.8 * 255, 2);
    EXPECT_NEAR(hover.b, 0.5 * 0.8 * 255, 2);
}

TEST_F(Widget_Test, ButtonImagesComeFromTheCache)
{
    const std::string normal = Write_Solid_Image("cached1.bmp", 4, 4, NORMAL);
    const std::string hover = Write_Solid_Image("cached2.bmp", 4, 4, HOVER);
    Button a(0, 0, 10, 10, normal, hover);
    Button b(0, 0, 10, 10, normal, hover);
    // Equal texture ids mean that the second button reused what the first had loaded. The last
    // check rules out equality just because both paths gave one id.
    EXPECT_EQ(a.normal_texture, b.normal_texture);
    EXPECT_EQ(a.hover_texture, b.hover_texture);
    EXPECT_NE(a.normal_texture, a.hover_texture);
}

// ---- Check boxes ----------------------------------------------------------------------------

TEST_F(Widget_Test, EachCheckBoxLoadsItsOwnImages)
{
    Check_Box a(0, 0, "", 1, false);
    Check_Box b(0, 0, "", 1, true);
    // Unlike buttons, two check boxes do not share texture ids, even though they show the same
    // pictures.
    EXPECT_NE(a.unchecked_texture, b.unchecked_texture);
    EXPECT_NE(a.checked_texture, b.checked_texture);
    EXPECT_EQ(a.width, 16.0f);
    EXPECT_EQ(a.height, 16.0f);
}

TEST_F(Widget_Test, CheckBoxShowsItsStateImage)
{
    Check_Box box(200, 200, "", 1, false);
    Clear_Screen();
    box.Draw();
    const auto unchecked = Capture({200, 200, 16, 16});
    box.checked = true;
    Clear_Screen();
    box.Draw();
    const auto checked = Capture({200, 200, 16, 16});
    EXPECT_NE(unchecked, checked);

    Clear_Screen();
    // Showing that the two states differ does not tell which picture is which, so the checked one
    // is also drawn directly and compared.
    Draw_Texture(box.checked_texture, 200, 200, 16, 16);
    EXPECT_EQ(checked, Capture({200, 200, 16, 16}));
}

TEST_F(Widget_Test, CheckBoxLabelGoesToItsSide)
{
    const std::string label = "Remember";
    // The label has 8 characters at 15 pixels each, 120 in all. Sides 0 and 2 start half of that
    // left of the box's x, at 190; side 3 starts the full length left, at 130.
    const float n = static_cast<float>(label.size());
    struct Case {
        int side;
        float x, y; // where the label must start, for a box at (250, 300)
    } const cases[] = {
        {0, 250 - 7.5f * n, 300 - 15},
        {1, 281, 300},
        {2, 250 - 7.5f * n, 316},
        {3, 250 - 15 * n, 300},
    };
    const Region around{100, 260, 400, 80};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Check_Box box(250, 300, label, c.side, false);
        Clear_Screen();
        box.Draw();
        const auto drawn = Capture(around);

        Clear_Screen();
        Draw_Texture(box.unchecked_texture, 250, 300, 16, 16);
        The_Messages->Draw_Text_Coloured(c.x, c.y, label.c_str(), 0, 1.0f, 0.2f, 1.0f, 0.2f, 1.0f);
        EXPECT_EQ(drawn, Capture(around));

        Clear_Screen();
        Draw_Texture(box.unchecked_texture, 250, 300, 16, 16);
        // This guards the comparison itself: if a shift of one pixel went unnoticed, the equality
        // above would prove little about the position.
        The_Messages->Draw_Text_Coloured(c.x + 1, c.y, label.c_str(), 0, 1.0f, 0.2f, 1.0f, 0.2f, 1.0f);
        EXPECT_NE(drawn, Capture(around)) << "one pixel further right must look different";
    }
}

TEST_F(Widget_Test, CheckBoxWithAnUnknownSideOrNoLabelDrawsOnlyTheBox)
{
    const Region around{100, 260, 400, 80};
    Check_Box bare(250, 300, "", 1, false);
    Clear_Screen();
    bare.Draw();
    const auto only_box = Capture(around);
    // The values lie just outside the known sides 0 to 3, one at each end. The label must then be
    // left out, not put at some default side.
    for (int side : {4, -1}) {
        SCOPED_TRACE(side);
        Check_Box box(250, 300, "Remember", side, false);
        Clear_Screen();
        box.Draw();
        EXPECT_EQ(only_box, Capture(around));
    }
}

// ---- The widget base ------------------------------------------------------------------------

TEST_F(Widget_Test, PictureShowsTheTextureAreaOfItsCoordinates)
{
    const std::string path = Write_Two_Colour_Image("halves.bmp", 64, 64, NORMAL, HOVER);
    Widget picture(100, 100, 40, 40, path);
    EXPECT_EQ(picture.u, 0.0f);
    EXPECT_EQ(picture.u_span, 1.0f);
    Clear_Screen();
    picture.Update();
    // The picture spans x 100 to 140 and changes colour at 120, so both probes lie 15 pixels from
    // the seam, clear of any smoothing there.
    EXPECT_EQ(Read_Pixel(105, 120), NORMAL);
    EXPECT_EQ(Read_Pixel(135, 120), HOVER);

    // Half the texture is now stretched over the same 40 pixels. The quad's size does not follow
    // u_span, which is why 145 stays black.
    picture.u = 0.5f; // the right half only
    picture.u_span = 0.5f;
    Clear_Screen();
    picture.Update();
    EXPECT_EQ(Read_Pixel(105, 120), HOVER);
    EXPECT_EQ(Read_Pixel(135, 120), HOVER);
    EXPECT_EQ(Read_Pixel(145, 120), BLACK);
}

TEST_F(Widget_Test, NoTextureIsAPlainWhiteQuad)
{
    // Position and size are set by hand because the default constructor takes neither, nor an
    // image.
    Widget plain;
    plain.x = 10;
    plain.y = 10;
    plain.width = 20;
    plain.height = 20;
    Clear_Screen();
    plain.Draw();
    EXPECT_EQ(Read_Pixel(20, 20), WHITE);
}

TEST_F(Widget_Test, EveryLiveWidgetListensAndLeavesWhenDestroyed)
{
    const std::size_t before = Event_Listeners.size();
    {
        // Held by a pointer so that it can be destroyed before the two widgets registered after
        // it.
        auto button = std::make_unique<Button>(0, 0, 1, 1, "", "");
        Text_Box box(0, 0, 100, 10, "", false, 1.0f);
        Check_Box check(0, 0, "", 1, false);
        ASSERT_EQ(Event_Listeners.size(), before + 3);
        EXPECT_EQ(Event_Listeners[before], button.get());
        EXPECT_EQ(Event_Listeners[before + 1], &box);
        EXPECT_EQ(Event_Listeners[before + 2], &check);
        button.reset();
        // The entry must be removed, not set to null, so the list closes up and its size drops by
        // one.
        EXPECT_EQ(std::count(Event_Listeners.begin(), Event_Listeners.end(), nullptr), 0);
        EXPECT_EQ(Event_Listeners.size(), before + 2);
    }
    // Leaving the scope destroyed the other two widgets, so the list is back to its earlier size.
    EXPECT_EQ(Event_Listeners.size(), before);
}

}
