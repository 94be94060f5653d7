#pragma once
// Scenery: a picture placed on the map (a tree, a roof, a lamp) that is depth-sorted with the
// characters, so a character can stand behind it. A Drawable, so every copy is in the Drawables
// list: a map keeps its scenery in a vector and growing it keeps the list right.
#include "world/drawable.h"

#include <cstdint>
#include <string>

class Scenery : public Drawable {
public:
    float x = 0, y = 0; // top-left, map pixels
    uint32_t reserved_1 = 0;
    float depth_offset = 0; // added to y for the depth key
    float width = 0, height = 0;
    uint32_t reserved_2 = 0;
    std::string image_path;
    unsigned texture = 0;

    // Drawn only when one of its edges lies inside the view (strictly).
    bool Is_In_View() const;
    void Draw() override;
    float Get_Depth() override { return y + depth_offset; }
};
