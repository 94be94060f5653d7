#pragma once
// Text_Box: a white box the player types into once a left click has given it the focus. It holds
// at most width / 14 characters (the font's advance at scale 1), takes only printable ASCII
// (32..126) and Backspace, and can mask its text for passwords. A click anywhere else takes the
// focus away; each box decides for itself, so at most the clicked one keeps it.
#include "gui/widget.h"

#include <cstdint>
#include <string>

class Text_Box : public Widget {
public:
    // Everything zero or empty: the chat input line fills its fields itself.
    Text_Box();
    Text_Box(float x, float y, float width, float height, const std::string& label, bool masked,
             float text_scale);
    // Starts with initial_text, cut to the box's capacity.
    Text_Box(float x, float y, float width, float height, const std::string& label,
             const std::string& initial_text, bool masked, float text_scale);

    bool Update() override;
    void Handle_Event(const SDL_Event& event) override;

    std::string Get_Text() const;
    // Replaces the text; a value longer than the buffer keeps what fits.
    void Set_Text(const std::string& value);

    // Characters this box holds: the integer part of width / 14.
    uint32_t Max_Chars() const;

    static constexpr uint32_t BUFFER_SIZE = 1024;

    bool focused = false;
    char text[BUFFER_SIZE] = {};
    uint32_t length = 0;
    std::string label;
    bool masked = false;
    float text_scale = 0.0f;

protected:
    // The printable character (32..126) a key-down event types, or 0 for none.
    static char Typed_Character(const SDL_Event& event);
    // Takes the focus on a left click inside, drops it on a left click elsewhere.
    void Follow_Click();
    // Caret due in this half of the 500 ms blink period.
    static bool Caret_Visible();
    void Clear_Text();
};
