// zorva_city_picture OUTPUT.png: the city as the game draws it (the map's own Update: lower tiles,
// depth-sorted characters and scenery, upper tiles) around the plaza, with one character behind a
// tree, one in front of it and one walking behind a roof. Writes the 800 x 500 map view as a PNG,
// and fails unless the picture shows what it claims: against the same view drawn without them,
// the hidden ones show only their heads and the one in front its body. Run it on a display (scripts/with-xvfb); it works in a scratch folder that links data/.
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

// Pixels of the rows top .. top + rows of the character's 19-pixel-wide frame that differ
// between the two views.
int Changed(const Canvas& bare, const Canvas& drawn, const Character& c, int top, int rows)
{
    int changed = 0;
    const int left = int(c.x) - Camera_X, first = int(c.y) - Camera_Y + top;
    for (int y = first; y < first + rows; ++y)
        for (int x = left; x < left + 19; ++x)
            changed += !(bare.Get(x, y) == drawn.Get(x, y));
    return changed;
}

Canvas Draw_View(Map& map)
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    map.Update();
    Canvas view = Read_Back_Buffer(VIEW_WIDTH, VIEW_HEIGHT);
    SDL_GL_SwapBuffers();
    return view;
}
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
    const Canvas bare = Draw_View(map);
    // Feet north of the trunk: behind the canopy, only the head shows over it. Another with its
    // feet south of the trunk: in front of it.
    Standing behind(TRUNK_COLUMN * TILE_SIZE + 8, TRUNK_ROW * TILE_SIZE - 82, 0);
    Standing in_front(TRUNK_COLUMN * TILE_SIZE + 2, (TRUNK_ROW + 1) * TILE_SIZE - 18, 2);
    // Feet on the open row under the ridge of house B's roof: only the head shows above it.
    Standing behind_roof(53 * TILE_SIZE + 6, 18 * TILE_SIZE - 12, 1);

    const Canvas view = Draw_View(map);
    The_World.Clear(); // the city's NPC

    // Heads are the frame's top 12 rows, bodies the 17 above the feet. A hidden body is covered
    // by the canopy or the roof for the most part: far less of it shows than of the one in front.
    const int front_body = Changed(bare, view, in_front, 20, 17);
    struct Expectation {
        const char* who;
        const Character& character;
        bool hidden;
    };
    const Expectation expectations[] = {
        {"the character behind the tree", behind, true},
        {"the character in front of the tree", in_front, false},
        {"the character behind the roof", behind_roof, true},
    };
    bool as_claimed = true;
    for (const Expectation& e : expectations) {
        const int head = Changed(bare, view, e.character, 0, 12);
        const int body = Changed(bare, view, e.character, 20, 17);
        const bool body_hidden = body * 3 < front_body * 2;
        if (head == 0 || body_hidden != e.hidden) {
            std::fprintf(stderr, "zorva_city_picture: %s shows %d head pixels and %d body pixels (%d in front)\n",
                         e.who, head, body, front_body);
            as_claimed = false;
        }
    }

    std::string error;
    if (!Write_Png_File(view, output, error)) {
        std::fprintf(stderr, "zorva_city_picture: cannot write %s %s\n", output.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s\n", output.c_str());
    return as_claimed ? 0 : 1;
}
