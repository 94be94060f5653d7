/*
 * Connects the dialogue window to the running game by forwarding its calls to the window frame, to
 * Messages and to the engine. Drawing and quitting do nothing while Messages or the engine does
 * not exist.
 */
#include "script/game_dialogue_screen.h"

#include "core/engine.h"
#include "core/window_frame.h"
#include "gui/messages.h"
#include "gui/widget.h"

namespace {
Game_Dialogue_Screen game_screen;
// Null selects game_screen. Just the pointer is kept, so an installed screen must live until it is
// replaced.
Dialogue_Screen* installed_screen = nullptr;
}

Dialogue_Screen& Current_Dialogue_Screen()
{
    return installed_screen != nullptr ? *installed_screen : game_screen;
}

void Set_Dialogue_Screen(Dialogue_Screen* screen)
{
    installed_screen = screen;
}

void Game_Dialogue_Screen::Clear()
{
    Clear_Frame();
}

bool Game_Dialogue_Screen::Poll_Event(Talk_Event& event)
{
    return Next_Window_Event(event);
}

const uint8_t* Game_Dialogue_Screen::Key_State()
{
    return Window_Key_State();
}

void Game_Dialogue_Screen::Draw_Panel()
{
    if (The_Messages == nullptr)
        return;
    if (Widget* panel = The_Messages->Find_GUI_Widget("Chat_GUI"))
        panel->Update();
}

void Game_Dialogue_Screen::Draw_Text_Coloured(float x, float y, const std::string& text, int set, float scale,
                                              float red, float green, float blue, float alpha)
{
    if (The_Messages != nullptr)
        The_Messages->Draw_Text_Coloured(x, y, text.c_str(), static_cast<unsigned>(set), scale, red, green, blue,
                                         alpha);
}

void Game_Dialogue_Screen::Swap_Buffers()
{
    End_Frame();
}

void Game_Dialogue_Screen::Set_Quit()
{
    // This raises a flag and returns; the dialogue loop that called it has to end by its own
    // decision.
    if (The_Engine != nullptr)
        The_Engine->quit = true;
}
