#pragma once
// Rocket: the launcher's missile (ROCKET_SHOT: its size, speed and range), drawn turned along its flight with a flickering glow
// behind it. It ends at a wall (explosion and screen shake) or when a character is hit.
#include "world/projectile.h"

#include <cstdint>

class Character;

class Rocket : public Projectile {
public:
    // From (x, y) towards the aim point; timestamp as for Bullet.
    Rocket(float x, float y, float aim_x, float aim_y, Character* shooter, uint32_t timestamp);

    bool Update() override;
    void Draw() override;
    void Hit_Wall() override;
    void Hit_Character() override;

    float angle = 0.0f; // direction of flight, degrees (0 = +x, 90 = down)
};
