/*
 * Turns image files into OpenGL textures and draws them as immediate-mode quads. A path is decoded
 * by SDL_image, converted to the display's format, copied into a surface with a fixed channel
 * layout and uploaded, after which both surfaces are freed. Get_Texture puts a cache keyed by path
 * in front of this, so callers share a cached name, and deleting it would break the others.
 */
#include "graphics/texture.h"

#include "core/engine.h"
#include "core/log.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <GL/gl.h>

SDL_Surface* Load_Image(const std::string& path)
{
    SDL_Surface* decoded = IMG_Load(path.c_str());
    // The failure report ends the program, so the steps below may use the surface without another
    // null check.
    if (decoded == nullptr)
        Report(path, REPORT_LOAD_FAILED);
    Report(path, REPORT_LOADED);
    SDL_Surface* converted = SDL_DisplayFormatAlpha(decoded);
    SDL_FreeSurface(decoded);
    if (converted == nullptr)
        Report(path, REPORT_LOAD_FAILED);
    return converted;
}

unsigned Load_Texture(const std::string& path)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    SDL_Surface* loaded = Load_Image(path);
    // Without this the blit below blends the image onto the empty surface instead of copying
    // its alpha channel.
    SDL_SetAlpha(loaded, 0, 0);
    // These masks put the bytes in memory as R, G, B, A on a little-endian machine, which is the
    // order the GL_RGBA upload below reads.
    SDL_Surface* rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0x000000FF, 0x0000FF00,
                                             0x00FF0000, 0xFF000000);
    if (rgba == nullptr) {
        SDL_FreeSurface(loaded);
        Report(path, REPORT_LOAD_FAILED);
    }
    SDL_BlitSurface(loaded, nullptr, rgba, nullptr);

    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    SDL_LockSurface(rgba);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    return name;
}

unsigned Get_Texture(const std::string& path)
{
    auto& cache = The_Engine->texture_cache;
    const auto found = cache.find(path);
    if (found != cache.end())
        return found->second;
    const unsigned name = Load_Texture(path);
    cache.emplace(path, name);
    return name;
}

void Draw_Texture(unsigned texture, float x, float y, float width, float height)
{
    Draw_Texture_Coloured(texture, x, y, width, height, 1.0f, 1.0f, 1.0f, 1.0f);
}

void Draw_Texture_Coloured(unsigned texture, float x, float y, float width, float height,
                           float red, float green, float blue, float alpha)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4f(red, green, blue, alpha);
    glBegin(GL_QUADS);
    // Image row 0 is uploaded first and so lies at v = 0. Pairing v = 1 with y + height keeps the
    // picture upright where y grows downwards.
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x, y + height);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x + width, y + height);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x + width, y);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x, y);
    glEnd();
}
