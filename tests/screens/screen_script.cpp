/*
 * Plays a queue of input steps into a screen, one step per frame, and reads the window's pixels
 * back for checks. Run hooks the frame observer and then calls the screen, which blocks until it
 * closes; the steps act from inside its frames. When they are used up, Escape is pressed in every
 * frame until the screen returns.
 */
#include "tests/screens/screen_script.h"

#include "core/engine.h"
#include "screens/screen_frame.h"

#include <SDL/SDL.h>

#include <cstdlib>

namespace {
constexpr std::size_t FRAMES_AFTER_STEPS = 300;
}

Screen_Script& Screen_Script::Then(Step step)
{
    steps.push_back(std::move(step));
    return *this;
}

Screen_Script& Screen_Script::Click(int x, int y)
{
    // Press and release are separate steps, so the screen gets a frame between them.
    Then([this, x, y] {
        Real_Mouse_Button(x, y, 1, true);
        button_down = true;
        button_x = x;
        button_y = y;
    });
    return Then([this, x, y] {
        Real_Mouse_Button(x, y, 1, false);
        button_down = false;
    });
}

Screen_Script& Screen_Script::Type(const std::string& characters)
{
    return Then([characters] {
        for (char c : characters)
            Press_Key(static_cast<unsigned char>(c), static_cast<unsigned char>(c));
    });
}

Screen_Script& Screen_Script::Escape()
{
    return Then([] { Press_Key(SDLK_ESCAPE, 27); });
}

Screen_Script& Screen_Script::Idle(std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        Then([] {});
    return *this;
}

void Screen_Script::Run(const std::function<void()>& screen)
{
    frames = 0;
    Set_Screen_Frame_Observer([this] {
        const std::size_t frame = frames++;
        if (frame < steps.size()) {
            steps[frame]();
            return;
        }
        Press_Key(SDLK_ESCAPE, 27);
        // With 3 steps this is frame 303. The screen's loop cannot be left from here, so the
        // program is ended rather than left hanging.
        if (frame == steps.size() + FRAMES_AFTER_STEPS) {
            ADD_FAILURE() << "the screen was still running " << FRAMES_AFTER_STEPS << " frames after the script";
            std::abort();
        }
    });
    screen();
    // The observer refers to this script and must not stay installed after it.
    Set_Screen_Frame_Observer({});
    // A screen may close between press and release; the next one must not start with the button
    // held.
    if (button_down)
        Real_Mouse_Button(button_x, button_y, 1, false);
    button_down = false;
}

bool Lit(Region region)
{
    for (const Rgba& p : Capture(region))
        if (p.r != 0 || p.g != 0 || p.b != 0)
            return true;
    return false;
}

#include "screens/screen_text.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

Region Text_Region(float x, float y, const std::string& text, float scale)
{
    // Glyph quads are 16 px at scale 1 with a 14 px advance; rows of text sit 15 px apart, so
    // the band leaves out the outer row of pixels at the top and the bottom.
    const float width = 14.0f * scale * static_cast<float>(text.size()) + 2.0f * scale;
    return {static_cast<int>(x), static_cast<int>(y) + 1, static_cast<int>(std::ceil(width)),
            static_cast<int>(16.0f * scale) - 2};
}

bool Shows_Text(float x, float y, const std::string& text, float scale, const Text_Colour& colour)
{
    const Region region = Text_Region(x, y, text, scale);
    const std::vector<Rgba> shown = Capture(region);
    glEnable(GL_SCISSOR_TEST);
    // OpenGL counts rows from the bottom, so the region's top-based y is turned over. The scissor
    // limits the clear to the region.
    glScissor(region.x, SCREEN_HEIGHT - region.y - region.height, region.width, region.height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Draw_Screen_Text(x, y, text, scale, colour);
    glDisable(GL_SCISSOR_TEST);
    // The text is redrawn on black, so text shown over any other background does not match.
    return Capture(region) == shown;
}
