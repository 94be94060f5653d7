// zorva_art DATA_FOLDER: paints every image of the game into DATA_FOLDER (normally data/).
// Deterministic: running it again gives the same bytes.
#include "tools/art/art_output.h"
#include "tools/art/paintings.h"
#include "tools/art/tilesets.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorva_art DATA_FOLDER\n");
        return 2;
    }
    const Art_Output output(argv[1]);
    Paint_Font(output);
    Paint_Interface(output);
    Paint_Characters(output);
    Paint_Projectiles(output);
    Paint_Tilesets(output);
    Paint_Icon(output);
    return 0;
}
