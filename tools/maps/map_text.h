#pragma once
// A map file in readable form, for map authors and for tests that compare maps.
#include <string>

struct Map_Description;

// Every field: headers, tilesets, regions, NPCs, scenery, a picture of the solid cells and every
// tile's layers.
std::string Describe_Map(const Map_Description& map);
