/*
 * Draws the word on every Update, but fades and lifts it only once more than 100 ms have passed
 * since the last step.
 */
#include "entities/miss_text.h"

#include "core/engine.h"
#include "gui/messages.h"
#include "game/clock.h"
#include "world/camera.h"

namespace {
constexpr uint32_t STEP_MS = 100;
constexpr float FADE_PER_STEP = 0.05f;
constexpr float RISE_PER_STEP = 1.2f;
constexpr float SCALE = 0.8f;
}

Miss_Text::Miss_Text(float x_, float y_)
    : x(x_), y(y_), start_time(Current_Time), last_step_time(Current_Time)
{
}

bool Miss_Text::Update()
{
    The_Messages->Draw_Text_Coloured(x - float(Camera_X), y - float(Camera_Y), "miss", 0, SCALE, 1.0f,
                                     1.0f, 1.0f, alpha);
    const uint32_t now = GetTime();
    // Unsigned subtraction stays right when the clock wraps past 2^32.
    if (static_cast<uint32_t>(now - last_step_time) <= STEP_MS)
        return true;
    alpha -= FADE_PER_STEP;
    y -= RISE_PER_STEP;
    last_step_time = now;
    // From 1.0 at 0.05 a step: about twenty steps, rising some 24 pixels.
    return alpha > 0.0f;
}
