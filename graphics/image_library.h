#pragma once
// SDL_image, loaded by name for a picture that is not an 8-bit RGBA PNG (graphics/rgba_png.h).
// The game ships none, so it and the codec libraries it needs (JPEG, TIFF, WebP and theirs) are
// not mapped while the main menu starts.
#include <SDL/SDL_image.h>

#include <string>

struct Image_Library {
    decltype(&IMG_Load) Load = nullptr;
};

// The library, loaded on the first call and kept for the run; nullptr when it cannot be loaded
// or lacks the call, and then problem says what failed.
const Image_Library* Load_Image_Library(std::string& problem);
