/*
 * Turns strings into pixels by loading one FreeType glyph at a time and blending its coverage into
 * a Canvas. Draw_Centred works out a position from Measure, Ascent and Descent and hands over to
 * Draw, which moves the pen and calls Draw_Character for each glyph. They share the face's single
 * glyph slot, which each load overwrites, so even the const methods change state.
 */
#include "tools/art/text_painter.h"

#include "tools/art/canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>

struct Text_Painter::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace {
[[noreturn]] void Fail(const char* what, const char* file)
{
    std::fprintf(stderr, "zorva_art: %s: %s\n", file, what);
    std::exit(1);
}
}

Text_Painter::Text_Painter(const char* font_file, int pixel_size, float stretch) : face(std::make_unique<Face>())
{
    if (FT_Init_FreeType(&face->library) != 0)
        Fail("FreeType could not start", font_file);
    if (FT_New_Face(face->library, font_file, 0, &face->face) != 0)
        Fail("cannot open this font (is fonts-dejavu-core installed?)", font_file);
    if (FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixel_size)) != 0)
        Fail("the font has no such size", font_file);
    // FreeType takes 16.16 fixed point: a stretch of 1.5 becomes 98304, while 0x10000 leaves the
    // height alone. The transform applies to advances too, so Measure follows the stretch.
    FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(stretch * 65536.0f)), 0, 0, 0x10000};
    FT_Set_Transform(face->face, &matrix, nullptr);
}

Text_Painter::~Text_Painter()
{
    if (face->face != nullptr)
        FT_Done_Face(face->face);
    if (face->library != nullptr)
        FT_Done_FreeType(face->library);
}

int Text_Painter::Ascent() const
{
    return static_cast<int>(face->face->size->metrics.ascender >> 6);
}

int Text_Painter::Descent() const
{
    // The descender is negative below the baseline; its sign is turned so that Ascent() +
    // Descent() is a height.
    return static_cast<int>(-(face->face->size->metrics.descender >> 6));
}

int Text_Painter::Measure(const std::string& text) const
{
    long total = 0;
    for (unsigned char c : text) {
        if (FT_Load_Char(face->face, c, FT_LOAD_DEFAULT) != 0)
            continue;
        total += face->face->glyph->advance.x;
    }
    // Advances are in 1/64 pixel and rounded once, at the end: two of 7.5 pixels (480 each) give
    // 15, not 16.
    return static_cast<int>((total + 32) >> 6);
}

int Text_Painter::Draw_Character(Canvas& canvas, int pen_x, int baseline_y, unsigned char character, Colour colour) const
{
    if (FT_Load_Char(face->face, character, FT_LOAD_RENDER) != 0)
        return 0;
    const FT_GlyphSlot glyph = face->face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const uint8_t coverage = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column];
            if (coverage != 0)
                canvas.Blend(pen_x + glyph->bitmap_left + static_cast<int>(column),
                             baseline_y - glyph->bitmap_top + static_cast<int>(row), colour, coverage / 255.0f);
        }
    }
    return static_cast<int>((glyph->advance.x + 32) >> 6);
}

void Text_Painter::Draw(Canvas& canvas, int x, int baseline_y, const std::string& text, Colour colour) const
{
    long pen = static_cast<long>(x) << 6;
    for (unsigned char c : text) {
        if (FT_Load_Char(face->face, c, FT_LOAD_DEFAULT) != 0)
            continue;
        // Read before Draw_Character loads the glyph again into the same slot.
        const long advance = face->face->glyph->advance.x;
        Draw_Character(canvas, static_cast<int>((pen + 32) >> 6), baseline_y, c, colour);
        pen += advance;
    }
}

void Text_Painter::Draw_Centred(Canvas& canvas, int x, int y, int w, int h, const std::string& text, Colour colour) const
{
    // Text wider than the box sticks out on both sides: 60 pixels in a box of 40 start at x - 10.
    const int left = x + (w - Measure(text)) / 2;
    const int baseline = y + (h - (Ascent() + Descent())) / 2 + Ascent();
    Draw(canvas, left, baseline, text, colour);
}
