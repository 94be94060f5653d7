#pragma once
// Pictures of what the game drew: the screenshot key, the pictures in docs/, test artefacts.
#include <string>

class Canvas;

// The top-left width x height pixels of the back buffer, opaque, top row first.
Canvas Read_Back_Buffer(int width, int height);

// Writes the canvas as a PNG file; false with error filled when it cannot.
bool Write_Png_File(const Canvas& canvas, const std::string& path, std::string& error);

// The whole window's back buffer as a PNG file.
bool Save_Screenshot(const std::string& path, std::string& error);
