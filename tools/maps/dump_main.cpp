// zorva_map_dump FILE.map: prints a map file in readable form (or what is wrong with it).
#include "tools/maps/map_text.h"
#include "world/map_file.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorva_map_dump FILE.map\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const Map_Read_Result read = Read_Map_File(bytes.str(), argv[1]);
    if (!read.map) {
        std::fprintf(stderr, "%s\n", read.error.c_str());
        return 1;
    }
    std::cout << Describe_Map(*read.map);
    return 0;
}
