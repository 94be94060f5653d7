#include "graphics/texture.h"

#include "core/engine.h"
#include "tests/graphics/fixture_images.h"
#include "tests/support/test_window.h"

#include <GL/gl.h>
#include <gmock/gmock.h>

#include <string>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

Canvas Plain(int w, int h, Colour c)
{
    return Canvas(w, h, c);
}

class Texture_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        Clear_Screen();
    }
};

TEST_F(Texture_Test, GetTextureLoadsAPathOnce)
{
    const std::string path = Write_Fixture_Png("once.png", Plain(4, 4, Rgb(255, 0, 0)));
    const unsigned first = Get_Texture(path);
    const unsigned second = Get_Texture(path);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(glIsTexture(first));
    EXPECT_EQ(Count(Read_Log_File(), path + " was loaded in successfully!\n\n"), 1u);
    EXPECT_EQ(The_Engine->texture_cache.at(path), first);
}

TEST_F(Texture_Test, TwoSpellingsOfOneFileAreTwoTextures)
{
    const std::string path = Write_Fixture_Png("spelled.png", Plain(4, 4, Rgb(0, 0, 255)));
    const std::string doubled = "fixtures//spelled.png";
    const unsigned a = Get_Texture(path);
    const unsigned b = Get_Texture(doubled);
    EXPECT_NE(a, b);
    const std::string log = Read_Log_File();
    EXPECT_EQ(Count(log, path + " was loaded in successfully!"), 1u);
    EXPECT_EQ(Count(log, doubled + " was loaded in successfully!"), 1u);
}

TEST_F(Texture_Test, LoadTextureMakesANewTextureEachTimeAndLeavesTheCacheAlone)
{
    const std::string path = Write_Fixture_Png("tiles.png", Plain(4, 4, Rgb(0, 255, 0)));
    const unsigned a = Load_Texture(path);
    const unsigned b = Load_Texture(path);
    EXPECT_NE(a, b);
    EXPECT_EQ(The_Engine->texture_cache.count(path), 0u);
    EXPECT_EQ(Count(Read_Log_File(), path + " was loaded in successfully!"), 2u);
}

TEST_F(Texture_Test, DrawTexturePutsTheImageUprightAtItsPlace)
{
    Canvas quarters(8, 8);
    quarters.Fill_Rect(0, 0, 4, 4, Rgb(255, 0, 0));
    quarters.Fill_Rect(4, 0, 4, 4, Rgb(0, 255, 0));
    quarters.Fill_Rect(0, 4, 4, 4, Rgb(0, 0, 255));
    quarters.Fill_Rect(4, 4, 4, 4, Rgb(255, 255, 255));
    const unsigned texture = Get_Texture(Write_Fixture_Png("quarters.png", quarters));
    Draw_Texture(texture, 100, 200, 8, 8);
    EXPECT_EQ(Read_Pixel(101, 201), (Rgba{255, 0, 0, 255})) << "top-left";
    EXPECT_EQ(Read_Pixel(106, 201), (Rgba{0, 255, 0, 255})) << "top-right";
    EXPECT_EQ(Read_Pixel(101, 206), (Rgba{0, 0, 255, 255})) << "bottom-left";
    EXPECT_EQ(Read_Pixel(106, 206), (Rgba{255, 255, 255, 255})) << "bottom-right";
    for (auto [x, y] : {std::pair{99, 201}, {108, 201}, {101, 199}, {101, 208}})
        EXPECT_EQ(Read_Pixel(x, y).r + Read_Pixel(x, y).g + Read_Pixel(x, y).b, 0) << x << ", " << y;
}

TEST_F(Texture_Test, ImageAlphaIsKeptAndBlended)
{
    // Half-transparent white over a green quad: the alpha channel must reach the texture.
    const unsigned texture = Get_Texture(Write_Fixture_Png("half.png", Plain(4, 4, Rgb(255, 255, 255, 128))));
    Draw_Texture_Coloured(0, 10, 10, 20, 20, 0.0f, 1.0f, 0.0f, 1.0f);
    Draw_Texture(texture, 10, 10, 20, 20);
    const Rgba p = Read_Pixel(15, 15);
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_EQ(p.g, 255);
    EXPECT_NEAR(p.b, 128, 1);
}

TEST_F(Texture_Test, DrawTextureColouredTintsAndFades)
{
    const unsigned white = Get_Texture(Write_Fixture_Png("white.png", Plain(4, 4, Rgb(255, 255, 255))));
    const struct {
        unsigned texture;
        float r, g, b, a;
        Rgba expected;
    } cases[] = {
        {white, 1.0f, 0.5f, 0.0f, 1.0f, {255, 128, 0, 0}},
        {white, 1.0f, 1.0f, 1.0f, 0.5f, {128, 128, 128, 0}},
        {0, 1.0f, 0.2f, 0.2f, 0.8f, {204, 41, 41, 0}}, // no texture: the health bar's plain quad
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texture);
        Clear_Screen();
        Draw_Texture_Coloured(c.texture, 300, 300, 10, 10, c.r, c.g, c.b, c.a);
        const Rgba p = Read_Pixel(305, 305);
        EXPECT_NEAR(p.r, c.expected.r, 1);
        EXPECT_NEAR(p.g, c.expected.g, 1);
        EXPECT_NEAR(p.b, c.expected.b, 1);
        EXPECT_EQ(Read_Pixel(310, 305).r, 0) << "the quad ends at x + width";
    }
}

class Missing_Image_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        Share_Working_Directory_With_Death_Tests();
    }
};

TEST_F(Missing_Image_Test, EndsTheProgramWithTheFailureLineAndStatusOne)
{
    const std::string garbage = Write_Fixture_Text("garbage.png", "this is not a picture");
    for (const std::string& path : {std::string("fixtures/no_such_image.png"), garbage}) {
        SCOPED_TRACE(path);
        EXPECT_EXIT(Get_Texture(path), ::testing::ExitedWithCode(1), "");
        const std::string log = Read_Log_File();
        EXPECT_THAT(log, HasSubstr(path + " has failed to load, terminating program!!\n\n"));
        EXPECT_THAT(log, Not(HasSubstr(path + " was loaded")));
    }
}

}
