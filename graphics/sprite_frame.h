#pragma once
// One cell of a sprite sheet: where it lies in the sheet's texture (fractions of the image size)
// and how big it is drawn (pixels).
#include <string>

struct Sprite_Frame {
    std::string name;
    float tex_left = 0.0f;
    float tex_top = 0.0f;
    float tex_right = 0.0f;
    float tex_bottom = 0.0f;
    float width = 0.0f;  // right - left, in image pixels
    float height = 0.0f; // bottom - top, in image pixels
};
