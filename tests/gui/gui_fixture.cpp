/*
 * Prepares the window, the clock and the shared Messages for a GUI test, feeds in mouse and key
 * input, and reads drawn pixels back. A test queues input with the press, release and type
 * helpers, calls Begin_Frame to clear and poll, then updates or draws widgets and captures the
 * back buffer. The image writers produce small BMP files whose colours a test can recognise on
 * screen.
 */
#include "tests/gui/gui_fixture.h"

#include "core/engine.h"
#include "gui/messages.h"

#include <SDL/SDL.h>
#include <GL/gl.h>

#include <filesystem>

void Gui_Test::SetUp()
{
    Windowed_Test::SetUp();
    Set_Clock_Source(&clock);
    // The pointer is not assigned here because the constructor sets The_Messages itself. TearDown
    // leaves the object alive, so later tests reuse it.
    if (The_Messages == nullptr)
        new Messages();
    // The flag lives in the engine, so a quit asked for by one test's Escape key would otherwise
    // carry over into the next.
    The_Engine->quit = false;
}

void Gui_Test::TearDown()
{
    // The clock is a member of the fixture, so the global source must drop its address before the
    // fixture is destroyed.
    Set_Clock_Source(nullptr);
}

void Gui_Test::Begin_Frame()
{
    Clear_Screen();
    The_Engine->input.Poll();
}

void Gui_Test::Press_Left(int x, int y)
{
    Real_Mouse_Button(x, y, 1, true);
}

void Gui_Test::Release_Left(int x, int y)
{
    Real_Mouse_Button(x, y, 1, false);
}

void Gui_Test::Type(const std::string& characters)
{
    for (char c : characters)
        Press_Key(static_cast<unsigned char>(c), static_cast<unsigned char>(c));
}

std::vector<Rgba> Capture(Region r)
{
    std::vector<Rgba> gl_rows(static_cast<std::size_t>(r.width * r.height));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom, so a region at y 100 of height 20 starts at
    // SCREEN_HEIGHT - 120.
    glReadPixels(r.x, SCREEN_HEIGHT - r.y - r.height, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 gl_rows.data());
    std::vector<Rgba> top_down;
    top_down.reserve(gl_rows.size());
    for (int row = r.height - 1; row >= 0; --row)
        for (int col = 0; col < r.width; ++col)
            top_down.push_back(gl_rows[static_cast<std::size_t>(row * r.width + col)]);
    return top_down;
}

int Leftmost_Lit_Column(Region r)
{
    const std::vector<Rgba> pixels = Capture(r);
    // Columns form the outer loop, so the first lit pixel met is in the leftmost column whatever
    // its row.
    for (int col = 0; col < r.width; ++col)
        for (int row = 0; row < r.height; ++row) {
            const Rgba& p = pixels[static_cast<std::size_t>(row * r.width + col)];
            if (p.r != 0 || p.g != 0 || p.b != 0)
                return r.x + col;
        }
    return -1;
}

namespace {
std::string Write_Image(const std::string& name, int width, int height, Rgba left, Rgba right)
{
    std::filesystem::create_directories("fixtures");
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x000000FF, 0x0000FF00,
                                                0x00FF0000, 0xFF000000);
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With an odd width the middle column goes to the right: for width 5, columns 0 and 1
            // are left, 2 to 4 right.
            const Rgba& c = x < width / 2 ? left : right;
            // Rows are stepped by pitch, since SDL may pad a row beyond width * 4 bytes.
            auto* pixel = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
            pixel[0] = c.r;
            pixel[1] = c.g;
            pixel[2] = c.b;
            pixel[3] = c.a;
        }
    SDL_UnlockSurface(surface);
    const std::string path = "fixtures/" + name;
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}
}

std::string Write_Solid_Image(const std::string& name, int width, int height, Rgba colour)
{
    return Write_Image(name, width, height, colour, colour);
}

std::string Write_Two_Colour_Image(const std::string& name, int width, int height, Rgba left, Rgba right)
{
    return Write_Image(name, width, height, left, right);
}
