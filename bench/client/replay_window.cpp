// The floor of the client's memory in game: the client's window (same mode and GL context
// attributes, same GL state), the textures the client held, its font's display lists, and one
// recorded in-game pass drawn again and again, in a process of its own. Prints its own memory.
//   replay_window SCENE_FILE PASSES
#include "bench/client/client_window.h"
#include "bench/client/gl_recorder.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: replay_window SCENE_FILE PASSES\n");
        return 2;
    }
    Gl_Scene scene;
    if (!Read_Gl_Scene(argv[1], scene) || !Open_Client_Window())
        return 1;
    Set_Client_Gl_State();
    Make_Scene_Objects(scene);
    const int passes = std::atoi(argv[2]);
    for (int i = 0; i < passes; ++i) {
        Replay_Gl(scene.pass);
        SDL_GL_SwapBuffers();
    }
    glFinish();
    // The scene's own copy of the pixels and calls is this program's reading, not the drawing's.
    scene = Gl_Scene();
    Print_Own_Memory();
    SDL_Quit();
    return 0;
}
