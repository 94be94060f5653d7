#pragma once
// Images become OpenGL textures here. Every picture the client shows goes through these calls:
// Get_Texture for everything that may be asked for more than once (it keeps one texture per path
// in the Engine's texture_cache), Load_Texture for the map's tilesets and scenery, which are
// loaded anew for each record with each map and freed by the map when it changes. Texture name 0
// means "no texture": drawing with it gives a plain coloured quad.
//
// Needs the Engine (The_Engine) with its window and GL context.
#include <string>

struct SDL_Surface;

// The image decoded (SDL_image's IMG_Load) and converted to the display's format with an alpha
// channel; the caller frees it. Logs "<path> was loaded in successfully!" as soon as the file is
// decoded; when decoding or the conversion fails, logs "<path> has failed to load, terminating
// program!!" and exits with status 1.
SDL_Surface* Load_Image(const std::string& path);

// Always makes a new RGBA texture of the image's own size (clamped, linear filtering) from
// Load_Image's surface.
unsigned Load_Texture(const std::string& path);

// The cached texture for path (compared byte for byte: "a//b.png" and "a/b.png" are two entries);
// loads it with Load_Texture on the first request.
unsigned Get_Texture(const std::string& path);

// The whole texture as one quad with its top-left corner at (x, y), screen pixels, untinted.
void Draw_Texture(unsigned texture, float x, float y, float width, float height);

// The same quad tinted by (red, green, blue) with alpha as opacity factor (each 0..1).
void Draw_Texture_Coloured(unsigned texture, float x, float y, float width, float height,
                           float red, float green, float blue, float alpha);
