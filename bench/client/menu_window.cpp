// A second floor of the client's start-up, beside the bare window: the window the client opens
// and the main menu's first frame as the minimal program makes it. The same seven picture files
// are decoded with IMG_Load, converted to the display's format with alpha and uploaded with the
// calls and parameters of the client's Load_Texture, in the order the menu asks for them; the frame
// is cleared and its four quads (the logo, then the Quit, Login and Create Account buttons'
// first images) drawn as the widgets draw them, then swapped. Nothing else: no log, no game
// objects, none of the libraries the menu does not draw with. The paths are the menu's
// (screens/main_menu.cpp), repeated here because a floor must not link the client.
#include "bench/client/client_window.h"

#include <SDL/SDL_image.h>

#include <cstdio>

namespace {

struct Picture {
    const char* path;
    float x, y, w, h;
    bool drawn; // the buttons' second image shows only under the pointer
    GLuint texture = 0;
};

bool Load(Picture& p)
{
    glGenTextures(1, &p.texture);
    SDL_Surface* decoded = IMG_Load(p.path);
    SDL_Surface* converted = decoded != nullptr ? SDL_DisplayFormatAlpha(decoded) : nullptr;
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

} // namespace

int main()
{
    if (!Open_Client_Window())
        return 1;
    Set_Client_Gl_State();
    // In the order the menu loads them: its buttons (each image 1, then 2), then the logo.
    Picture pictures[] = {
        {"images/misc/login1.png", 300, 325, 150, 50, true},
        {"images/misc/login2.png", 300, 325, 150, 50, false},
        {"images/misc/create_account1.png", 300, 400, 150, 50, true},
        {"images/misc/create_account2.png", 300, 400, 150, 50, false},
        {"images/misc/quit1.png", 300, 475, 150, 50, true},
        {"images/misc/quit2.png", 300, 475, 150, 50, false},
        {"images/misc/logo.png", 243, 10, 275, 300, true},
    };
    for (Picture& p : pictures)
        if (!Load(p))
            return 1;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Drawn as the menu's frame draws them: the logo, Quit, Login, Create Account.
    for (int i : {6, 4, 0, 2})
        Draw(pictures[i]);
    SDL_GL_SwapBuffers();
    SDL_Quit();
    return 0;
}
