/*
 * Reads the city's map once, keeps the arrival points of its usable spawn regions and hands out
 * one at random for each new character. Load is the only maker of a Map_Spawns and refuses to make
 * one without places. A region whose arrival point is in a wall costs a warning; an unreadable map
 * or an empty list is an error.
 */
#include "server/desks/map_spawns.h"

#include "core/whole_file.h"
#include "server/common/server_log.h"
#include "world/map_file.h"
#include "world/map_ids.h"


namespace {
// New characters start in the city, map 0.
constexpr uint8_t CITY_MAP_ID = 0;
}

std::unique_ptr<Map_Spawns> Map_Spawns::Load(const std::string& data_dir, std::string& error)
{
    const std::string path = (data_dir.empty() ? std::string(".") : data_dir) + "/" + Map_Files().at(CITY_MAP_ID);
    const std::optional<std::string> bytes = Read_Whole_File(path);
    if (!bytes) {
        error = "cannot open " + path + " for its spawn regions (see --data-dir)";
        return nullptr;
    }
    const Map_Read_Result read = Read_Map_File(*bytes, path);
    if (!read.map) {
        error = read.error;
        return nullptr;
    }
    std::vector<Character_Place> places;
    for (const Map_Region& region : read.map->regions) {
        if (region.kind != "spawn")
            continue;
        const int column = region.arrival_x / TILE_SIZE, row = region.arrival_y / TILE_SIZE;
        // The sign is tested on the coordinates themselves: -1 / TILE_SIZE cuts to 0 and would
        // pass for the first tile.
        if (region.arrival_x < 0 || region.arrival_y < 0 ||
            (Tile_Flags(read.map->grid, column, row) & TILE_SOLID)) {
            Log_Warning(path + ": spawn region '" + region.name + "' has its arrival point in a wall; not used");
            continue;
        }
        places.push_back({CITY_MAP_ID, float(region.arrival_x), float(region.arrival_y)});
    }
    if (places.empty()) {
        error = path + " has no usable spawn region: new characters would have nowhere to start";
        return nullptr;
    }
    return std::unique_ptr<Map_Spawns>(new Map_Spawns(std::move(places)));
}

std::optional<Character_Place> Map_Spawns::New_Character_Place()
{
    if (places.empty())
        return std::nullopt;
    // Both ends are included, hence size() - 1, which would wrap round for an empty list.
    std::uniform_int_distribution<size_t> pick(0, places.size() - 1);
    return places[pick(random)];
}
