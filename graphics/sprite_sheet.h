#pragma once
// A sprite sheet: one image cut into frames by its description file (see image_description.h).
// Characters draw themselves from one. The sheet is plain data until it is drawn, so code that
// never draws (the server's copy of a character) may hold one without a window.
#include "graphics/sprite_frame.h"

#include <string>
#include <vector>

class Sprite_Sheet {
public:
    // Image base_path + ".png" through Get_Texture, frames from base_path + ".txt"; the frames of
    // an earlier Load are replaced.
    void Load(const std::string& base_path);

    // Frame number frame at its own pixel size, top-left corner at screen point (x, y), untinted.
    // A frame number the sheet does not have draws nothing.
    void Draw_Frame(int frame, float x, float y) const;

    // The same quad in the texture's own colours at 40 % of its alpha.
    void Draw_Frame_Translucent(int frame, float x, float y) const;

    unsigned texture = 0;
    std::vector<Sprite_Frame> frames; // frame number = index

private:
    const Sprite_Frame* Frame(int frame) const;
    void Draw_Quad(const Sprite_Frame& f, float x, float y) const;
};
