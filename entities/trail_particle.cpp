/*
 * Computes and draws a particle's trail from its age alone, so no position is carried from pass to
 * pass. Trace places each point on the path at its own delayed time and collects the visible ones;
 * Update draws those and passes on whether the particle still lives.
 */
#include "entities/trail_particle.h"

#include "core/engine.h"

#include <GL/gl.h>

#include <cmath>

namespace {
constexpr float RADIANS_PER_DEGREE = 0.017453292f;

// The drawing area keeps a one-pixel margin inside the 800 x 500 map view.
bool Inside_Drawing_Area(float x, float y)
{
    return x >= 1.0f && x <= 798.0f && y >= 1.0f && y <= 498.0f;
}

float Colour_Byte(int colour, int shift)
{
    // Shifts the wanted byte down and scales it to 0..1, so 255 becomes 1.0.
    return static_cast<float>((colour >> shift) & 0xFF) / 255.0f;
}
}

Trail_Particle::Trail_Particle(int origin_x_, int origin_y_, int colour, float speed_, int angle_,
                               float gravity_, int point_count_, int lifetime_, float spacing_)
    : start_time(Current_Time), origin_x(origin_x_), origin_y(origin_y_), head_x(origin_x_),
      head_y(origin_y_), angle(angle_), gravity(gravity_), speed(speed_),
      point_count(point_count_), lifetime(lifetime_), spacing(spacing_),
      red(Colour_Byte(colour, 0)), green(Colour_Byte(colour, 8)), blue(Colour_Byte(colour, 16)),
      direction_x(std::cos(static_cast<float>(angle_) * RADIANS_PER_DEGREE) * 1000.0f),
      direction_y(std::sin(static_cast<float>(angle_) * RADIANS_PER_DEGREE) * 1000.0f)
{
}

bool Trail_Particle::Trace(uint32_t now, std::vector<Trail_Point>& visible)
{
    visible.clear();
    // The unsigned difference gives the right age even when the clock has wrapped since the start.
    const float age = static_cast<float>(static_cast<uint32_t>(now - start_time));
    for (int i = 0; i < point_count; ++i) {
        // At age 50 with a spacing of 20, the first three points stand at times 50, 30 and 10.
        const float t = age - static_cast<float>(i) * spacing;
        // Tested before the distance is worked out: an old particle's age need not fit an int.
        if (t > static_cast<float>(lifetime)) {
            // Points expire from the head backwards, so the particle is over only when the last
            // one has expired.
            if (i == point_count - 1)
                return false;
            continue;
        }
        // Speed is in pixels per second: 500 ms at 1400 gives 700 pixels. A point still well
        // before its start comes out negative.
        const int travelled = (static_cast<int>(t) * static_cast<int>(speed)) / 1000;
        if (travelled < 0)
            return true; // this point has not been emitted yet, nor have those behind it
        // The direction was stored times 1000, and this factor cancels it.
        const float along = static_cast<float>(travelled) * 0.001f;
        const float px = static_cast<float>(origin_x) + along * direction_x;
        // The drift grows as a power of the seconds flown: a gravity of 20 adds 20 pixels after
        // one second and 400 after two.
        const float py = static_cast<float>(origin_y) + along * direction_y +
                         std::pow(gravity, t * 0.001f);
        // The head is refreshed even when it lies outside the drawing area.
        if (i == 0) {
            head_x = static_cast<int>(px);
            head_y = static_cast<int>(py);
        }
        if (Inside_Drawing_Area(px, py))
            visible.push_back({px, py, 1.0f - static_cast<float>(i) / static_cast<float>(point_count)});
    }
    return true;
}

bool Trail_Particle::Update()
{
    static std::vector<Trail_Point> visible; // reused: effects draw hundreds of particles a pass
    const bool alive = Trace(Current_Time, visible);
    // Unbinds the texture so that the lines show their plain colour.
    glBindTexture(GL_TEXTURE_2D, 0);
    glBegin(GL_LINE_LOOP);
    for (const Trail_Point& point : visible) {
        glColor4f(red, green, blue, point.alpha);
        glVertex3f(point.x, point.y, 0.0f);
    }
    glEnd();
    return alive;
}
