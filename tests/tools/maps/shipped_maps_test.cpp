// The game's six maps: the committed map files are exactly what the converter makes of their
// Tiled sources, and the maps hang together (portals both ways, arrivals on open ground).
#include "tools/maps/map_text.h"
#include "tools/maps/tmx_converter.h"
#include "game/body.h"
#include "game/collision.h"
#include "game/collision_world.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// The root is compiled in, so the paths below do not depend on the folder the tests are started
// from.
const fs::path SOURCE = ZORVA_SOURCE_DIR;
// Names without extension: the tests add .tmx for the source and .map for the committed file. A
// new map also changes the count of six, the portal counts and the table of scripts below.
const char* const MAPS[] = {"cityA", "buildingA", "buildingB", "buildingC", "buildingD", "buildingE"};

// A file that cannot be opened gives an empty string and no error, so to a caller a missing file
// looks like an empty one.
std::string Read_Bytes(const fs::path& path)
{
    // Binary mode keeps line ends as they are on disk; the converter's output is compared with
    // these bytes exactly.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Keyed by file name with the extension, because that is how a portal's target_map names its map.
// A map that cannot be read is reported here and left out, so a caller that needs all six has to
// check the size.
std::map<std::string, Map_Description> Shipped_Maps()
{
    std::map<std::string, Map_Description> maps;
    for (const char* name : MAPS) {
        const std::string file = std::string(name) + ".map";
        Map_Read_Result read = Read_Map_File(Read_Bytes(SOURCE / "data" / file), file);
        EXPECT_TRUE(read.map) << read.error;
        if (read.map)
            maps[file] = *read.map;
    }
    return maps;
}

// The first line where two texts differ, for a readable failure.
std::string First_Difference(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string lx, ly;
    for (int line = 1;; ++line) {
        // Both streams are read on every pass, which keeps them on the same line number even when
        // one has already ended.
        const bool more_x = bool(std::getline(x, lx)), more_y = bool(std::getline(y, ly));
        if (!more_x && !more_y)
            return "no difference in the text";
        if (lx != ly || more_x != more_y)
            return "line " + std::to_string(line) + ": converted \"" + lx + "\", committed \"" + ly + "\"";
    }
}

TEST(Shipped_Maps, Committed_Files_Are_What_The_Converter_Makes)
{
    for (const char* name : MAPS) {
        SCOPED_TRACE(name);
        const Tmx_Conversion made = Convert_Tmx_File(SOURCE / "data-src/maps" / (std::string(name) + ".tmx"), SOURCE / "data");
        // A failed conversion ends the whole test, since the map is dereferenced below; a mere
        // difference is recorded and the loop goes on to the next map.
        ASSERT_TRUE(made.map) << made.error;
        const std::string committed = Read_Bytes(SOURCE / "data" / (std::string(name) + ".map"));
        const std::string converted = Write_Map_File(*made.map);
        // The bytes decide. The committed file is parsed only after a mismatch, to word the
        // failure as a line of the map's description, or as the read error if it does not parse.
        if (converted != committed) {
            const Map_Read_Result read = Read_Map_File(committed, name);
            ADD_FAILURE() << "data/" << name << ".map differs from its source; run build/tools/maps/zorva_map_convert "
                          << "data-src/maps/" << name << ".tmx data data/" << name << ".map and commit. "
                          << (read.map ? First_Difference(Describe_Map(*made.map), Describe_Map(*read.map)) : read.error);
        }
    }
}

// The cells under a character's feet (x .. x + 19, y + 20 .. y + 37) are open ground.
bool Feet_On_Open_Ground(const Map_Description& m, int x, int y)
{
    // Four corners are enough: the box is 19 by 17 pixels, less than a 32-pixel cell each way, so
    // no cell can lie between them. For x 40, y 50 they are columns 40 and 59, rows 70 and 87, all
    // in cell column 1, row 2.
    for (int py : {y + 20, y + 37})
        for (int px : {x, x + 19})
            if (Tile_Flags(m.grid, px / TILE_SIZE, py / TILE_SIZE) & TILE_SOLID)
                return false;
    return true;
}

// Tests the same feet box against the region's bounding box, so a polygon counts as its whole
// rectangle. Touching an edge is not inside: with a bottom of 32, y 12 puts the feet at 32 and is
// outside.
bool Inside(const Map_Region& r, int x, int y)
{
    const Region_Bounds box = Bounds_Of(r);
    return x < box.right && x + 19 > box.left && y + 20 < box.bottom && y + 37 > box.top;
}

TEST(Shipped_Maps, Portals_Lead_Both_Ways_To_Open_Ground)
{
    const auto maps = Shipped_Maps();
    // Unreadable maps are absent from the result, and the loop would pass over them without a
    // word.
    ASSERT_EQ(maps.size(), 6u);
    for (const auto& [file, m] : maps) {
        SCOPED_TRACE(file);
        int spawns = 0, portals = 0;
        for (const Map_Region& r : m.regions) {
            SCOPED_TRACE(r.name);
            EXPECT_TRUE(Feet_On_Open_Ground(m, r.arrival_x, r.arrival_y));
            if (r.kind == "spawn" || r.kind == "respawn") {
                // Adds 1 for a spawn and 0 for a respawn, so respawns alone do not meet the
                // minimum of one spawn checked after the loop.
                spawns += r.kind == "spawn";
                continue;
            }
            ASSERT_EQ(r.kind, "portal");
            ++portals;
            // The region itself is among the others, so an arrival point inside its own portal
            // fails too.
            for (const Map_Region& other : m.regions) {
                if (other.kind == "portal") {
                    EXPECT_FALSE(Inside(other, r.arrival_x, r.arrival_y)) << "arrives inside portal " << other.name;
                }
            }
            // Has to stop the test here, because at() throws for a map that is not in the table.
            ASSERT_TRUE(maps.count(r.target_map)) << r.target_map;
            const Map_Description& target = maps.at(r.target_map);
            const auto back = std::find_if(target.regions.begin(), target.regions.end(),
                                           [&](const Map_Region& t) { return t.name == r.target_region; });
            // The iterator is dereferenced next, so a name that is not found must end the test.
            ASSERT_NE(back, target.regions.end()) << r.target_map << " has no region " << r.target_region;
            EXPECT_EQ(back->kind, "portal");
            // The far portal must name this file and this very region; leading back to another
            // door of the same map is not enough.
            EXPECT_EQ(back->target_map, file);
            EXPECT_EQ(back->target_region, r.name);
        }
        EXPECT_GE(spawns, 1);
        EXPECT_EQ(portals, file == "cityA.map" ? 5 : 1);
    }
}

TEST(Shipped_Maps, A_Walker_Arriving_At_A_Portal_Can_Walk_Back_Into_It)
{
    // With the game's own collision: from the arrival point of each portal, walk toward it until
    // the walker's top-left corner is inside (the strictest test a server could make).
    const auto maps = Shipped_Maps();
    for (const auto& [file, m] : maps) {
        Collision_World world(&m.grid);
        for (const Map_Region& r : m.regions) {
            if (r.kind != "portal")
                continue;
            SCOPED_TRACE(file + " " + r.name);
            // Corners 0 and 2 are taken as top left and bottom right, which holds for a rectangle
            // stored clockwise from its top left. The 9 is about half the walker's width: for
            // corners at 32 and 64 the aim is 39, which centres the 19-pixel body on 48.
            const float centre_x = float(r.points[0].first + r.points[2].first) / 2 - 9;
            const float centre_y = float(r.points[0].second + r.points[2].second) / 2;
            Body walker;
            walker.x = float(r.arrival_x);
            walker.y = float(r.arrival_y);
            walker.width = 19;
            walker.height = 37;
            bool reached = false;
            // The limit turns a walker held by a wall into a failure instead of an endless loop.
            for (int step = 0; step < 100 && !reached; ++step) {
                const float dx = centre_x - walker.x, dy = centre_y - walker.y;
                // The lower bound of 1 avoids dividing by zero on the target itself. Farther away
                // the speed is 200 in any direction: dx 30 and dy 40 give 120 and 160.
                const float distance = std::max(std::hypot(dx, dy), 1.0f);
                walker.vx = dx / distance * 200;
                walker.vy = dy / distance * 200;
                Sweep_Move(world, walker, 50, walker.vx, walker.vy);
                // Left and top edges count as inside, right and bottom edges do not.
                reached = walker.x >= float(r.points[0].first) && walker.x < float(r.points[2].first) &&
                          walker.y >= float(r.points[0].second) && walker.y < float(r.points[2].second);
            }
            EXPECT_TRUE(reached) << "stuck at " << walker.x << ", " << walker.y;
        }
    }
}

TEST(Shipped_Maps, Each_Map_Has_Its_People_On_Open_Ground)
{
    const auto maps = Shipped_Maps();
    // Looked up with at(), so a map without an entry here throws.
    const std::map<std::string, std::string> scripts = {
        {"cityA.map", "scripts/city_guide.lua"},       {"buildingA.map", "scripts/keeper_a.lua"},
        {"buildingB.map", "scripts/keeper_b.lua"},     {"buildingC.map", "scripts/keeper_c.lua"},
        {"buildingD.map", "scripts/keeper_d.lua"},     {"buildingE.map", "scripts/keeper_e.lua"},
    };
    for (const auto& [file, m] : maps) {
        SCOPED_TRACE(file);
        ASSERT_EQ(m.npcs.size(), 1u);
        EXPECT_EQ(m.npcs[0].script, scripts.at(file));
        EXPECT_TRUE(fs::exists(SOURCE / "data" / m.npcs[0].script));
        EXPECT_TRUE(Feet_On_Open_Ground(m, m.npcs[0].x, m.npcs[0].y));
        for (const Scenery_Record& s : m.scenery)
            EXPECT_TRUE(fs::exists(SOURCE / "data" / s.image_path)) << s.image_path;
        for (const Tileset_Paths& t : m.tilesets) {
            EXPECT_TRUE(fs::exists(SOURCE / "data" / t.texture_path)) << t.texture_path;
            EXPECT_TRUE(fs::exists(SOURCE / "data" / t.info_path)) << t.info_path;
        }
        // Walled in: every border cell is solid, so nobody walks off the map's picture.
        for (int c = 0; c < m.columns; ++c) {
            // The top row and both side columns allow no gap; only the bottom row may have an
            // opening.
            EXPECT_TRUE(m.grid[0][size_t(c)].flags & TILE_SOLID) << "top, column " << c;
            // A building's way out is the one open border cell, and a portal covers it.
            if (!(m.grid[size_t(m.rows - 1)][size_t(c)].flags & TILE_SOLID)) {
                // Top-left corner of a walker whose feet are in the middle of the open cell. In
                // column 7 of a 15-row map that is x 230, y 438: the feet cover 230 to 249 and 458
                // to 475, within the cell's 224 to 255 and 448 to 479.
                const int x = c * TILE_SIZE + 6, y = (m.rows - 1) * TILE_SIZE - 10;
                EXPECT_TRUE(std::any_of(m.regions.begin(), m.regions.end(), [&](const Map_Region& r) {
                    return r.kind == "portal" && Inside(r, x, y);
                })) << "bottom, column " << c;
            }
        }
        for (int r = 0; r < m.rows; ++r) {
            EXPECT_TRUE(m.grid[size_t(r)][0].flags & TILE_SOLID) << "left, row " << r;
            EXPECT_TRUE(m.grid[size_t(r)][size_t(m.columns - 1)].flags & TILE_SOLID) << "right, row " << r;
        }
    }
    const Map_Description& city = maps.at("cityA.map");
    EXPECT_GE(city.columns, 80);
    EXPECT_GE(city.rows, 60);
    EXPECT_GT(city.scenery.size(), 10u);
}

// The dead stand again on the spot farthest from the living: the city, where people fight, has
// several, each out of the view (800 x 500) of a player standing on any other.
TEST(Shipped_Maps, The_City_Has_Spots_To_Stand_Again_Out_Of_Each_Others_View)
{
    // A copy, because the table is a temporary that is gone after this statement; the pointers
    // collected below point into this copy.
    const Map_Description city = Shipped_Maps().at("cityA.map");
    std::vector<const Map_Region*> spots;
    for (const Map_Region& r : city.regions)
        if (r.kind == "spawn" || r.kind == "respawn")
            spots.push_back(&r);
    EXPECT_GE(spots.size(), 4u);
    for (const Map_Region* a : spots)
        for (const Map_Region* b : spots)
            if (a != b) {
                // Distance along one axis is enough: 801 apart on the same row passes, while
                // exactly 800 by 500 fails.
                EXPECT_TRUE(std::abs(a->arrival_x - b->arrival_x) > 800 || std::abs(a->arrival_y - b->arrival_y) > 500)
                    << a->name << " and " << b->name;
            }
}

TEST(Shipped_Maps, A_Tiled_Example_Nobody_Here_Wrote_Is_Refused_Clearly)
{
    // Debian's tiled package ships it; its cells are 32 x 32 but spaced apart in the image.
    const fs::path example = "/usr/share/doc/tiled/examples/desert.tmx";
    // Without the example the test fails rather than being skipped.
    ASSERT_TRUE(fs::exists(example)) << "install the tiled package (scripts/packages.txt)";
    const Tmx_Conversion t = Convert_Tmx_File(example, example.parent_path());
    EXPECT_FALSE(t.map);
    // The whole message is compared, so any rewording in the converter has to be repeated here.
    EXPECT_EQ(t.error, example.string() +
                           ": tileset 'Desert' (desert.tsx): it has margin 1 and spacing 1; the game cuts tilesets "
                           "into packed 32 x 32 cells (margin and spacing 0)");
}

} // namespace
