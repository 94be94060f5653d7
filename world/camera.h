#pragma once
// The map view: the top 800 x 500 pixels of the screen, and the map pixel at its top-left corner.
// The local player moves the camera each pass; every map-space drawing subtracts it.
constexpr int VIEW_WIDTH = 800;
constexpr int VIEW_HEIGHT = 500;

extern int Camera_X;
extern int Camera_Y;
