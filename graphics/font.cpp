/*
 * Compiles one display list per glyph cell and draws a string by using its bytes as offsets into
 * those lists. Build_Font has to run first, in a current GL context, because drawing relies on the
 * texture and list base it stores. The public draw calls set the colour and share Draw, which
 * prepares the matrix, texture and list base before the bytes are sent.
 */
#include "graphics/font.h"

#include "graphics/texture.h"

#include <GL/gl.h>

#include <string>

namespace {
constexpr int CELLS = 256;
constexpr float CELL = 1.0f / 16.0f;
constexpr unsigned char FIRST_CHARACTER = 32;
constexpr unsigned char LAST_CHARACTER = 127;

bool Has_Glyph(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= FIRST_CHARACTER && byte <= LAST_CHARACTER;
}

// The bytes that have a glyph in a set. Anything else would select a list outside the font or
// a cell of the other set through the signed-byte offset, so it is dropped. Nearly every text has
// only such bytes: it is called as it is, without a copy.
void Call_Glyph_Lists(const char* text)
{
    size_t length = 0;
    while (text[length] != '\0' && Has_Glyph(text[length]))
        ++length;
    // The scan reached the terminator, so the caller's own buffer can be sent; an empty text sends
    // zero lists and draws nothing.
    if (text[length] == '\0') {
        glCallLists(static_cast<GLsizei>(length), GL_BYTE, text);
        return;
    }
    // The prefix is already checked, so only the rest is filtered: "ab\ncd" stops at length 2 and
    // ends up as "abcd".
    std::string kept(text, length);
    for (const char* c = text + length; *c != '\0'; ++c)
        if (Has_Glyph(*c))
            kept.push_back(*c);
    glCallLists(static_cast<GLsizei>(kept.size()), GL_BYTE, kept.data());
}
} // namespace

void Font::Load(const char* image_path)
{
    Build_Font(Get_Texture(image_path));
}

void Font::Build_Font(unsigned font_texture)
{
    texture = font_texture;
    lists = glGenLists(CELLS);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (int g = 0; g < CELLS; ++g) {
        // Cell 33 ('A' in set 0) lies in column 1, row 2, giving cx 0.0625 and cy 0.125.
        const float cx = static_cast<float>(g % 16) / 16.0f;
        const float cy = static_cast<float>(g / 16) / 16.0f;
        glNewList(lists + static_cast<unsigned>(g), GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(cx, cy + CELL);
        glVertex2i(0, 16);
        glTexCoord2f(cx + CELL, cy + CELL);
        glVertex2i(16, 16);
        glTexCoord2f(cx + CELL, cy);
        glVertex2i(16, 0);
        glTexCoord2f(cx, cy);
        glVertex2i(0, 0);
        glEnd();
        glTranslated(ADVANCE, 0, 0); // the pen moves on inside the list
        glEndList();
    }
}

void Font::Draw(float x, float y, const char* text, unsigned set, const float* scale, Depth depth) const
{
    // Each glyph list leaves its translation in the matrix, so the push and pop keep the pen
    // movement and scale out of later drawing.
    glPushMatrix();
    if (scale != nullptr)
        glScalef(*scale, *scale, 0.0f);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (depth == Depth::SWITCH_OFF)
        glDisable(GL_DEPTH_TEST);
    // The scale is already in the matrix and multiplies this translation, hence the division: x
    // 100 at scale 2 moves by 50, which lands on 100.
    if (scale != nullptr)
        glTranslated(x / *scale, y / *scale, 0);
    else
        glTranslated(x, y, 0);
    // For 'A' (65) in set 1 the list is lists + 128 - 32 + 65, which is cell 161.
    glListBase(lists + 128 * (set > 1 ? 1 : set) - FIRST_CHARACTER);
    Call_Glyph_Lists(text);
    if (depth == Depth::SWITCH_OFF)
        glEnable(GL_DEPTH_TEST);
    glPopMatrix();
}

void Font::Draw_Text(float x, float y, const char* text, unsigned set) const
{
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    Draw(x, y, text, set, nullptr, Depth::SWITCH_OFF);
}

void Font::Draw_Text_Scaled(float x, float y, const char* text, unsigned set, float scale) const
{
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    Draw(x, y, text, set, &scale, Depth::SWITCH_OFF);
}

void Font::Draw_Text_Coloured(float x, float y, const char* text, unsigned set, float scale,
                              float red, float green, float blue, float alpha) const
{
    glColor4f(red, green, blue, alpha);
    Draw(x, y, text, set, &scale, Depth::LEAVE);
}
