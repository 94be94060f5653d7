/*
 * Toggles on a click and draws the image for the current state, with the caption placed by
 * estimating its width from the character count.
 */
#include "gui/check_box.h"

#include "graphics/texture.h"
#include "gui/messages.h"

#include <optional>

namespace {
constexpr float BOX_SIZE = 16.0f;
// The caption's placement assumes 15 px per character.
constexpr float LABEL_CHAR_WIDTH = 15.0f;
constexpr float LABEL_GAP = 15.0f;
}

Check_Box::Check_Box(float x, float y, const std::string& label, int32_t label_side, bool checked)
    : unchecked_texture(Load_Texture("images/misc/un_checked_box.png")),
      checked_texture(Load_Texture("images/misc/checked_box.png")),
      checked(checked),
      label(label),
      label_side(label_side)
{
    this->x = x;
    this->y = y;
    width = BOX_SIZE;
    height = BOX_SIZE;
}

bool Check_Box::Update()
{
    // Tested before Draw, so the new state shows in the same frame.
    if (Contains_Strict(Get_Mouse_Position()) && Left_Button_Pressed())
        checked = !checked;
    Draw();
    return true;
}

void Check_Box::Draw()
{
    Draw_Texture(checked ? checked_texture : unchecked_texture, x, y, width, height);
    if (label.empty())
        return;

    const float n = static_cast<float>(label.size());
    struct Point {
        float x, y;
    };
    // Stays empty for an unknown side, and then no caption is drawn. With x = 100 and a
    // 4-character label, sides 0 and 2 start at 100 - 7.5 * 4 = 70, side 3 at 100 - 60 = 40 and
    // side 1 at 131.
    std::optional<Point> at;
    switch (label_side) {
    case 0: at = Point{x - LABEL_CHAR_WIDTH / 2 * n, y - LABEL_GAP}; break;
    case 1: at = Point{x + width + LABEL_GAP, y}; break;
    case 2: at = Point{x - LABEL_CHAR_WIDTH / 2 * n, y + height}; break;
    case 3: at = Point{x - LABEL_CHAR_WIDTH * n, y}; break;
    default: break;
    }
    if (at)
        The_Messages->Draw_Text_Coloured(at->x, at->y, label.c_str(), 0, 1.0f, 0.2f, 1.0f, 0.2f, 1.0f);
}
