#pragma once
// The description file of a sprite sheet (the image's path with ".txt" instead of ".png"): plain
// text read token by token, line breaks carry no meaning, and every value follows exactly one
// label word that is ignored:
//
//   label W   label H   label N          image width, height (pixels), number of frames
//   N times:  label name  label left  label top  label right  label bottom
//
// Edges are pixels of the image and may be decimal numbers; they become fractions of W and H.
// Shared with the tools and fuzzers: no window needed.
#include "graphics/sprite_frame.h"

#include <string_view>
#include <vector>

// The frames of a description. Reading stops at the first token that is missing or not a number
// where a number belongs: the frames read completely before it are the result (so an empty or
// absent file gives none). A count larger than the frames present allocates nothing extra.
std::vector<Sprite_Frame> Read_Image_Description(std::string_view text);
