/*
 * Fills one particle group with a blast and plays its sound. The constructor sizes three families
 * from the room left, adds the smoke, then counts the lot. Each Add method appends to the same
 * list, so the order of the calls sets both the dice sequence and the order of drawing.
 */
#include "entities/explosion.h"

#include "core/sound_board.h"
#include "entities/random_int.h"
#include "world/camera.h"

Explosion::Explosion(int x, int y, int count)
{
    // x and y are screen pixels, so the camera is added to place the sound in the map; it plays
    // even when no particle can be made.
    The_Sound_Board.Play_At(Sound_Effect::Explosion, float(x + Camera_X), float(y + Camera_Y));
    if (Room_For(1) == 0)
        return; // the screen is full of particles already
    // A count of 500 with enough room gives 83: 166 flash, 83 cloud and 166 ember particles. The
    // division drops the remainder, so a count below 6 leaves only smoke.
    const int sixth = Room_For(count) / 6;
    Add_Flash(x, y, 2 * sixth);
    Add_Cloud(x, y, sixth);
    Add_Embers(x, y, 2 * sixth);
    Add_Smoke(x, y);
    Count();
}

// In every family the dice are thrown in a fixed order, so one seed always gives the same blast.

void Explosion::Add_Flash(int x, int y, int count)
{
    for (int i = 0; i < count; ++i) {
        // Thrown into locals because C++ does not fix the order in which function arguments are
        // evaluated. A draw of 0 gives -31, packed as 225.
        const int red = Random_Int(30) - 31;
        const int green = Random_Int(30) - 31;
        const int blue = Random_Int(30) - 106;
        const int spacing = Random_Int(18) + 5;
        const int lifetime = Random_Int(175) + 100;
        const int angle = Random_Int(360);
        const int speed = Random_Int(1200) + 500;
        particles.emplace_back(x, y, Pack_Colour(red, green, blue), static_cast<float>(speed),
                               angle, 0.0f, 3, lifetime, static_cast<float>(spacing));
    }
}

void Explosion::Add_Cloud(int x, int y, int count)
{
    for (int i = 0; i < count; ++i) {
        const int red = Random_Int(30) - 31;
        const int green = Random_Int(30) - 106;
        const int blue = Random_Int(30) + 80;
        const int lifetime = Random_Int(300);
        const int angle = Random_Int(360);
        const int speed = Random_Int(400) + 300;
        particles.emplace_back(x, y, Pack_Colour(red, green, blue), static_cast<float>(speed),
                               angle, 0.0f, 3, lifetime, 20.0f);
    }
}

void Explosion::Add_Embers(int x, int y, int count)
{
    for (int i = 0; i < count; ++i) {
        const int red = Random_Int(30) - 31;
        const int green = Random_Int(30) + 50;
        const int blue = Random_Int(30) + 50;
        const int lifetime = Random_Int(700);
        const int points = Random_Int(3) + 1;
        const int angle = Random_Int(360);
        const int speed = Random_Int(400);
        particles.emplace_back(x, y, Pack_Colour(red, green, blue), static_cast<float>(speed),
                               angle, 0.0f, points, lifetime, 40.0f);
    }
}

void Explosion::Add_Smoke(int x, int y)
{
    // The bound is thrown anew before every puff: at least 5, at most 10.
    for (int i = 0; i < Random_Int(5) + 5; ++i) {
        const int red = Random_Int(30) - 31;
        const int green = Random_Int(30) - 31;
        const int blue = Random_Int(30) - 31;
        const int lifetime = Random_Int(500) + 500;
        const int points = Random_Int(5) + 1;
        const int angle = Random_Int(360);
        const int speed = Random_Int(100) + 200;
        // Smoke alone passes a nonzero value after the angle; the other three families pass 0.
        particles.emplace_back(x, y, Pack_Colour(red, green, blue), static_cast<float>(speed),
                               angle, 15.0f, points, lifetime, 40.0f);
    }
}
