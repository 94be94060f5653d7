#pragma once
// A small open map for the entity tests: a Map of walkable tiles (everything outside it is
// solid) that is also the collision grid, a manual clock that moves the frame time with it,
// and a World emptied after each test.
#include "core/engine.h"
#include "game/clock.h"
#include "world/camera.h"
#include "world/map.h"
#include "game/tile.h"
#include "world/world.h"

#include <GL/gl.h>

#include <cstdint>
#include <memory>

class Arena {
public:
    Arena(int columns, int rows) : map(std::make_unique<Map>())
    {
        map->columns = columns;
        map->rows = rows;
        map->grid.assign(rows, std::vector<Tile>(columns));
        Set_Clock_Source(&clock);
        Current_Time = Previous_Time = clock.Now();
        Time_Step = 0.0f;
        Camera_X = Camera_Y = 0;
    }
    ~Arena()
    {
        // Mesa's software renderer crashes at exit on drawing that was never flushed.
        glFinish();
        The_World.Clear();
        map.reset();
        Set_Clock_Source(nullptr);
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    void Make_Solid(int column, int row) { map->grid[row][column].flags = TILE_SOLID; }

    // The clock and the frame time move on together; Time_Step becomes the step.
    void Advance(uint32_t ms)
    {
        clock.Advance(ms);
        Previous_Time = Current_Time;
        Current_Time = clock.Now();
        Time_Step = static_cast<float>(ms) * 0.001f;
    }

    std::unique_ptr<Map> map; // The_Map while the arena lasts
    Manual_Clock clock{100000};
};
