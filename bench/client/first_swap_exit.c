/* Preloaded into a program whose start-up is being timed: its first buffer swap is shown, then
   the program ends at once, so the time to exit is the time to the first picture. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>

void SDL_GL_SwapBuffers(void)
{
    void (*real_swap)(void) = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    if (real_swap)
        real_swap();
    _exit(0);
}
