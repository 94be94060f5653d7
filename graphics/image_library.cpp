/*
 * Finds IMG_Load in the SDL_image shared library through one function-local static that later
 * calls reuse.
 */
#include "graphics/image_library.h"

#include "core/loaded_library.h"

const Image_Library* Load_Image_Library(std::string& problem)
{
    static const Library_Calls<Image_Library> loaded(
        "libSDL_image-1.2.so.0", [](Loaded_Library& library, Image_Library& c) { library.Find("IMG_Load", c.Load); });
    return loaded.Get(problem);
}
