#pragma once
// PNG encoding of a Canvas: 8-bit RGBA, no time stamp or other varying chunk, so the same canvas
// always gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

class Canvas;

// The PNG bytes of canvas; empty with error set when libpng fails.
std::vector<uint8_t> Encode_Png(const Canvas& canvas, std::string& error);
