// A second floor of the client's start-up, beside the bare window: the client's start-up to its
// main menu's first frame as the minimal program does the same work. The log file written entry
// by entry as the client writes it (the same texts, each line end flushed); the window the client
// opens; the pictures its constructors and the menu load, in their order (the player's target
// marker and sheet, the HUD panel, the font, the GUI atlas, then the menu's buttons and logo), each
// decoded with IMG_Load, converted to the display's format with alpha and uploaded with the calls
// and parameters of the client's Load_Texture; the sheet's description and the GUI layout read by
// the client's own reader (core/whole_file, compiled in alone); the font's 256 glyph lists
// compiled; the menu's frame cleared, its four quads (the logo, then the Quit, Login and Create
// Account buttons' first images) drawn as the widgets draw them, and swapped. Nothing else: no
// game objects, no script engine, none of the other libraries the client links. The paths and
// texts are the client's, repeated here because a floor must not link the client.
#include "bench/client/client_window.h"
#include "bench/client/font_lists.h"
#include "core/whole_file.h"

#include <SDL/SDL_image.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::ofstream log_file;

void Log(const std::string& text)
{
    log_file << text << std::endl << std::endl;
}

struct Picture {
    const char* path;
    float x = 0, y = 0, w = 0, h = 0;
    GLuint texture = 0;
};

bool Load(Picture& p)
{
    glGenTextures(1, &p.texture);
    SDL_Surface* decoded = IMG_Load(p.path);
    if (decoded == nullptr) {
        std::fprintf(stderr, "%s: %s\n", p.path, SDL_GetError());
        return false;
    }
    Log(std::string(p.path) + " was loaded in successfully!");
    SDL_Surface* converted = SDL_DisplayFormatAlpha(decoded);
    SDL_FreeSurface(decoded);
    SDL_Surface* rgba =
        converted != nullptr
            ? SDL_CreateRGBSurface(SDL_SWSURFACE, converted->w, converted->h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000,
                                   0xFF000000)
            : nullptr;
    if (rgba == nullptr) {
        std::fprintf(stderr, "%s: %s\n", p.path, SDL_GetError());
        SDL_FreeSurface(converted);
        return false;
    }
    SDL_SetAlpha(converted, 0, 0);
    SDL_BlitSurface(converted, nullptr, rgba, nullptr);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    SDL_LockSurface(rgba);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(converted);
    return true;
}

// 256 lists over the font texture, as the client builds them.
void Build_Font(GLuint texture)
{
    Compile_Font_Lists(glGenLists(256), texture);
}

void Draw(const Picture& p)
{
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(p.x, p.y + p.h);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(p.x + p.w, p.y + p.h);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(p.x + p.w, p.y);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(p.x, p.y);
    glEnd();
}

bool Open_Window_Logged()
{
    {
        std::ofstream fresh("LOG_FILE.txt", std::ios::out | std::ios::trunc);
        fresh << "Logging system initialized!!" << std::endl << std::endl;
    }
    log_file.open("LOG_FILE.txt", std::ios::out | std::ios::app);
    if (!Open_Client_Window())
        return false;
    const SDL_VideoInfo* video = SDL_GetVideoInfo();
    Log("SDL Initialized Properly!");
    Log("video info retrieved!!");
    Log(video->hw_available ? "HW Available, surfaces will be stored in memory!!"
                            : "Software only available, surfaces wont be stored in video memory!!");
    Log(video->blit_hw ? "HARDWARE BLITS AVAILABLE!!" : "HARDWARE BLITS N/A");
    Log("Setting the depth size to:  " + std::to_string(int(video->vfmt->BitsPerPixel)));
    Log("Bit depth set to:  " + std::to_string(int(video->vfmt->BitsPerPixel)));
    Log("Screen surface initialized properly!");
    Set_Client_Gl_State();
    return true;
}

} // namespace

int main()
{
    if (!Open_Window_Logged())
        return 1;
    // What the client's constructors load: the player's, then those of its user interface.
    Picture target{"images/target.png"}, sheet{"images/player/player.png"}, hud{"images/misc/new_gui.png"},
        font{"images/misc/font.png"}, atlas{"images/misc/gui.png"};
    if (!Load(target) || !Load(sheet))
        return 1;
    Read_Whole_File("images/player/player.txt");
    if (!Load(hud) || !Load(font))
        return 1;
    Build_Font(font.texture);
    if (!Load(atlas))
        return 1;
    Read_Whole_File("images/misc/gui.txt");
    Log("Initializing Lua and Luabind....");
    Log("Initialization of the scripting engine complete!!!");
    // In the order the menu loads them: its buttons (each image 1, then 2), then the logo.
    Picture menu[] = {
        {"images/misc/login1.png", 300, 325, 150, 50},
        {"images/misc/login2.png", 300, 325, 150, 50},
        {"images/misc/create_account1.png", 300, 400, 150, 50},
        {"images/misc/create_account2.png", 300, 400, 150, 50},
        {"images/misc/quit1.png", 300, 475, 150, 50},
        {"images/misc/quit2.png", 300, 475, 150, 50},
        {"images/misc/logo.png", 243, 10, 275, 300},
    };
    for (Picture& p : menu)
        if (!Load(p))
            return 1;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Drawn as the menu's frame draws them: the logo, Quit, Login, Create Account.
    for (int i : {6, 4, 0, 2})
        Draw(menu[i]);
    SDL_GL_SwapBuffers();
    SDL_Quit();
    return 0;
}
