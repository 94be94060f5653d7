#pragma once
// Map: the loaded tile map (the third singleton, World layer -1). Load_Map replaces it with a map
// file named by its map id; Update draws it each in-game pass: the tiles under the characters,
// every Drawable back to front, then the tiles over them. Its grid is the collision grid of the
// client while the Map exists.
#include "world/game_object.h"
#include "world/map_file.h"
#include "world/scenery.h"
#include "game/tile.h"
#include "world/tileset.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Map : public Game_Object {
public:
    Map();
    ~Map() override;
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // The file of a map id; an id not in map_names is fatal.
    std::string MapID_To_String(uint8_t map_id) const;

    // Replaces the loaded map by the file of map_id. A file that cannot be opened or read is fatal,
    // before anything of the old map is replaced.
    void Load_Map(uint8_t map_id);

    // Flags of the cell; 1 (solid) outside the map.
    int32_t Tile_Flags(int column, int row) const;

    // Loads every tileset's texture and reads its info file (a missing one is fatal).
    void SliceMap();

    // The textures the loaded map holds: one made for each scenery record and each tileset.
    const std::vector<unsigned>& Textures() const { return textures; }

    // Draws the map; always true.
    bool Update() override;

    // The map's pixels fill the whole view at the current camera (rooms smaller than the view,
    // and a camera past the map's edge, leave parts of it undrawn).
    bool Covers_View() const;

    // Drawn after the upper tiles each pass (the local player's markers).
    void Set_Overlay(void (*draw)()) { overlay = draw; }

    int rows = 0;
    int columns = 0;
    std::vector<Map_Region> regions; // kept for the server's purposes; the client ignores them
    std::string header_1, header_2;
    Tile_Grid grid;
    std::vector<Scenery> scenery;
    std::vector<Tileset> tilesets;
    std::map<uint8_t, std::string> map_names;

private:
    void Draw_Tiles(int lowest_level, int highest_level) const;
    // A new texture of the image (Load_Texture), kept among the loaded map's.
    unsigned Map_Texture(const std::string& path);
    // Gives every texture of the loaded map back to GL.
    void Free_Textures();

    std::vector<unsigned> textures;
    void (*overlay)() = nullptr;
};

// Sorts Drawables by depth (stable: equal depths keep their order) and draws them.
void Draw_Drawables();

extern Map* The_Map;
