// zorva_map_convert MAP.tmx DATA_FOLDER OUT.map: compiles a Tiled map into the game's map file.
// DATA_FOLDER is the game's working directory; every path in the map file is relative to it.
#include "tools/maps/tmx_converter.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: zorva_map_convert MAP.tmx DATA_FOLDER OUT.map\n");
        return 2;
    }
    const Tmx_Conversion conversion = Convert_Tmx_File(argv[1], argv[2]);
    if (!conversion.map) {
        std::fprintf(stderr, "%s\n", conversion.error.c_str());
        return 1;
    }
    const std::string bytes = Write_Map_File(*conversion.map);
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
