/*
 * Runs Sprite_Sheet against real image files and a real window. Write_Sheet puts a PNG and, if
 * wanted, its description on disk and returns the path without extension, which Load takes to find
 * both. The tests then look at the loaded frames and texture, or draw a frame and read pixels back
 * from the screen. The pixel checks rely on the black screen that SetUp leaves.
 */
#include "graphics/sprite_sheet.h"

#include "tests/graphics/fixture_images.h"
#include "tests/support/test_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

class Sprite_Sheet_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        Clear_Screen();
    }

    // A 256 x 256 sheet: frame 0 (0, 0)-(32, 48) opaque red, frame 1 (32, 0)-(64, 48) half
    // transparent green, the rest opaque blue.
    static std::string Write_Sheet(const std::string& name, const std::string& description)
    {
        Canvas image(256, 256, Rgb(0, 0, 255));
        image.Fill_Rect(0, 0, 32, 48, Rgb(255, 0, 0));
        for (int y = 0; y < 48; ++y)
            for (int x = 32; x < 64; ++x)
                image.Set(x, y, Rgb(0, 200, 0, 128));
        Write_Fixture_Png(name + ".png", image);
        // An empty description writes no .txt at all, which is how a test gets a sheet without
        // one.
        if (!description.empty())
            Write_Fixture_Text(name + ".txt", description);
        return "fixtures/" + name;
    }
};

constexpr const char* TWO_FRAMES = "W 256 H 256 N 2 "
                                   "name down l 0 t 0 r 32 b 48 "
                                   "name up l 32 t 0 r 64 b 48";

// Alpha is left out, since a cleared pixel may carry any value there.
bool Is_Black(const Rgba& p)
{
    return p.r == 0 && p.g == 0 && p.b == 0;
}

TEST_F(Sprite_Sheet_Test, LoadReadsTheFramesOfTheDescription)
{
    Sprite_Sheet sheet;
    sheet.Load(Write_Sheet("hero", TWO_FRAMES));
    EXPECT_NE(sheet.texture, 0u);
    ASSERT_EQ(sheet.frames.size(), 2u);
    const Sprite_Frame& f = sheet.frames[0];
    EXPECT_EQ(f.name, "down");
    EXPECT_FLOAT_EQ(f.tex_left, 0.0f);
    EXPECT_FLOAT_EQ(f.tex_top, 0.0f);
    EXPECT_FLOAT_EQ(f.tex_right, 0.125f);
    EXPECT_FLOAT_EQ(f.tex_bottom, 0.1875f);
    EXPECT_FLOAT_EQ(f.width, 32.0f);
    EXPECT_FLOAT_EQ(f.height, 48.0f);
    EXPECT_EQ(sheet.frames[1].name, "up");
}

TEST_F(Sprite_Sheet_Test, NoFramesOrNoDescriptionStillLoadsTheTexture)
{
    // The two cases differ on disk: "empty" has a description that counts zero frames,
    // "undescribed" has no description file.
    for (const auto& [name, description] : {std::pair{"empty", "W 256 H 256 N 0"}, {"undescribed", ""}}) {
        SCOPED_TRACE(name);
        Sprite_Sheet sheet;
        sheet.Load(Write_Sheet(name, description));
        EXPECT_TRUE(sheet.frames.empty());
        EXPECT_NE(sheet.texture, 0u);
        // OpenGL reports a name as a texture only after it has been bound once, so this asks for
        // more than a non-zero number.
        EXPECT_TRUE(glIsTexture(sheet.texture));
    }
}

TEST_F(Sprite_Sheet_Test, LoadAgainReplacesTheFrames)
{
    Sprite_Sheet sheet;
    sheet.Load(Write_Sheet("first", TWO_FRAMES));
    sheet.Load(Write_Sheet("second", "W 256 H 256 N 1 name only l 0 t 0 r 16 b 16"));
    ASSERT_EQ(sheet.frames.size(), 1u);
    EXPECT_EQ(sheet.frames[0].name, "only");
}

TEST_F(Sprite_Sheet_Test, DrawFrameShowsThatCellAtItsPixelSize)
{
    Sprite_Sheet sheet;
    sheet.Load(Write_Sheet("cells", TWO_FRAMES));
    sheet.Draw_Frame(0, 100, 100);
    EXPECT_EQ(Read_Pixel(100, 100), (Rgba{255, 0, 0, 255}));
    // The last pixel of the cell: 100 + 32 - 1 = 131 across and 100 + 48 - 1 = 147 down. The next
    // column and row must stay black.
    EXPECT_EQ(Read_Pixel(131, 147), (Rgba{255, 0, 0, 255}));
    EXPECT_TRUE(Is_Black(Read_Pixel(132, 120))) << "frame 0 is 32 wide";
    EXPECT_TRUE(Is_Black(Read_Pixel(110, 148))) << "frame 0 is 48 high";
    EXPECT_TRUE(Is_Black(Read_Pixel(99, 100)));
}

TEST_F(Sprite_Sheet_Test, FrameNumbersOutsideTheSheetDrawNothing)
{
    Sprite_Sheet sheet;
    sheet.Load(Write_Sheet("guarded", TWO_FRAMES));
    // With two frames, 2 is the first number past the end; -1 guards the lower side.
    for (int frame : {2, 3, -1, 1000000}) {
        sheet.Draw_Frame(frame, 0, 0);
        sheet.Draw_Frame_Translucent(frame, 0, 0);
    }
    // A sheet that was never loaded has no frames, so even frame 0 is out of range.
    Sprite_Sheet empty;
    empty.Draw_Frame(0, 0, 0);
    std::vector<uint8_t> pixels(800 * 600 * 4);
    // OpenGL counts rows from the bottom, which does not matter here because the whole window is
    // searched for any lit pixel.
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    size_t lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
    EXPECT_EQ(lit, 0u);
}

TEST_F(Sprite_Sheet_Test, TranslucentFrameKeepsColourAtFortyPercentOfTheAlpha)
{
    Sprite_Sheet sheet;
    sheet.Load(Write_Sheet("ghost", TWO_FRAMES));
    // Over black, source-over blending shows colour x drawn alpha.
    const struct {
        int frame;
        Rgba texel;    // colour and alpha in the image
        float opaque;  // drawn alpha / 255
    } cases[] = {
        {0, {255, 0, 0, 255}, 0.4f},
        {1, {0, 200, 0, 128}, 0.4f * 128 / 255},
    };
    // Expected values: frame 0 gives 255 x 0.4 = 102 red; frame 1 gives 200 x 0.4 x 128 / 255,
    // about 40 green. The tolerance of 1.5 absorbs rounding in the 8-bit texture and screen.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        // Without a fresh black screen the second case would blend over the first, as both draw at
        // the same place.
        Clear_Screen();
        sheet.Draw_Frame_Translucent(c.frame, 300, 300);
        const Rgba p = Read_Pixel(310, 320);
        EXPECT_NEAR(p.r, c.texel.r * c.opaque, 1.5);
        EXPECT_NEAR(p.g, c.texel.g * c.opaque, 1.5);
        EXPECT_NEAR(p.b, 0, 1.5);
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, GL_MODULATE) << "the texture environment is put back";
    }
    // The ordinary frame after it is untinted again.
    Clear_Screen();
    sheet.Draw_Frame(0, 300, 300);
    EXPECT_EQ(Read_Pixel(310, 320), (Rgba{255, 0, 0, 255}));
}

}
