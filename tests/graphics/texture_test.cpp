/*
 * Checks how image files become textures and how textures reach the screen. Most tests paint a
 * small canvas, write it under fixtures/, load it through Get_Texture or Load_Texture, and then
 * look at one of three results: the log file, the pixels drawn in the test window, or the texels
 * read back from the texture. The engine's texture cache and the log are shared state, so the load
 * tests each use their own file name. Two writers below produce BMP and PNG variants for the
 * decoding test, and the last test expects a bad image to end the process.
 */
#include "graphics/texture.h"

#include "core/engine.h"
#include "tests/graphics/fixture_images.h"
#include "tests/support/test_window.h"

#include <GL/gl.h>
#include <gmock/gmock.h>
#include <png.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Counts matches that do not overlap, because each search resumes just past the previous match.
// The part must not be empty, or the search would never move on.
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

// Clears the screen once the base class has set up the window, so that a pixel no test drew on
// reads as black.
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
    // One success line after two calls shows that the second call did not load the file again.
    EXPECT_EQ(Count(Read_Log_File(), path + " was loaded in successfully!\n\n"), 1u);
    EXPECT_EQ(The_Engine->texture_cache.at(path), first);
}

// The cache goes by the path exactly as it is spelled. The doubled slash names the same file on
// disk, yet it gets its own texture and its own log line.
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

// Load_Texture neither reads nor fills the cache: two calls give two textures and two log lines,
// and the path stays absent from the cache.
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
    // Four different quarters make a flipped or mirrored image show up as a wrong colour in at
    // least two corners.
    Canvas quarters(8, 8);
    quarters.Fill_Rect(0, 0, 4, 4, Rgb(255, 0, 0));
    quarters.Fill_Rect(4, 0, 4, 4, Rgb(0, 255, 0));
    quarters.Fill_Rect(0, 4, 4, 4, Rgb(0, 0, 255));
    quarters.Fill_Rect(4, 4, 4, 4, Rgb(255, 255, 255));
    const unsigned texture = Get_Texture(Write_Fixture_Png("quarters.png", quarters));
    // Drawn at its own size, so the quarters meet 4 pixels in and the samples at offsets 1 and 6
    // stay clear of the seams.
    Draw_Texture(texture, 100, 200, 8, 8);
    EXPECT_EQ(Read_Pixel(101, 201), (Rgba{255, 0, 0, 255})) << "top-left";
    EXPECT_EQ(Read_Pixel(106, 201), (Rgba{0, 255, 0, 255})) << "top-right";
    EXPECT_EQ(Read_Pixel(101, 206), (Rgba{0, 0, 255, 255})) << "bottom-left";
    EXPECT_EQ(Read_Pixel(106, 206), (Rgba{255, 255, 255, 255})) << "bottom-right";
    // One point just outside each side: the quad covers x 100 to 107 and y 200 to 207, so 99, 108,
    // 199 and 208 must still be black.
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
    // Alpha 128 of 255 gives red and blue 255 * 128 / 255 = 128, while green gets 128 from the
    // white and 127 from the quad below, 255 together. With the alpha lost, red would be 255.
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_EQ(p.g, 255);
    EXPECT_NEAR(p.b, 128, 1);
}

TEST_F(Texture_Test, DrawTextureColouredTintsAndFades)
{
    const unsigned white = Get_Texture(Write_Fixture_Png("white.png", Plain(4, 4, Rgb(255, 255, 255))));
    // Expected values are tint times alpha times 255 over black: 0.8 gives 204, and 0.2 * 0.8
    // gives 41. The alpha in expected is not compared.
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
        // The cases share one place on the screen and the translucent ones blend with what is
        // there, so each needs a black start.
        Clear_Screen();
        Draw_Texture_Coloured(c.texture, 300, 300, 10, 10, c.r, c.g, c.b, c.a);
        const Rgba p = Read_Pixel(305, 305);
        EXPECT_NEAR(p.r, c.expected.r, 1);
        EXPECT_NEAR(p.g, c.expected.g, 1);
        EXPECT_NEAR(p.b, c.expected.b, 1);
        EXPECT_EQ(Read_Pixel(310, 305).r, 0) << "the quad ends at x + width";
    }
}

// A 32-bit BMP, rows bottom-up, each pixel B, G, R, A: decoded, it holds 32-bit pixels in another
// order than R, G, B, A.
std::string Write_Bmp_32(const std::string& name, int w, int h, const std::vector<Colour>& pixels)
{
    // 54 bytes are the 14-byte file header and the 40-byte info header, and the pixels follow at
    // once. Rows of 4-byte pixels need no padding.
    std::vector<uint8_t> b(54 + static_cast<size_t>(w) * h * 4);
    // Stores the low byte first, as BMP wants: put(10, 54, 4) writes 36 00 00 00 in hex.
    auto put = [&b](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, static_cast<uint32_t>(b.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 32, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Colour c = pixels[static_cast<size_t>(y) * w + x];
            // The picture's top row goes last in the file. With w = 3 and h = 2, pixel (0, 0)
            // lands at 54 + 3 * 4 = 66.
            const size_t at = 54 + (static_cast<size_t>(h - 1 - y) * w + x) * 4;
            b[at] = c.b;
            b[at + 1] = c.g;
            b[at + 2] = c.r;
            b[at + 3] = c.a;
        }
    // The empty text file is written for its path; the binary stream then replaces its content.
    const std::string path = Write_Fixture_Text(name, "");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller can load the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return path;
}

// An 8-bit PNG of another kind than the art tool writes: RGB (alpha dropped) or RGBA, either
// interlaced (Adam7) or not.
std::string Write_Png_Of_Kind(const std::string& name, int w, int h, const std::vector<Colour>& pixels, bool alpha,
                              bool interlaced)
{
    const std::string path = Write_Fixture_Text(name, "");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<uint8_t> bytes;
    for (const Colour& c : pixels) {
        bytes.insert(bytes.end(), {c.r, c.g, c.b});
        if (alpha)
            bytes.push_back(c.a);
    }
    // These pointers lead into bytes, so they are taken only after it has stopped growing, and
    // bytes must stay alive until the PNG is written.
    std::vector<png_bytep> rows;
    for (int y = 0; y < h; ++y)
        rows.push_back(bytes.data() + static_cast<size_t>(y) * w * (alpha ? 4 : 3));
    png_set_rows(png, info, rows.data());
    // Writes header, pixels and end in one call; libpng splits the rows into the Adam7 passes
    // itself when the header asks for them.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

// w and h must be the texture's real size, since glGetTexImage writes the whole level whatever the
// buffer holds. The texture stays bound afterwards.
std::vector<Colour> Texels(unsigned texture, int w, int h)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<Colour> texels;
    for (size_t i = 0; i < bytes.size(); i += 4)
        texels.push_back(Colour{bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});
    return texels;
}

// Whatever kind of file SDL_image decodes and whatever order the display's format gives the
// pixels in, the texture holds the picture's own R, G, B, A byte for byte (the colour kept under
// alpha 0).
TEST_F(Texture_Test, TheTextureHoldsThePicturesOwnColoursAndAlpha)
{
    // Unequal channels expose a swapped order, and the pixel with alpha 0 still has a colour,
    // which would vanish if it were multiplied by its alpha.
    const std::vector<Colour> colours = {Rgb(255, 0, 0), Rgb(0, 255, 0, 128), Rgb(200, 100, 50, 0),
                                         Rgb(1, 2, 3, 254), Rgb(10, 20, 30), Rgb(0, 0, 255, 7)};
    const int w = 3, h = 2;
    Canvas canvas(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            canvas.Set(x, y, colours[static_cast<size_t>(y) * w + x]);
    // A PNG without an alpha channel must come out fully opaque, so that case expects 255
    // throughout.
    std::vector<Colour> opaque = colours;
    for (Colour& c : opaque)
        c.a = 255;
    const struct {
        std::string path;
        const std::vector<Colour>& expected;
    } cases[] = {
        {Write_Fixture_Png("rgba.png", canvas), colours},
        {Write_Png_Of_Kind("adam7.png", w, h, colours, true, true), colours},
        {Write_Png_Of_Kind("rgb.png", w, h, colours, false, false), opaque},
        {Write_Bmp_32("bgra.bmp", w, h, colours), colours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::vector<Colour> texels = Texels(Load_Texture(c.path), w, h);
        ASSERT_EQ(texels.size(), c.expected.size());
        for (size_t i = 0; i < texels.size(); ++i) {
            const Colour got = texels[i], want = c.expected[i];
            EXPECT_EQ(got, want) << "texel " << i << ": " << int(got.r) << " " << int(got.g) << " " << int(got.b) << " "
                                 << int(got.a) << " instead of " << int(want.r) << " " << int(want.g) << " "
                                 << int(want.b) << " " << int(want.a);
        }
    }
}

class Missing_Image_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        // Get_Texture ends a child process here, and the parent then looks for the child's message
        // in the log, so both must work in the same folder.
        Share_Working_Directory_With_Death_Tests();
    }
};

TEST_F(Missing_Image_Test, EndsTheProgramWithTheFailureLineAndStatusOne)
{
    // Two ways to fail: a file that does not exist and one that exists but cannot be decoded. Both
    // must end the same way.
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
