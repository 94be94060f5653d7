/*
 * Copies the GL back buffer into a Canvas, encodes it as PNG and writes the file. It needs a
 * current GL context and a frame not yet swapped, since a swap leaves the back buffer undefined.
 */
#include "graphics/screenshot.h"

#include "core/engine.h"
#include "tools/art/canvas.h"
#include "tools/art/png_file.h"

#include <GL/gl.h>

#include <fstream>
#include <vector>

Canvas Read_Back_Buffer(int width, int height)
{
    std::vector<unsigned char> rgba(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Canvas picture(width, height);
    // Width and height must not exceed the screen's, or the index leaves rgba. Picture row 0 comes
    // from GL row SCREEN_HEIGHT - 1.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // GL's rows start at the bottom of the window.
            const unsigned char* p = &rgba[(size_t(SCREEN_HEIGHT - 1 - y) * SCREEN_WIDTH + size_t(x)) * 4];
            picture.Set(x, y, Colour{p[0], p[1], p[2], 255});
        }
    return picture;
}

bool Write_Png_File(const Canvas& canvas, const std::string& path, std::string& error)
{
    const std::vector<uint8_t> png = Encode_Png(canvas, error);
    if (png.empty())
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Closing flushes the buffered bytes, so the test below also catches a write that fails only
    // then.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool Save_Screenshot(const std::string& path, std::string& error)
{
    return Write_Png_File(Read_Back_Buffer(SCREEN_WIDTH, SCREEN_HEIGHT), path, error);
}
