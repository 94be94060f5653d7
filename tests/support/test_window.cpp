/*
 * Sets up the process-wide Engine on first use, inside a directory of its own, and gives tests
 * ways to feed SDL events and read the GL back buffer. The directory must be entered before the
 * Engine is made, since files are opened relative to it. Pushed events go straight into SDL's
 * queue; only the pointer is really moved.
 */
#include "tests/support/test_window.h"

#include "core/engine.h"

#include <SDL/SDL.h>
#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr const char* TEST_DIRECTORY_VARIABLE = "ZORVA_TEST_WORKING_DIRECTORY";
}

void Share_Working_Directory_With_Death_Tests()
{
    // The environment passes to the re-run child, where Test_Engine finds the variable and enters
    // this directory instead of making a new one.
    setenv(TEST_DIRECTORY_VARIABLE, fs::current_path().c_str(), 1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
}

std::string Enter_Test_Working_Directory()
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/zorva-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr)
        throw std::runtime_error("cannot make a test working directory under /tmp");
    const fs::path dir(made);
    const fs::path data(ZORVA_DATA_DIR);
    if (fs::exists(data)) {
        // Only the top level is linked, so a new file written directly in dir stays out of the
        // data directory.
        for (const auto& entry : fs::directory_iterator(data))
            fs::create_symlink(entry.path(), dir / entry.path().filename());
    }
    fs::current_path(dir);
    return dir.string();
}

Engine& Test_Engine()
{
    if (The_Engine == nullptr) {
        if (std::getenv("DISPLAY") == nullptr) {
            // Without a display SDL 1.2 falls back to a terminal driver; refuse instead.
            std::fprintf(stderr, "windowed test started without DISPLAY; run it under scripts/with-xvfb\n");
            std::abort();
        }
        // A death test's child re-runs the test from the start: it joins its parent's
        // directory so that the parent can read the log the child wrote.
        if (const char* dir = std::getenv(TEST_DIRECTORY_VARIABLE))
            fs::current_path(dir);
        else
            Enter_Test_Working_Directory();
        // The result is not stored: the code below relies on The_Engine being set during
        // construction.
        new Engine();
        // Mesa's software driver can crash inside SDL_Quit, and then hang, when the process
        // ends with drawing still queued; finish it first (atexit runs this before SDL_Quit).
        std::atexit([] { glFinish(); });
        The_Engine->persistent = true;
    }
    return *The_Engine;
}

std::string Read_Log_File()
{
    // If the file cannot be opened, the result is an empty string.
    std::ifstream in("LOG_FILE.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Windowed_Test::SetUp()
{
    Test_Engine();
}

std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

Rgba Read_Pixel(int x, int y)
{
    uint8_t p[4] = {};
    glReadBuffer(GL_BACK);
    // GL counts rows from the bottom, so y 0 reads row SCREEN_HEIGHT - 1.
    glReadPixels(x, SCREEN_HEIGHT - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

bool Anything_Drawn(int left, int top, int right, int bottom)
{
    // Alpha is ignored, and an empty rectangle gives false. Each pixel is a separate read from GL,
    // so small areas are best.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const Rgba p = Read_Pixel(x, y);
            if (p.r != 0 || p.g != 0 || p.b != 0)
                return true;
        }
    return false;
}

std::vector<uint8_t> Read_Screen_Pixels()
{
    std::vector<uint8_t> screen(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT * 4);
    glReadBuffer(GL_BACK);
    // Keeps rows free of padding, so they fill the buffer exactly. The pixel at (x, y) from the
    // top left starts at byte ((SCREEN_HEIGHT - 1 - y) * SCREEN_WIDTH + x) * 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, screen.data());
    return screen;
}

void Clear_Screen()
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Push_Key(int sym, bool down, uint16_t unicode)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(sym);
    event.key.keysym.unicode = unicode;
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&event);
}

void Press_Key(int sym, uint16_t unicode)
{
    Push_Key(sym, true, unicode);
    Push_Key(sym, false, unicode);
}

void Push_Mouse_Button(int x, int y, int button, bool down)
{
    // Moves the pointer first, so that code asking SDL for its position agrees with the
    // coordinates in the event.
    Warp_Mouse(x, y);
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.type = event.type;
    event.button.button = static_cast<uint8_t>(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<uint16_t>(x);
    event.button.y = static_cast<uint16_t>(y);
    SDL_PushEvent(&event);
}

void Warp_Mouse(int x, int y)
{
    SDL_WarpMouse(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
    // Lets SDL take in the motion that the warp causes.
    SDL_PumpEvents();
}

void Push_Quit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}
