#pragma once
// What the GUI tests share: the window, one Messages (the font every widget draws with), a
// manual clock, frames driven the way a screen drives them, and screen regions read back.
#include "game/clock.h"
#include "tests/support/test_window.h"

#include <string>
#include <vector>

class Gui_Test : public Windowed_Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Clears the screen and polls input once: the start of every screen frame.
    static void Begin_Frame();
    // A left click at (x, y) seen by the next Begin_Frame: real button state plus the event.
    static void Press_Left(int x, int y);
    static void Release_Left(int x, int y);
    // Types characters as key presses carrying their Unicode value; SDL's queue holds 128 events,
    // so at most 64 characters fit between two polls.
    static void Type(const std::string& characters);

    // Clock values in the visible and the hidden half of the caret's blink.
    static constexpr uint32_t CARET_SHOWN = 10300;
    static constexpr uint32_t CARET_HIDDEN = 10100;
    Manual_Clock clock{CARET_HIDDEN};
};

struct Region {
    int x, y, width, height;
};

// The back buffer's pixels in region, row by row from the top.
std::vector<Rgba> Capture(Region region);

// The leftmost column of region holding a pixel that is not black, or -1.
int Leftmost_Lit_Column(Region region);

// Writes a solid-colour image of width x height as fixtures/<name> (BMP bytes: the image loader
// goes by content) and answers its relative path.
std::string Write_Solid_Image(const std::string& name, int width, int height, Rgba colour);
// An image whose left half is one colour and right half another.
std::string Write_Two_Colour_Image(const std::string& name, int width, int height, Rgba left, Rgba right);
