#pragma once
// Shot: a projectile in flight as the game's rules see it: its body, where it started, how far it
// may fly and who fired it. The flight rules below are the client's, the server's and the bot's.
#include "game/body.h"

#include <cstdint>

struct Collision_World;
struct Shot_Rule;

struct Shot : Body {
    const Body* owner = nullptr; // the shooter, not owned; never hit by its own shot
    float start_x = 0, start_y = 0;
    int32_t range = 0; // pixels
    bool hit = false;
};

// Starts a flight at (x, y) with the rule's rectangle and range; no hit yet.
void Start_Flight(Shot& shot, const Shot_Rule& rule, float x, float y);

// Straight-line distance flown since the start point.
float Distance_Flown(const Shot& shot);
// It has flown its range.
bool Past_Range(const Shot& shot);

// The flight can go on: its start is a number and its speed a number above zero. Any other (a
// shot aimed at a point too far off to measure, a broken server's) never reaches its range, so it
// ends at once.
bool Flies(const Shot& shot);

// The wall test: the left edge's column, rows trunc(y) / 32 through (trunc(y) + trunc(height)) /
// 32 of the world's grid; true when any of them is solid.
bool In_Wall(const Collision_World& world, const Shot& shot);
