// Any bytes as a map file: the reader must neither crash, read out of bounds nor allocate more
// than the bytes could fill; a map it accepts must survive writing and reading again unchanged.
#include "world/map_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Map_Read_Result read = Read_Map_File(bytes, "fuzz.map");
    if (!read.map) {
        if (read.error.find("fuzz.map") == std::string::npos)
            std::abort(); // every failure names the file
        return 0;
    }
    if (read.map->grid.size() != size_t(read.map->rows))
        std::abort();
    const std::string written = Write_Map_File(*read.map);
    if (written.size() > size)
        std::abort(); // nothing was made up: the file held at least what was read
    const Map_Read_Result again = Read_Map_File(written, "again.map");
    if (!again.map || Write_Map_File(*again.map) != written)
        std::abort();
    return 0;
}
