#pragma once
// The maps of the shared world, read from the data folder by their ids: the walls, the portals
// (the area, the map they lead to, where the traveller arrives there) and the spawn points (where
// a player stands after dying: the arrival points of its spawn and respawn regions). A map whose
// file is missing or broken is left out with a warning; portals to it stay shut.
#include "game/tile.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct Map_Portal {
    std::string name;
    int32_t left = 0, top = 0, right = 0, bottom = 0; // bounding box of the region's corners
    uint8_t target_map = 0;
    float arrival_x = 0, arrival_y = 0;               // top-left corner of the traveller there
};

struct Map_Point {
    float x = 0, y = 0;
};

struct World_Map {
    uint8_t id = 0;
    std::string file;
    std::string title; // its second header line: "The city", "The inn", ...
    int32_t rows = 0, columns = 0;
    Tile_Grid grid;
    std::vector<Map_Portal> portals;
    std::vector<Map_Point> spawns;

    float Pixel_Width() const { return float(columns * TILE_SIZE); }
    float Pixel_Height() const { return float(rows * TILE_SIZE); }
    // The portal whose area the feet of a character at (x, y) touch (the feet: x .. x + width,
    // y + 20 .. y + height); nullptr for none.
    const Map_Portal* Portal_Under(float x, float y, float width, float height) const;
    // No solid tile under those feet.
    bool Feet_Clear(float x, float y, float width, float height) const;
    // The feet can go straight from one point to the other without crossing a solid tile.
    bool Clear_Path(float from_x, float from_y, float to_x, float to_y, float width, float height) const;
};

class World_Maps {
public:
    // Reads every map of the id table found in data_dir; logs what is missing or broken.
    static World_Maps Load(const std::string& data_dir);
    World_Maps() = default;
    explicit World_Maps(std::map<uint8_t, World_Map> maps);

    const World_Map* Find(uint8_t id) const;
    size_t Count() const { return maps.size(); }

private:
    std::map<uint8_t, World_Map> maps;
};
