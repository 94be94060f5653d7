/*
 * Flies one bullet: both constructors settle the velocity, then share Start, which sets up the
 * flight and flies a time-stamped shot on at once. Update moves it, tests wall, range and local
 * character in that order, and draws it if none of them ended it. The bullet does not remove
 * itself; false from Update says it is over.
 */
#include "entities/bullet.h"

#include "core/engine.h"
#include "entities/projectile_flight.h"
#include "entities/spark_burst.h"
#include "graphics/texture.h"
#include "world/camera.h"
#include "world/character.h"
#include "game/collision.h"
#include "world/world.h"

namespace {
constexpr int SPARKS = 10;

unsigned bullet_texture = 0;
bool bullet_texture_loaded = false;
}

Bullet::Bullet(float x_, float y_, float aim_x, float aim_y, Character* shooter, uint32_t timestamp)
{
    x = x_;
    y = y_;
    Aim_Projectile(*this, aim_x, aim_y, BULLET_SHOT.speed);
    Start(x_, y_, shooter, timestamp);
}

Bullet::Bullet(Character* shooter, float x_, float y_, float vx_, float vy_, uint32_t timestamp)
{
    // Set before Start, whose catching up flies the bullet on by this velocity.
    vx = vx_;
    vy = vy_;
    Start(x_, y_, shooter, timestamp);
}

void Bullet::Start(float x_, float y_, Character* shooter, uint32_t timestamp)
{
    Start_Flight(BULLET_SHOT, x_, y_);
    owner = shooter;
    if (timestamp != 0)
        Catch_Up(*this, Time_On_The_Wire(timestamp));
}

bool Bullet::Update()
{
    if (!Flies())
        return false;
    y += Time_Step * vy;
    x += Time_Step * vx;
    if (In_Wall()) {
        Hit_Wall();
        return false;
    }
    if (Distance_Flown() >= float(range))
        return false;
    // Another player's bullet that reaches us just ends: the server says what it did.
    if (Local_Character != nullptr && owner != Local_Character && Boxes_Overlap(*Local_Character, *this)) {
        Hit_Character();
        return false;
    }
    if (Strictly_On_Screen(*this))
        Draw();
    return !hit;
}

void Bullet::Draw()
{
    // One texture serves every bullet, fetched at the first draw; the separate flag keeps a handle
    // of 0 from being fetched again.
    if (!bullet_texture_loaded) {
        bullet_texture = Get_Texture("images/bullets/bullet.png");
        bullet_texture_loaded = true;
    }
    Draw_Texture(bullet_texture, x - float(Camera_X), y - float(Camera_Y), width, height);
}

void Bullet::Hit_Wall()
{
    The_World.Register(new Spark_Burst(static_cast<int>(x - float(Camera_X)),
                                       static_cast<int>(y - float(Camera_Y)), SPARKS),
                       1);
}

// Nothing to do here: Update ends the flight itself by returning false.
void Bullet::Hit_Character()
{
}
