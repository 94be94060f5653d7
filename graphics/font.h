#pragma once
// The bitmap font: a 16 x 16 grid of glyph cells in one texture ("images/misc/font.png"), two
// sets of 128 cells (set 0 in rows 0-7, set 1 in rows 8-15). Character k (32..127) of set s uses
// cell k - 32 + 128 * s. Each glyph is a 16 x 16 pixel quad at scale 1 and the pen moves 14 pixels
// right after it; a whole string is one glCallLists call over 256 precompiled display lists.
//
// Messages holds one and forwards its Draw_Text, Draw_Text_Scaled and Draw_Text_Coloured here.
// x and y are the screen position of the top-left corner of the first glyph; set is 0 or 1 (any
// larger value means 1). Bytes outside 32..127 are skipped (they take no pen space). The
// std::string forms draw up to the first zero byte, like the others.
#include <string>

class Font {
public:
    // The cached font texture, then Build_Font.
    void Load(const char* image_path = "images/misc/font.png");

    // Compiles the 256 glyph lists over texture (needs the GL context).
    void Build_Font(unsigned font_texture);

    // White, scale 1, depth test off while drawing and switched on afterwards.
    void Draw_Text(float x, float y, const char* text, unsigned set) const;
    // White at the given scale, depth test as Draw_Text.
    void Draw_Text_Scaled(float x, float y, const char* text, unsigned set, float scale) const;
    // Tinted, at the given scale; the depth test is left as it is.
    void Draw_Text_Coloured(float x, float y, const char* text, unsigned set, float scale,
                            float red, float green, float blue, float alpha) const;

    void Draw_Text(float x, float y, const std::string& text, unsigned set) const
    {
        Draw_Text(x, y, text.c_str(), set);
    }
    void Draw_Text_Scaled(float x, float y, const std::string& text, unsigned set, float scale) const
    {
        Draw_Text_Scaled(x, y, text.c_str(), set, scale);
    }
    void Draw_Text_Coloured(float x, float y, const std::string& text, unsigned set, float scale, float red,
                            float green, float blue, float alpha) const
    {
        Draw_Text_Coloured(x, y, text.c_str(), set, scale, red, green, blue, alpha);
    }

    unsigned texture = 0;
    unsigned lists = 0; // first of the 256 display lists; 0 before Build_Font

    static constexpr float GLYPH_SIZE = 16.0f;
    static constexpr float ADVANCE = 14.0f;

private:
    enum class Depth { SWITCH_OFF, LEAVE };
    void Draw(float x, float y, const char* text, unsigned set, const float* scale, Depth depth) const;
};
