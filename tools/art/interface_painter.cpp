// The interface images under images/misc/: the buttons (normal ...1.png and mouse-over ...2.png),
// the check boxes, the title logo, the in-game HUD panel and the GUI atlas with its layout file.
// One look throughout: dusk-blue panels, brass trim, light or green lettering.
#include "tools/art/art_output.h"
#include "tools/art/canvas.h"
#include "tools/art/palette.h"
#include "tools/art/paintings.h"
#include "tools/art/text_painter.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace Palette;

namespace {

// A brass-framed, rounded plate with a soft top light: the base of buttons and panels.
void Paint_Plate(Canvas& c, float x, float y, float w, float h, float radius, Colour top, Colour bottom,
                 Colour trim)
{
    c.Fill_Round_Rect(x + 1, y + 2, w, h, radius, SHADOW);
    c.Fill_Round_Rect(x, y, w, h, radius, Shade(trim, 0.6f));
    c.Fill_Round_Rect(x + 1, y + 1, w - 2, h - 2, radius - 1, trim);
    Canvas inner(c.Width(), c.Height());
    inner.Fill_Round_Rect(x + 3, y + 3, w - 6, h - 6, radius - 2, Colour{255, 255, 255, 255});
    for (int j = 0; j < c.Height(); ++j) {
        const float t = std::clamp((j - (y + 3)) / std::max(h - 6, 1.0f), 0.0f, 1.0f);
        const Colour fill = Mix(top, bottom, t);
        for (int i = 0; i < c.Width(); ++i) {
            const Colour m = inner.Get(i, j);
            if (m.a > 0)
                c.Blend(i, j, fill, m.a / 255.0f);
        }
    }
    // Gloss on the upper half.
    c.Fill_Round_Rect(x + 5, y + 4, w - 10, std::min((h - 8) * 0.42f, 18.0f), radius - 3, Colour{255, 255, 255, 28});
}

// The largest bold face up to max_size whose text fits max_width.
int Fitting_Size(const char* font, const std::string& text, int max_width, int max_size)
{
    int size = max_size;
    while (size > 8 && Text_Painter(font, size).Measure(text) > max_width)
        --size;
    return size;
}

void Paint_Label(Canvas& c, int x, int y, int w, int h, const std::string& text, Colour colour, int max_size)
{
    const int size = Fitting_Size(Fonts::SANS_BOLD, text, w - 22, max_size);
    const Text_Painter face(Fonts::SANS_BOLD, size);
    face.Draw_Centred(c, x + 1, y + 2, w, h, text, Colour{0, 0, 0, 170});
    face.Draw_Centred(c, x, y, w, h, text, colour);
}

Canvas Paint_Button(const std::string& label, bool hover)
{
    constexpr int W = 150, H = 50;
    Canvas c(W, H);
    if (hover) {
        Paint_Plate(c, 1, 1, W - 3, H - 4, 10, HOVER_LIGHT, HOVER, TRIM_LIGHT);
        Paint_Label(c, 0, 0, W - 2, H - 3, label, TEXT_LIGHT, 20);
    } else {
        Paint_Plate(c, 1, 1, W - 3, H - 4, 10, PANEL_LIGHT, PANEL_DARK, TRIM);
        Paint_Label(c, 0, 0, W - 2, H - 3, label, TRIM_LIGHT, 20);
    }
    return c;
}

void Paint_Buttons(const Art_Output& output)
{
    const struct {
        const char* file;
        const char* label;
    } buttons[] = {
        {"ok", "OK"},         {"cancel", "CANCEL"}, {"login", "LOGIN"},   {"create_account", "CREATE ACCOUNT"},
        {"quit", "QUIT"},     {"new", "NEW"},       {"delete", "DELETE"}, {"create", "CREATE"},
    };
    for (const auto& b : buttons) {
        output.Save_Png(std::string("images/misc/") + b.file + "1.png", Paint_Button(b.label, false));
        output.Save_Png(std::string("images/misc/") + b.file + "2.png", Paint_Button(b.label, true));
    }
}

void Paint_Check_Boxes(const Art_Output& output)
{
    Canvas empty(16, 16);
    empty.Fill_Round_Rect(0, 0, 16, 16, 3, TRIM_DARK);
    empty.Fill_Round_Rect(1, 1, 14, 14, 2.5f, TRIM);
    empty.Fill_Round_Rect(2.5f, 2.5f, 11, 11, 1.5f, PANEL_DARK);
    empty.Fill_Rect(3, 3, 10, 2, Colour{0, 0, 0, 90}); // inner shadow: the box is sunk
    output.Save_Png("images/misc/un_checked_box.png", empty);

    Canvas checked = empty;
    checked.Draw_Line(4.2f, 8.3f, 7.0f, 11.2f, 2.4f, TEXT_GREEN);
    checked.Draw_Line(7.0f, 11.2f, 12.2f, 4.4f, 2.4f, TEXT_GREEN);
    output.Save_Png("images/misc/checked_box.png", checked);
}

// Title art: a brass medallion with a dusk city under a rising moon, the name beneath it.
void Paint_Logo(const Art_Output& output)
{
    constexpr int W = 275, H = 300;
    Canvas c(W, H);
    const float cx = W / 2.0f, cy = 112;
    c.Fill_Glow(cx, cy, 135, Colour{90, 120, 200, 70});
    c.Fill_Ellipse(cx + 2, cy + 4, 104, 104, SHADOW);
    c.Fill_Ellipse(cx, cy, 104, 104, TRIM_DARK);
    c.Fill_Ellipse(cx, cy, 101, 101, TRIM);
    c.Fill_Ellipse(cx, cy, 94, 94, TRIM_DARK);

    // The sky inside the ring.
    Canvas scene(W, H);
    scene.Vertical_Gradient(0, 0, W, 210, Colour{26, 30, 70, 255}, Colour{196, 98, 70, 255});
    scene.Fill_Glow(cx + 30, 70, 40, Colour{255, 240, 200, 120});
    scene.Fill_Ellipse(cx + 30, 70, 17, 17, Colour{250, 236, 196, 255});
    Art_Random stars(7);
    for (int i = 0; i < 40; ++i)
        scene.Blend(stars.Range(20, W - 20), stars.Range(20, 110), Colour{255, 255, 230, 255},
                    0.35f + 0.65f * stars.Unit());
    // Skyline: houses with roofs and lit windows, then the ground.
    Art_Random houses(11);
    float x = cx - 100;
    while (x < cx + 100) {
        const float w = static_cast<float>(houses.Range(16, 30));
        const float top = static_cast<float>(houses.Range(128, 160));
        const Colour wall = Colour{28, 24, 40, 255};
        scene.Fill_Rect(static_cast<int>(x), static_cast<int>(top), static_cast<int>(w) + 1, 200, wall);
        scene.Fill_Polygon({{x - 3, top + 1}, {x + w / 2, top - w * 0.45f}, {x + w + 3, top + 1}}, Colour{44, 26, 36, 255});
        for (float wy = top + 6; wy < 190; wy += 10)
            for (float wx = x + 4; wx + 3 < x + w; wx += 8)
                if (houses.Range(0, 2) == 0)
                    scene.Fill_Rect(static_cast<int>(wx), static_cast<int>(wy), 3, 4, Colour{255, 204, 102, 255});
        x += w + static_cast<float>(houses.Range(1, 5));
    }
    scene.Fill_Rect(0, 186, W, 40, Colour{20, 26, 24, 255});
    Canvas mask(W, H);
    mask.Fill_Ellipse(cx, cy, 92, 92, Colour{255, 255, 255, 255});
    c.Draw_Masked(scene, mask);
    // Rivets on the ring.
    for (int k = 0; k < 12; ++k) {
        const float a = static_cast<float>(k) * 3.14159265f / 6.0f;
        c.Fill_Ellipse(cx + std::cos(a) * 97.5f, cy + std::sin(a) * 97.5f, 2.2f, 2.2f, TRIM_LIGHT);
    }

    // The name on a banner across the bottom of the medallion.
    c.Fill_Round_Rect(14, 196, W - 28, 72, 12, SHADOW);
    Paint_Plate(c, 12, 192, W - 24, 70, 12, PANEL_LIGHT, PANEL_DARK, TRIM);
    const Text_Painter title(Fonts::SERIF_BOLD, 54);
    title.Draw_Centred(c, 14, 196, W - 24, 66, "ZORVA", Colour{0, 0, 0, 200});
    title.Draw_Centred(c, 12, 193, W - 24, 66, "ZORVA", TRIM_LIGHT);
    const Text_Painter subtitle(Fonts::SANS_BOLD, 13);
    subtitle.Draw_Centred(c, 0, 270, W, 24, "ONLINE  ACTION  RPG", TEXT_GREEN);
    output.Save_Png("images/misc/logo.png", c);
}

// The HUD strip drawn at (0, 500), 800 x 100. Screen places it must leave free: the chat window
// (35, 510) 450 x 55 with its input line (35, 565) 450 x 18 and the scroll buttons at x 492,
// y 525 and 545 (15 x 15), and the health bar at (585, 515), up to 100 x 15.
void Paint_Hud(const Art_Output& output)
{
    constexpr int W = 800, H = 100;
    Canvas c(W, H);
    c.Vertical_Gradient(0, 0, W, H, PANEL, PANEL_DARK);
    c.Add_Noise(0, 4, W, H - 4, 4, 3);
    c.Fill_Rect(0, 0, W, 4, TRIM);
    c.Fill_Rect(0, 0, W, 1, TRIM_LIGHT);
    c.Fill_Rect(0, 4, W, 1, TRIM_DARK);
    c.Fill_Rect(0, H - 2, W, 2, OUTLINE);

    auto recess = [&c](int x, int y, int w, int h) {
        c.Fill_Round_Rect(static_cast<float>(x) - 2, static_cast<float>(y) - 2, static_cast<float>(w) + 4,
                          static_cast<float>(h) + 4, 4, TRIM_DARK);
        c.Fill_Rect(x, y, w, h, Colour{12, 14, 22, 255});
        c.Fill_Rect(x, y, w, 2, Colour{0, 0, 0, 120});
    };
    recess(33, 8, 454, 77);  // chat lines and input line
    recess(490, 23, 19, 39); // scroll buttons
    recess(583, 13, 104, 19); // health bar
    const Text_Painter small(Fonts::SANS_BOLD, 11);
    small.Draw(c, 583, 46, "HEALTH", TEXT_GREEN);
    // Tick marks under the health bar every 25 points.
    for (int k = 0; k <= 4; ++k)
        c.Fill_Rect(585 + 25 * k - (k == 4 ? 1 : 0), 34, 1, 3, TRIM);

    // A medallion on the right and rivets along the strip.
    c.Fill_Ellipse(748, 52, 34, 34, TRIM_DARK);
    c.Fill_Ellipse(748, 52, 31, 31, TRIM);
    c.Fill_Ellipse(748, 52, 26, 26, PANEL_DARK);
    const Text_Painter mark(Fonts::SERIF_BOLD, 34);
    mark.Draw_Centred(c, 714, 18, 68, 68, "Z", TRIM_LIGHT);
    for (int x : {12, 520, 560, 700})
        for (int y : {18, 82})
            c.Fill_Ellipse(static_cast<float>(x), static_cast<float>(y), 3, 3, TRIM_LIGHT);
    output.Save_Png("images/misc/new_gui.png", c);
}

// The GUI atlas: "Chat_GUI", the full-screen dialogue panel (text from (215, 65), answers from
// (25, 420) and (70, 420) every 50 pixels), and "Small_Chat_GUI", a small chat frame.
void Paint_Gui_Atlas(const Art_Output& output)
{
    constexpr int W = 800, H = 656;
    Canvas c(W, H);

    // Chat_GUI: (0, 0) - (800, 600).
    c.Vertical_Gradient(0, 0, 800, 600, Colour{16, 20, 34, 255}, Colour{8, 10, 18, 255});
    // Portrait frame with the speaker's silhouette.
    Paint_Plate(c, 20, 40, 175, 190, 10, Colour{54, 42, 60, 255}, Colour{26, 20, 34, 255}, TRIM);
    c.Fill_Glow(107, 120, 70, Colour{255, 190, 120, 90});
    c.Fill_Ellipse(107, 104, 27, 31, Colour{12, 10, 16, 255});
    c.Fill_Round_Rect(55, 138, 104, 86, 30, Colour{12, 10, 16, 255});
    // Text panel.
    Paint_Plate(c, 200, 40, 580, 350, 12, PANEL, PANEL_DARK, TRIM);
    // Answer panel with one row per answer.
    Paint_Plate(c, 12, 402, 776, 188, 12, PANEL, PANEL_DARK, TRIM);
    for (int i = 0; i < 3; ++i) {
        const float y = 414.0f + 50.0f * static_cast<float>(i);
        c.Fill_Round_Rect(60, y, 712, 32, 6, Colour{0, 0, 0, 70});
        c.Fill_Ellipse(34, y + 15, 15, 15, TRIM_DARK);
        c.Fill_Ellipse(34, y + 15, 13, 13, Colour{30, 34, 50, 255});
    }
    const Text_Painter hint(Fonts::SANS_BOLD, 12);
    hint.Draw(c, 220, 380, "1 - 3 ANSWER     Q  LEAVE", Colour{238, 212, 140, 150});

    // Small_Chat_GUI: (0, 600) - (450, 655).
    c.Fill_Rect(0, 600, 450, 55, TRIM_DARK);
    c.Fill_Rect(2, 602, 446, 51, Colour{12, 14, 22, 230});
    output.Save_Png("images/misc/gui.png", c);
    output.Save_Text("images/misc/gui.txt",
                     "COUNT: 2\n"
                     "WIDTH: 800\n"
                     "HEIGHT: 656\n"
                     "NAME: Chat_GUI LEFT: 0 TOP: 0 RIGHT: 800 BOTTOM: 600\n"
                     "NAME: Small_Chat_GUI LEFT: 0 TOP: 600 RIGHT: 450 BOTTOM: 655\n");
}

}

void Paint_Interface(const Art_Output& output)
{
    Paint_Buttons(output);
    Paint_Check_Boxes(output);
    Paint_Logo(output);
    Paint_Hud(output);
    Paint_Gui_Atlas(output);
}
