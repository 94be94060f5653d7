#pragma once
// Bullet: the shot of the two guns (BULLET_SHOT: its size, speed and range). It ends at a wall (sparks), at
// the end of its range, or on touching a character other than its shooter; damage is the
// server's business, never decided here. Bullets made with new live in Free_Blocks: every shot
// that arrives makes one.
#include "core/free_blocks.h"
#include "world/projectile.h"

#include <cstdint>

class Character;

class Bullet : public Projectile, public Recycled<Bullet> {
public:
    // From (x, y) towards the aim point. A shot from a message carries its time stamp and is
    // flown on for the time it spent on the way; 0 means fired now.
    Bullet(float x, float y, float aim_x, float aim_y, Character* shooter, uint32_t timestamp);
    // From (x, y) with a given velocity (the bullets of a burst).
    Bullet(Character* shooter, float x, float y, float vx, float vy, uint32_t timestamp);

    bool Update() override;
    void Draw() override;
    void Hit_Wall() override;
    void Hit_Character() override;

private:
    void Start(float x, float y, Character* shooter, uint32_t timestamp);
};
