#include "gui/chat_input.h"

#include "core/engine.h"
#include "graphics/texture.h"
#include "gui/messages.h"
#include "net/message_senders.h"

#include <SDL/SDL.h>

#include <string>

namespace {
// The glyph advance at the line's text scale of 0.65, rounded as the caret places it.
constexpr float CARET_STEP = 9.0f;
constexpr int KEY_T = SDLK_t;
}

void Chat_Input::Draw()
{
    Draw_Texture_Coloured(0, x, y, width, height, 0.5f, 0.5f, 0.5f, 0.8f);
}

bool Chat_Input::Update()
{
    Draw();
    Follow_Click();
    if (Caret_Visible() && focused)
        The_Messages->Draw_Text_Coloured(x + static_cast<float>(static_cast<int32_t>(length) - scroll) * CARET_STEP,
                                         y + 5.0f, "_", 0, text_scale, 1.0f, 1.0f, 1.0f, 1.0f);
    const std::string shown = Get_Text().substr(static_cast<std::size_t>(scroll), SHOWN);
    The_Messages->Draw_Text_Coloured(x, y + 5.0f, shown.c_str(), 0, text_scale, 1.0f, 1.0f, 1.0f, 1.0f);
    // Poll has already handed this key press to Handle_Event, while the line was not yet
    // focused, so the t itself is not typed. A t typed into the line, or one a talk has taken
    // (it forgets the presses), is not the game's and focuses nothing.
    if (The_Engine->input.Game_Key_Pressed(KEY_T))
        focused = true;
    return true;
}

void Chat_Input::Handle_Event(const SDL_Event& event)
{
    if (!focused)
        return;
    if (event.type == SDL_KEYDOWN) {
        const char typed = Typed_Character(event);
        if (event.key.keysym.sym == SDLK_BACKSPACE && length > 0) {
            text[--length] = '\0';
            if (length >= SCROLL_FROM)
                --scroll;
        } else if (typed != 0 && length < MAX_LENGTH) {
            text[length++] = typed;
            text[length] = '\0';
            if (length >= SCROLL_FROM + 1)
                ++scroll;
        }
        if (event.key.keysym.sym == SDLK_RETURN)
            Send_And_Clear();
        else if (event.key.keysym.sym == SDLK_ESCAPE)
            Clear_Line();
    }
}

bool Chat_Input::Holds_Keyboard() const
{
    return focused;
}

void Chat_Input::Send_And_Clear()
{
    Send_Chat_Text(text);
    Clear_Line();
}

void Chat_Input::Clear_Line()
{
    Clear_Text();
    scroll = 0;
    focused = false;
}
