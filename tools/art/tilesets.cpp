#include "tools/art/tilesets.h"

#include "tools/art/art_output.h"
#include "tools/art/canvas.h"

void Paint_Tilesets(const Art_Output&)
{
    // The map tilesets are painted here.
}
