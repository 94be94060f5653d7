// Any bytes as a sprite sheet description: the reader must neither crash nor read out of bounds,
// and may only answer frames it read completely.
#include "graphics/image_description.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto frames = Read_Image_Description(text);
    // Each frame takes at least ten tokens of one byte plus a separator.
    if (frames.size() > size / 20 + 1)
        std::abort();
    return 0;
}
