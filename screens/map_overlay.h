#pragma once
// The m key's map: the current map scaled to fit the view, its walls and open ground, every door
// with the title of the map it leads to, the other players on it as white dots and the local
// player as a gold marker with a dark rim.
#include <string>

struct Map_Overlay_Frame {
    float scale;          // screen pixels per map pixel
    float left, top;      // screen position of the map's top-left corner
};
// How the loaded map fits the view with a margin (the map centred, its proportions kept).
Map_Overlay_Frame Fit_Map_Overlay(float map_width, float map_height);

// The second header line of a map file in the working directory ("The inn"), the file's name
// when it has none or cannot be read. Read once per file.
std::string Map_Title(const std::string& map_file);

void Draw_Map_Overlay();
