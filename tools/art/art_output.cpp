/*
 * Writes the art tool's pictures and texts below one data folder. Both save methods first let
 * Prepare join the path and make its parent folders, then pass the finished bytes to Write_File.
 * Any step that fails prints the path and the reason and exits with code 1, so callers have no
 * error to handle.
 */
#include "tools/art/art_output.h"

#include "tools/art/canvas.h"
#include "tools/art/png_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {
[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what)
{
    std::fprintf(stderr, "zorva_art: %s: %s\n", path.string().c_str(), what.c_str());
    std::exit(1);
}

void Write_File(const std::filesystem::path& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffered bytes, so a late write error still reaches the check below. A
    // failed open also shows there.
    out.close();
    if (!out)
        Fail(path, "cannot write the file");
}
}

Art_Output::Art_Output(std::filesystem::path data_folder) : folder(std::move(data_folder)) {}

std::filesystem::path Art_Output::Prepare(const std::string& relative_path) const
{
    const std::filesystem::path path = folder / relative_path;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        Fail(path.parent_path(), "cannot make the folder: " + error.message());
    return path;
}

void Art_Output::Save_Png(const std::string& relative_path, const Canvas& canvas) const
{
    const std::filesystem::path path = Prepare(relative_path);
    std::string error;
    const std::vector<uint8_t> bytes = Encode_Png(canvas, error);
    // An empty result is the encoder's sign of failure, with the reason in error.
    if (bytes.empty())
        Fail(path, error);
    Write_File(path, bytes.data(), bytes.size());
}

void Art_Output::Save_Text(const std::string& relative_path, const std::string& text) const
{
    const std::filesystem::path path = Prepare(relative_path);
    Write_File(path, text.data(), text.size());
}
