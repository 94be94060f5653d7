/*
 * Supplies starting places for new characters: Load sets up one fixed place, and
 * New_Character_Place draws evenly from those held.
 */
#include "server/map_spawns.h"

#include "server/server_log.h"

std::unique_ptr<Map_Spawns> Map_Spawns::Load(const std::string& data_dir, std::string&)
{
    Log_Warning("spawn regions of " + data_dir + "/cityA.map are not read yet: new characters start at (320, 240)");
    return std::unique_ptr<Map_Spawns>(new Map_Spawns({Character_Place{0, 320.f, 240.f}}));
}

std::optional<Character_Place> Map_Spawns::New_Character_Place()
{
    if (places.empty())
        return std::nullopt;
    // Both bounds are inclusive; the check above keeps size() - 1 from wrapping.
    std::uniform_int_distribution<size_t> pick(0, places.size() - 1);
    return places[pick(random)];
}
