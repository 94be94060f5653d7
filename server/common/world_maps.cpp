/*
 * Loads the maps into a table by id and answers questions about where a character's feet are. Load
 * first reads every file it can, then builds the World_Map entries, joining each portal to its
 * arrival region on the target map. Portal_Under and Feet_Clear judge one position, and Clear_Path
 * repeats Feet_Clear along a line.
 */
#include "server/common/world_maps.h"

#include "core/whole_file.h"
#include "game/character_rules.h"
#include "server/common/server_log.h"
#include "world/map_file.h"
#include "world/map_ids.h"

#include <algorithm>
#include <cmath>

namespace {

std::optional<Map_Description> Read_Map(const std::string& path)
{
    const std::optional<std::string> bytes = Read_Whole_File(path);
    if (!bytes)
        return std::nullopt;
    Map_Read_Result read = Read_Map_File(*bytes, path);
    // A file that was read but not understood logs its own reason here, before Load adds its
    // general warning.
    if (!read.map)
        Log_Warning(read.error + "; the map is left out of the world");
    return std::move(read.map);
}

const Map_Region* Region_Named(const Map_Description& map, const std::string& name)
{
    for (const Map_Region& region : map.regions) {
        if (region.name == name)
            return &region;
    }
    return nullptr;
}

} // namespace

World_Maps World_Maps::Load(const std::string& data_dir)
{
    const std::string folder = data_dir.empty() ? std::string(".") : data_dir;
    std::map<uint8_t, Map_Description> read;
    for (const auto& [id, file] : Map_Files()) {
        if (auto map = Read_Map(folder + "/" + file))
            read.emplace(id, std::move(*map));
        else
            Log_Warning(folder + "/" + file + " cannot be read: map " + std::to_string(id) + " is not in the world");
    }

    // This pass waits until all files are read, because a portal may lead to a map with a higher
    // id. Moving a grid out of its description leaves the regions there, where portals of later
    // maps still look them up.
    std::map<uint8_t, World_Map> maps;
    for (auto& [id, description] : read) {
        World_Map& map = maps[id];
        map.id = id;
        map.file = Map_Files().at(id);
        map.title = description.header_2.empty() ? map.file : description.header_2;
        map.rows = description.rows;
        map.columns = description.columns;
        map.grid = std::move(description.grid);
        for (const Map_Region& region : description.regions) {
            if (region.kind == "spawn" || region.kind == "respawn") {
                map.spawns.push_back({float(region.arrival_x), float(region.arrival_y)});
                continue;
            }
            if (region.kind != "portal" || region.points.empty())
                continue;
            const std::string where = map.file + ": portal '" + region.name + "'";
            const std::optional<uint8_t> target = Map_Id_Of(region.target_map);
            if (!target || !read.count(*target)) {
                Log_Warning(where + " leads to " + region.target_map + ", which is not in the world; it stays shut");
                continue;
            }
            const Map_Region* arrival = Region_Named(read.at(*target), region.target_region);
            if (!arrival) {
                Log_Warning(where + " leads to a region '" + region.target_region + "' that " + region.target_map +
                            " does not have; it stays shut");
                continue;
            }
            Map_Portal portal;
            portal.name = region.name;
            const Region_Bounds box = Bounds_Of(region);
            portal.left = box.left;
            portal.right = box.right;
            portal.top = box.top;
            portal.bottom = box.bottom;
            portal.target_map = *target;
            portal.arrival_x = float(arrival->arrival_x);
            portal.arrival_y = float(arrival->arrival_y);
            map.portals.push_back(portal);
        }
    }
    return World_Maps(std::move(maps));
}

World_Maps::World_Maps(std::map<uint8_t, World_Map> maps) : maps(std::move(maps)) {}

const World_Map* World_Maps::Find(uint8_t id) const
{
    const auto found = maps.find(id);
    return found == maps.end() ? nullptr : &found->second;
}

const Map_Portal* World_Map::Portal_Under(float x, float y, float width, float height) const
{
    for (const Map_Portal& portal : portals) {
        // The comparisons are strict, so merely touching an edge does not count: with a width of
        // 20 and a portal starting at 100, x = 80 is outside and x = 81 inside. Where portals
        // overlap, the first in the list wins.
        if (x < float(portal.right) && x + width > float(portal.left) && y + FOOT_TOP < float(portal.bottom) &&
            y + height > float(portal.top))
            return &portal;
    }
    return nullptr;
}

bool World_Map::Feet_Clear(float x, float y, float width, float height) const
{
    // This must come before the casts below: it keeps out values that do not fit an int and keeps
    // the tile indices inside the grid. A right edge equal to the map's width is refused too, as
    // it would fall in the column after the last.
    if (!std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0 || x + width >= Pixel_Width() ||
        y + height >= Pixel_Height())
        return false;
    // Both end tiles are included, so feet whose right edge lies exactly on a tile border also
    // test the next column.
    const int first_column = int(x) / TILE_SIZE, last_column = int(x + width) / TILE_SIZE;
    const int first_row = int(y + FOOT_TOP) / TILE_SIZE, last_row = int(y + height) / TILE_SIZE;
    for (int row = first_row; row <= last_row; ++row)
        for (int column = first_column; column <= last_column; ++column)
            if (Tile_Flags(grid, column, row) & TILE_SOLID)
                return false;
    return true;
}

bool World_Map::Clear_Path(float from_x, float from_y, float to_x, float to_y, float width, float height) const
{
    const float dx = to_x - from_x, dy = to_y - from_y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // This also catches a length that overflowed, which could not be turned into a step count.
    if (!std::isfinite(length))
        return false;
    // Steps of at most 8 pixels cannot jump a 32-pixel wall.
    const int steps = std::max(1, int(std::ceil(length / 8)));
    // The start itself is not tested, only the points after it up to the very end. A length of 20
    // gives 3 steps, at 1/3, 2/3 and 1 of the way; a length of 0 still tests the end point once.
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        if (!Feet_Clear(from_x + dx * t, from_y + dy * t, width, height))
            return false;
    }
    return true;
}
