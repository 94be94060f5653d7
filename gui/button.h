#pragma once
// Button: a picture that swaps to its hover image under the mouse, or a plain coloured quad when
// it has no images. Update answers false in the frame of a left click on it, and the button is
// not drawn in that frame; that answer is how a screen learns of the click.
#include "gui/widget.h"

#include <string>

class Button : public Widget {
public:
    // Empty paths give no image (normal 0, hover 1); otherwise both images are cached loads.
    Button(float x, float y, float width, float height, const std::string& normal_image,
           const std::string& hover_image);

    bool Update() override;
    void Draw() override;

    // Shown under the mouse; 1 without images, then only compared with texture, never bound.
    unsigned hover_texture = 1;
    unsigned normal_texture = 0;

private:
    bool Hovered() const { return texture == hover_texture; }
};
