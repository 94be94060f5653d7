// Any text as a tileset info file: no crash, no absurd allocation, and exactly one flag per cell.
#include "world/tileset_info.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Tileset_Info_Result read = Read_Tileset_Info(text, "fuzz.txt");
    if (!read.info)
        return 0;
    const Tileset_Info& info = *read.info;
    if (info.cell_flags.size() != size_t(info.columns) * size_t(info.rows))
        std::abort();
    for (const int32_t flags : info.cell_flags)
        if (flags != CELL_SOLID && flags != CELL_NONSOLID)
            std::abort();
    return 0;
}
