/*
 * Keeps one editable line of text, worked on from two sides. Handle_Event changes the buffer on
 * key presses, while Update draws the box once per frame and moves the focus. Both rely on text
 * holding length characters followed by a zero byte. Drawing goes through The_Messages, which must
 * exist before the first Update.
 */
#include "gui/text_box.h"

#include "gui/messages.h"
#include "game/clock.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstring>

namespace {
// 1 / 14 as the box computes it: widths of 200, 250, 300 and 600 give 14, 17, 21 and 42.
constexpr float CHARS_PER_PIXEL = 0.071428575f;
constexpr float TEXT_COLOUR[4] = {0.2f, 1.0f, 0.2f, 1.0f};
constexpr float GLYPH_ADVANCE = 14.0f;
constexpr char FIRST_PRINTABLE = 32;
constexpr char LAST_PRINTABLE = 126;
}

Text_Box::Text_Box()
{
    u_span = 0.0f;
    v_span = 0.0f;
}

Text_Box::Text_Box(float x, float y, float width, float height, const std::string& label, bool masked,
                   float text_scale)
    : label(label), masked(masked), text_scale(text_scale)
{
    // These are the base class's fields, which an initialiser list cannot set, and the parameters
    // hide their names.
    this->x = x;
    this->y = y;
    this->width = width;
    this->height = height;
}

Text_Box::Text_Box(float x, float y, float width, float height, const std::string& label,
                   const std::string& initial_text, bool masked, float text_scale)
    : Text_Box(x, y, width, height, label, masked, text_scale)
{
    // Max_Chars reads width, which the delegated constructor has already set.
    Set_Text(initial_text.substr(0, Max_Chars()));
}

uint32_t Text_Box::Max_Chars() const
{
    return static_cast<uint32_t>(width * CHARS_PER_PIXEL);
}

std::string Text_Box::Get_Text() const
{
    return std::string(text, length);
}

void Text_Box::Set_Text(const std::string& value)
{
    // One byte stays free for the terminator, so at most 1023 characters are kept.
    length = static_cast<uint32_t>(std::min<std::size_t>(value.size(), BUFFER_SIZE - 1));
    std::memcpy(text, value.data(), length);
    // Clearing the whole tail also wipes what a longer earlier text left behind.
    std::fill(text + length, text + BUFFER_SIZE, '\0');
}

void Text_Box::Clear_Text()
{
    Set_Text("");
}

char Text_Box::Typed_Character(const SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN)
        return 0;
    // SDL 1.2 fills this field only while its Unicode translation is enabled. Control keys such as
    // Backspace (8) and Return (13) fall below the range and give 0.
    const uint16_t unicode = event.key.keysym.unicode;
    if (unicode < FIRST_PRINTABLE || unicode > LAST_PRINTABLE)
        return 0;
    return static_cast<char>(unicode);
}

void Text_Box::Follow_Click()
{
    if (Left_Button_Pressed())
        focused = Contains_Inclusive(Get_Mouse_Position());
}

bool Text_Box::Caret_Visible()
{
    // Remainders 251 to 499 show the caret, 0 to 250 hide it.
    return GetTime() % 500 > 250;
}

bool Text_Box::Update()
{
    const auto& c = TEXT_COLOUR;
    Draw();
    Follow_Click();
    // The caret follows the last character: with three typed it stands at x + 3 * 14 + 10 = x +
    // 52.
    if (Caret_Visible() && focused)
        The_Messages->Draw_Text_Coloured(x + static_cast<float>(length) * GLYPH_ADVANCE + 10.0f, y + 15.0f, "_",
                                         0, text_scale, c[0], c[1], c[2], c[3]);
    The_Messages->Draw_Text_Coloured(x, y - 15.0f * text_scale, label.c_str(), 0, text_scale, c[0], c[1], c[2],
                                     c[3]);
    // Masking changes only the drawn copy; the buffer keeps the real characters.
    const std::string shown = masked ? std::string(length, '*') : Get_Text();
    The_Messages->Draw_Text_Coloured(x + 10.0f, y + 15.0f, shown.c_str(), 0, text_scale, c[0], c[1], c[2], c[3]);
    return true;
}

void Text_Box::Handle_Event(const SDL_Event& event)
{
    if (!focused || event.type != SDL_KEYDOWN)
        return;
    const char typed = Typed_Character(event);
    // The length check keeps the unsigned count from wrapping below zero. Backspace in an empty
    // box reaches the second branch, where its character code counts as 0 and nothing is typed.
    if (event.key.keysym.sym == SDLK_BACKSPACE && length > 0) {
        text[--length] = '\0';
    } else if (typed != 0 && length < std::min(Max_Chars(), BUFFER_SIZE - 1)) {
        text[length++] = typed;
        text[length] = '\0';
    }
}
