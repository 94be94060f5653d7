#pragma once
// What a player's client can show: the part of the map in its view, placed as the client places
// its camera, grown by a margin. The world relays a player's moves only to the players of its map
// whose grown view it touches, and its shots to those whose view they may fly into.
#include "game/view.h"

#include <cstdint>

struct Sight_Box {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// A walker comes into sight when it touches the view grown by SIGHT_MARGIN, and goes out of it
// only beyond SIGHT_KEEP_MARGIN, so that one pacing on the border is not told in and out at every
// step. The world looks who came into sight every SIGHT_LOOK_MS. Two players walking at each other
// close 400 px/s: 96 px are 240 ms for the look, the server's step, the correction's way to the
// client and the client's frame, before the walker can show.
constexpr float SIGHT_MARGIN = 96;
constexpr float SIGHT_KEEP_MARGIN = 160;
constexpr uint32_t SIGHT_LOOK_MS = 40;

// A watcher's client keeps the players out of its sight standing where it was last told (its map
// overlay draws them there). Every FAR_PICTURE_MS it is told where those that have gone more than
// FAR_PICTURE_SLACK pixels from there now stand; the watchers take their turns spread over that time.
constexpr uint32_t FAR_PICTURE_MS = 1000;
constexpr float FAR_PICTURE_SLACK = 32;

// The view of a client whose player stands at (x, y) on a map of that many pixels, grown by margin.
Sight_Box View_Around(float x, float y, int map_width, int map_height, float margin);

// Every point a client on a map of that many pixels can aim at: what some view of the map shows,
// so the map itself and, on a map smaller than the view, the view's empty rest.
Sight_Box Aimable_Area(int map_width, int map_height);

// The point lies in the box, edges included.
inline bool Inside(const Sight_Box& box, float x, float y)
{
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

// A rectangle (top-left, size) overlaps the box. Every comparison is made, without a branch, so
// that the look at who sees whom can ask it of all player ids in vector instructions.
inline bool Touches(const Sight_Box& box, float x, float y, float width, float height)
{
    return (x <= box.right) & (x + width >= box.left) & (y <= box.bottom) & (y + height >= box.top);
}

// A shot leaving (x, y) with velocity (vx, vy) that flies length pixels (or until it leaves the
// map) may show in the view (not grown) at some moment of its flight, however its watcher walks
// meanwhile (at most the walking speed toward it).
bool Shot_May_Show(const Sight_Box& view, float x, float y, float vx, float vy, float length, int map_width,
                   int map_height);
