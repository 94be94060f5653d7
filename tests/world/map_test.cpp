// Loading maps into the client's Map: the shipped maps and small generated ones.
#include "entities/npc.h"
#include "tests/support/test_window.h"
#include "tests/world/map_fixtures.h"
#include "world/collision_grid.h"
#include "world/map.h"
#include "world/world.h"

#include <gmock/gmock.h>

#include <GL/gl.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

using ::testing::HasSubstr;

namespace {

// Every test gets a fresh Map, but Drawables, Npcs and The_World are shared by the whole process.
// TearDown runs before the members are destroyed, so the NPCs are swept while the Map that loaded
// them still exists.
class Map_Test : public Windowed_Test {
protected:
    void TearDown() override { The_World.Remove_Transient(); } // the NPCs of the loaded maps
    Map map;
};

// Picks the Scenery out by dynamic_cast because NPCs sit in Drawables too: after loading five
// scenery records and two NPCs this answers 5, while the list itself has grown by 7.
size_t Scenery_In_Drawables()
{
    size_t n = 0;
    for (Drawable* d : Drawables)
        n += dynamic_cast<Scenery*>(d) != nullptr;
    return n;
}

// Reads the file through Read_Map_File alone, without a Map, which gives the expectations a source
// apart from Load_Map. A file that does not parse marks the test failed but still answers an empty
// description, so the caller's comparisons run on instead of dereferencing nothing.
Map_Description Read_Shipped(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Map_Read_Result read = Read_Map_File(bytes.str(), file);
    EXPECT_TRUE(read.map) << read.error;
    return read.map ? *read.map : Map_Description{};
}

TEST_F(Map_Test, Every_Shipped_Map_Loads)
{
    // Indexed by map id: scripts[id] is the script of the single NPC expected on that map.
    const char* scripts[] = {"scripts/city_guide.lua", "scripts/keeper_a.lua", "scripts/keeper_b.lua",
                             "scripts/keeper_c.lua",   "scripts/keeper_d.lua", "scripts/keeper_e.lua"};
    for (int id = 0; id <= 5; ++id) {
        SCOPED_TRACE(id);
        // Each pass expects exactly one NPC, so the one loaded for the previous id has to go
        // first.
        The_World.Remove_Transient();
        const Map_Description file = Read_Shipped(map.MapID_To_String(uint8_t(id)));
        map.Load_Map(uint8_t(id));
        EXPECT_EQ(map.rows, file.rows);
        EXPECT_EQ(map.columns, file.columns);
        EXPECT_EQ(map.regions, file.regions);
        EXPECT_EQ(Scenery_In_Drawables(), file.scenery.size());
        // An ASSERT, because the next line reads Npcs[0].
        ASSERT_EQ(Npcs.size(), 1u);
        EXPECT_EQ(Npcs[0]->Get_Script(), scripts[id]);
        // GL never hands out 0 as a texture name, so 0 here would mean that the tileset has no
        // picture.
        for (const Tileset& t : map.tilesets)
            EXPECT_NE(t.texture, 0u) << t.texture_path;
        // Every picture of every cell got its tileset's texture.
        for (size_t row = 0; row < map.grid.size(); ++row)
            for (size_t column = 0; column < map.grid[row].size(); ++column)
                for (const Tile_Layer& layer : map.grid[row][column].layers)
                    ASSERT_EQ(layer.texture, map.tilesets[size_t(layer.tileset_index)].texture);
    }
    // The loop leaves id 5 loaded, and the column count checked next is that map's.
    EXPECT_EQ(map.map_names.at(5), "buildingE.map");
    EXPECT_GE(map.columns, 1);
}

TEST_F(Map_Test, Load_Sorts_Layers_By_Level_Keeping_File_Order_Of_Equals)
{
    const Tileset_Paths tiles = Write_Fixture_Tileset("sort", {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255)});
    Map_Description d = Empty_Map(1, 2, {tiles});
    // The file order is exactly the reverse of the wanted one: levels 2, 0, -2 must become -2, 0,
    // 2. With three cells per tileset, cells 0, 1 and 2 start at 0, 1/3 and 2/3, which tells the
    // layers apart after sorting.
    d.grid[0][0].layers = {Cell_Layer(0, 0, 3, 2), Cell_Layer(0, 1, 3, 0), Cell_Layer(0, 2, 3, -2)};
    // Two layers share level 0, cell 2 before cell 1. The -1 layer moves to the front and 2/3 must
    // stay ahead of 1/3, which a sort that is not stable, or one that also compares the picture,
    // could swap.
    d.grid[0][1].layers = {Cell_Layer(0, 2, 3, 0), Cell_Layer(0, 0, 3, -1), Cell_Layer(0, 1, 3, 0)};
    Install_Fixture_Map(map, 0, "sort", d);
    map.Load_Map(0);
    const auto levels = [](const Tile& t) {
        std::vector<std::pair<int, float>> out;
        for (const auto& l : t.layers)
            out.emplace_back(l.level, l.tex_left);
        return out;
    };
    // The pairs compare floats exactly, so the expected values are written as float divisions
    // rather than rounded decimals.
    EXPECT_EQ(levels(map.grid[0][0]), (std::vector<std::pair<int, float>>{{-2, 2 / 3.0f}, {0, 1 / 3.0f}, {2, 0.0f}}));
    EXPECT_EQ(levels(map.grid[0][1]), (std::vector<std::pair<int, float>>{{-1, 0.0f}, {0, 2 / 3.0f}, {0, 1 / 3.0f}}));
}

TEST_F(Map_Test, Load_Replaces_Everything_And_Registers_The_Npcs)
{
    const Tileset_Paths tiles = Write_Fixture_Tileset("replace", {Rgb(255, 0, 0)});
    const std::string picture = Write_Fixture_Tileset("picture", {Rgb(0, 0, 255)}).texture_path;
    // The same paths twice: the map must keep two tilesets and not merge them.
    Map_Description big = Empty_Map(3, 4, {tiles, tiles});
    big.header_1 = "one";
    big.regions = {{"spawn", "here", "", "", {{0, 0}, {10, 0}, {10, 10}}, 5, 5}};
    big.scenery.assign(5, Scenery_Record{10, 20, 0, 5, 32, 32, 0, picture});
    big.npcs = {{"scripts/keeper_a.lua", 64, 96}, {"scripts/keeper_b.lua", -3, 7}};
    Install_Fixture_Map(map, 1, "big", big);
    // Smaller than the first map in every respect, with no header, regions or NPCs, so whatever
    // the second load fails to replace shows up in the checks below.
    Map_Description small = Empty_Map(2, 1, {tiles});
    small.scenery.assign(2, Scenery_Record{1, 2, 0, 3, 32, 32, 0, picture});
    small.grid[1][0].flags = TILE_SOLID;
    Install_Fixture_Map(map, 2, "small", small);

    // Other drawables may already exist, so the later checks compare against this count.
    const size_t drawables_before = Drawables.size();
    map.Load_Map(1);
    EXPECT_EQ(map.header_1, "one");
    EXPECT_EQ(map.tilesets.size(), 2u);
    EXPECT_EQ(map.regions, big.regions);
    EXPECT_EQ(Scenery_In_Drawables(), 5u);
    ASSERT_EQ(Npcs.size(), 2u);
    EXPECT_EQ(Npcs[0]->Get_Script(), "scripts/keeper_a.lua");
    EXPECT_FLOAT_EQ(Npcs[1]->x, -3);
    EXPECT_FLOAT_EQ(Npcs[1]->y, 7);
    // Not persistent, which is what lets Remove_Transient take the NPCs away before the next map.
    EXPECT_FALSE(Npcs[0]->persistent);
    // Counting, rather than finding, also catches an NPC entered in the layer twice.
    const auto& actors = The_World.Layer(0);
    EXPECT_EQ(std::count(actors.begin(), actors.end(), static_cast<Game_Object*>(Npcs[1])), 1);
    EXPECT_EQ(Drawables.size(), drawables_before + 5 + 2);

    // The server's map change sweeps the NPCs, then the smaller map is loaded.
    The_World.Remove_Transient();
    map.Load_Map(2);
    EXPECT_EQ(Scenery_In_Drawables(), 2u);
    // Of the 7 drawables the first map added none may remain: just the 2 new scenery records stand
    // above the starting count.
    EXPECT_EQ(Drawables.size(), drawables_before + 2);
    EXPECT_TRUE(Npcs.empty());
    EXPECT_EQ(map.header_1, "");
    EXPECT_TRUE(map.regions.empty());
    EXPECT_EQ(map.tilesets.size(), 1u);
    EXPECT_EQ(map.rows, 2);
    EXPECT_EQ(map.columns, 1);
    EXPECT_FLOAT_EQ(map.scenery[1].depth_offset, 3);
    // Walls: the loaded grid is the collision grid, walled in at its edges.
    EXPECT_EQ(map.Tile_Flags(0, 0), 0);
    // With 2 rows and 1 column, (0, 1) and (1, 0) are the cell made solid above and a place beyond
    // the single column, and (-1, 0) lies before the edge. All three must stop a walker.
    EXPECT_EQ(map.Tile_Flags(0, 1), TILE_SOLID);
    EXPECT_EQ(map.Tile_Flags(-1, 0), TILE_SOLID);
    EXPECT_EQ(map.Tile_Flags(1, 0), TILE_SOLID);
    // The free Tile_Flags is given no map, so this shows that loading also put the grid where that
    // function looks.
    EXPECT_EQ(Tile_Flags(0, 1), TILE_SOLID);
    EXPECT_EQ(Tile_Flags(0, 0), 0);
}

// How many times the log says path was decoded.
size_t Decodes(const std::string& path)
{
    // The whole log is read on each call, earlier decodes included, so callers take a count before
    // loading and subtract it.
    const std::string log = Read_Log_File();
    const std::string line = path + " was loaded in successfully!";
    size_t count = 0;
    // The search resumes one character past each hit, so it finds every occurrence once and ends
    // at npos.
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++count;
    return count;
}

TEST_F(Map_Test, Each_Tileset_And_Scenery_Record_Gets_Its_Own_Texture_Freed_With_Its_Map)
{
    const Tileset_Paths tiles = Write_Fixture_Tileset("shared", {Rgb(255, 0, 0)});
    const std::string picture = Write_Fixture_Tileset("tree", {Rgb(0, 0, 255)}).texture_path;
    // Two tilesets naming one image and five scenery records naming another: 2 + 5 = 7 textures
    // expected from only two files.
    Map_Description city = Empty_Map(3, 4, {tiles, tiles});
    city.scenery.assign(5, Scenery_Record{10, 20, 0, 5, 32, 32, 0, picture});
    Install_Fixture_Map(map, 1, "shared_pictures", city);
    Map_Description room = Empty_Map(2, 2, {Write_Fixture_Tileset("room", {Rgb(0, 255, 0)})});
    Install_Fixture_Map(map, 2, "room", room);

    const size_t tiles_before = Decodes(tiles.texture_path);
    const size_t pictures_before = Decodes(picture);
    map.Load_Map(1);
    EXPECT_EQ(Decodes(tiles.texture_path) - tiles_before, 2u) << "one load for each tileset naming the image";
    EXPECT_EQ(Decodes(picture) - pictures_before, 5u) << "one load for each scenery record";
    // A set drops repeated names, so its size reaches 7 only if no two records share a texture.
    std::set<unsigned> city_textures;
    for (const Tileset& t : map.tilesets)
        city_textures.insert(t.texture);
    for (const Scenery& s : map.scenery)
        city_textures.insert(s.texture);
    EXPECT_EQ(city_textures.size(), 7u) << "records naming one image share no texture";
    // Compared as sets, since the order of Textures() does not matter. begin() and end() come from
    // two separate calls, which needs Textures() to answer a reference to one lasting container.
    EXPECT_EQ(std::set<unsigned>(map.Textures().begin(), map.Textures().end()), city_textures);
    for (unsigned texture : city_textures)
        EXPECT_TRUE(glIsTexture(texture)) << texture;

    // The old map's pictures go with it, or every map change would keep them in video memory.
    The_World.Remove_Transient();
    map.Load_Map(2);
    // Must hold before front() is called, and it means that at most one freed name can be reused
    // by the room.
    ASSERT_EQ(map.Textures().size(), 1u);
    const unsigned room_texture = map.Textures().front();
    EXPECT_TRUE(glIsTexture(room_texture));
    for (unsigned texture : city_textures)
        if (texture != room_texture) // GL may hand a freed name out again
            EXPECT_FALSE(glIsTexture(texture)) << texture << " outlived its map";
}

TEST_F(Map_Test, SliceMap_Reads_Solidity_And_Cuts_Cells)
{
    // The colours are all alike because this test looks at the info words and the cut, not at the
    // pixels.
    const std::vector<Colour> six(6, Rgb(9, 9, 9));
    Tileset_Paths full = Write_Fixture_Tileset("full", six, "SOLID NONSOLID NONSOLID SOLID SOLID NONSOLID");
    Tileset_Paths shorter = Write_Fixture_Tileset("short", six, "SOLID SOLID SOLID");
    // One bad word between solid ones: the expected result is that all six cells become non-solid,
    // not just the third.
    Tileset_Paths wrong = Write_Fixture_Tileset("wrong", six, "SOLID SOLID wall SOLID SOLID SOLID");
    // A 3 x 2 cut of the same image.
    std::ofstream("fixtures/three_by_two.txt") << "3 2 SOLID NONSOLID SOLID NONSOLID NONSOLID SOLID";
    // The image is still one row of six 32 x 32 cells, 192 x 32 pixels. The info file's 3 columns
    // and 2 rows decide the cut, giving cells of 64 x 16.
    Tileset_Paths three_by_two{"fixtures/three_by_two.txt", full.texture_path};
    Install_Fixture_Map(map, 0, "slice", Empty_Map(1, 1, {full, shorter, wrong, three_by_two}));
    map.Load_Map(0);

    // Collects a tileset's flags in cell order, where SOLID reads as 1 and NONSOLID as 2.
    const auto flags = [&](size_t t) {
        std::vector<int32_t> out;
        for (const Tile& cell : map.tilesets[t].cells)
            out.push_back(cell.flags);
        return out;
    };
    EXPECT_EQ(flags(0), (std::vector<int32_t>{1, 2, 2, 1, 1, 2}));
    EXPECT_EQ(flags(1), (std::vector<int32_t>(6, 2))); // fewer words than cells: all non-solid
    EXPECT_EQ(flags(2), (std::vector<int32_t>(6, 2))); // a word that is neither
    EXPECT_EQ(flags(3), (std::vector<int32_t>{1, 2, 1, 2, 2, 1}));
    EXPECT_EQ(map.tilesets[3].cell_columns, 3);
    EXPECT_EQ(map.tilesets[3].cell_rows, 2);
    // Cells are numbered row by row: cell 5 of a 3-column cut is column 5 % 3 = 2, row 5 / 3 = 1,
    // so it starts at 2/3 across and 1/2 down.
    const Tile_Layer& cell = map.tilesets[3].cells[5].layers.at(0);
    EXPECT_FLOAT_EQ(cell.tex_left, 2 / 3.0f);
    EXPECT_FLOAT_EQ(cell.tex_top, 0.5f);
    EXPECT_FLOAT_EQ(cell.tex_width, 1 / 3.0f);
    EXPECT_FLOAT_EQ(cell.tex_height, 0.5f);
    EXPECT_EQ(cell.tileset_index, 3);
    EXPECT_EQ(cell.texture, map.tilesets[3].texture);
    EXPECT_NE(map.tilesets[3].texture, map.tilesets[0].texture) << "each tileset loads its image";
}

TEST_F(Map_Test, Missing_Tileset_Info_Is_Fatal)
{
    // EXPECT_EXIT runs Load_Map in a child process. The child must find the fixtures, and this
    // process must then read the log the child wrote, so both need the same directory.
    Share_Working_Directory_With_Death_Tests();
    Tileset_Paths tiles = Write_Fixture_Tileset("no_info", {Rgb(1, 2, 3)});
    // The image and the map file stay valid, so the info file is the one thing that can stop the
    // load.
    tiles.info_path = "fixtures/not_there.txt";
    Install_Fixture_Map(map, 0, "no_info", Empty_Map(1, 1, {tiles}));
    // Expects an abort, not an ordinary exit. The message is checked in the log afterwards, not on
    // the child's error output.
    EXPECT_EXIT(map.Load_Map(0), ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_THAT(Read_Log_File(),
                HasSubstr("COULDNT OPEN DATA FOR A TILESET INSIDE MAP::SLICEMAP. FILENAME IS: fixtures/not_there.txt\n\n"));
}

TEST_F(Map_Test, Load_Prints_The_Tileset_Paths)
{
    const Tileset_Paths tiles = Write_Fixture_Tileset("printed", {Rgb(1, 2, 3)});
    Install_Fixture_Map(map, 0, "printed", Empty_Map(1, 1, {tiles}));
    // Capturing starts after the fixture is installed, so the text comes from Load_Map alone.
    testing::internal::CaptureStdout();
    map.Load_Map(0);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                HasSubstr("fixtures/printed.txt <----- info file path read in\n"
                          "fixtures/printed.png <----- texture path read in\n\n"));
}

} // namespace
