// zorva_combat_picture OUTPUT.png: a moment of play on the city map, run through the World's
// own pass (map, player, NPCs, projectiles, effects, HUD): the player next to the city guide,
// who is selected, another player targeted with its health bar, a bullet and a rocket in flight
// and the explosion of an earlier rocket. Writes the whole 800 x 600 screen as a PNG, and fails
// unless each of these shows: the same moment drawn once more without it differs where it is.
// Run it on a display (scripts/with-xvfb); it works in a scratch folder that links data/.
#include "core/engine.h"
#include "core/game_loop.h"
#include "entities/bullet.h"
#include "entities/explosion.h"
#include "entities/npc.h"
#include "entities/player.h"
#include "entities/remote_player.h"
#include "entities/rocket.h"
#include "entities/weapon.h"
#include "graphics/screenshot.h"
#include "gui/messages.h"
#include "game/clock.h"
#include "net/network.h"
#include "tests/support/test_window.h"
#include "tools/art/canvas.h"
#include "world/camera.h"
#include "world/character.h"
#include "world/map.h"
#include "world/world.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <fstream>

namespace {
Manual_Clock picture_clock(50000);

// One in-game pass ms after the previous one, without the network's part.
void Pass(uint32_t ms)
{
    picture_clock.Advance(ms);
    glClear(GL_COLOR_BUFFER_BIT);
    The_Engine->Update();
    The_World.Run_Frame();
}

// Pixels in the rectangle that differ between the two pictures.
int Changed(const Canvas& a, const Canvas& b, int left, int top, int width, int height)
{
    int changed = 0;
    for (int y = std::max(top, 0); y < std::min(top + height, SCREEN_HEIGHT); ++y)
        for (int x = std::max(left, 0); x < std::min(left + width, SCREEN_WIDTH); ++x)
            changed += !(a.Get(x, y) == b.Get(x, y));
    return changed;
}

template <typename T> T* First_Of_Layer_1()
{
    for (Game_Object* object : The_World.Layer(1))
        if (T* found = dynamic_cast<T*>(object))
            return found;
    return nullptr;
}

// The same moment again (no time passes, the same dice for the rocket's flicker), read back.
Canvas Again()
{
    std::srand(21);
    Pass(0);
    Canvas picture = Read_Back_Buffer(SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_GL_SwapBuffers();
    return picture;
}
}

// Leaves out one thing after the other, each for one more drawing of the same moment, and tells
// what did not show where it should. Markers and bars come back; the shots and the blast are
// taken away for good (the picture is taken by then).
bool Check_What_It_Shows(const Canvas& screen, Npc& guide, Remote_Player& rival)
{
    bool shown = true;
    const auto expect = [&](const char* what, int changed, int at_least) {
        if (changed < at_least) {
            std::fprintf(stderr, "zorva_combat_picture: %s changes %d pixels, fewer than %d\n", what, changed, at_least);
            shown = false;
        }
    };
    const int guide_x = int(guide.x) - Camera_X, guide_y = int(guide.y) - Camera_Y;
    const int rival_x = int(rival.x) - Camera_X, rival_y = int(rival.y) - Camera_Y;
    // Else what follows would count changes that leaving out did not make.
    if (const int unsteady = Changed(screen, Again(), 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT); unsteady != 0) {
        std::fprintf(stderr, "zorva_combat_picture: drawing the same moment again changes %d pixels\n", unsteady);
        shown = false;
    }

    The_Player->selected_npc = nullptr;
    expect("the guide's marker", Changed(screen, Again(), guide_x - 6, guide_y - 4, 44, 62), 100);
    The_Player->selected_npc = &guide;
    The_Player->target = nullptr;
    expect("the rival's marker", Changed(screen, Again(), rival_x - 6, rival_y - 4, 44, 62), 100);
    The_Player->target = &rival;
    const int health = rival.Stats[0];
    rival.Stats[0] = rival.Stats[1]; // a full bar where it showed 60 %
    expect("the rival's health bar", Changed(screen, Again(), rival_x - 20, rival_y - 20, 60, 20), 10);
    rival.Stats[0] = health;

    Canvas before = Again();
    if (Explosion* blast = First_Of_Layer_1<Explosion>())
        blast->particles.clear();
    Canvas after = Again();
    expect("the explosion", Changed(before, after, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), 200);
    const std::pair<const char*, Projectile*> shots[] = {{"the bullet", First_Of_Layer_1<Bullet>()},
                                                         {"the rocket", First_Of_Layer_1<Rocket>()}};
    for (const auto& [what, shot] : shots) {
        if (shot == nullptr) {
            expect(what, 0, 1);
            continue;
        }
        const int x = int(shot->x) - Camera_X, y = int(shot->y) - Camera_Y;
        before = std::move(after);
        shot->x += 2000; // out of the view, where whatever it strikes is not seen
        after = Again();
        expect(what, Changed(before, after, x - 20, y - 20, 40, 40), 10);
    }
    return shown;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zorva_combat_picture OUTPUT.png MAP_OUTPUT.png\n");
        return 2;
    }
    const std::string output = std::filesystem::absolute(argv[1]).string();
    const std::string map_output = std::filesystem::absolute(argv[2]).string();
    Set_Clock_Source(&picture_clock);
    std::srand(20);
    Test_Engine();

    Create_Game_Singletons();

    The_Map->Load_Map(0);
    if (Npcs.empty()) {
        std::fprintf(stderr, "zorva_combat_picture: the city has no NPC\n");
        return 1;
    }
    Npc& guide = *Npcs.front();
    The_Player->x = guide.x - 70;
    The_Player->y = guide.y + 60;
    The_Player->name = "Ayla";
    Remote_Player& rival =
        The_Network->other_players.emplace(2, Remote_Player(2, guide.x + 190, guide.y + 10, "Bren", 0)).first->second;
    rival.Stats[0] = 60;

    Pass(1000); // the weapons are ready, the camera on the player
    The_Player->selected_npc = &guide;
    The_Player->target = &rival;
    The_Player->weapons[2]->Fire(*The_Player, rival.x + 260, rival.y - 160);
    Pass(30);
    Pass(30);
    // Where an earlier rocket struck.
    The_World.Register(new Explosion(int(The_Player->x) - Camera_X - 170, int(The_Player->y) - Camera_Y - 100, 500), 1);
    Pass(30);
    Pass(30);
    Pass(30);
    The_Player->weapons[0]->Fire(*The_Player, rival.x + 10, rival.y + 20);
    Pass(30);
    Pass(30);
    Pass(30);

    std::srand(21);
    Pass(0);
    const Canvas screen = Read_Back_Buffer(SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_GL_SwapBuffers();
    const bool as_claimed = Check_What_It_Shows(screen, guide, rival);
    // The same moment on the map the m key shows.
    The_Messages->play_keys.map_shown = true;
    Pass(30);
    The_Messages->play_keys.Draw();
    const Canvas map = Read_Back_Buffer(SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_GL_SwapBuffers();
    The_World.Clear();
    delete The_Network;

    for (const auto& [picture, path] : {std::pair{&screen, output}, std::pair{&map, map_output}}) {
        std::string error;
        if (!Write_Png_File(*picture, path, error)) {
            std::fprintf(stderr, "zorva_combat_picture: cannot write %s %s\n", path.c_str(), error.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return as_claimed ? 0 : 1;
}
