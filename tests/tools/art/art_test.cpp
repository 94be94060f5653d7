// The committed images are exactly what the art tool paints, and they have the shapes the game
// relies on: sizes it draws them at, descriptions that match their images, a usable font.
#include "graphics/image_description.h"
#include "tools/art/canvas.h"
#include "tools/art/png_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const fs::path DATA = ZORVA_DATA_DIR;

std::string Read_File(const fs::path& path)
{
    // Binary mode keeps the bytes unchanged for the exact comparison below. A file that cannot be
    // opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Canvas Read_Image(const std::string& relative)
{
    const std::string bytes = Read_File(DATA / relative);
    Canvas image(0, 0);
    std::string error;
    // EXPECT, not ASSERT: a failing ASSERT returns without a value, which a function returning a
    // Canvas cannot do.
    EXPECT_TRUE(Decode_Png(std::vector<uint8_t>(bytes.begin(), bytes.end()), image, error)) << relative << ": " << error;
    return image;
}

// Runs the art tool into a scratch directory and compares every regular file it makes with its
// namesake in the data directory. The check goes one way: a committed file that the tool does not
// make is not noticed.
TEST(Art_Tool, PaintsExactlyTheCommittedFiles)
{
    char pattern[] = "/tmp/zorva-art-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path scratch = pattern;
    // The single quotes keep a path with spaces as one argument in the shell.
    const std::string command = std::string("'") + ZORVA_ART_TOOL + "' '" + scratch.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(scratch)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        const fs::path relative = fs::relative(entry.path(), scratch);
        SCOPED_TRACE(relative.string());
        ASSERT_TRUE(fs::exists(DATA / relative)) << "the tool makes a file that is not committed";
        // Comparing inside EXPECT_TRUE keeps the raw image bytes out of the failure message, which
        // EXPECT_EQ would print.
        EXPECT_TRUE(Read_File(entry.path()) == Read_File(DATA / relative))
            << "differs from the committed file: run build/tools/art/zorva_art data and commit";
    }
    // Without this, a tool that succeeds but writes nothing would pass, as the loop would have
    // nothing to compare.
    EXPECT_GT(files, 0u);
    fs::remove_all(scratch);
}

TEST(Art_Tool, ImagesHaveTheSizesTheGameDrawsThem)
{
    const struct {
        const char* path;
        int width, height;
    } images[] = {
        {"images/misc/font.png", 256, 256},       {"images/misc/logo.png", 275, 300},
        {"images/misc/checked_box.png", 16, 16},  {"images/misc/un_checked_box.png", 16, 16},
        {"images/misc/new_gui.png", 800, 100},    {"images/target.png", 44, 62},
        {"images/bullets/bullet.png", 5, 5},      {"images/bullets/rocket.png", 16, 8},
        {"icons/zorva.png", 64, 64}, // installed as the desktop's 64 x 64 icon
    };
    for (const auto& i : images) {
        SCOPED_TRACE(i.path);
        const Canvas image = Read_Image(i.path);
        EXPECT_EQ(image.Width(), i.width);
        EXPECT_EQ(image.Height(), i.height);
    }
    // Each name stands for a pair: "ok" reads ok1.png as the normal image and ok2.png as the
    // mouse-over one. Both must have the same size but different pixels.
    for (const char* button : {"ok", "cancel", "login", "create_account", "quit", "new", "delete", "create"}) {
        SCOPED_TRACE(button);
        const Canvas normal = Read_Image(std::string("images/misc/") + button + "1.png");
        const Canvas hover = Read_Image(std::string("images/misc/") + button + "2.png");
        EXPECT_GT(normal.Width(), 0);
        EXPECT_EQ(normal.Width(), hover.Width());
        EXPECT_EQ(normal.Height(), hover.Height());
        EXPECT_FALSE(normal.Pixels() == hover.Pixels()) << "the mouse-over image must look different";
    }
    EXPECT_GT(Read_Image("images/bullets/particle.png").Width(), 0);
}

TEST(Art_Tool, CharacterSheetsMatchTheirDescriptions)
{
    for (const char* base : {"images/player/player", "images/enemy/enemy"}) {
        SCOPED_TRACE(base);
        const Canvas image = Read_Image(std::string(base) + ".png");
        const std::string text = Read_File(DATA / (std::string(base) + ".txt"));
        std::istringstream header(text);
        std::string label;
        int w = 0, h = 0;
        // The description starts with a label and the width, then a label and the height. The
        // labels are read only to step over them.
        header >> label >> w >> label >> h;
        EXPECT_EQ(w, image.Width());
        EXPECT_EQ(h, image.Height());
        const auto frames = Read_Image_Description(text);
        ASSERT_EQ(frames.size(), 4u); // down, up, left, right
        for (const Sprite_Frame& f : frames) {
            SCOPED_TRACE(f.name);
            EXPECT_FLOAT_EQ(f.width, 19.0f);
            EXPECT_FLOAT_EQ(f.height, 37.0f);
            EXPECT_GE(f.tex_left, 0.0f);
            EXPECT_LE(f.tex_right, 1.0f);
            EXPECT_GE(f.tex_top, 0.0f);
            EXPECT_LE(f.tex_bottom, 1.0f);
            // Something is drawn in the cell.
            const int left = static_cast<int>(f.tex_left * static_cast<float>(w) + 0.5f);
            // Adding a half rounds to the nearest pixel. A product of 36.9999 would be cut to 36
            // without it and sample one row too high; with it the result is 37.
            const int top = static_cast<int>(f.tex_top * static_cast<float>(h) + 0.5f);
            int opaque = 0;
            for (int y = top; y < top + 37; ++y)
                for (int x = left; x < left + 19; ++x)
                    opaque += image.Get(x, y).a == 255;
            // The cell has 19 * 37 = 703 pixels and the integer division gives 234, so at least
            // 235 must be fully opaque.
            EXPECT_GT(opaque, 19 * 37 / 3);
        }
    }
}

TEST(Art_Tool, GuiLayoutNamesTheEntriesTheClientLooksUp)
{
    std::istringstream in(Read_File(DATA / "images/misc/gui.txt"));
    std::string label, name;
    int count = 0, w = 0, h = 0;
    // The header holds three label and number pairs: the entry count, then the width and height of
    // the atlas. The count sets how many entries are read below.
    ASSERT_TRUE(in >> label >> count >> label >> w >> label >> h);
    const Canvas atlas = Read_Image("images/misc/gui.png");
    EXPECT_EQ(w, atlas.Width());
    EXPECT_EQ(h, atlas.Height());
    std::map<std::string, std::vector<float>> entries;
    for (int i = 0; i < count; ++i) {
        float l, t, r, b;
        ASSERT_TRUE(in >> label >> name >> label >> l >> label >> t >> label >> r >> label >> b) << i;
        // Right and bottom are exclusive edges, so they may equal the atlas size; left < right and
        // top < bottom rule out empty entries.
        EXPECT_TRUE(l >= 0 && t >= 0 && r <= w && b <= h && l < r && t < b) << name;
        // Stored as left, top, right, bottom, the order the indices below rely on. A repeated name
        // replaces the earlier entry.
        entries[name] = {l, t, r, b};
    }
    // These must stop the test if a name is absent: operator[] below would otherwise insert an
    // empty vector, and chat[2] would read past its end.
    ASSERT_EQ(entries.count("Small_Chat_GUI"), 1u);
    ASSERT_EQ(entries.count("Chat_GUI"), 1u);
    // The dialogue panel is drawn at (0, 0) at its own size and must cover the answer rows.
    const auto& chat = entries["Chat_GUI"];
    EXPECT_GE(chat[2] - chat[0], 800.0f);
    EXPECT_GE(chat[3] - chat[1], 600.0f);
}

TEST(Art_Tool, FontIsWhiteGlyphsThatStayInsideTheAdvance)
{
    const Canvas font = Read_Image("images/misc/font.png");
    ASSERT_EQ(font.Width(), 256);
    // Adds up the alpha of one 16 x 16 cell, with cells numbered row by row, 16 to a row. Cell 33
    // is column 1 of row 2, so its top left pixel is (16, 32).
    auto coverage = [&font](int cell) {
        int sum = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                sum += font.Get(cell % 16 * 16 + x, cell / 16 * 16 + y).a;
        return sum;
    };
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const Colour c = font.Get(x, y);
            ASSERT_TRUE(c.r == 255 && c.g == 255 && c.b == 255) << "not white at " << x << ", " << y;
            // Columns 14 and 15 of each cell must be fully transparent, which leaves a glyph 14
            // columns. In the second cell these are x 30 and 31.
            if (x % 16 >= 14) {
                ASSERT_EQ(c.a, 0) << "a glyph reaches into the next character at " << x << ", " << y;
            }
        }
    }
    // Each set fills 128 cells and begins with the space, so character k is in cell k - 32, plus
    // 128 for set 1. Character 126 is in cells 94 and 222.
    for (int set = 0; set < 2; ++set) {
        EXPECT_EQ(coverage(128 * set), 0) << "space of set " << set;
        for (int k = 33; k < 127; ++k)
            EXPECT_GT(coverage(k - 32 + 128 * set), 0) << "character " << k << " of set " << set;
    }
    // Cell 33 is the letter A (65 - 32). Its bold form must have over a fifth more coverage.
    // Multiplying before dividing matters in integers: 1000 * 6 / 5 is 1200, while 6 / 5 alone
    // would be 1.
    EXPECT_GT(coverage(33 + 128), coverage(33) * 6 / 5) << "set 1 is the bold set";
}
}
