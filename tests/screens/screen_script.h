#pragma once
// Drives a front-end screen frame by frame. Step n runs just before the swap of the screen's
// frame n: it reads what that frame drew and queues the input the next frame polls. Once the
// steps are used up the script presses Escape every frame, and a screen that still runs after
// 300 more frames fails the test.
#include "tests/gui/gui_fixture.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class Screen_Script {
public:
    using Step = std::function<void()>;

    Screen_Script& Then(Step step);
    // Left button down over (x, y) after this frame, up after the next: the click is seen by the
    // frame that follows this step.
    Screen_Script& Click(int x, int y);
    // Key-down events with their Unicode values, all seen by the next frame.
    Screen_Script& Type(const std::string& characters);
    Screen_Script& Escape();
    Screen_Script& Idle(std::size_t frames);

    // Runs screen with the steps watching its frames; the button is let go afterwards.
    void Run(const std::function<void()>& screen);

    // Frames the screen swapped during Run, and whether it left before the steps ran out.
    std::size_t frames = 0;
    bool left_early() const { return frames < steps.size(); }

private:
    std::vector<Step> steps;
    bool button_down = false;
    int button_x = 0;
    int button_y = 0;
};

// The pixels of region hold something other than black.
bool Lit(Region region);

struct Text_Colour;

// The band where a text drawn at (x, y) with this scale lands (without its outer pixel rows).
Region Text_Region(float x, float y, const std::string& text, float scale);
// The frame shows exactly text at (x, y) in its region: the region is read, then cleared and
// the text drawn there alone for comparison (so call it after every other look at the frame).
bool Shows_Text(float x, float y, const std::string& text, float scale, const Text_Colour& colour);
