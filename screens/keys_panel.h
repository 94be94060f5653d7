#pragma once
// F1's panel: the keys and buttons of play, over the map view.
#include <vector>

// The lines the panel shows, top to bottom.
const std::vector<const char*>& Keys_Panel_Lines();

void Draw_Keys_Panel();
