#pragma once
// Screen_Shake: jolts everything drawn after it by a few random pixels each pass, for
// magnitude x 25 ms. Only one shake acts at a time: a shake made while another runs ends at its
// first update without effect. Persistent, so a map change does not cut a shake short.
#include "world/game_object.h"

#include <cstdint>

class Screen_Shake : public Game_Object {
public:
    // magnitude: largest offset + 1, in pixels; values below 1 count as 1.
    explicit Screen_Shake(int magnitude);
    ~Screen_Shake() override;
    Screen_Shake(const Screen_Shake&) = delete;
    Screen_Shake& operator=(const Screen_Shake&) = delete;

    bool Update() override;

    // True while a shake holds the modelview matrix.
    static bool Running();

    bool owns_matrix = false;
    uint32_t start_time;
    int magnitude;
    bool active = true;

private:
    void Release();
};
