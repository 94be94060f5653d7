#pragma once
// What windowed tests share: a private working directory holding the game's data, the Engine
// (window and GL context) made once per test process, simulated input and pixel read-back.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class Engine;

// Makes a fresh directory under /tmp with links to every entry of data/, and enters it, so tests
// running in parallel never share "LOG_FILE.txt" or "config.cfg". Answers its path.
std::string Enter_Test_Working_Directory();

// The process's Engine; the first call enters a test working directory and opens the window.
Engine& Test_Engine();

// Death tests re-run the test in a child process (a forked child would share the parent's X
// connection); this makes that child open its window in the parent's working directory, so the
// parent can read what the child logged. Call it before EXPECT_EXIT / EXPECT_DEATH.
void Share_Working_Directory_With_Death_Tests();

// The text of "LOG_FILE.txt" in the current directory.
std::string Read_Log_File();

// Fixture for tests that need the window.
class Windowed_Test : public ::testing::Test {
protected:
    void SetUp() override;
};

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgba& c);

// Pixel at screen position (x, y) (origin top-left) of the back buffer.
Rgba Read_Pixel(int x, int y);
// The whole back buffer, RGBA, bottom row first as GL reads it.
std::vector<uint8_t> Read_Screen_Pixels();
// Whether anything but black is in the rectangle of the back buffer (screen pixels, right and
// bottom excluded).
bool Anything_Drawn(int left, int top, int right, int bottom);

// Clears colour and depth to black.
void Clear_Screen();

// Queue simulated input for the next Poll.
void Push_Key(int sym, bool down, uint16_t unicode = 0);
void Press_Key(int sym, uint16_t unicode = 0); // down then up
void Push_Mouse_Button(int x, int y, int button, bool down);
void Warp_Mouse(int x, int y);
void Push_Quit();

// Real input through the X server (XTest), for code that reads SDL's key and button state
// rather than events: waits until SDL reports the new state.
void Real_Key(int sdl_key, bool down);
void Real_Mouse_Button(int x, int y, int button, bool down);
