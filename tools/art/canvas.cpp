/*
 * Draws on an in-memory RGBA image and supplies the repeatable random numbers used for drawing.
 * Curved and slanted shapes become a test of whether a point is inside; Fill_Shape turns that test
 * into a coverage for each pixel, and Blend lays the colour over what is there. Set and Copy
 * replace pixels instead of blending. Drawing outside the canvas is ignored, so callers need not
 * clip.
 */
#include "tools/art/canvas.h"

#include <algorithm>
#include <cmath>

namespace {
// Rounds to the nearest integer, then limits to a byte: 127.5 gives 128, -3 gives 0 and 300 gives
// 255.
uint8_t Clamp_Byte(float v)
{
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0l, 255l));
}

// Depends only on position and seed, so the same picture comes out on every run. Unsigned overflow
// wraps by definition, and the mixing relies on that. Changing a constant changes the pattern of
// every picture with noise.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

constexpr int SUBSAMPLES = 4;
}

Colour Rgb(int r, int g, int b, int a)
{
    return {Clamp_Byte(static_cast<float>(r)), Clamp_Byte(static_cast<float>(g)),
            Clamp_Byte(static_cast<float>(b)), Clamp_Byte(static_cast<float>(a))};
}

Colour Mix(Colour a, Colour b, float t)
{
    // The difference is taken as int, so it may be negative: from 200 to 100 at t = 0.25 gives
    // 175. A t outside 0 to 1 runs past the end colours until the clamp stops it.
    auto lerp = [t](uint8_t p, uint8_t q) { return Clamp_Byte(p + (q - p) * t); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

Colour Shade(Colour c, float factor)
{
    return {Clamp_Byte(c.r * factor), Clamp_Byte(c.g * factor), Clamp_Byte(c.b * factor), c.a};
}

Colour With_Alpha(Colour c, int alpha)
{
    c.a = Clamp_Byte(static_cast<float>(alpha));
    return c;
}

// Negative sizes become 0, giving a canvas without pixels. The pixel count reads the members width
// and height, so the class must declare them before pixels.
Canvas::Canvas(int width_, int height_, Colour fill)
    : width(std::max(width_, 0)), height(std::max(height_, 0)),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill)
{
}

Colour Canvas::Get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return TRANSPARENT;
    // Pixels are stored row by row: (3, 2) on a canvas 10 wide is pixel 23.
    return pixels[static_cast<size_t>(y) * width + x];
}

void Canvas::Set(int x, int y, Colour c)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    pixels[static_cast<size_t>(y) * width + x] = c;
}

// Lays c over the pixel with its alpha scaled by coverage. Colours are stored without alpha
// multiplied in, hence the division by the resulting alpha. Opaque 200 at coverage 0.5 over opaque
// 100 gives 150; over an empty pixel it stays 200, with alpha 128.
void Canvas::Blend(int x, int y, Colour c, float coverage)
{
    if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0.0f)
        return;
    Colour& d = pixels[static_cast<size_t>(y) * width + x];
    const float sa = c.a / 255.0f * std::min(coverage, 1.0f);
    const float da = d.a / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    // Both colours are fully transparent here, and the division below would be by zero.
    if (oa <= 0.0f) {
        d = TRANSPARENT;
        return;
    }
    auto channel = [&](uint8_t s, uint8_t dst) { return Clamp_Byte((s * sa + dst * da * (1.0f - sa)) / oa); };
    d = {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), Clamp_Byte(oa * 255.0f)};
}

void Canvas::Clear(Colour c)
{
    std::fill(pixels.begin(), pixels.end(), c);
}

// Blends, so a translucent colour mixes with what lies below. Use Set or Clear to replace pixels.
void Canvas::Fill_Rect(int x, int y, int w, int h, Colour c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Blend(i, j, c);
}

void Canvas::Outline_Rect(int x, int y, int w, int h, Colour c, int thickness)
{
    Fill_Rect(x, y, w, thickness, c);
    Fill_Rect(x, y + h - thickness, w, thickness, c);
    // The sides leave out the rows already covered by the top and bottom bars, so a translucent
    // corner is not blended twice. With h = 10 and thickness 2 they cover rows 2 to 7.
    Fill_Rect(x, y + thickness, thickness, h - 2 * thickness, c);
    Fill_Rect(x + w - thickness, y + thickness, thickness, h - 2 * thickness, c);
}

void Canvas::Vertical_Gradient(int x, int y, int w, int h, Colour top, Colour bottom)
{
    for (int j = 0; j < h; ++j) {
        // Dividing by h - 1 makes the last row exactly bottom: five rows get 0, 0.25, 0.5, 0.75
        // and 1. A single row takes top, which avoids dividing by zero.
        const float t = h > 1 ? static_cast<float>(j) / static_cast<float>(h - 1) : 0.0f;
        Fill_Rect(x, y + j, w, 1, Mix(top, bottom, t));
    }
}

void Canvas::Horizontal_Gradient(int x, int y, int w, int h, Colour left, Colour right)
{
    for (int i = 0; i < w; ++i) {
        const float t = w > 1 ? static_cast<float>(i) / static_cast<float>(w - 1) : 0.0f;
        Fill_Rect(x + i, y, 1, h, Mix(left, right, t));
    }
}

// Smooths edges by testing 16 points in each pixel, at 1/8, 3/8, 5/8 and 7/8 along both axes. The
// box must enclose the shape, because nothing outside it is tested.
void Canvas::Fill_Shape(int x, int y, int w, int h, Colour c, const std::function<bool(float, float)>& inside)
{
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    for (int j = y0; j < y1; ++j) {
        for (int i = x0; i < x1; ++i) {
            int hits = 0;
            for (int sy = 0; sy < SUBSAMPLES; ++sy)
                for (int sx = 0; sx < SUBSAMPLES; ++sx)
                    if (inside(i + (sx + 0.5f) / SUBSAMPLES, j + (sy + 0.5f) / SUBSAMPLES))
                        ++hits;
            // The share of points inside becomes the coverage: 8 of 16 blends at half strength.
            if (hits > 0)
                Blend(i, j, c, static_cast<float>(hits) / (SUBSAMPLES * SUBSAMPLES));
        }
    }
}

void Canvas::Fill_Round_Rect(float x, float y, float w, float h, float radius, Colour c)
{
    // At most half the shorter side, so that opposite corner circles cannot overlap.
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    // The 2 spare pixels make up for rounding: a shape from 0.5 to 1.5 is 1 wide but touches
    // pixels 0 and 1.
    Fill_Shape(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
               static_cast<int>(std::ceil(w)) + 2, static_cast<int>(std::ceil(h)) + 2, c,
               [=](float px, float py) {
                   if (px < x || py < y || px > x + w || py > y + h)
                       return false;
                   // How far the point lies beyond the straight part of the side, or 0 within it.
                   // Only in a corner are both values above 0, and there the test is against the
                   // corner circle.
                   const float dx = std::max({x + radius - px, px - (x + w - radius), 0.0f});
                   const float dy = std::max({y + radius - py, py - (y + h - radius), 0.0f});
                   return dx * dx + dy * dy <= radius * radius;
               });
}

void Canvas::Fill_Ellipse(float cx, float cy, float rx, float ry, Colour c)
{
    if (rx <= 0 || ry <= 0)
        return;
    Fill_Shape(static_cast<int>(std::floor(cx - rx)), static_cast<int>(std::floor(cy - ry)),
               static_cast<int>(std::ceil(2 * rx)) + 2, static_cast<int>(std::ceil(2 * ry)) + 2, c,
               [=](float px, float py) {
                   // Dividing by the radii turns the ellipse into a unit circle; radii of 0 were
                   // turned away above.
                   const float dx = (px - cx) / rx, dy = (py - cy) / ry;
                   return dx * dx + dy * dy <= 1.0f;
               });
}

void Canvas::Fill_Polygon(const std::vector<Point>& corners, Colour c)
{
    if (corners.size() < 3)
        return;
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    Fill_Shape(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
               static_cast<int>(std::ceil(right - left)) + 2, static_cast<int>(std::ceil(bottom - top)) + 2, c,
               [&corners](float px, float py) {
                   bool in = false;
                   // Counts the edges crossed by a ray going right from the point; an odd count
                   // means inside. j trails i and starts at the last corner, so the closing edge
                   // is included. The test on y comes first and skips horizontal edges, which
                   // would divide by zero.
                   for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
                       const Point& a = corners[i];
                       const Point& b = corners[j];
                       if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                           in = !in;
                   }
                   return in;
               });
}

void Canvas::Draw_Line(float x0, float y0, float x1, float y1, float thickness, Colour c)
{
    const float half = thickness * 0.5f;
    const float dx = x1 - x0, dy = y1 - y0;
    const float length_squared = dx * dx + dy * dy;
    const int left = static_cast<int>(std::floor(std::min(x0, x1) - half)) - 1;
    const int top = static_cast<int>(std::floor(std::min(y0, y1) - half)) - 1;
    const int w = static_cast<int>(std::ceil(std::fabs(dx) + thickness)) + 3;
    const int h = static_cast<int>(std::ceil(std::fabs(dy) + thickness)) + 3;
    Fill_Shape(left, top, w, h, c, [=](float px, float py) {
        // Finds the nearest point of the line, as a fraction of the way from start to end. A line
        // of length 0 uses its start and becomes a round dot.
        float t = length_squared > 0 ? ((px - x0) * dx + (py - y0) * dy) / length_squared : 0.0f;
        // Keeps the nearest point between the two ends, which also gives the line round caps.
        t = std::clamp(t, 0.0f, 1.0f);
        const float ex = x0 + t * dx - px, ey = y0 + t * dy - py;
        return ex * ex + ey * ey <= half * half;
    });
}

void Canvas::Fill_Glow(float cx, float cy, float radius, Colour c)
{
    const int x0 = static_cast<int>(std::floor(cx - radius)), y0 = static_cast<int>(std::floor(cy - radius));
    const int x1 = static_cast<int>(std::ceil(cx + radius)), y1 = static_cast<int>(std::ceil(cy + radius));
    for (int j = y0; j <= y1; ++j) {
        for (int i = x0; i <= x1; ++i) {
            const float d = std::hypot(i + 0.5f - cx, j + 0.5f - cy) / radius;
            if (d >= 1.0f)
                continue;
            // Falls off with the square: halfway out the coverage is 0.25, and it reaches 0 at the
            // radius.
            const float falloff = (1.0f - d) * (1.0f - d);
            Blend(i, j, c, falloff);
        }
    }
}

void Canvas::Add_Noise(int x, int y, int w, int h, int amount, uint32_t seed)
{
    if (amount <= 0)
        return;
    for (int j = std::max(y, 0); j < std::min(y + h, height); ++j) {
        for (int i = std::max(x, 0); i < std::min(x + w, width); ++i) {
            Colour& p = pixels[static_cast<size_t>(j) * width + i];
            // Pixels that are less than half opaque stay untouched, so noise does not reach the
            // empty surroundings of a shape.
            if (p.a < 128)
                continue;
            // Gives -amount to amount: for 3, the remainder of 7 is 0 to 6, less 3. All three
            // channels get the same shift, so the pixel gets lighter or darker without a tint of
            // its own.
            const int delta = static_cast<int>(Hash(static_cast<uint32_t>(i), static_cast<uint32_t>(j), seed) %
                                               static_cast<uint32_t>(2 * amount + 1)) - amount;
            p = {Clamp_Byte(static_cast<float>(p.r + delta)), Clamp_Byte(static_cast<float>(p.g + delta)),
                 Clamp_Byte(static_cast<float>(p.b + delta)), p.a};
        }
    }
}

void Canvas::Outline_Shapes(Colour c)
{
    // Neighbours are judged on a copy. Reading the canvas being drawn would count fresh outline
    // pixels as solid and spread the outline further.
    const Canvas before = *this;
    auto solid = [&before](int x, int y) { return before.Get(x, y).a >= 128; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (before.Get(x, y).a < 128 && (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)))
                Set(x, y, c);
}

Canvas Canvas::Mirrored() const
{
    Canvas flipped(width, height);
    // Column x goes to width - 1 - x: on a canvas 4 wide, column 0 lands in column 3.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            flipped.Set(width - 1 - x, y, Get(x, y));
    return flipped;
}

void Canvas::Draw(const Canvas& source, int x, int y)
{
    for (int j = 0; j < source.height; ++j)
        for (int i = 0; i < source.width; ++i)
            Blend(x + i, y + j, source.Get(i, j));
}

// Only the mask's alpha counts, not its colour. Picture, mask and canvas share the same top left
// corner, and a mask alpha of 0 leaves the pixel as it was.
void Canvas::Draw_Masked(const Canvas& picture, const Canvas& mask)
{
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            if (mask.Get(i, j).a > 0)
                Blend(i, j, picture.Get(i, j), mask.Get(i, j).a / 255.0f);
}

// Replaces pixels with their alpha, so transparent source pixels erase the target. Parts of the
// rectangle outside the source read as TRANSPARENT and erase as well.
void Canvas::Copy(const Canvas& source, int sx, int sy, int w, int h, int x, int y)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            Set(x + i, y + j, source.Get(sx + i, sy + j));
}

// Each call moves state on by a fixed step, so the sequence depends only on the starting state. An
// extra call in the middle of a drawing changes every number after it.
uint32_t Art_Random::Next()
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// Both ends are included: Range(1, 6) adds a remainder of 0 to 5 to 1. When high is not above low
// it answers low without drawing a number, so the sequence does not move on.
int Art_Random::Range(int low, int high)
{
    if (high <= low)
        return low;
    return low + static_cast<int>(Next() % static_cast<uint32_t>(high - low + 1));
}

float Art_Random::Unit()
{
    // Keeps 24 bits, which a float holds exactly, and divides by 2 to the 24th. The result is at
    // least 0 and below 1; with all 32 bits, rounding could reach 1.
    return static_cast<float>(Next() >> 8) / 16777216.0f;
}
