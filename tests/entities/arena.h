#pragma once
// A small open floor for the entity tests: a grid of walkable tiles (everything outside it is
// solid), a manual clock that also moves the frame time, and a World emptied after each test.
#include "core/engine.h"
#include "net/clock.h"
#include "world/camera.h"
#include "world/collision_grid.h"
#include "world/tile.h"
#include "world/world.h"

#include <cstdint>

class Arena {
public:
    Arena(int columns, int rows) : grid(rows, std::vector<Tile>(columns))
    {
        Set_Clock_Source(&clock);
        Current_Time = Previous_Time = clock.Now();
        Time_Step = 0.0f;
        Camera_X = Camera_Y = 0;
        Set_Collision_Grid(&grid);
    }
    ~Arena()
    {
        The_World.Clear();
        Set_Collision_Grid(nullptr);
        Set_Clock_Source(nullptr);
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    void Make_Solid(int column, int row) { grid[row][column].flags = TILE_SOLID; }

    // The clock and the frame time move on together; Time_Step becomes the step.
    void Advance(uint32_t ms)
    {
        clock.Advance(ms);
        Previous_Time = Current_Time;
        Current_Time = clock.Now();
        Time_Step = static_cast<float>(ms) * 0.001f;
    }

    Manual_Clock clock{100000};
    Tile_Grid grid;
};
