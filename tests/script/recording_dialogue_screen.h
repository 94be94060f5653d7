#pragma once
// A Dialogue_Screen for tests: records what each frame draws and hands out scripted key events.
// The window drains the queue in two places: between two nodes (right after clearing) and in every
// frame of a shown node (after the node is drawn). Tests script the two kinds apart: each entry of
// node_frames is what one frame of a shown node finds in the queue, each entry of between_nodes
// what one drain between nodes finds. Once a list runs out, its drains find nothing.
#include "script/dialogue_screen.h"

#include <SDL/SDL_keysym.h>

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct Drawn_Text {
    float x, y;
    std::string text;
    int set;
    float scale;
    float red, green, blue, alpha;
};

struct Drawn_Frame {
    bool panel = false;
    std::vector<Drawn_Text> texts;

    // The texts of this frame, in drawing order.
    std::vector<std::string> Strings() const
    {
        std::vector<std::string> out;
        for (const Drawn_Text& t : texts)
            out.push_back(t.text);
        return out;
    }
};

inline Talk_Event Key(int sym) { return {Talk_Event::KEY_DOWN, sym}; }
inline Talk_Event Quit_Event() { return {Talk_Event::QUIT, 0}; }
inline Talk_Event Other_Event() { return {Talk_Event::OTHER, 0}; }

class Recording_Dialogue_Screen : public Dialogue_Screen {
public:
    using Batch = std::vector<Talk_Event>;

    std::vector<Batch> node_frames;
    std::vector<Batch> between_nodes;

    std::vector<Drawn_Frame> frames; // one per buffer swap
    int clears = 0;
    int quits = 0;
    int between_drains = 0;
    int node_drains = 0;
    // A talk that never ends is a failure; after this many frames the screen presses q.
    std::size_t frame_limit = 2000;

    void Clear() override
    {
        ++clears;
        current = Drawn_Frame{};
    }

    bool Poll_Event(Talk_Event& event) override
    {
        if (!draining) {
            draining = true;
            position = 0;
            batch = Next_Batch();
        }
        if (position < batch.size()) {
            event = batch[position++];
            return true;
        }
        draining = false;
        return false;
    }

    const uint8_t* Key_State() override { return key_state; }

    void Draw_Panel() override { current.panel = true; }

    void Draw_Text_Coloured(float x, float y, const std::string& text, int set, float scale, float red,
                            float green, float blue, float alpha) override
    {
        current.texts.push_back({x, y, text, set, scale, red, green, blue, alpha});
    }

    void Swap_Buffers() override
    {
        frames.push_back(current);
        current = Drawn_Frame{};
    }

    void Set_Quit() override { ++quits; }

    // Frames that showed a node (the panel is drawn only then).
    std::vector<Drawn_Frame> Node_Frames() const
    {
        std::vector<Drawn_Frame> out;
        for (const Drawn_Frame& f : frames)
            if (f.panel)
                out.push_back(f);
        return out;
    }

private:
    Batch Next_Batch()
    {
        if (frames.size() >= frame_limit) {
            ADD_FAILURE() << "the talk did not end after " << frame_limit << " frames";
            return {Key(SDLK_q)};
        }
        // A node frame draws its panel before it drains the queue; a drain between nodes follows
        // the clear directly.
        if (current.panel) {
            const std::size_t i = node_drains++;
            return i < node_frames.size() ? node_frames[i] : Batch{};
        }
        const std::size_t i = between_drains++;
        return i < between_nodes.size() ? between_nodes[i] : Batch{};
    }

    Drawn_Frame current;
    bool draining = false;
    Batch batch;
    std::size_t position = 0;
    uint8_t key_state[4] = {};
};

// Installs a screen for the life of the object.
class Installed_Screen {
public:
    explicit Installed_Screen(Dialogue_Screen& screen) { Set_Dialogue_Screen(&screen); }
    ~Installed_Screen() { Set_Dialogue_Screen(nullptr); }
    Installed_Screen(const Installed_Screen&) = delete;
    Installed_Screen& operator=(const Installed_Screen&) = delete;
};
