/*
 * Reads the three header numbers, then turns each pixel rectangle into a draw size and texture
 * fractions.
 */
#include "graphics/image_description.h"

#include <sstream>
#include <string>

std::vector<Sprite_Frame> Read_Image_Description(std::string_view text)
{
    std::istringstream in{std::string(text)};
    std::string label;
    int image_width = 0;
    int image_height = 0;
    int count = 0;
    std::vector<Sprite_Frame> frames;
    if (!(in >> label >> image_width >> label >> image_height >> label >> count))
        return frames;

    const float w = static_cast<float>(image_width);
    const float h = static_cast<float>(image_height);
    for (int i = 0; i < count; ++i) {
        Sprite_Frame frame;
        float left = 0, top = 0, right = 0, bottom = 0;
        // A frame cut off midway is dropped whole, because it is stored only after all its values
        // were read.
        if (!(in >> label >> frame.name >> label >> left >> label >> top >> label >> right >> label >> bottom))
            break;
        // With left 32 and right 64 in an image 256 wide, width is 32 and the fractions are 0.125
        // and 0.25.
        frame.width = right - left;
        frame.height = bottom - top;
        frame.tex_left = left / w;
        frame.tex_top = top / h;
        frame.tex_right = right / w;
        frame.tex_bottom = bottom / h;
        frames.push_back(std::move(frame));
    }
    return frames;
}
