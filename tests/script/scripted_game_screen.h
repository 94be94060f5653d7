#pragma once
// The game's own dialogue screen with a test's keys: before each frame of a shown node drains
// the queue, the next scripted keys go into SDL's real event queue (SDL_PushEvent), so they are
// read, translated and acted on exactly as a player's would be, and always in the frame meant.
#include "script/game_dialogue_screen.h"
#include "tests/support/test_window.h"

#include <SDL/SDL.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class Scripted_Game_Screen : public Dialogue_Screen {
public:
    // Keys (SDL symbols) pushed as key-down and key-up in one frame of a shown node each.
    std::vector<std::vector<int>> node_frames;
    // Called for every frame of a shown node just before its swap, with the frame's number.
    std::function<void(std::size_t)> before_swap;
    std::size_t node_frames_shown = 0;
    // The texts each shown node frame drew, in drawing order.
    std::vector<std::vector<std::string>> texts;

    void Clear() override { game.Clear(); }
    bool Poll_Event(Talk_Event& event) override { return game.Poll_Event(event); }
    const uint8_t* Key_State() override { return game.Key_State(); }
    void Draw_Panel() override
    {
        game.Draw_Panel();
        in_node_frame = true;
        texts.emplace_back();
        if (node_frames_shown < node_frames.size())
            for (int key : node_frames[node_frames_shown])
                Press_Key(key);
    }
    void Draw_Text_Coloured(float x, float y, const std::string& text, int set, float scale, float red,
                            float green, float blue, float alpha) override
    {
        if (in_node_frame)
            texts.back().push_back(text);
        game.Draw_Text_Coloured(x, y, text, set, scale, red, green, blue, alpha);
    }
    void Swap_Buffers() override
    {
        if (in_node_frame) {
            if (before_swap)
                before_swap(node_frames_shown);
            ++node_frames_shown;
            in_node_frame = false;
        }
        game.Swap_Buffers();
    }
    void Set_Quit() override { game.Set_Quit(); }

private:
    Game_Dialogue_Screen game;
    bool in_node_frame = false;
};
