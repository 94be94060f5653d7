// zorva_city_picture OUTPUT.png: the city as the game draws it (the map's own Update: lower tiles,
// depth-sorted characters and scenery, upper tiles) around the plaza, with one character behind a
// tree, one in front of it and one walking behind a roof. Writes the 800 x 500 map view as a PNG.
// Run it on a display (scripts/with-xvfb); it works in a scratch folder that links data/.
#include "core/engine.h"
#include "graphics/screenshot.h"
#include "tests/support/test_window.h"
#include "tools/art/canvas.h"
#include "world/camera.h"
#include "world/character.h"
#include "world/map.h"
#include "world/world.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {
// A character in the player's clothes, standing still, drawn the way the players draw themselves.
class Standing : public Character {
public:
    Standing(float x_, float y_, int frame_) : frame(frame_)
    {
        x = x_;
        y = y_;
        width = 19;
        height = 37;
        sprites.Load("images/player/player");
    }
    void Draw() override { sprites.Draw_Frame(frame, x - float(Camera_X), y - float(Camera_Y)); }
    int frame;
};
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorva_city_picture OUTPUT.png\n");
        return 2;
    }
    const std::string output = std::filesystem::absolute(argv[1]).string();
    Test_Engine();
    Map map;
    map.Load_Map(0);

    constexpr int TRUNK_COLUMN = 44, TRUNK_ROW = 21; // a tree north of the plaza
    Camera_X = 30 * TILE_SIZE;
    Camera_Y = 16 * TILE_SIZE;
    // Feet north of the trunk: behind the canopy, only the head shows over it. Another with its
    // feet south of the trunk: in front of it.
    Standing behind(TRUNK_COLUMN * TILE_SIZE + 8, TRUNK_ROW * TILE_SIZE - 82, 0);
    Standing in_front(TRUNK_COLUMN * TILE_SIZE + 2, (TRUNK_ROW + 1) * TILE_SIZE - 18, 2);
    // Feet on the open row under the ridge of house B's roof: only the head shows above it.
    Standing behind_roof(53 * TILE_SIZE + 6, 18 * TILE_SIZE - 12, 1);

    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    map.Update();

    const Canvas view = Read_Back_Buffer(VIEW_WIDTH, VIEW_HEIGHT);
    SDL_GL_SwapBuffers();
    The_World.Clear(); // the city's NPC

    std::string error;
    if (!Write_Png_File(view, output, error)) {
        std::fprintf(stderr, "zorva_city_picture: cannot write %s %s\n", output.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s\n", output.c_str());
    return 0;
}
