#pragma once
// PNG encoding of a Canvas: 8-bit RGBA, no time stamp or other varying chunk, so the same canvas
// always gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

class Canvas;

// The PNG bytes of canvas; empty with error set when libpng fails.
std::vector<uint8_t> Encode_Png(const Canvas& canvas, std::string& error);

// The canvas of PNG bytes (any PNG colour type, converted to 8-bit RGBA); false with error set
// when the bytes are not a PNG libpng can read.
bool Decode_Png(const std::vector<uint8_t>& bytes, Canvas& canvas, std::string& error);
