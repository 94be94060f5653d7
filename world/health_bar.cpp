/*
 * Turns the character's health stats into a bar placed relative to the camera, slightly above and
 * left of the character's position.
 */
#include "world/health_bar.h"

#include "graphics/texture.h"
#include "world/camera.h"
#include "world/character.h"

void Draw_Health_Bar(const Character& c)
{
    const auto health = c.Stats.find(STAT_HEALTH);
    const auto maximum = c.Stats.find(STAT_MAX_HEALTH);
    // The zero test also guards the division below.
    if (maximum == c.Stats.end() || maximum->second == 0)
        return;
    const float current = health == c.Stats.end() ? 0.0f : float(health->second);
    // The share is not clamped: 50 of 200 gives 8 pixels, 300 of 200 gives 48.
    const float width = current / float(maximum->second) * 32.0f;
    Draw_Texture_Coloured(0, c.x - float(Camera_X) - 5, c.y - float(Camera_Y) - 17, width, 10, 1.0f, 0.2f, 0.2f, 0.5f);
}
