/*
 * Draws the current map scaled to the view, with its doors, the other players on it and the
 * player. Draw_Map_Overlay works out one frame, a scale and an offset, and passes it to each
 * drawing step so that all of them place map points alike. The steps paint over one another, so
 * their order decides what stays visible: ground, doors, players, then the texts.
 */
#include "screens/map_overlay.h"

#include "core/whole_file.h"
#include "entities/player.h"
#include "entities/remote_player.h"
#include "graphics/texture.h"
#include "gui/messages.h"
#include "net/network.h"
#include "world/camera.h"
#include "world/map.h"
#include "world/map_file.h"
#include "game/tile.h"

#include <algorithm>
#include <map>

namespace {
constexpr float MARGIN = 20, LABEL_SCALE = 0.6f, GLYPH_ADVANCE = 14;

void Fill(float x, float y, float w, float h, float r, float g, float b, float a = 1.0f)
{
    Draw_Texture_Coloured(0, x, y, w, h, r, g, b, a);
}

// A point of the map on the overlay.
float Screen_X(const Map_Overlay_Frame& f, float x) { return f.left + x * f.scale; }
float Screen_Y(const Map_Overlay_Frame& f, float y) { return f.top + y * f.scale; }

void Draw_Ground(const Map_Overlay_Frame& f)
{
    const float cell = TILE_SIZE * f.scale;
    for (int row = 0; row < The_Map->rows; ++row)
        for (int column = 0; column < The_Map->columns; ++column) {
            const bool solid = (The_Map->Tile_Flags(column, row) & TILE_SOLID) != 0;
            if (solid)
                Fill(f.left + float(column) * cell, f.top + float(row) * cell, cell, cell, 0.42f, 0.42f, 0.47f);
            else
                Fill(f.left + float(column) * cell, f.top + float(row) * cell, cell, cell, 0.16f, 0.27f, 0.17f);
        }
}

void Draw_Doors(const Map_Overlay_Frame& f)
{
    for (const Map_Region& region : The_Map->regions) {
        // Other kinds of region are not shown, and one without points has no outline to measure.
        if (region.kind != "portal" || region.points.empty())
            continue;
        const Region_Bounds box = Bounds_Of(region);
        const float x = Screen_X(f, float(box.left)), y = Screen_Y(f, float(box.top));
        // On a large map a door could shrink to less than a pixel, so each side is drawn at least
        // 4 wide.
        const float w = std::max(4.0f, float(box.right - box.left) * f.scale);
        const float h = std::max(4.0f, float(box.bottom - box.top) * f.scale);
        Fill(x, y, w, h, 1.0f, 0.55f, 0.1f);
        const std::string title = Map_Title(region.target_map);
        // Estimated from the number of characters: ten of them take 10 * 14 * 0.6 = 84. The label
        // is centred on the door with this width, then pushed inwards to stay 2 clear of the
        // view's sides.
        const float label_width = float(title.size()) * GLYPH_ADVANCE * LABEL_SCALE;
        const float label_x = std::clamp(x + w * 0.5f - label_width * 0.5f, 2.0f, float(VIEW_WIDTH) - label_width - 2);
        Fill(label_x - 2, y - 12, label_width + 4, 11, 0, 0, 0, 0.6f);
        The_Messages->Draw_Text_Coloured(label_x, y - 12, title.c_str(), 0, LABEL_SCALE, 1.0f, 0.8f, 0.5f, 1.0f);
    }
}

void Draw_Players(const Map_Overlay_Frame& f)
{
    // Players on other maps are skipped, as their positions mean nothing on this one. Markers keep
    // their size at any scale and are centred on the character, not on its top left corner.
    if (The_Network != nullptr)
        for (const auto& [id, other] : The_Network->other_players) {
            if (other.map_id != The_Player->map_id)
                continue;
            const float x = Screen_X(f, other.x + other.width * 0.5f), y = Screen_Y(f, other.y + other.height * 0.5f);
            Fill(x - 2, y - 2, 4, 4, 1, 1, 1);
        }
    // Drawn last so that no other marker hides it; the larger dark square makes a rim 2 wide
    // around the yellow one.
    const float x = Screen_X(f, The_Player->x + The_Player->width * 0.5f);
    const float y = Screen_Y(f, The_Player->y + The_Player->height * 0.5f);
    Fill(x - 5, y - 5, 10, 10, 0.1f, 0.05f, 0.0f);
    Fill(x - 3, y - 3, 6, 6, 1.0f, 0.85f, 0.2f);
}
}

Map_Overlay_Frame Fit_Map_Overlay(float map_width, float map_height)
{
    const float room_w = float(VIEW_WIDTH) - 2 * MARGIN, room_h = float(VIEW_HEIGHT) - 2 * MARGIN;
    // The smaller ratio lets both sides fit: with room for 760 by 560, a map of 1520 by 1120 gets
    // 0.5, and one of 380 by 560 gets 1, not 2. Small maps are enlarged. An empty map gets 1,
    // which avoids dividing by zero.
    const float scale = map_width <= 0 || map_height <= 0 ? 1.0f : std::min(room_w / map_width, room_h / map_height);
    // Half of the space left over on each axis goes before the map, which centres it.
    return {scale, (float(VIEW_WIDTH) - map_width * scale) * 0.5f, (float(VIEW_HEIGHT) - map_height * scale) * 0.5f};
}

std::string Map_Title(const std::string& map_file)
{
    // Door labels ask for their titles in every frame, so each file is read once and its title
    // kept for the run. The file name stands in when the map cannot be read or has no second
    // header, and that answer is kept too.
    static std::map<std::string, std::string> titles;
    const auto known = titles.find(map_file);
    if (known != titles.end())
        return known->second;
    const Map_Read_Result read = Read_Map_File(Read_Whole_File(map_file).value_or(""), map_file);
    const std::string title = read.map && !read.map->header_2.empty() ? read.map->header_2 : map_file;
    titles[map_file] = title;
    return title;
}

void Draw_Map_Overlay()
{
    // The steps below use The_Map, The_Player and The_Messages without testing them again.
    if (The_Map == nullptr || The_Player == nullptr || The_Messages == nullptr)
        return;
    Fill(0, 0, float(VIEW_WIDTH), float(VIEW_HEIGHT), 0.0f, 0.0f, 0.0f, 0.85f);
    const Map_Overlay_Frame frame =
        Fit_Map_Overlay(float(The_Map->columns * TILE_SIZE), float(The_Map->rows * TILE_SIZE));
    Draw_Ground(frame);
    Draw_Doors(frame);
    Draw_Players(frame);
    const std::string title = The_Map->header_2.empty() ? The_Map->header_1 : The_Map->header_2;
    The_Messages->Draw_Text_Coloured(MARGIN, 2, title.c_str(), 0, 0.8f, 1.0f, 1.0f, 1.0f, 1.0f);
    The_Messages->Draw_Text_Coloured(MARGIN, float(VIEW_HEIGHT) - 14, "m: close", 0, 0.6f, 0.8f, 0.8f, 0.8f, 1.0f);
}
