#pragma once
// Every picture the game ships is an 8-bit RGBA PNG. libpng (linked for the screenshots) reads
// such a file straight into the R, G, B, A bytes a texture takes, as SDL_image decodes it (the
// same library, no transformation); any other file is left to SDL_image, so the main menu's
// pictures need neither it nor the codec libraries it brings.
#include <string>

struct SDL_Surface;

enum class Rgba_Png_Read {
    READ,          // surface holds the picture, 32 bits, R, G, B, A in memory
    NOT_RGBA_PNG,  // not such a file (or none): nothing was decoded
    FAILED,        // such a file whose data libpng could not read
};

Rgba_Png_Read Read_Rgba_Png(const std::string& path, SDL_Surface*& surface);
