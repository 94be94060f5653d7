/*
 * Keeps a scrollable history and redraws its visible part on every Update. Add_Line and the scroll
 * requests move first_line on without an upper check; Update clamps it before any line is read, so
 * the order of request, clamp, draw and trim matters.
 */
#include "gui/chat_window.h"

#include "graphics/texture.h"
#include "gui/button.h"
#include "gui/messages.h"
#include "gui/split_text.h"

#include <SDL/SDL.h>

namespace {
constexpr float LINE_SPACING = 10.0f;
constexpr float TEXT_SCALE = 0.65f;
constexpr float BUTTON_SIZE = 15.0f;
constexpr float BUTTON_GAP = 7.0f;
}

Chat_Window::Chat_Window()
{
    x = 35.0f;
    y = 510.0f;
    width = 450.0f;
    height = 55.0f;
    texture = 0;

    input.x = x;
    input.y = y + height;
    input.width = width;
    input.height = 18.0f;
    input.text_scale = TEXT_SCALE;
    input.masked = false;

    const float button_x = x + width + BUTTON_GAP;
    scroll_up_button = std::make_unique<Button>(button_x, y + 15.0f, BUTTON_SIZE, BUTTON_SIZE, "", "");
    scroll_down_button = std::make_unique<Button>(button_x, y + 35.0f, BUTTON_SIZE, BUTTON_SIZE, "", "");
}

Chat_Window::~Chat_Window() = default;

void Chat_Window::Draw()
{
    if (texture != 0)
        Draw_Texture(texture, x, y, width, height);
    else
        Draw_Texture_Coloured(0, x, y, width, height, 0.1f, 0.1f, 0.1f, 0.85f);
}

void Chat_Window::Add_Line(const std::string& text, float r, float g, float b)
{
    for (std::string& piece : Split_Text(text, LINE_WIDTH)) {
        lines.push_back(Chat_Line{std::move(piece), r, g, b});
        ++first_line;
    }
}

bool Chat_Window::Scroll_Asked(int key, Button& button)
{
    // The || skips button.Update when the key went down, so the button is not drawn in that frame
    // either.
    return Key_Went_Down(key) || !button.Update();
}

bool Chat_Window::Update()
{
    Draw();
    input.Update();

    if (Scroll_Asked(SDLK_1, *scroll_up_button) && first_line > 0)
        --first_line;
    if (Scroll_Asked(SDLK_2, *scroll_down_button))
        ++first_line;

    // The last full page starts at n - 5: with 12 lines first_line is at most 7, showing 7 to 11.
    // Fewer than 5 lines are handled apart because the unsigned subtraction would wrap.
    const std::size_t n = lines.size();
    if (n < LINES_SHOWN)
        first_line = 0;
    else if (first_line > n - LINES_SHOWN)
        first_line = static_cast<uint32_t>(n - LINES_SHOWN);

    for (uint32_t k = 0; k < LINES_SHOWN; ++k) {
        const std::size_t i = static_cast<std::size_t>(first_line) + k;
        if (i >= n)
            break;
        const Chat_Line& line = lines[i];
        The_Messages->Draw_Text_Coloured(x, y + LINE_SPACING * static_cast<float>(k), line.text.c_str(), 0,
                                         TEXT_SCALE, line.r, line.g, line.b, 1.0f);
    }

    // first_line is left alone here; if the cut makes it too large, the next Update clamps it.
    while (lines.size() > HISTORY)
        lines.pop_front();
    return true;
}
