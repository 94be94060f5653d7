#pragma once
// A small city and one building for the shared world's tests, written with the game's own map
// writer: the city (30 x 20 tiles) has a wall down column 15 from row 0 to row 9, a spawn, a
// respawn region (for those standing again only) and a door to the building; the building
// (12 x 10) a spawn and a door back. A wide city as well.
#include "world/map_file.h"

#include <fstream>
#include <string>

struct World_Test_Maps {
    // City.
    static constexpr float CITY_SPAWN_X = 100, CITY_SPAWN_Y = 400;
    static constexpr float SQUARE_SPAWN_X = 700, SQUARE_SPAWN_Y = 500;
    static constexpr int WALL_COLUMN = 15; // pixels 480 .. 511
    static constexpr int DOOR_LEFT = 800, DOOR_TOP = 100, DOOR_RIGHT = 832, DOOR_BOTTOM = 132;
    static constexpr float DOOR_ARRIVAL_X = 806, DOOR_ARRIVAL_Y = 140; // below the door
    // Building.
    static constexpr float HOUSE_SPAWN_X = 150, HOUSE_SPAWN_Y = 150;
    static constexpr float HOUSE_ARRIVAL_X = 166, HOUSE_ARRIVAL_Y = 240; // above its door

    static Map_Region Region(const char* kind, const char* name, const char* target_map, const char* target_region,
                             int left, int top, int right, int bottom, float arrival_x, float arrival_y)
    {
        return {kind, name, target_map, target_region, {{left, top}, {right, top}, {right, bottom}, {left, bottom}},
                int32_t(arrival_x), int32_t(arrival_y)};
    }

    static Map_Description City()
    {
        Map_Description map;
        map.header_1 = "test city";
        map.header_2 = "The test city";
        map.rows = 20;
        map.columns = 30;
        map.grid.assign(20, std::vector<Tile>(30));
        for (int row = 0; row < 10; ++row)
            map.grid[row][WALL_COLUMN].flags = TILE_SOLID;
        map.regions = {
            Region("spawn", "plaza", "", "", 80, 380, 140, 440, CITY_SPAWN_X, CITY_SPAWN_Y),
            Region("respawn", "square", "", "", 680, 480, 740, 540, SQUARE_SPAWN_X, SQUARE_SPAWN_Y),
            Region("portal", "door", "buildingA.map", "door", DOOR_LEFT, DOOR_TOP, DOOR_RIGHT, DOOR_BOTTOM,
                   DOOR_ARRIVAL_X, DOOR_ARRIVAL_Y),
        };
        return map;
    }

    static Map_Description House()
    {
        Map_Description map;
        map.header_1 = "test house";
        map.header_2 = "The test house";
        map.rows = 10;
        map.columns = 12;
        map.grid.assign(10, std::vector<Tile>(12));
        map.regions = {
            Region("spawn", "start", "", "", 130, 130, 190, 190, HOUSE_SPAWN_X, HOUSE_SPAWN_Y),
            Region("portal", "door", "cityA.map", "door", 160, 288, 192, 320, HOUSE_ARRIVAL_X, HOUSE_ARRIVAL_Y),
        };
        return map;
    }

    // A wide open city (100 x 60 tiles, no walls), where players can stand out of each other's
    // view: its spawn in the middle, the same door to the same building.
    static constexpr float WIDE_SPAWN_X = 1600, WIDE_SPAWN_Y = 960;
    static Map_Description Wide_City()
    {
        Map_Description map = City();
        map.rows = 60;
        map.columns = 100;
        map.grid.assign(60, std::vector<Tile>(100));
        map.regions = {
            Region("spawn", "plaza", "", "", 1580, 940, 1640, 1000, WIDE_SPAWN_X, WIDE_SPAWN_Y),
            Region("portal", "door", "buildingA.map", "door", DOOR_LEFT, DOOR_TOP, DOOR_RIGHT, DOOR_BOTTOM,
                   DOOR_ARRIVAL_X, DOOR_ARRIVAL_Y),
        };
        return map;
    }

    static void Write_Wide(const std::string& folder)
    {
        std::ofstream(folder + "/cityA.map", std::ios::binary) << Write_Map_File(Wide_City());
        std::ofstream(folder + "/buildingA.map", std::ios::binary) << Write_Map_File(House());
    }

    static void Write(const std::string& folder)
    {
        std::ofstream(folder + "/cityA.map", std::ios::binary) << Write_Map_File(City());
        std::ofstream(folder + "/buildingA.map", std::ios::binary) << Write_Map_File(House());
    }
};
