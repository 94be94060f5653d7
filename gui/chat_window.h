#pragma once
// Chat_Window: the five-line chat history above the input line during play, with two small
// buttons (and the 1 and 2 keys) to scroll it. Lines are added through Add_Line, cut to 49
// characters; the history keeps the newest 150 lines.
#include "gui/chat_input.h"
#include "gui/chat_line.h"
#include "gui/widget.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class Button;

class Chat_Window : public Widget {
public:
    static constexpr uint32_t LINE_WIDTH = 49;
    static constexpr uint32_t LINES_SHOWN = 5;
    static constexpr std::size_t HISTORY = 150;

    Chat_Window();
    ~Chat_Window() override;

    // Background, input line, scrolling, the shown lines, then the cut to the newest 150.
    bool Update() override;
    void Draw() override;

    // Splits text into pieces of 49 and appends them; the view moves down one line per piece.
    void Add_Line(const std::string& text, float r, float g, float b);

    Chat_Input input;
    std::deque<Chat_Line> lines; // oldest at the front
    std::unique_ptr<Button> scroll_up_button;
    std::unique_ptr<Button> scroll_down_button;
    uint32_t first_line = 0; // index in lines of the top line shown

private:
    // The key went down in this frame, or else the button was clicked (it is then not drawn).
    static bool Scroll_Asked(int key, Button& button);
};
