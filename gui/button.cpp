/*
 * Settles the hover state once per Update by choosing the current texture, and Draw reads the
 * state back from that choice.
 */
#include "gui/button.h"

#include "graphics/texture.h"

namespace {
// Has to differ from the 0 of a missing normal image: with equal values Hovered would be true
// without the mouse, and a plain button would always show its hover colour.
constexpr unsigned NO_HOVER_IMAGE = 1;
}

Button::Button(float x, float y, float width, float height, const std::string& normal_image,
               const std::string& hover_image)
{
    this->x = x;
    this->y = y;
    this->width = width;
    this->height = height;
    normal_texture = normal_image.empty() ? 0 : Get_Texture(normal_image);
    hover_texture = hover_image.empty() ? NO_HOVER_IMAGE : Get_Texture(hover_image);
    texture = normal_texture;
}

bool Button::Update()
{
    texture = normal_texture;
    if (Contains_Inclusive(Get_Mouse_Position())) {
        texture = hover_texture;
        if (Left_Button_Pressed())
            return false;
    }
    Draw();
    return true;
}

void Button::Draw()
{
    if (normal_texture != 0) {
        Widget::Draw();
        return;
    }
    if (Hovered())
        Draw_Texture_Coloured(0, x, y, width, height, 0.5f, 0.6f, 0.5f, 0.8f);
    else
        Draw_Texture_Coloured(0, x, y, width, height, 0.4f, 0.3f, 0.4f, 0.9f);
}
