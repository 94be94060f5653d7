/*
 * Checks how Read_Image_Description turns a sprite sheet's text into Sprite_Frame records. The
 * text is a run of label and value pairs: image width, image height and frame count, then a name
 * and four pixel edges per frame. The tests feed it literal strings and compare the result through
 * Expect_Frame, or by frame count alone where the text is broken.
 */
#include "graphics/image_description.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The tex_ edges are fractions of the image size, while width and height stay in pixels.
struct Expected_Frame {
    const char* name;
    float tex_left, tex_top, tex_right, tex_bottom, width, height;
};

void Expect_Frame(const Sprite_Frame& f, const Expected_Frame& e)
{
    EXPECT_EQ(f.name, e.name);
    EXPECT_FLOAT_EQ(f.tex_left, e.tex_left);
    EXPECT_FLOAT_EQ(f.tex_top, e.tex_top);
    EXPECT_FLOAT_EQ(f.tex_right, e.tex_right);
    EXPECT_FLOAT_EQ(f.tex_bottom, e.tex_bottom);
    EXPECT_FLOAT_EQ(f.width, e.width);
    EXPECT_FLOAT_EQ(f.height, e.height);
}
}

TEST(Image_Description, PixelEdgesBecomeFractionsOfTheImageSize)
{
    const auto frames = Read_Image_Description(
        "WIDTH: 256 HEIGHT: 256 FRAMES: 2\n"
        "NAME: down LEFT: 0 TOP: 0 RIGHT: 32 BOTTOM: 48\n"
        "NAME: half LEFT: 64.5 TOP: 128 RIGHT: 192 BOTTOM: 256\n");
    ASSERT_EQ(frames.size(), 2u);
    Expect_Frame(frames[0], {"down", 0.0f, 0.0f, 0.125f, 0.1875f, 32.0f, 48.0f});
    Expect_Frame(frames[1], {"half", 64.5f / 256, 0.5f, 0.75f, 1.0f, 127.5f, 128.0f});
}

TEST(Image_Description, LabelsAreAnyWordAndLineBreaksCarryNoMeaning)
{
    const auto a = Read_Image_Description("w 40 h 20 n 1 a left b 0 c 0 d 20 e 20");
    // Digits serve as labels too: in "1 0 2 0 3 20 4 20" the words 1 to 4 are skipped and the
    // edges are 0, 0, 20, 20.
    const auto b = Read_Image_Description("IMAGE_WIDTH=\n40\nx\n20 COUNT 1\n\tframe: left\n\n"
                                          "1 0 2 0 3 20 4 20\n");
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    Expect_Frame(a[0], {"left", 0.0f, 0.0f, 0.5f, 1.0f, 20.0f, 20.0f});
    Expect_Frame(b[0], {"left", 0.0f, 0.0f, 0.5f, 1.0f, 20.0f, 20.0f});
}

TEST(Image_Description, BrokenTextGivesTheFramesReadSoFar)
{
    const std::string header = "W 100 H 100 N 3 ";
    const std::string one = "name a l 0 t 0 r 10 b 10 ";
    const struct {
        const char* what;
        std::string text;
        size_t frames;
    } cases[] = {
        {"empty text (missing file)", "", 0},
        {"header cut short", "W 100 H", 0},
        {"count not a number", "W 100 H 100 N many " + one, 0},
        {"zero frames", "W 100 H 100 N 0 " + one, 0},
        {"negative count", "W 100 H 100 N -4 " + one, 0},
        {"fewer frames than counted", header + one + one, 2},
        {"last frame cut in the middle", header + one + "name b l 0 t 0 r", 1},
        {"an edge that is not a number", header + one + "name b l 0 t zero r 10 b 10 " + one, 1},
        {"a count far beyond the text", "W 100 H 100 N 2000000000 " + one, 1},
        {"more frames than counted", "W 100 H 100 N 1 " + one + one, 1},
    };
    // A frame counts once all five of its pairs are read. Reading stops at the first bad one, so a
    // good frame behind it is lost as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read_Image_Description(c.text).size(), c.frames);
    }
}
