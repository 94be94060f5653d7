#pragma once
// The colours and the one drawing call every front-end screen writes its texts with (font set 0).
#include <string>

struct Text_Colour {
    float r, g, b, a;
};

constexpr Text_Colour SCREEN_GREEN{0.2f, 1.0f, 0.2f, 1.0f};
constexpr Text_Colour SCREEN_RED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Text_Colour SCREEN_GREY{0.5f, 0.5f, 0.5f, 1.0f};

void Draw_Screen_Text(float x, float y, const std::string& text, float scale, Text_Colour colour);
