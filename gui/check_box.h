#pragma once
// Check_Box: a 16 x 16 box that a left click strictly inside (edges excluded) ticks or clears,
// with an optional caption on one of four sides. Each box loads its own copies of the two images.
#include "gui/widget.h"

#include <cstdint>
#include <string>

class Check_Box : public Widget {
public:
    // label_side: 0 centred above, 1 right, 2 centred below, 3 left; any other draws no label.
    Check_Box(float x, float y, const std::string& label, int32_t label_side, bool checked);

    bool Update() override;
    void Draw() override;

    unsigned unchecked_texture = 0;
    unsigned checked_texture = 0;
    bool checked = false;
    std::string label;
    int32_t label_side = 0;
};
