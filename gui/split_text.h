#pragma once
// Split_Text: cuts a text into lines of at most n characters for the fixed-width font, breaking
// at the last space that fits (the space is dropped) and mid-word only when no space does.
#include <cstddef>
#include <string>
#include <vector>

// A text no longer than n comes back as one piece, an empty text as one empty piece. n = 0 would
// never move on, so it gives the whole text as one piece.
std::vector<std::string> Split_Text(const std::string& text, std::size_t n);
