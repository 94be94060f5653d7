/*
 * Turns a Canvas into PNG bytes in memory and back through libpng. Encoding uses the row-by-row
 * interface, whose callbacks collect output in a vector and leave on errors by a long jump.
 * Decoding uses the simplified png_image interface, which reports failure by return value. Both
 * put the reason in the caller's error string.
 */
#include "tools/art/png_file.h"

#include "tools/art/canvas.h"

#include <png.h>

namespace {
void Append_Bytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but passing null would make libpng use its default, which treats the
// io pointer as a FILE.
void No_Flush(png_structp) {}

void Raise_Error(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    // libpng requires that an error handler never returns; this lands in the setjmp branch of
    // Encode_Png.
    png_longjmp(png, 1);
}

void Ignore_Warning(png_structp, png_const_charp) {}
}

std::vector<uint8_t> Encode_Png(const Canvas& canvas, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (canvas.Width() <= 0 || canvas.Height() <= 0) {
        error = "an image must be at least 1 x 1 pixels";
        return bytes;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, Raise_Error, Ignore_Warning);
    if (png == nullptr) {
        error = "libpng could not start";
        return bytes;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 at first and 1 when Raise_Error jumps back, so both failures share one
    // cleanup. A failed info struct leaves no message, hence the fallback text.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (error.empty())
            error = "libpng could not encode the image";
        return {};
    }
    png_set_write_fn(png, &bytes, Append_Bytes, No_Flush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.Width()), static_cast<png_uint_32>(canvas.Height()), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Relies on Colour being four bytes in the order r, g, b, a with rows packed tightly: at width
    // 64, row 2 starts at byte 512.
    const auto* first = reinterpret_cast<const uint8_t*>(canvas.Pixels().data());
    for (int row = 0; row < canvas.Height(); ++row)
        png_write_row(png, const_cast<png_bytep>(first + static_cast<size_t>(row) * canvas.Width() * 4));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

bool Decode_Png(const std::vector<uint8_t>& bytes, Canvas& canvas, std::string& error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer from it.
    image.format = PNG_FORMAT_RGBA;
    Canvas decoded(static_cast<int>(image.width), static_cast<int>(image.height));
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    for (int y = 0; y < decoded.Height(); ++y)
        for (int x = 0; x < decoded.Width(); ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * decoded.Width() + x) * 4];
            decoded.Set(x, y, Colour{p[0], p[1], p[2], p[3]});
        }
    // Replaced only after a full read, so a failure leaves the caller's canvas as it was.
    canvas = std::move(decoded);
    return true;
}
