// One in-game frame on the city map, as the main loop runs it after the network: the World's
// pass (the map with every character and scenery back to front, the player's input and camera,
// the NPCs, the projectiles' flight and drawing, the HUD) and then Hit_Projectiles. Arg 0: the
// player and the city's own NPCs only. Arg 1: a crowd of 255 characters and 1000 projectiles
// in flight around the player, all on open ground and none touching a character, so that none
// ends and every frame costs the same. The projectiles hover (Time_Step 0): a moving shot costs
// the same arithmetic, wall test, range test, overlap test and drawing. The hit test is also
// measured alone.
#include "bench/cannot_measure.h"
#include "core/engine.h"
#include "core/game_loop.h"
#include "entities/bullet.h"
#include "entities/player.h"
#include "entities/remote_player.h"
#include "entities/rocket.h"
#include "gui/messages.h"
#include "game/clock.h"
#include "net/network.h"
#include "tests/support/test_window.h"
#include "world/camera.h"
#include "world/character.h"
#include "game/collision.h"
#include "world/collision_grid.h"
#include "world/map.h"
#include "world/projectile.h"
#include "world/world.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
constexpr int CROWD = 255; // characters on the map, the player included
constexpr int SHOTS = 1000;
// A character's cell in the crowd: its 19 x 37 rectangle at the top, its shots in the band
// below it, clear of it and of the neighbours.
constexpr int CELL_WIDTH = 48, CELL_HEIGHT = 60;

void Set_Up_Game_Once()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Test_Engine();
    Create_Game_Singletons();
    The_Map->Load_Map(0);
}

// No solid tile and no character (the city's NPCs) in the rectangle.
bool Open_Ground(int left, int top, int width, int height)
{
    for (const Body* c : Characters)
        if (c != The_Player && c->x < float(left + width) && float(left) < c->x + c->width + 1 &&
            c->y < float(top + height) && float(top) < c->y + c->height + 1)
            return false;
    for (int row = top / TILE_SIZE; row <= (top + height) / TILE_SIZE; ++row)
        for (int column = left / TILE_SIZE; column <= (left + width) / TILE_SIZE; ++column)
            if (Tile_Flags(column, row) & TILE_SOLID)
                return false;
    return true;
}

// Top-left corners of open cells, nearest to (x, y) first, as many as wanted.
std::vector<std::pair<int, int>> Open_Cells_Around(int x, int y, int wanted)
{
    std::vector<std::pair<int, int>> cells;
    for (int ring = 0; ring < 60 && int(cells.size()) < wanted; ++ring) {
        for (int row = -ring; row <= ring; ++row)
            for (int column = -ring; column <= ring; ++column) {
                if (std::max(std::abs(row), std::abs(column)) != ring || int(cells.size()) >= wanted)
                    continue;
                const int left = x + column * CELL_WIDTH;
                const int top = y + row * CELL_HEIGHT;
                if (left >= 0 && top >= 0 && Open_Ground(left, top, CELL_WIDTH - 1, CELL_HEIGHT - 1))
                    cells.push_back({left, top});
            }
    }
    return cells;
}

// Fills the city around the plaza with the crowd (or leaves it alone) and undoes it at the end.
class Scene {
public:
    Scene(benchmark::State& state, bool crowded) : state(state)
    {
        Set_Clock_Source(&clock);
        Set_Up_Game_Once();
        Current_Time = clock.Now();
        Time_Step = 0.0f;
        const int plaza_x = 45 * TILE_SIZE, plaza_y = 17 * TILE_SIZE;
        const auto cells = Open_Cells_Around(plaza_x, plaza_y, CROWD);
        if (int(cells.size()) < CROWD) {
            Cannot_Measure(state, "the city has too little open ground for the crowd");
            ready = false;
            return;
        }
        The_Player->x = float(cells[0].first);
        The_Player->y = float(cells[0].second);
        if (crowded)
            Fill(cells);
        characters = Characters.size();
        shots = Projectiles.size();
    }
    ~Scene()
    {
        if (ready && Projectiles.size() != shots) {
            std::fprintf(stderr, "%zu of %zu projectiles ended\n", shots - Projectiles.size(), shots);
            Mark_Not_Measured(state, "projectiles ended during the benchmark");
        }
        state.counters["characters"] = double(characters);
        state.counters["projectiles"] = double(shots);
        // Back to the city alone for the next case.
        The_World.Remove_Transient();
        The_Network->other_players.clear();
        The_Map->Load_Map(0);
        Set_Clock_Source(nullptr);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool ready = true;

private:
    void Fill(const std::vector<std::pair<int, int>>& cells)
    {
        // The player and the city's NPCs count in the crowd.
        const int others = CROWD - int(Characters.size());
        for (int i = 1; i <= others; ++i) {
            const auto id = static_cast<uint8_t>(i + 1);
            The_Network->other_players.emplace(
                id, Remote_Player(id, float(cells[i].first), float(cells[i].second), "crowd", The_Player->map_id));
        }
        int made = 0;
        for (int i = 0; i <= others && made < SHOTS; ++i) {
            const float left = float(cells[i].first), top = float(cells[i].second);
            Character* shooter = (i == 0) ? static_cast<Character*>(The_Player)
                                          : static_cast<Character*>(&The_Network->other_players.at(uint8_t(i + 1)));
            for (int b = 0; b < 3 && made < SHOTS; ++b, ++made)
                The_World.Register(new Bullet(left + float(8 * b), top + 41, left + 900, top + 41, shooter, 0), 1);
            if (made < SHOTS) {
                The_World.Register(new Rocket(left + 24, top + 45, left + 24, top - 900, shooter, 0), 1);
                ++made;
            }
        }
    }

    benchmark::State& state;
    Manual_Clock clock{100000};
    size_t characters = 0;
    size_t shots = 0;
};

void BM_In_Game_Frame(benchmark::State& state)
{
    Scene scene(state, state.range(0) != 0);
    if (!scene.ready)
        return;
    for (auto _ : state) {
        The_World.Run_Frame();
        Hit_Projectiles();
        glFinish();
    }
}
BENCHMARK(BM_In_Game_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The hit test alone: every character of the map against every projectile.
void BM_Hit_Projectiles(benchmark::State& state)
{
    Scene scene(state, state.range(0) != 0);
    if (!scene.ready)
        return;
    for (auto _ : state)
        Hit_Projectiles();
}
BENCHMARK(BM_Hit_Projectiles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
