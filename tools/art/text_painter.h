#pragma once
// Text on a Canvas through FreeType, from the DejaVu fonts Debian installs (fonts-dejavu-core).
// Glyphs are anti-aliased: their coverage becomes the alpha of the given colour.
#include <memory>
#include <string>

class Canvas;
struct Colour;

namespace Fonts {
constexpr const char* SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr const char* MONO_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
constexpr const char* SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
}

class Text_Painter {
public:
    // A face of font_file at pixel_size (the em height); stretch widens glyphs horizontally
    // (1 = the font's own shape). Ends the tool with a message naming the file if it cannot load.
    Text_Painter(const char* font_file, int pixel_size, float stretch = 1.0f);
    ~Text_Painter();
    Text_Painter(const Text_Painter&) = delete;
    Text_Painter& operator=(const Text_Painter&) = delete;

    // Width in pixels of text (sum of advances), and the face's ascent and descent (pixels).
    int Measure(const std::string& text) const;
    int Ascent() const;
    int Descent() const;

    // Draws text with its pen starting at x and its baseline at baseline_y.
    void Draw(Canvas& canvas, int x, int baseline_y, const std::string& text, Colour colour) const;
    // Draws text centred in the box (x, y, w, h), vertically by ascent and descent.
    void Draw_Centred(Canvas& canvas, int x, int y, int w, int h, const std::string& text, Colour colour) const;

    // One character drawn so that its advance box starts at pen_x; answers its advance.
    int Draw_Character(Canvas& canvas, int pen_x, int baseline_y, unsigned char character, Colour colour) const;

private:
    struct Face;
    std::unique_ptr<Face> face;
};
