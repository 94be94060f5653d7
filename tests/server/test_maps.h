#pragma once
// Small city maps for server tests, written with the game's own map writer.
#include "world/map_file.h"

#include <fstream>
#include <string>
#include <vector>

struct Test_Spawn {
    const char* kind;
    int32_t x, y;
};

// A map of tiles x tiles (20 x 20 unless told) with a solid wall along row 5, and the given regions.
inline Map_Description Test_City(const std::vector<Test_Spawn>& regions, int32_t tiles = 20)
{
    Map_Description map;
    map.header_1 = "test city";
    map.rows = tiles;
    map.columns = tiles;
    map.grid.assign(size_t(tiles), std::vector<Tile>(size_t(tiles)));
    for (auto& tile : map.grid[5])
        tile.flags = TILE_SOLID;
    int n = 0;
    for (const auto& r : regions) {
        Map_Region region;
        region.kind = r.kind;
        region.name = std::string(r.kind) + std::to_string(n++);
        region.points = {{r.x - 16, r.y - 16}, {r.x + 16, r.y - 16}, {r.x + 16, r.y + 16}, {r.x - 16, r.y + 16}};
        region.arrival_x = r.x;
        region.arrival_y = r.y;
        map.regions.push_back(region);
    }
    return map;
}

inline void Write_Test_City(const std::string& path, const std::vector<Test_Spawn>& regions, int32_t tiles = 20)
{
    std::ofstream(path, std::ios::binary) << Write_Map_File(Test_City(regions, tiles));
}
