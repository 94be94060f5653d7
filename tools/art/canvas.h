#pragma once
// The art tool's drawing surface: an RGBA image in memory with a few painting operations. All of
// the game's images are painted with it, so every call is deterministic (no clock, no global
// random state): the same calls always give the same bytes.
//
// Coordinates are pixels, origin top-left, y down. Pixel (x, y) covers the square from (x, y) to
// (x + 1, y + 1); shapes given in float coordinates are anti-aliased by 4 x 4 supersampling.
// Everything outside the canvas is clipped. "Paint" operations blend the colour over what is
// there (source over, using the colour's alpha); Set replaces.
#include <cstdint>
#include <functional>
#include <vector>

struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Colour&) const = default;
};

constexpr Colour TRANSPARENT{0, 0, 0, 0};

// r, g, b, a from 0 to 255 (values outside are clamped).
Colour Rgb(int r, int g, int b, int a = 255);
// Mixes a toward b: t = 0 gives a, 1 gives b (alpha too).
Colour Mix(Colour a, Colour b, float t);
// Multiplies r, g, b by factor (1 keeps the colour, below darkens, above lightens), alpha kept.
Colour Shade(Colour c, float factor);
// The same colour with another alpha.
Colour With_Alpha(Colour c, int alpha);

struct Point {
    float x = 0, y = 0;
};

class Canvas {
public:
    Canvas(int width, int height, Colour fill = TRANSPARENT);

    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<Colour>& Pixels() const { return pixels; } // row by row, top row first

    // Transparent outside the canvas.
    Colour Get(int x, int y) const;
    // Replaces the pixel (alpha included).
    void Set(int x, int y, Colour c);
    // Source-over of c, its alpha scaled by coverage (0..1).
    void Blend(int x, int y, Colour c, float coverage = 1.0f);

    // Axis-aligned rectangles in whole pixels.
    void Clear(Colour c);                                  // Set on every pixel
    void Fill_Rect(int x, int y, int w, int h, Colour c);  // painted
    void Outline_Rect(int x, int y, int w, int h, Colour c, int thickness = 1);
    void Vertical_Gradient(int x, int y, int w, int h, Colour top, Colour bottom);
    void Horizontal_Gradient(int x, int y, int w, int h, Colour left, Colour right);

    // Anti-aliased shapes.
    void Fill_Round_Rect(float x, float y, float w, float h, float radius, Colour c);
    void Fill_Ellipse(float cx, float cy, float rx, float ry, Colour c);
    void Fill_Polygon(const std::vector<Point>& corners, Colour c); // even-odd rule
    void Draw_Line(float x0, float y0, float x1, float y1, float thickness, Colour c);
    // A soft round spot: alpha falls from c.a at the centre to 0 at radius (smooth curve).
    void Fill_Glow(float cx, float cy, float radius, Colour c);

    // Generic shape: paints c with the share of 4 x 4 samples of each pixel of the box
    // (x, y, w, h) for which inside(sample x, sample y) holds.
    void Fill_Shape(int x, int y, int w, int h, Colour c, const std::function<bool(float, float)>& inside);

    // Jitters the brightness of every opaque-ish pixel of the box by up to +-amount (0..255),
    // from a hash of (x, y, seed): texture for grass, stone, wood.
    void Add_Noise(int x, int y, int w, int h, int amount, uint32_t seed);

    // Gives every transparent pixel that touches an opaque one (alpha >= 128) on a side the
    // colour c: a one-pixel outline that keeps sprites readable on any ground.
    void Outline_Shapes(Colour c);
    // The canvas flipped left to right.
    Canvas Mirrored() const;

    // Paints source over this canvas with its top-left corner at (x, y).
    void Draw(const Canvas& source, int x, int y);
    // Paints picture (the same size) over this canvas only where mask is, by the mask's alpha.
    void Draw_Masked(const Canvas& picture, const Canvas& mask);
    // Copies (replaces) the box (sx, sy, w, h) of source to (x, y).
    void Copy(const Canvas& source, int sx, int sy, int w, int h, int x, int y);

private:
    int width;
    int height;
    std::vector<Colour> pixels;
};

// A small deterministic random generator (splitmix64), for scattering details.
class Art_Random {
public:
    explicit Art_Random(uint64_t seed) : state(seed) {}
    uint32_t Next();
    // Uniform in [low, high] (inclusive); low when high < low.
    int Range(int low, int high);
    // Uniform in [0, 1).
    float Unit();

private:
    uint64_t state;
};
