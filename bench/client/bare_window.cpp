// The floor of the client's start-up and of its memory: the window the client opens (same mode,
// GL context attributes and caption) with the GL state and projection the client sets, cleared
// and shown, nothing else. After its first swap it prints its own memory (start_up_bench ends it
// at that swap, before the print).
#include "bench/client/client_window.h"

int main()
{
    if (!Open_Client_Window())
        return 1;
    Set_Client_Gl_State();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapBuffers();
    glFinish();
    Print_Own_Memory();
    SDL_Quit();
    return 0;
}
