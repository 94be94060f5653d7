#include "screens/screen_frame.h"

#include "core/engine.h"

#include <SDL/SDL.h>
#include <GL/gl.h>

namespace {
std::function<void()> frame_observer;
}

bool Begin_Screen_Frame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    The_Engine->input.Poll();
    return The_Engine->quit;
}

void End_Screen_Frame()
{
    if (frame_observer)
        frame_observer();
    SDL_GL_SwapBuffers();
}

void Set_Screen_Frame_Observer(std::function<void()> observer)
{
    frame_observer = std::move(observer);
}
