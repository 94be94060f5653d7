// zorva_combat_picture OUTPUT.png: a moment of play on the city map, run through the World's
// own pass (map, player, NPCs, projectiles, effects, HUD): the player next to the city guide,
// who is selected, another player targeted with its health bar, a bullet and a rocket in flight
// and the explosion of an earlier rocket. Writes the whole 800 x 600 screen as a PNG.
// Run it on a display (scripts/with-xvfb); it works in a scratch folder that links data/.
#include "core/engine.h"
#include "core/game_loop.h"
#include "entities/explosion.h"
#include "entities/npc.h"
#include "entities/player.h"
#include "entities/remote_player.h"
#include "entities/weapon.h"
#include "graphics/screenshot.h"
#include "gui/messages.h"
#include "net/clock.h"
#include "net/network.h"
#include "tests/support/test_window.h"
#include "tools/art/canvas.h"
#include "world/camera.h"
#include "world/character.h"
#include "world/map.h"
#include "world/world.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
    The_Player->Wear_Coat_Of_Name();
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

    const Canvas screen = Read_Back_Buffer(SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_GL_SwapBuffers();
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
    return 0;
}
