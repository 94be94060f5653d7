/*
 * Flies a rocket, draws it turned along its path and sets off the effects of a wall hit. The
 * constructor fixes velocity and angle and replays the delay of a stamped shot; each Update then
 * moves the rocket, calls Draw inside a matrix of its own, and tests for a wall, a hit or the end
 * of the range. Draw relies on that matrix, because it places the rocket at the origin.
 */
#include "entities/rocket.h"

#include "core/engine.h"
#include "entities/explosion.h"
#include "entities/projectile_flight.h"
#include "entities/random_int.h"
#include "entities/screen_shake.h"
#include "graphics/texture.h"
#include "world/camera.h"
#include "world/character.h"
#include "world/world.h"

#include <GL/gl.h>

#include <cmath>
#include <iostream>

namespace {
constexpr int EXPLOSION_PARTICLES = 500;
constexpr int SHAKE_MAGNITUDE = 15;

unsigned rocket_texture = 0;
bool rocket_texture_loaded = false;
unsigned glow_texture = 0;
bool glow_texture_loaded = false;

unsigned Rocket_Texture()
{
    if (!rocket_texture_loaded) {
        rocket_texture = Get_Texture("images/bullets/rocket.png");
        rocket_texture_loaded = true;
    }
    return rocket_texture;
}

unsigned Glow_Texture()
{
    if (!glow_texture_loaded) {
        glow_texture = Get_Texture("images/bullets/particle.png");
        glow_texture_loaded = true;
    }
    return glow_texture;
}

// Degrees of the flight direction; the half turn for leftward flight uses 3.14, so a rocket
// flying left points a hair off 180.
float Flight_Angle(float dx, float dy)
{
    // A vertical flight would divide by zero, so it gets a quarter turn with the sign of dy: 90
    // down, -90 up. atan alone covers only rightward directions; for dx = -10, dy = 10 it gives
    // -45 degrees, and the added half turn makes that about 135.
    const float radians = dx == 0.0f ? std::copysign(1.5707964f, dy) : std::atan(dy / dx);
    return (radians + (dx < 0.0f ? 3.14f : 0.0f)) * 57.29578f;
}
}

Rocket::Rocket(float x_, float y_, float aim_x, float aim_y, Character* shooter, uint32_t timestamp)
{
    // Aim_Projectile reads p.x and p.y, so the start position has to be set before it.
    Start_Flight(ROCKET_SHOT, x_, y_);
    owner = shooter;
    Aim_Projectile(*this, aim_x, aim_y, ROCKET_SHOT.speed);
    angle = Flight_Angle(aim_x - x_, aim_y - y_);
    if (timestamp != 0) {
        const uint32_t latency = Time_On_The_Wire(timestamp);
        std::cout << latency << " <--- how long it took to get a projectile fired mesg" << '\n';
        Catch_Up(*this, latency);
    }
}

bool Rocket::Update()
{
    if (!Flies())
        return false;
    y += Time_Step * vy;
    x += Time_Step * vx;
    if (Strictly_On_Screen(*this)) {
        glBindTexture(GL_TEXTURE_2D, Rocket_Texture());
        glPushMatrix();
        glLoadIdentity();
        glTranslatef(x - float(Camera_X), y - float(Camera_Y), 0.0f);
        glRotatef(angle, 0.0f, 0.0f, 1.0f);
        Draw();
        glPopMatrix();
    }
    // Tested after glPopMatrix, because Hit_Wall creates a Screen_Shake, which may push a matrix
    // and leave it on the stack beyond this call.
    if (In_Wall()) {
        Hit_Wall();
        return false;
    }
    return Distance_Flown() < float(range) ? !hit : false;
}

void Rocket::Draw()
{
    if (!Strictly_On_Screen(*this))
        return;
    // The glow trails behind the nose, which sits at the origin of the turned frame.
    const float r = float(Random_Int(50));
    const float g = float(Random_Int(50));
    const float b = float(Random_Int(50));
    const float a = float(Random_Int(100));
    // Additive blending lets the glow only brighten what lies under it; normal alpha blending is
    // put back before the rocket itself is drawn.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, Glow_Texture());
    glColor4f(r * 0.01f, g * 0.01f, b * 0.01f, a * 0.01f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-width, height);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(0.0f, height);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-width, 0.0f);
    glEnd();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Draw_Texture(Rocket_Texture(), 0.0f, 0.0f, width, height);
}

void Rocket::Hit_Wall()
{
    // Map position to screen position: x = 1000 with Camera_X = 600 becomes 400.
    const int screen_x = static_cast<int>(x - float(Camera_X));
    const int screen_y = static_cast<int>(y - float(Camera_Y));
    The_World.Register(new Explosion(screen_x, screen_y, EXPLOSION_PARTICLES), 1);
    The_World.Register(new Screen_Shake(SHAKE_MAGNITUDE), 0);
}

void Rocket::Hit_Character()
{
}
