#pragma once
// Chat_Input: the line under the chat window. It holds up to 255 characters and shows a window
// of at most 50 of them that follows the end of the text. A click on it or the T key gives it
// the focus; Return sends the line (also an empty one) and Escape throws it away, and both drop
// the focus. While it has the focus it holds the keyboard: the game's keys and the quit key
// are letters and commands of the line only.
#include "gui/text_box.h"

#include <cstdint>

class Chat_Input : public Text_Box {
public:
    static constexpr uint32_t MAX_LENGTH = 255;
    // Characters shown at once, and the length from which the shown window starts to scroll.
    static constexpr uint32_t SHOWN = 50;
    static constexpr uint32_t SCROLL_FROM = 49;

    bool Update() override;
    void Draw() override;
    void Handle_Event(const SDL_Event& event) override;
    bool Holds_Keyboard() const override;

    // Index of the first character shown: always max(0, length - 49).
    int32_t scroll = 0;

private:
    void Send_And_Clear();
    void Clear_Line();
};
