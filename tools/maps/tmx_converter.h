#pragma once
// Tiled maps (.tmx) to the game's map files. What maps to what is described in docs/maps.md:
// tile layers with a "level" property, solid tiles (tile property "solid") or "collision"
// layers, scenery as tile objects from an image-collection tileset, NPCs as objects with a
// "script" property, and "portal" / "spawn" / "respawn" regions. Anything the map file cannot
// hold is refused with a message naming the .tmx file and the tileset, layer or object.
#include "world/map_file.h"

#include <filesystem>
#include <optional>
#include <string>

struct Tmx_Conversion {
    std::optional<Map_Description> map;
    std::string error; // when map is empty
};

// data_folder is the game's working directory: every image and info path in the map file is
// written relative to it, and every image must lie inside it.
Tmx_Conversion Convert_Tmx_File(const std::filesystem::path& tmx_file, const std::filesystem::path& data_folder);
