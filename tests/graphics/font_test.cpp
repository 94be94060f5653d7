/*
 * Checks Font by drawing strings into a test window and reading single pixels back. Two generated
 * font textures carry the checks: a solid white one shows how far a string reaches, and one with a
 * different colour per cell shows which glyph was picked. Each is built once, on first use inside
 * a test, and shared by the tests after it. The last tests look at the GL state a drawing call
 * leaves behind and at how text meets the depth buffer.
 */
#include "graphics/font.h"

#include "graphics/texture.h"
#include "tests/graphics/fixture_images.h"
#include "tests/support/test_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Cell g of the coded font is filled with this colour, so a pixel tells which cell was drawn.
Rgba Cell_Colour(int g)
{
    // Red and green add up to 255, so no cell is black and Lit sees each of them; cell 33 is (33,
    // 222, 77).
    return {static_cast<uint8_t>(g), static_cast<uint8_t>(255 - g), 77, 255};
}

class Font_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        Clear_Screen();
        // GL state outlives a test: one test below leaves its translation in the modelview matrix,
        // which would shift the text of the next.
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // Every cell a solid white square: a string covers exactly the glyph quads.
    static const Font& Solid_Font()
    {
        // Built on the first call, not at program start, because making textures and lists needs a
        // current GL context.
        static Font font = [] {
            Font f;
            f.Build_Font(Get_Texture(Write_Fixture_Png("solid_font.png", Canvas(256, 256, Rgb(255, 255, 255)))));
            return f;
        }();
        return font;
    }

    static const Font& Coded_Font()
    {
        static Font font = [] {
            Canvas cells(256, 256);
            for (int g = 0; g < 256; ++g) {
                const Rgba c = Cell_Colour(g);
                // Cells run row by row, 16 to a row: cell 33 has its corner at x = 33 % 16 * 16 =
                // 16, y = 33 / 16 * 16 = 32.
                cells.Fill_Rect(g % 16 * 16, g / 16 * 16, 16, 16, Rgb(c.r, c.g, c.b));
            }
            Font f;
            f.Build_Font(Get_Texture(Write_Fixture_Png("coded_font.png", cells)));
            return f;
        }();
        return font;
    }
};

bool Lit(int x, int y)
{
    // Relies on a black background, so call Clear_Screen before drawing what is to be probed.
    const Rgba p = Read_Pixel(x, y);
    return p.r + p.g + p.b > 0;
}

TEST_F(Font_Test, BuildFontMakesTwoHundredFiftySixLists)
{
    const Font& font = Solid_Font();
    ASSERT_NE(font.lists, 0u);
    for (unsigned g : {0u, 33u, 255u})
        EXPECT_TRUE(glIsList(font.lists + g)) << g;
}

TEST_F(Font_Test, AStringSpansItsGlyphsAtEveryScaleFromTheSamePoint)
{
    const Font& font = Solid_Font();
    const float x = 40, y = 60;
    const struct {
        const char* text;
        float scale;
        // Characters advance by 14 but each quad is 16 wide, so neighbours overlap by 2 and the
        // last one counts in full: Hello is 14 * 4 + 16 = 72 wide, and 144 at scale 2.
        int width, height;
    } cases[] = {
        {"A", 1.0f, 16, 16},
        {"Hello", 1.0f, 14 * 4 + 16, 16},
        {"Hello", 2.0f, 28 * 4 + 32, 32},
        {"ab cd", 2.0f, 28 * 4 + 32, 32}, // a space is a glyph cell like the others
    };
    for (const auto& c : cases) {
        for (int op = 0; op < 3; ++op) {
            if (op == 0 && c.scale != 1.0f)
                continue; // Draw_Text has no scale
            SCOPED_TRACE(std::string(c.text) + " scale " + std::to_string(c.scale) + " operation " + std::to_string(op));
            Clear_Screen();
            if (op == 0)
                font.Draw_Text(x, y, c.text, 0);
            else if (op == 1)
                font.Draw_Text_Scaled(x, y, c.text, 0, c.scale);
            else
                font.Draw_Text_Coloured(x, y, c.text, 0, c.scale, 1, 1, 1, 1);
            // Last covered pixel, inclusive: Hello at scale 1 ends at 40 + 72 - 1 = 111, so 112
            // must be dark.
            const int right = static_cast<int>(x) + c.width - 1;
            const int bottom = static_cast<int>(y) + c.height - 1;
            EXPECT_TRUE(Lit(40, 60));
            EXPECT_TRUE(Lit(right, bottom));
            EXPECT_TRUE(Lit(right, 60));
            EXPECT_FALSE(Lit(right + 1, 60));
            EXPECT_FALSE(Lit(40, bottom + 1));
            EXPECT_FALSE(Lit(39, 60));
            EXPECT_FALSE(Lit(40, 59));
        }
    }
}

TEST_F(Font_Test, CharacterAndSetChooseTheCell)
{
    const Font& font = Coded_Font();
    const struct {
        const char* text;
        unsigned set;
        // The character code less 32, plus 128 for the second set: A is 65 - 32 = 33, or 161 in
        // set 1.
        int cell;
    } cases[] = {
        {"A", 0, 33},  // column 1, row 2
        {" ", 0, 0},
        {"\x7f", 0, 95},
        {"A", 1, 161},
        {"A", 2, 161}, // any set above 1 is set 1
        {"A", 77, 161},
        {" ", 1, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<unsigned char>(c.text[0])) + " in set " + std::to_string(c.set));
        Clear_Screen();
        font.Draw_Text(100, 100, c.text, c.set);
        // The middle of the 16 x 16 quad, clear of its edges.
        EXPECT_EQ(Read_Pixel(108, 108), Cell_Colour(c.cell));
    }
}

TEST_F(Font_Test, BytesOutsideThePrintableRangeAreSkipped)
{
    const Font& font = Coded_Font();
    for (unsigned set : {0u, 1u}) {
        SCOPED_TRACE(set);
        Clear_Screen();
        // The literal is split before B because a hex escape takes every hex digit that follows,
        // and B is one.
        font.Draw_Text(100, 100, "A\x01\x1f\x80\xc8\xff" "B", set);
        EXPECT_EQ(Read_Pixel(108, 108), Cell_Colour(33 + 128 * static_cast<int>(set)));
        // B starts at 100 + 14 = 114, so its middle is 122; a skipped byte that still advanced
        // would push it right.
        EXPECT_EQ(Read_Pixel(122, 108), Cell_Colour(34 + 128 * static_cast<int>(set))) << "B follows A directly";
        EXPECT_FALSE(Lit(131, 108)) << "nothing drawn after B";
    }
}

TEST_F(Font_Test, ColouredTextIsTinted)
{
    Solid_Font().Draw_Text_Coloured(100, 100, "X", 0, 1.0f, 0.2f, 1.0f, 0.2f, 1.0f);
    // White texels take on the tint itself: 0.2 * 255 = 51, give or take one for rounding.
    const Rgba p = Read_Pixel(108, 108);
    EXPECT_NEAR(p.r, 51, 1);
    EXPECT_EQ(p.g, 255);
    EXPECT_NEAR(p.b, 51, 1);
}

std::array<float, 16> Model_View()
{
    std::array<float, 16> m{};
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

std::array<float, 4> Current_Colour()
{
    std::array<float, 4> c{};
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
}

TEST_F(Font_Test, MatrixColourAndDepthTestAfterDrawing)
{
    const Font& font = Solid_Font();
    glTranslatef(3, 5, 0); // a caller's own matrix must survive
    const std::array<float, 16> before = Model_View();
    const std::array<float, 4> white{1, 1, 1, 1};
    const std::array<float, 4> tint{0.5f, 0.25f, 1, 0.75f};
    const struct {
        int op; // 0 Draw_Text, 1 Draw_Text_Scaled, 2 Draw_Text_Coloured
        const char* text;
        // The white operations end with the depth test on even if it was off and the text is
        // empty; the coloured one leaves it as it found it.
        bool depth_before, depth_after;
    } cases[] = {
        {0, "", true, true},   {0, "", false, true},   {0, "abc", true, true},
        {1, "", true, true},   {1, "", false, true},   {1, "abc", false, true},
        {2, "", true, true},   {2, "", false, false},  {2, "abc", false, false},
        {2, "abc", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + " '" + c.text + "' depth before " + std::to_string(c.depth_before));
        c.depth_before ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        // Neither white nor the tint, so the colour found afterwards must have been set by the
        // call, even for an empty string.
        glColor4f(0, 0, 0, 0);
        if (c.op == 0)
            font.Draw_Text(10, 10, c.text, 0);
        else if (c.op == 1)
            font.Draw_Text_Scaled(10, 10, c.text, 0, 0.8f);
        else
            font.Draw_Text_Coloured(10, 10, c.text, 0, 1.2f, tint[0], tint[1], tint[2], tint[3]);
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, c.depth_after);
        EXPECT_EQ(Model_View(), before);
        EXPECT_EQ(Current_Colour(), c.op == 2 ? tint : white);
    }
}

TEST_F(Font_Test, OnlyTheWhiteOperationsDrawThroughTheDepthBuffer)
{
    const Font& font = Solid_Font();
    // A depth buffer at 0 hides everything the depth test lets through the normal way.
    glClearDepth(0.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    // This only sets the value for later clears; the zeros just written stay in the buffer.
    glClearDepth(1.0);
    font.Draw_Text(100, 100, "a", 0);
    font.Draw_Text_Scaled(100, 200, "a", 0, 1.0f);
    // Drawn with the depth test on, since Draw_Text_Scaled leaves it enabled, so the zeros hide
    // this string.
    font.Draw_Text_Coloured(100, 300, "a", 0, 1.0f, 1, 1, 1, 1);
    EXPECT_TRUE(Lit(108, 108));
    EXPECT_TRUE(Lit(108, 208));
    EXPECT_FALSE(Lit(108, 308));
    // Fills the depth buffer with 1.0 again, so that the zeros do not hide what is drawn later.
    glClear(GL_DEPTH_BUFFER_BIT);
}

}
