#pragma once
// Small images the graphics tests paint for themselves, written under "fixtures/" in the test's
// own working directory (never into the linked data folders).
#include "tools/art/canvas.h"

#include <string>

// Writes canvas as fixtures/<name> and answers that relative path.
std::string Write_Fixture_Png(const std::string& name, const Canvas& canvas);
// Writes text as fixtures/<name> and answers that relative path.
std::string Write_Fixture_Text(const std::string& name, const std::string& text);
