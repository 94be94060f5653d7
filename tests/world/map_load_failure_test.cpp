// A map that cannot be used ends the client with a fatal report naming it, before anything of
// the map is touched, so these run without a window.
#include "world/map.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

// Map files are opened by relative name, so each test works in a new empty folder where only the
// files it writes exist.
class Map_Load_Failure : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the X's, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/zorva-map-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        previous = fs::current_path();
        fs::current_path(folder);
        GTEST_FLAG_SET(death_test_style, "fast"); // no window, nothing to share with the child
    }
    void TearDown() override
    {
        // Leaves the folder before deleting it, so the process is not left in a directory that no
        // longer exists.
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    // Writes bytes as the file of map id 0.
    void Write_City(const std::string& bytes)
    {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the load that follows.
        std::ofstream(map.map_names[0], std::ios::binary) << bytes;
    }
    fs::path folder, previous;
    Map map;
};

std::string Valid_Map_Bytes()
{
    Map_Description d;
    d.tilesets = {{"t.txt", "t.png"}};
    d.rows = 2;
    d.columns = 2;
    d.grid.assign(2, std::vector<Tile>(2));
    // The last tile holds the only layer, so that layer's bytes end the file. The bad tileset
    // index case counts back from the end and relies on this.
    d.grid[1][1].layers = {{0, 0, 0, 0, 1, 1, 0}};
    return Write_Map_File(d);
}

TEST_F(Map_Load_Failure, Map_Ids_Name_The_Six_Files)
{
    const char* files[] = {"cityA.map", "buildingA.map", "buildingB.map", "buildingC.map", "buildingD.map", "buildingE.map"};
    for (int id = 0; id < 6; ++id)
        EXPECT_EQ(map.MapID_To_String(uint8_t(id)), files[id]);
    EXPECT_DEATH(map.MapID_To_String(6), "COULD NOT CONVERT A MAP ID TO A STRING, INSIDE OF MAPID_TO_STRING!!! MAPID = 6\n");
    // The expected text is a pattern searched for in the child's stderr, so a part of the message
    // is enough.
    EXPECT_DEATH(map.MapID_To_String(255), "MAPID = 255\n");
    EXPECT_DEATH(map.Load_Map(6), "MAPID = 6\n");
}

TEST_F(Map_Load_Failure, Missing_File)
{
    EXPECT_DEATH(map.Load_Map(3), "COULDNT OPEN THE MAP FILE buildingC.map !!!");
}

TEST_F(Map_Load_Failure, Unusable_Files_Name_Themselves)
{
    const std::string valid = Valid_Map_Bytes();
    std::string negative_tilesets = valid;
    negative_tilesets.replace(12, 4, "\xFF\xFF\xFF\xFF", 4); // magic, two empty strings, then T
    std::string bad_index = valid;
    // The index sits 8 bytes before the end. Little-endian 1 is one past the only valid index, 0.
    // The explicit length 4 keeps the zero bytes, which would otherwise end the literal.
    bad_index.replace(bad_index.size() - 8, 4, "\x01\x00\x00\x00", 4); // last layer's tileset index
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"wrong magic", std::string("\xE0\x55\x00\x01", 4) + valid.substr(4), "MAP FILE IS INVALID - HEADER NOT READ IN - MAPNAME : cityA.map\n"},
        {"empty", "", "MAP FILE cityA.map CANNOT BE USED: the file ends inside the magic number"},
        {"truncated", valid.substr(0, valid.size() - 3), "MAP FILE cityA.map CANNOT BE USED: the file ends inside a tile"},
        {"negative count", negative_tilesets, "MAP FILE cityA.map CANNOT BE USED: the tileset count is negative"},
        {"tileset index", bad_index, "cityA.map CANNOT BE USED: the tile at row 1, column 1 uses tileset 1 of 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write_City(c.bytes);
        // The load runs and dies in a child process, so map here is unchanged and serves the next
        // case.
        EXPECT_DEATH(map.Load_Map(0), c.message);
    }
}

} // namespace
