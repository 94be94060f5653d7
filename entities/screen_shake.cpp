/*
 * Shakes the picture by holding a pushed modelview matrix for the whole shake and giving it a new
 * random offset each Update. The flag shake_running, shared by all shakes, lets one hold the
 * matrix at a time; Release gives both back, called from Update when time is up or from the
 * destructor.
 */
#include "entities/screen_shake.h"

#include "core/engine.h"
#include "game/clock.h"

#include <GL/gl.h>

#include <cstdlib>

namespace {
bool shake_running = false;
}

Screen_Shake::Screen_Shake(int magnitude_) : start_time(Current_Time), magnitude(magnitude_)
{
    persistent = true;
    if (magnitude <= 0)
        magnitude = 1;
    if (shake_running) {
        active = false;
        return;
    }
    glPushMatrix();
    owns_matrix = true;
    shake_running = true;
}

Screen_Shake::~Screen_Shake()
{
    // Deleted mid-shake (the World cleared at exit): give the matrix and the flag back.
    if (owns_matrix)
        Release();
}

bool Screen_Shake::Running()
{
    return shake_running;
}

bool Screen_Shake::Update()
{
    if (!active)
        return false;
    glLoadIdentity();
    const int sign = (std::rand() % 2 == 1) ? 1 : -1;
    const int offset_y = sign * (std::rand() % magnitude);
    const int offset_x = sign * (std::rand() % magnitude);
    glTranslatef(static_cast<float>(offset_x), static_cast<float>(offset_y), 0.0f);
    // Unsigned subtraction keeps the elapsed time right when the clock wraps; magnitude 15 shakes
    // for 375 ms.
    if (static_cast<uint32_t>(GetTime() - start_time) > static_cast<uint32_t>(magnitude) * 25u) {
        Release();
        active = false;
    }
    return active;
}

void Screen_Shake::Release()
{
    glLoadIdentity();
    glPopMatrix();
    shake_running = false;
    owns_matrix = false;
}
