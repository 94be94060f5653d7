// Any bytes as a GUI layout file: the reader must neither crash nor read out of bounds, and may
// only answer entries it read completely.
#include "gui/gui_layout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const GUI_Layout layout = Read_GUI_Layout(text);
    // Each entry takes at least ten tokens of one byte plus a separator.
    if (layout.entries.size() > size / 20 + 1)
        std::abort();
    for (const GUI_Layout_Entry& entry : layout.entries)
        if (entry.name.empty())
            std::abort();
    return 0;
}
