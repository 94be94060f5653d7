// The characters: images/player/player (every player's look) and images/enemy/enemy (the look of the non-player characters), each a sheet of four frames of the character's rectangle (19 x 37)
// facing down, up, left and right, with its description file; and images/target.png, the marker
// drawn 44 x 62 around a character from 6 pixels left of and 4 pixels above its top-left corner.
#include "game/character_rules.h"
#include "tools/art/art_output.h"
#include "tools/art/canvas.h"
#include "tools/art/palette.h"
#include "tools/art/paintings.h"

#include <string>
#include <tuple>

using namespace Palette;

namespace {
constexpr int FRAME_W = int(CHARACTER_WIDTH); // a frame is the character's rectangle
constexpr int FRAME_H = int(CHARACTER_HEIGHT);

enum class Facing { DOWN, UP, LEFT };

struct Look {
    Colour coat, coat_shade, hair, trousers;
    bool robe;  // a long robe over the legs, and a beard
    bool armed; // holds a gun in the side views
};

void Paint_Legs(Canvas& c, const Look& look, Facing facing)
{
    if (look.robe) {
        c.Fill_Polygon({{4.5f, 22}, {14.5f, 22}, {16, 34}, {3, 34}}, look.coat);
        c.Fill_Rect(3, 32, 13, 2, look.coat_shade);
        c.Fill_Rect(5, 34, 4, 2, BOOTS);
        c.Fill_Rect(10, 34, 4, 2, BOOTS);
        return;
    }
    if (facing == Facing::LEFT) { // one leg a step ahead
        c.Fill_Rect(5, 25, 4, 8, look.trousers);
        c.Fill_Rect(9, 25, 4, 8, Shade(look.trousers, 0.8f));
        c.Fill_Rect(3, 32, 6, 3, BOOTS);
        c.Fill_Rect(9, 32, 5, 3, Shade(BOOTS, 0.85f));
        return;
    }
    c.Fill_Rect(5, 25, 4, 8, look.trousers);
    c.Fill_Rect(10, 25, 4, 8, look.trousers);
    c.Fill_Rect(9, 25, 1, 5, Shade(look.trousers, 0.7f));
    c.Fill_Rect(4, 32, 5, 3, BOOTS);
    c.Fill_Rect(10, 32, 5, 3, BOOTS);
}

void Paint_Body(Canvas& c, const Look& look, Facing facing)
{
    if (facing == Facing::LEFT) {
        c.Fill_Round_Rect(5, 12, 9, 14, 3, look.coat);
        c.Fill_Rect(11, 13, 3, 12, look.coat_shade);
        c.Fill_Rect(5, 22, 9, 2, Shade(look.coat_shade, 0.8f)); // belt
        if (look.armed) { // the arm reaches forward with the gun
            c.Draw_Line(9.5f, 14.5f, 5.5f, 17.5f, 3.0f, look.coat_shade);
            c.Fill_Rect(0, 16, 5, 2, METAL_DARK); // barrel
            c.Fill_Rect(3, 18, 2, 2, METAL_DARK); // grip
            c.Fill_Rect(4, 16, 2, 3, SKIN);       // hand
        } else {
            c.Fill_Round_Rect(6, 14, 4, 10, 2, look.coat_shade);
            c.Fill_Ellipse(8, 24, 2, 1.6f, SKIN);
        }
        return;
    }
    c.Fill_Round_Rect(4, 12, 11, 14, 3, look.coat);
    c.Fill_Rect(4, 22, 11, 2, Shade(look.coat_shade, 0.8f)); // belt
    // Arms hang at the sides, hands below.
    c.Fill_Round_Rect(2, 13, 3, 10, 1.5f, look.coat_shade);
    c.Fill_Round_Rect(14, 13, 3, 10, 1.5f, look.coat_shade);
    c.Fill_Rect(2, 23, 3, 2, SKIN);
    c.Fill_Rect(14, 23, 3, 2, SKIN);
    if (facing == Facing::DOWN) {
        c.Fill_Rect(9, 13, 1, 9, look.coat_shade); // opening of the coat
        c.Set(8, 15, TRIM_LIGHT);
        c.Set(8, 18, TRIM_LIGHT);
        c.Fill_Polygon({{7, 12}, {9.5f, 15}, {12, 12}}, SKIN); // collar
    } else {
        c.Fill_Rect(6, 14, 7, 7, look.coat_shade); // pack or hood on the back
        c.Fill_Rect(6, 14, 7, 1, Shade(look.coat_shade, 1.3f));
    }
}

void Paint_Head(Canvas& c, const Look& look, Facing facing)
{
    const float cx = 9.5f, cy = 7;
    if (facing == Facing::UP) {
        c.Fill_Ellipse(cx, cy, 5.6f, 5.8f, look.hair);
        c.Fill_Ellipse(cx, cy - 1, 3.5f, 3, Mix(look.hair, Colour{255, 255, 255, 255}, 0.15f));
        return;
    }
    c.Fill_Ellipse(cx, cy, 5.2f, 5.6f, SKIN);
    if (facing == Facing::DOWN) {
        c.Fill_Polygon({{4, 6}, {5, 2}, {9.5f, 0.8f}, {14, 2}, {15, 6}, {12, 3.8f}, {7, 3.8f}}, look.hair);
        c.Fill_Rect(7, 7, 1, 2, OUTLINE);
        c.Fill_Rect(12, 7, 1, 2, OUTLINE);
        c.Fill_Rect(9, 10, 2, 1, SKIN_SHADE);
        if (look.robe)
            c.Fill_Polygon({{5.5f, 9}, {13.5f, 9}, {11.5f, 15}, {9.5f, 17}, {7.5f, 15}}, look.hair); // beard
        return;
    }
    // Profile facing left: hair on the back of the head, one eye, the nose.
    c.Fill_Polygon({{6, 3}, {9.5f, 1}, {14.5f, 3}, {15, 9}, {12, 10}, {11, 5}, {7, 4}}, look.hair);
    c.Fill_Rect(6, 7, 1, 2, OUTLINE);
    c.Set(4, 8, SKIN_SHADE);
    if (look.robe)
        c.Fill_Polygon({{4.5f, 9}, {10, 9.5f}, {8, 16}, {5, 14}}, look.hair);
}

Canvas Paint_Frame(const Look& look, Facing facing)
{
    Canvas c(FRAME_W, FRAME_H);
    c.Fill_Ellipse(9.5f, 34.5f, 7, 2, Colour{0, 0, 0, 70}); // shadow on the ground
    Paint_Legs(c, look, facing);
    Paint_Body(c, look, facing);
    Paint_Head(c, look, facing);
    c.Add_Noise(0, 0, FRAME_W, FRAME_H, 3, 17);
    c.Outline_Shapes(OUTLINE);
    return c;
}

// Frames side by side with a transparent pixel around each, so filtering never picks up a
// neighbour's edge.
void Save_Sheet(const Art_Output& output, const std::string& base, const Look& look)
{
    const Canvas down = Paint_Frame(look, Facing::DOWN);
    const Canvas up = Paint_Frame(look, Facing::UP);
    const Canvas left = Paint_Frame(look, Facing::LEFT);
    const Canvas right = left.Mirrored();
    const Canvas* frames[] = {&down, &up, &left, &right};
    const char* names[] = {"down", "up", "left", "right"};
    constexpr int STEP = FRAME_W + 2;
    Canvas sheet(4 * STEP, FRAME_H + 2);
    std::string text = "WIDTH: " + std::to_string(sheet.Width()) + "\nHEIGHT: " + std::to_string(sheet.Height()) +
                       "\nFRAMES: 4\n";
    for (int i = 0; i < 4; ++i) {
        const int x = 1 + STEP * i, y = 1;
        sheet.Copy(*frames[i], 0, 0, FRAME_W, FRAME_H, x, y);
        text += std::string("NAME: ") + names[i] + " LEFT: " + std::to_string(x) + " TOP: " + std::to_string(y) +
                " RIGHT: " + std::to_string(x + FRAME_W) + " BOTTOM: " + std::to_string(y + FRAME_H) + "\n";
    }
    output.Save_Png(base + ".png", sheet);
    output.Save_Text(base + ".txt", text);
}

void Paint_Target(const Art_Output& output)
{
    // In marker pixels the character covers (6, 4) - (25, 41).
    Canvas c(44, 62);
    const float left = 1, top = 0, right = 30, bottom = 46, arm = 7;
    for (const auto& [x, y, dx, dy] : {std::tuple{left, top, 1.0f, 1.0f}, {right, top, -1.0f, 1.0f},
                                        {left, bottom, 1.0f, -1.0f}, {right, bottom, -1.0f, -1.0f}}) {
        c.Draw_Line(x, y + dy * 1, x + dx * arm, y + dy * 1, 2.2f, MARKER);
        c.Draw_Line(x + dx * 1, y, x + dx * 1, y + dy * arm, 2.2f, MARKER);
    }
    // A ring on the ground around the feet.
    c.Fill_Shape(0, 30, 44, 20, With_Alpha(MARKER, 210), [](float x, float y) {
        auto inside = [x, y](float rx, float ry) {
            const float dx = (x - 15.5f) / rx, dy = (y - 40.0f) / ry;
            return dx * dx + dy * dy <= 1.0f;
        };
        return inside(12.5f, 4.8f) && !inside(10.0f, 3.2f);
    });
    c.Outline_Shapes(Colour{60, 0, 0, 160});
    output.Save_Png("images/target.png", c);
}
}

void Paint_Characters(const Art_Output& output)
{
    Save_Sheet(output, "images/player/player", Look{PLAYER_COAT, PLAYER_COAT_SHADE, HAIR, TROUSERS, false, true});
    Save_Sheet(output, "images/enemy/enemy", Look{NPC_ROBE, NPC_ROBE_SHADE, NPC_HAIR, TROUSERS, true, false});
    Paint_Target(output);
}
