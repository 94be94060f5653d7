#pragma once
// The map view: the top 800 x 500 pixels of the screen, and the map pixel at its top-left corner.
// The local player moves the camera each pass; every map-space drawing subtracts it.
constexpr int VIEW_WIDTH = 800;
constexpr int VIEW_HEIGHT = 500;

extern int Camera_X;
extern int Camera_Y;

struct Camera_Corner {
    int x, y;
};

// Where the camera stands for a character whose top-left is at (x, y): the character in the
// middle of the view, the view held inside a map of that many pixels. On an axis where the map is
// smaller than the view the corner is 0 (the map at the view's top or left, the rest empty). The
// server places its players' views by the same rule.
Camera_Corner Camera_Following(float x, float y, int map_width, int map_height);
// The same without a map to hold it in.
Camera_Corner Camera_Centred_On(float x, float y);
