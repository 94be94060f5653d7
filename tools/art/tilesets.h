#pragma once
// The map tilesets. Painted with the tool's drawing API:
//   tools/art/canvas.h        Canvas (pixels, rectangles, gradients, anti-aliased round rects,
//                             ellipses, polygons, lines, glows, noise, drawing one canvas on
//                             another), Colour helpers (Rgb, Mix, Shade, With_Alpha), Art_Random
//   tools/art/text_painter.h  Text_Painter (DejaVu text through FreeType), if a tile needs letters
//   tools/art/art_output.h    Art_Output::Save_Png / Save_Text with paths relative to data/
//   tools/art/palette.h       the game's shared colours, so tiles match the characters and GUI
// Everything must be deterministic (use Art_Random with a fixed seed, never the clock).
class Art_Output;

void Paint_Tilesets(const Art_Output& output);
