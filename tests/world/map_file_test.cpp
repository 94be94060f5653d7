/*
 * Checks map files held in memory, both reading and writing, and the flag lookup on a tile grid.
 * Small_Map goes out through Write_Map_File and back through Read_Map_File, while Bytes lays files
 * out without the writer, so a mistake made alike in both directions still shows. The magic,
 * truncation and count tests begin with bytes that read correctly, spoil one aspect, and look at
 * the result's map, bad_magic and error. The tests share no state, so their order doesn't matter.
 */
#include "world/map_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace {

// Little-endian bytes written by hand, so a test can put any value in any field.
struct Bytes {
    std::string data;
    Bytes& I32(int32_t v)
    {
        // The lowest byte goes first, whatever the machine's own byte order: 21984 is 0x55E0 and
        // becomes E0 55 00 00. The cast to unsigned makes the shift of a negative value fill with
        // zeros, so -1 gives four FF bytes.
        for (int i = 0; i < 4; ++i)
            data.push_back(char((uint32_t(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    // The float's bit pattern is stored, not its rounded value: 0.5f is 0x3F000000 and becomes 00
    // 00 00 3F.
    Bytes& F32(float v) { return I32(std::bit_cast<int32_t>(v)); }
    Bytes& Str(const std::string& s)
    {
        // A 32-bit length comes first and no terminator follows, so "h1" takes six bytes and an
        // empty string takes four.
        I32(int32_t(s.size()));
        data += s;
        return *this;
    }
};

// Neighbouring fields mostly hold different values, and rows differ from columns, so a swapped
// pair breaks the comparison after the round trip.
Map_Description Small_Map()
{
    Map_Description map;
    map.header_1 = "first";
    map.header_2 = "second";
    map.tilesets = {{"tiles/a.txt", "tiles/a.png"}, {"tiles/b.txt", "tiles/b.png"}};
    map.regions = {{"portal", "to_house", "buildingA.map", "door", {{0, 0}, {32, 0}, {32, 32}, {0, 32}}, 16, 40},
                   {"spawn", "start", "", "", {{64, 64}, {96, 96}}, 70, 70}};
    map.rows = 2;
    map.columns = 3;
    map.npcs = {{"scripts/city_guide.lua", 100, -20}};
    // 0xDEADBEEF has its top bit set, so this field has to survive the trip through a 32-bit
    // integer with all its bits.
    map.scenery = {{1.5f, 2.5f, 0xDEADBEEF, 30.0f, 64.0f, 96.0f, 7, "images/tree.png"}};
    map.grid.assign(2, std::vector<Tile>(3));
    map.grid[0][1].flags = TILE_SOLID;
    // Level 2 stands before level -2 on purpose: a reader that sorted layers by level would turn
    // them round.
    map.grid[1][2].layers = {{0, 1, 0.25f, 0.5f, 0.125f, 0.125f, 2}, {0, 0, 0.0f, 0.0f, 0.5f, 0.5f, -2}};
    map.grid[1][2].flags = 6;
    return map;
}

TEST(Map_File, Written_Map_Reads_Back_Field_For_Field)
{
    const Map_Description map = Small_Map();
    const Map_Read_Result read = Read_Map_File(Write_Map_File(map), "small.map");
    // The assertion ends the test here on failure, since dereferencing a missing map below would
    // be undefined.
    ASSERT_TRUE(read.map) << read.error;
    EXPECT_EQ(*read.map, map);
    // Layers stay in file order: sorting by level is the client's business.
    EXPECT_EQ(read.map->grid[1][2].layers[0].level, 2);
}

TEST(Map_File, Fields_Are_Little_Endian_In_File_Order)
{
    Bytes b;
    b.I32(21984).Str("h1").Str("h2");
    b.I32(1).Str("info.txt").Str("tex.png");
    // After the four strings come the point count, the points as x, y pairs, then the arrival
    // position: one point (3, 4) and arrival (5, 6).
    b.I32(1).Str("spawn").Str("start").Str("").Str("").I32(1).I32(3).I32(4).I32(5).I32(6);
    b.I32(1).I32(2);                                       // rows, columns
    b.I32(1).Str("npc.lua").I32(7).I32(8);                 // NPCs
    b.I32(1).F32(9).F32(10).I32(11).F32(12).F32(13).F32(14).I32(15).Str("s.png");
    // A tile is its layer count, its layers, then its flags. Each layer is four floats, the level
    // and the tileset index, 24 bytes in all.
    b.I32(1).F32(0.5f).F32(0.25f).F32(0.125f).F32(1).I32(-1).I32(0).I32(1); // tile 0: one layer, solid
    // A tile without layers still carries its flags, so the smallest tile is 8 bytes.
    b.I32(0).I32(0);                                       // tile 1: no layers
    b.data += "anything after the tiles is ignored";

    const Map_Read_Result read = Read_Map_File(b.data, "hand.map");
    ASSERT_TRUE(read.map) << read.error;
    const Map_Description& m = *read.map;
    EXPECT_EQ(m.header_1, "h1");
    EXPECT_EQ(m.tilesets[0].texture_path, "tex.png");
    EXPECT_EQ(m.regions[0].points[0], std::make_pair(3, 4));
    EXPECT_EQ(m.regions[0].arrival_y, 6);
    EXPECT_EQ(m.rows, 1);
    EXPECT_EQ(m.columns, 2);
    EXPECT_EQ(m.npcs[0].x, 7);
    EXPECT_EQ(m.scenery[0].reserved_1, 11u);
    EXPECT_EQ(m.scenery[0].depth_offset, 12.0f);
    EXPECT_EQ(m.scenery[0].height, 14.0f);
    EXPECT_EQ(m.scenery[0].image_path, "s.png");
    const Tile_Layer& layer = m.grid[0][0].layers.at(0);
    EXPECT_EQ(layer.tex_left, 0.5f);
    EXPECT_EQ(layer.tex_height, 1.0f);
    EXPECT_EQ(layer.level, -1);
    EXPECT_EQ(m.grid[0][0].flags, 1);
    EXPECT_TRUE(m.grid[0][1].layers.empty());
}

TEST(Map_File, Only_E0_55_00_00_Is_The_Magic)
{
    // Everything after the four magic bytes stays valid, so only the magic can decide the outcome.
    const std::string rest = Write_Map_File(Small_Map()).substr(4);
    const struct {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"\xE0\x55\x00\x00", true},  {"\x55\xE0\x00\x00", false}, {"\xE0\x55\x00\x01", false},
        {"\x00\x00\x00\x00", false}, {"\xE1\x55\x00\x00", false}, {"\xE0\x55\x00\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes, 4)));
        // The explicit length of 4 is needed because the bytes contain zeros; building the string
        // from the pointer alone would stop at the first one.
        const Map_Read_Result read = Read_Map_File(std::string(c.bytes, 4) + rest, "m.map");
        EXPECT_EQ(bool(read.map), c.valid);
        EXPECT_EQ(read.bad_magic, !c.valid);
        if (!c.valid) {
            EXPECT_EQ(read.error, "MAP FILE IS INVALID - HEADER NOT READ IN - MAPNAME : m.map");
        }
    }
}

TEST(Map_File, Every_Truncation_Fails_Naming_The_File)
{
    const std::string whole = Write_Map_File(Small_Map());
    // Stops one byte short of the whole file. The file ends with the last tile's flags, so losing
    // even that one byte must fail, and below length 4 the magic itself is incomplete.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        const Map_Read_Result read = Read_Map_File(std::string_view(whole).substr(0, length), "cut.map");
        EXPECT_FALSE(read.map);
        EXPECT_NE(read.error.find("cut.map"), std::string::npos) << read.error;
    }
}

// A file whose counts are all given by the test: one tileset, one region with one point, one NPC,
// one scenery record and a 1 x 1 grid with one layer.
std::string File_With_Counts(int32_t tilesets, int32_t regions, int32_t points, int32_t rows,
                             int32_t columns, int32_t npcs, int32_t scenery, int32_t layers,
                             int32_t tileset_index = 0)
{
    Bytes b;
    b.I32(21984).Str("").Str("");
    b.I32(tilesets);
    // A small tileset count gets that many records, so with 0 the later fields still line up and
    // the reader gets as far as the layer that has no tileset to use. Negative and huge counts get
    // one record.
    for (int i = 0; i < (tilesets >= 0 && tilesets < 10 ? tilesets : 1); ++i)
        b.Str("i").Str("t");
    b.I32(regions).Str("spawn").Str("s").Str("").Str("").I32(points).I32(0).I32(0).I32(0).I32(0);
    b.I32(rows).I32(columns);
    b.I32(npcs).Str("n.lua").I32(0).I32(0);
    b.I32(scenery).F32(0).F32(0).I32(0).F32(0).F32(1).F32(1).I32(0).Str("s.png");
    b.I32(layers).F32(0).F32(0).F32(1).F32(1).I32(0).I32(tileset_index).I32(0);
    return b.data;
}

TEST(Map_File, Bad_Counts_Fail_Naming_The_File_And_Field)
{
    // With every count at 1 the file must read, which shows that the failures below come from the
    // changed counts and not from the layout.
    ASSERT_TRUE(Read_Map_File(File_With_Counts(1, 1, 1, 1, 1, 1, 1, 1), "ok.map").map);
    // The huge counts also guard the size arithmetic: 1 << 30 layers of 24 bytes is a multiple of
    // 2^32, so a 32-bit product would wrap to 0 and seem to fit. The 2000 x 2000 grid is refused
    // for its 4,000,000 tiles against the bytes left, not for either dimension alone.
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"negative tilesets", File_With_Counts(-1, 1, 1, 1, 1, 1, 1, 1), "tileset count is negative"},
        {"negative regions", File_With_Counts(1, -5, 1, 1, 1, 1, 1, 1), "region count is negative"},
        {"negative points", File_With_Counts(1, 1, -1, 1, 1, 1, 1, 1), "point count is negative"},
        {"negative rows", File_With_Counts(1, 1, 1, -1, 1, 1, 1, 1), "row count -1"},
        {"negative columns", File_With_Counts(1, 1, 1, 1, -3, 1, 1, 1), "column count -3"},
        {"negative NPCs", File_With_Counts(1, 1, 1, 1, 1, INT32_MIN, 1, 1), "NPC count is negative"},
        {"negative scenery", File_With_Counts(1, 1, 1, 1, 1, 1, -1, 1), "scenery count is negative"},
        {"negative layers", File_With_Counts(1, 1, 1, 1, 1, 1, 1, -1), "layer count is negative"},
        {"huge tilesets", File_With_Counts(INT32_MAX, 1, 1, 1, 1, 1, 1, 1), "more than the rest of the file"},
        {"huge regions", File_With_Counts(1, 100000000, 1, 1, 1, 1, 1, 1), "more than the rest of the file"},
        {"huge points", File_With_Counts(1, 1, INT32_MAX, 1, 1, 1, 1, 1), "more than the rest of the file"},
        {"huge layers", File_With_Counts(1, 1, 1, 1, 1, 1, 1, 1 << 30), "more than the rest of the file"},
        {"absurd rows", File_With_Counts(1, 1, 1, 1 << 20, 1, 1, 1, 1), "row count 1048576 is outside"},
        {"grid bigger than the file", File_With_Counts(1, 1, 1, 2000, 2000, 1, 1, 1), "more than the rest of the file"},
        {"tileset index past the end", File_With_Counts(1, 1, 1, 1, 1, 1, 1, 1, 1), "uses tileset 1 of 1"},
        {"negative tileset index", File_With_Counts(1, 1, 1, 1, 1, 1, 1, 1, -1), "uses tileset -1 of 1"},
        {"layer without a tileset", File_With_Counts(0, 1, 1, 1, 1, 1, 1, 1), "uses tileset 0 of 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Map_Read_Result read = Read_Map_File(c.bytes, "bad.map");
        EXPECT_FALSE(read.map);
        // The magic is correct in these files, so bad_magic must stay false although the read
        // fails.
        EXPECT_FALSE(read.bad_magic);
        EXPECT_NE(read.error.find("bad.map"), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
    }
}

TEST(Map_File, String_Longer_Than_The_File_Fails)
{
    Bytes b;
    // The first header string claims 2147483647 bytes where five remain. Adding that length to the
    // read position in 32 bits would overflow.
    b.I32(21984).I32(INT32_MAX).data += "short";
    const Map_Read_Result read = Read_Map_File(b.data, "long.map");
    EXPECT_FALSE(read.map);
    EXPECT_NE(read.error.find("header text 1"), std::string::npos) << read.error;
}

TEST(Tile_Flags, Cells_Outside_The_Grid_Are_Solid)
{
    Tile_Grid grid(2, std::vector<Tile>(3)); // no tile of it is solid
    // Tile_Flags takes the column first while the grid is indexed by row first. The case {2, 1, 6}
    // pins this: with the two swapped, row 2 would be outside and give 1.
    grid[1][2].flags = 6;
    const struct {
        int column, row, flags;
    } cases[] = {
        {0, 0, 0}, {2, 1, 6}, {-1, 0, 1}, {3, 0, 1}, {0, -1, 1}, {0, 2, 1}, {-100, -100, 1}, {3, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << ", " << c.row);
        EXPECT_EQ(Tile_Flags(grid, c.column, c.row), c.flags);
    }
    // An empty grid has no first row to take a width from, yet must still answer solid.
    EXPECT_EQ(Tile_Flags(Tile_Grid{}, 0, 0), 1);
}

} // namespace
