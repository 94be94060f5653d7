#include "graphics/texture.h"

#include "core/engine.h"
#include "core/log.h"
#include "graphics/image_library.h"
#include "graphics/rgba_png.h"

#include <SDL/SDL.h>
#include <GL/gl.h>

namespace {
SDL_Surface* Decode_Image(const std::string& path)
{
    SDL_Surface* decoded = nullptr;
    if (Read_Rgba_Png(path, decoded) == Rgba_Png_Read::NOT_RGBA_PNG) {
        std::string problem;
        if (const Image_Library* image = Load_Image_Library(problem))
            decoded = image->Load(path.c_str());
        else
            Log(path + ": " + problem);
    }
    if (decoded == nullptr)
        Report(path, REPORT_LOAD_FAILED);
    Report(path, REPORT_LOADED);
    return decoded;
}

// True when the surface's pixels are already what glTexImage2D reads as GL_RGBA bytes: R, G, B,
// A in memory (little-endian masks), rows packed, as every 8-bit RGBA PNG is read; the
// display-format round trip would only copy each byte there and back.
bool Holds_Rgba_Bytes(const SDL_Surface* surface)
{
    const SDL_PixelFormat* f = surface->format;
    return SDL_BYTEORDER == SDL_LIL_ENDIAN && f->BitsPerPixel == 32 && f->Rmask == 0x000000FF &&
           f->Gmask == 0x0000FF00 && f->Bmask == 0x00FF0000 && f->Amask == 0xFF000000 &&
           surface->pitch == surface->w * 4;
}

// The decoded image as R, G, B, A bytes: by the display's format with alpha and a blit without
// blending, unless it holds them already.
SDL_Surface* Rgba_Surface(SDL_Surface* decoded, const std::string& path)
{
    if (Holds_Rgba_Bytes(decoded))
        return decoded;
    SDL_Surface* converted = SDL_DisplayFormatAlpha(decoded);
    SDL_FreeSurface(decoded);
    if (converted == nullptr)
        Report(path, REPORT_LOAD_FAILED);
    // Without this the blit below blends the image onto the empty surface instead of copying
    // its alpha channel.
    SDL_SetAlpha(converted, 0, 0);
    SDL_Surface* rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, converted->w, converted->h, 32,
                                             0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    if (rgba == nullptr) {
        SDL_FreeSurface(converted);
        Report(path, REPORT_LOAD_FAILED);
    }
    SDL_BlitSurface(converted, nullptr, rgba, nullptr);
    SDL_FreeSurface(converted);
    return rgba;
}
}

unsigned Load_Texture(const std::string& path)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    SDL_Surface* rgba = Rgba_Surface(Decode_Image(path), path);

    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    SDL_LockSurface(rgba);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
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
