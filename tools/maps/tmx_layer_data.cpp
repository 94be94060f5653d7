/*
 * Reads one tile layer's cells into a flat list of ids and checks that there are as many as the
 * map needs. Read_Layer_Data picks a path by the encoding attribute: tile elements and CSV give
 * ids directly, while base64 text is decoded to bytes, inflated if compressed, and joined four
 * bytes at a time into ids. The paths that succeed end in the same count check. A failure comes
 * back as a phrase in error, worded to follow the name of a layer, so callers test error before
 * they use gids.
 */
#include "tools/maps/tmx_layer_data.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <cctype>
#include <charconv>
#include <cstring>

namespace {

// Collects six bits a character and emits a byte whenever eight are waiting. "AQ==" gives A = 0
// and Q = 16, twelve bits in all; the top eight make the byte 1 and the last four are dropped.
// Whitespace is skipped because the text in a .tmx file is usually indented.
bool Decode_Base64(std::string_view text, std::string& out)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    uint32_t bits = 0;
    int bit_count = 0;
    bool padding = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        // Once a '=' is seen only more '=' or whitespace may follow; a letter after it makes the
        // text invalid.
        if (c == '=') {
            padding = true;
            continue;
        }
        const size_t value = alphabet.find(c);
        if (value == std::string::npos || padding)
            return false;
        // Bits already emitted are left to shift out at the top of the unsigned value; bit_count
        // alone says how many low bits still wait.
        bits = (bits << 6) | uint32_t(value);
        bit_count += 6;
        if (bit_count >= 8) {
            bit_count -= 8;
            out.push_back(char((bits >> bit_count) & 0xFF));
        }
    }
    return true;
}

// zlib or gzip stream (inflate detects which with window bits 15 + 32), at most limit bytes out.
bool Inflate(const std::string& in, std::string& out, size_t limit)
{
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = uInt(in.size());
    out.assign(limit + 1, '\0'); // one byte more than expected shows data that is too long
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // Input and output buffers are both complete, so a single call with Z_FINISH does the whole
    // job.
    const int status = inflate(&stream, Z_FINISH);
    out.resize(out.size() - stream.avail_out);
    inflateEnd(&stream);
    // Z_BUF_ERROR is let through so that a wrong length is reported by the size checks in
    // Read_Layer_Data. For 100 cells the buffer has 401 bytes; longer data fills it, and 401 % 4 =
    // 1 is refused there.
    return status == Z_STREAM_END || status == Z_BUF_ERROR;
}

// Commas and whitespace both separate ids, so line breaks between rows need no care and "1,,2"
// gives two ids. A sign, a letter or a number beyond 32 bits fails, and the ids before it are then
// already in gids.
bool Parse_Csv(std::string_view text, std::vector<uint32_t>& gids)
{
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (std::isspace(static_cast<unsigned char>(text[at])) || text[at] == ','))
            ++at;
        if (at == text.size())
            break;
        uint32_t gid = 0;
        const auto [end, status] = std::from_chars(text.data() + at, text.data() + text.size(), gid);
        if (status != std::errc())
            return false;
        gids.push_back(gid);
        at = size_t(end - text.data());
    }
    return true;
}

} // namespace

Layer_Data Read_Layer_Data(const pugi::xml_node& data, size_t cell_count)
{
    Layer_Data result;
    if (data.child("chunk")) {
        result.error = "its data comes in chunks (an infinite map)";
        return result;
    }
    // pugixml gives an empty string for an absent attribute, so an empty encoding means plain tile
    // elements.
    const std::string encoding = data.attribute("encoding").as_string();
    const std::string compression = data.attribute("compression").as_string();
    if (encoding.empty()) {
        if (!compression.empty()) {
            result.error = "its data is compressed without an encoding";
            return result;
        }
        // A tile element without a gid reads as 0, the empty cell.
        for (const pugi::xml_node tile : data.children("tile"))
            result.gids.push_back(uint32_t(tile.attribute("gid").as_ullong()));
    } else if (encoding == "csv") {
        if (!compression.empty() || !Parse_Csv(data.child_value(), result.gids)) {
            result.error = "its CSV data is not a list of tile ids";
            return result;
        }
    } else if (encoding == "base64") {
        std::string packed, bytes;
        if (!Decode_Base64(data.child_value(), packed)) {
            result.error = "its base64 data has characters outside base64";
            return result;
        }
        if (compression.empty()) {
            bytes = std::move(packed);
        } else if (compression == "zlib" || compression == "gzip") {
            if (!Inflate(packed, bytes, cell_count * 4)) {
                result.error = "its " + compression + " data cannot be uncompressed";
                return result;
            }
        } else {
            result.error = "its data uses compression '" + compression + "' (zlib, gzip or none can be read)";
            return result;
        }
        if (bytes.size() % 4 != 0) {
            result.error = "its data is not a whole number of tile ids";
            return result;
        }
        for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
            const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i);
            // Ids are stored lowest byte first; joining them by shifts works on any machine. Bytes
            // 1, 2, 0, 0 give 1 + 2 * 256 = 513. Tiled's flip flags in the top bits stay in the
            // id.
            result.gids.push_back(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
        }
    } else {
        result.error = "its data uses encoding '" + encoding + "' (csv, base64 or none can be read)";
        return result;
    }
    if (result.gids.size() != cell_count) {
        result.error = "its data has " + std::to_string(result.gids.size()) + " cells instead of " +
                       std::to_string(cell_count);
        result.gids.clear();
    }
    return result;
}
