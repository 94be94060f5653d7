/*
 * Wraps the window's frame calls for the front-end screens and holds the one observer handed to
 * each End_Frame.
 */
#include "screens/screen_frame.h"

#include "core/window_frame.h"

namespace {
std::function<void()> frame_observer;
}

bool Begin_Screen_Frame()
{
    return Begin_Frame();
}

void End_Screen_Frame()
{
    End_Frame(frame_observer);
}

void Set_Screen_Frame_Observer(std::function<void()> observer)
{
    frame_observer = std::move(observer);
}
