#pragma once
// The game's own Dialogue_Screen: the window's event queue, keyboard state and frame
// (core/window_frame.h), the Engine's quit flag, and the panel and font of Messages.
#include "script/dialogue_screen.h"

class Game_Dialogue_Screen final : public Dialogue_Screen {
public:
    void Clear() override;
    bool Poll_Event(Talk_Event& event) override;
    const uint8_t* Key_State() override;
    void Draw_Panel() override;
    void Draw_Text_Coloured(float x, float y, const std::string& text, int set, float scale,
                            float red, float green, float blue, float alpha) override;
    void Swap_Buffers() override;
    void Set_Quit() override;
};
