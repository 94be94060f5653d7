#pragma once
// One particle of an effect: a short trail of points that follow the same path, each a fixed
// time behind the one before and fainter, drawn as one closed line loop in screen space. The
// origin is fixed when the particle is made; later camera moves do not shift it.
#include <cstdint>
#include <vector>

struct Trail_Point {
    float x, y;
    float alpha; // 1 for the head, fading towards the tail
};

class Trail_Particle {
public:
    // colour packs red in byte 0, green in byte 1 and blue in byte 2; angle is in degrees
    // (0 = +x, 90 = down); gravity is the base of the downward drift (0 = none); lifetime and
    // spacing (the delay between two trail points) are in milliseconds. Starts at Current_Time.
    Trail_Particle(int origin_x, int origin_y, int colour, float speed, int angle, float gravity,
                   int point_count, int lifetime, float spacing);

    // Draws the trail as it stands at Current_Time; false once the last point has outlived the
    // lifetime.
    bool Update();

    // The trail at time now: the points inside the drawing area (1..798 x 1..498) go to visible,
    // in trail order; the head position is refreshed. False once the particle is over.
    bool Trace(uint32_t now, std::vector<Trail_Point>& visible);

    uint32_t start_time;
    int origin_x, origin_y;
    int head_x, head_y;
    int angle;
    float gravity;
    float speed;
    int point_count;
    int lifetime;
    float spacing;
    float red, green, blue;
    float direction_x, direction_y;
};
