#include "net/local_player_place.h"

#include "core/console_line.h"
#include "entities/player.h"
#include "world/map.h"
#include "world/tile.h"

#include <iostream>

void Place_Local_Player(float x, float y)
{
    // Written so that a NaN fails every test.
    const bool on_the_map = x >= 0.0f && x < float(The_Map->columns * TILE_SIZE) && y >= 0.0f &&
                            y < float(The_Map->rows * TILE_SIZE);
    if (!on_the_map) {
        (Console_Line() << x << "  " << y << " <--- X,Y for us off the map, we stay where we were\n")
            .Write_To(std::cout);
        return;
    }
    The_Player->x = x;
    The_Player->y = y;
}
