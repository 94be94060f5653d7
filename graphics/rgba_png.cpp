/*
 * Checks the PNG signature, then has libpng decode straight into the pixels of an SDL surface.
 * Read_Rgba_Png owns the file and the Png_Reading, while Read makes the decoding calls that may
 * jump out on an error. The surface reaches the caller only after a complete read; on other paths
 * Png_Reading frees it.
 */
#include "graphics/rgba_png.h"

#include <SDL/SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct File_Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The read with its rows, kept out of the function that calls setjmp so that nothing with a
// destructor lives across the jump.
struct Png_Reading {
    png_structp png = nullptr;
    png_infop info = nullptr;
    SDL_Surface* surface = nullptr;
    std::vector<png_bytep> rows;
    ~Png_Reading()
    {
        png_destroy_read_struct(&png, &info, nullptr);
        if (surface != nullptr)
            SDL_FreeSurface(surface);
    }
};

bool Is_Rgba_8(png_structp png, png_infop info)
{
    return png_get_bit_depth(png, info) == 8 && png_get_color_type(png, info) == PNG_COLOR_TYPE_RGBA;
}

// libpng's own error and warning handling, as SDL_image leaves it; false when libpng gave up.
bool Read(std::FILE* file, Png_Reading& r, Rgba_Png_Read& kind)
{
    // A libpng error in a call below returns here a second time with a non-zero value; what was
    // allocated so far stays in r for its destructor.
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_init_io(r.png, file);
    // The caller has already consumed the 8 signature bytes, so libpng must not expect them again.
    png_set_sig_bytes(r.png, 8);
    png_read_info(r.png, r.info);
    if (!Is_Rgba_8(r.png, r.info)) {
        // True only means that libpng raised no error; the outcome itself is in kind.
        kind = Rgba_Png_Read::NOT_RGBA_PNG;
        return true;
    }
    // Lets png_read_image run all passes of an interlaced file, and has to come before
    // png_read_update_info.
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    // Stands until the last row and the end of the file are read, so a failed surface creation
    // reports FAILED.
    kind = Rgba_Png_Read::FAILED;
    const int w = static_cast<int>(png_get_image_width(r.png, r.info));
    const int h = static_cast<int>(png_get_image_height(r.png, r.info));
    r.surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    if (r.surface == nullptr)
        return true;
    auto* first = static_cast<png_bytep>(r.surface->pixels);
    for (int y = 0; y < h; ++y)
        r.rows.push_back(first + static_cast<size_t>(y) * static_cast<size_t>(r.surface->pitch));
    png_read_image(r.png, r.rows.data());
    png_read_end(r.png, nullptr);
    kind = Rgba_Png_Read::READ;
    return true;
}
}

Rgba_Png_Read Read_Rgba_Png(const std::string& path, SDL_Surface*& surface)
{
    surface = nullptr;
    const std::unique_ptr<std::FILE, File_Closer> file(std::fopen(path.c_str(), "rb"));
    png_byte signature[8];
    if (file == nullptr || std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0)
        return Rgba_Png_Read::NOT_RGBA_PNG;
    Png_Reading r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (r.png == nullptr)
        return Rgba_Png_Read::FAILED;
    r.info = png_create_info_struct(r.png);
    if (r.info == nullptr)
        return Rgba_Png_Read::FAILED;
    Rgba_Png_Read kind = Rgba_Png_Read::NOT_RGBA_PNG;
    if (!Read(file.get(), r, kind))
        return Rgba_Png_Read::FAILED;
    // The swap leaves null in r, so its destructor does not free the surface handed to the caller.
    if (kind == Rgba_Png_Read::READ)
        std::swap(surface, r.surface);
    return kind;
}
