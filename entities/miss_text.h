#pragma once
// Miss_Text: the word "miss" over a character whom a shot missed; it rises and fades over about
// two seconds. It lives in map pixels, so it stays over the spot of the miss as the camera moves.
#include "world/game_object.h"

#include <cstdint>

class Miss_Text : public Game_Object {
public:
    // At (x, y), map pixels.
    Miss_Text(float x, float y);

    // Draws the word; every 100 ms it rises 1.2 px and fades by 0.05; false once faded out.
    bool Update() override;

    float x, y;
    uint32_t start_time;
    uint32_t last_step_time;
    float alpha = 1.0f;
};
