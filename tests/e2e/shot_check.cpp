// shot_check: answers questions about the pixels of screenshots, for the scripts that drive the
// real client. Every command prints one number (a count of pixels) and exits 0, or says what
// went wrong and exits 2.
//
//   shot_check colour SHOT X Y W H R G B TOLERANCE   pixels of the box within TOLERANCE of R G B
//   shot_check differ SHOT OTHER X Y W H TOLERANCE   pixels of the box that differ by more
//   shot_check match SHOT X Y IMAGE TOLERANCE        pixels of IMAGE, drawn unscaled at X Y over
//                                                    black, that the screenshot does not show
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4, rows top to bottom

    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "shot_check: %s\n", why.c_str());
    std::exit(2);
}

Picture Load(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr)
        Fail("cannot read " + path + ": " + IMG_GetError());
    // One known byte order whatever the file held: R, G, B, A in memory.
    SDL_PixelFormat format{};
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rmask = 0x000000FF;
    format.Gmask = 0x0000FF00;
    format.Bmask = 0x00FF0000;
    format.Amask = 0xFF000000;
    format.Gshift = 8;
    format.Bshift = 16;
    format.Ashift = 24;
    format.alpha = 255;
    SDL_Surface* converted = SDL_ConvertSurface(loaded, &format, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    if (converted == nullptr)
        Fail("cannot convert " + path + ": " + SDL_GetError());
    Picture picture;
    picture.width = converted->w;
    picture.height = converted->h;
    picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4);
    SDL_LockSurface(converted);
    for (int y = 0; y < picture.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(converted->pixels) + y * converted->pitch;
        std::copy(row, row + picture.width * 4, &picture.rgba[static_cast<size_t>(y) * picture.width * 4]);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return picture;
}

int Number(const char* text, const char* what)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < -100000 || value > 100000)
        Fail(std::string("bad ") + what + ": '" + text + "'");
    return static_cast<int>(value);
}

void Check_Box(const Picture& picture, int x, int y, int w, int h, const std::string& name)
{
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > picture.width || y + h > picture.height)
        Fail("box " + std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" +
             std::to_string(y) + " is not inside " + name + " (" + std::to_string(picture.width) + "x" +
             std::to_string(picture.height) + ")");
}

bool Near(const uint8_t* a, const uint8_t* b, int tolerance)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > tolerance)
            return false;
    return true;
}

long Count_Colour(char** argv)
{
    const Picture shot = Load(argv[0]);
    const int x = Number(argv[1], "x"), y = Number(argv[2], "y");
    const int w = Number(argv[3], "width"), h = Number(argv[4], "height");
    const uint8_t colour[3] = {uint8_t(Number(argv[5], "red")), uint8_t(Number(argv[6], "green")),
                               uint8_t(Number(argv[7], "blue"))};
    const int tolerance = Number(argv[8], "tolerance");
    Check_Box(shot, x, y, w, h, argv[0]);
    long count = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            count += Near(shot.At(i, j), colour, tolerance);
    return count;
}

long Count_Differences(char** argv)
{
    const Picture shot = Load(argv[0]), other = Load(argv[1]);
    const int x = Number(argv[2], "x"), y = Number(argv[3], "y");
    const int w = Number(argv[4], "width"), h = Number(argv[5], "height");
    const int tolerance = Number(argv[6], "tolerance");
    Check_Box(shot, x, y, w, h, argv[0]);
    Check_Box(other, x, y, w, h, argv[1]);
    long count = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            count += !Near(shot.At(i, j), other.At(i, j), tolerance);
    return count;
}

long Count_Mismatches(char** argv)
{
    const Picture shot = Load(argv[0]);
    const int x = Number(argv[1], "x"), y = Number(argv[2], "y");
    const Picture image = Load(argv[3]);
    const int tolerance = Number(argv[4], "tolerance");
    Check_Box(shot, x, y, image.width, image.height, argv[0]);
    long count = 0;
    for (int j = 0; j < image.height; ++j)
        for (int i = 0; i < image.width; ++i) {
            const uint8_t* source = image.At(i, j);
            uint8_t over_black[3];
            for (int c = 0; c < 3; ++c)
                over_black[c] = uint8_t(source[c] * source[3] / 255);
            count += !Near(shot.At(x + i, y + j), over_black, tolerance);
        }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    long count = 0;
    if (command == "colour" && argc == 11)
        count = Count_Colour(argv + 2);
    else if (command == "differ" && argc == 9)
        count = Count_Differences(argv + 2);
    else if (command == "match" && argc == 7)
        count = Count_Mismatches(argv + 2);
    else
        Fail("usage: shot_check colour SHOT X Y W H R G B TOLERANCE | differ SHOT OTHER X Y W H TOLERANCE"
             " | match SHOT X Y IMAGE TOLERANCE");
    std::printf("%ld\n", count);
    return 0;
}
