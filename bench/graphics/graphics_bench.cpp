// Costs of the graphics work done every frame or every load: reading a sheet description, and
// drawing a chat line of text (one glCallLists per string; the bytes outside the font are
// dropped on the way, which must stay cheap next to the call itself).
#include "core/engine.h"
#include "graphics/font.h"
#include "graphics/image_description.h"
#include "tests/support/test_window.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <string>

namespace {
const std::string PLAYER_DESCRIPTION = "WIDTH: 84\nHEIGHT: 39\nFRAMES: 4\n"
                                       "NAME: down LEFT: 1 TOP: 1 RIGHT: 20 BOTTOM: 38\n"
                                       "NAME: up LEFT: 22 TOP: 1 RIGHT: 41 BOTTOM: 38\n"
                                       "NAME: left LEFT: 43 TOP: 1 RIGHT: 62 BOTTOM: 38\n"
                                       "NAME: right LEFT: 64 TOP: 1 RIGHT: 83 BOTTOM: 38\n";

void BM_Read_Image_Description(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Read_Image_Description(PLAYER_DESCRIPTION));
}
BENCHMARK(BM_Read_Image_Description);

const Font& Bench_Font()
{
    static Font font = [] {
        Test_Engine();
        Font f;
        f.Load();
        return f;
    }();
    return font;
}

// A full chat line (49 characters) per call; range(0) = 1 finishes the GL work every call.
void BM_Draw_Text_Coloured(benchmark::State& state)
{
    const Font& font = Bench_Font();
    const std::string line(49, 'w');
    for (auto _ : state) {
        font.Draw_Text_Coloured(35, 510, line, 0, 0.65f, 1, 1, 1, 1);
        if (state.range(0) != 0)
            glFinish();
    }
    glFinish();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_Draw_Text_Coloured)->Arg(0)->Arg(1);
}

BENCHMARK_MAIN();
