// Map reading and movement collision, without a window:
//   build/bench/world/world_bench
#include "world/character.h"
#include "game/collision.h"
#include "world/collision_grid.h"
#include "world/map_file.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

std::string City_Bytes()
{
    std::ifstream in(ZORVA_DATA_DIR "/cityA.map", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Read_City_Map(benchmark::State& state)
{
    const std::string bytes = City_Bytes();
    for (auto _ : state) {
        Map_Read_Result read = Read_Map_File(bytes, "cityA.map");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(Read_City_Map)->Unit(benchmark::kMicrosecond);

// One pass of a walker's sweep (a 16 ms frame: two 10 ms steps) on the city, with n other
// characters on the map standing where nobody walks: the character walk is the cost that grows.
void Sweep_One_Frame(benchmark::State& state)
{
    Map_Read_Result read = Read_Map_File(City_Bytes(), "cityA.map");
    Set_Collision_Grid(&read.map->grid);
    std::vector<std::unique_ptr<Character>> crowd;
    for (int i = 0; i < state.range(0); ++i) {
        auto c = std::make_unique<Character>();
        c->x = float(100 + (i % 20) * 40);
        c->y = float(1700 + (i / 20) * 2);
        c->width = 19;
        c->height = 37;
        crowd.push_back(std::move(c));
    }
    Character walker;
    walker.width = 19;
    walker.height = 37;
    walker.vx = 200;
    for (auto _ : state) {
        walker.x = 200;
        walker.y = 900; // along the main street
        benchmark::DoNotOptimize(Sweep_Move(walker.World(), walker, 16, walker.vx, walker.vy));
    }
    Set_Collision_Grid(nullptr);
}
BENCHMARK(Sweep_One_Frame)->Arg(0)->Arg(32)->Arg(255);

} // namespace

BENCHMARK_MAIN();
