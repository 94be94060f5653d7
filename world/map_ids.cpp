/*
 * One table serves both directions: an id is looked up by key, a file name by a scan that needs an
 * exact, case-sensitive match.
 */
#include "world/map_ids.h"

const std::map<uint8_t, std::string>& Map_Files()
{
    static const std::map<uint8_t, std::string> files = {
        {0, "cityA.map"},     {1, "buildingA.map"}, {2, "buildingB.map"},
        {3, "buildingC.map"}, {4, "buildingD.map"}, {5, "buildingE.map"},
    };
    return files;
}

std::optional<uint8_t> Map_Id_Of(const std::string& file_name)
{
    for (const auto& [id, file] : Map_Files()) {
        if (file == file_name)
            return id;
    }
    return std::nullopt;
}
