#pragma once
// The map ids of the wire and the map files they name: the one table the client, the server and
// the bot agree on.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

// Id -> file name ("cityA.map", ...), relative to the data folder.
const std::map<uint8_t, std::string>& Map_Files();

// The id of a map file name; nothing when no id names it.
std::optional<uint8_t> Map_Id_Of(const std::string& file_name);
