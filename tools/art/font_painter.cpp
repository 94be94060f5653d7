// images/misc/font.png: the bitmap font, 16 x 16 cells of 16 x 16 pixels. Character k of set s
// sits in cell k - 32 + 128 * s; set 0 (rows 0-7) is DejaVu Sans Mono, set 1 (rows 8-15) its bold
// face. Glyphs are white with their coverage as alpha, so the game can colour them, and they are
// widened to fill the game's 14-pixel advance without reaching the next cell.
#include "tools/art/art_output.h"
#include "tools/art/canvas.h"
#include "tools/art/paintings.h"
#include "tools/art/text_painter.h"

namespace {
constexpr int CELL = 16;
constexpr int BASELINE = 12; // leaves 3 pixels for descenders
constexpr int PIXEL_SIZE = 15;
constexpr float STRETCH = 1.4f; // 9-pixel monospace advance -> about 12.6 pixels

void Paint_Set(Canvas& sheet, const Text_Painter& face, int set)
{
    for (int k = 32; k < 127; ++k) {
        const int cell = k - 32 + 128 * set;
        const int left = cell % 16 * CELL;
        const int top = cell / 16 * CELL;
        Canvas glyph(CELL, CELL);
        face.Draw_Character(glyph, 1, BASELINE, static_cast<unsigned char>(k), Colour{255, 255, 255, 255});
        // The pen moves 14 pixels: anything right of that would overlap the next character.
        for (int y = 0; y < CELL; ++y)
            for (int x = 14; x < CELL; ++x)
                glyph.Set(x, y, TRANSPARENT);
        sheet.Copy(glyph, 0, 0, CELL, CELL, left, top);
    }
}
}

void Paint_Font(const Art_Output& output)
{
    Canvas sheet(16 * CELL, 16 * CELL);
    Paint_Set(sheet, Text_Painter(Fonts::MONO, PIXEL_SIZE, STRETCH), 0);
    Paint_Set(sheet, Text_Painter(Fonts::MONO_BOLD, PIXEL_SIZE, STRETCH), 1);
    // Fully transparent pixels stay white too, so filtering at glyph edges never darkens them.
    for (int y = 0; y < sheet.Height(); ++y)
        for (int x = 0; x < sheet.Width(); ++x)
            sheet.Set(x, y, With_Alpha(Colour{255, 255, 255, 255}, sheet.Get(x, y).a));
    output.Save_Png("images/misc/font.png", sheet);
}
