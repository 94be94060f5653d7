#pragma once
// The map view: the top 800 x 500 pixels of the client's screen. The client's camera follows its
// player by the rule below; the server places its players' views by the same rule.
constexpr int VIEW_WIDTH = 800;
constexpr int VIEW_HEIGHT = 500;

struct Camera_Corner {
    int x, y;
};

// Where the view's top-left corner stands for a character whose top-left is at (x, y): the
// character in the middle of the view, the view held inside a map of that many pixels. On an axis
// where the map is smaller than the view the corner is 0 (the map at the view's top or left, the
// rest empty).
Camera_Corner Camera_Following(float x, float y, int map_width, int map_height);
// The same without a map to hold it in.
Camera_Corner Camera_Centred_On(float x, float y);
