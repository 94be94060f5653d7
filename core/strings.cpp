/*
 * Turns integers into decimal text and reads length-prefixed strings from a binary stream.
 */
#include "core/strings.h"

#include <algorithm>
#include <istream>
#include <sstream>

std::string Int_To_String(int32_t n)
{
    std::ostringstream text;
    text << n;
    return text.str();
}

std::string Uint_To_String(uint32_t n)
{
    std::ostringstream text;
    text << n;
    return text.str();
}

bool Read_String(std::istream& in, std::string& out, uint32_t max_length)
{
    out.clear();
    unsigned char length_bytes[4];
    if (!in.read(reinterpret_cast<char*>(length_bytes), 4))
        return false;
    // Lowest byte first, whatever the machine's own order: bytes 44, 1, 0, 0 give 300.
    const uint32_t length = uint32_t(length_bytes[0]) | uint32_t(length_bytes[1]) << 8 |
                            uint32_t(length_bytes[2]) << 16 | uint32_t(length_bytes[3]) << 24;
    if (length > max_length)
        return false;

    // Read in pieces, so memory grows with the bytes that arrive, not with the length claimed:
    // 5000 bytes come as 4096 and 904.
    constexpr uint32_t piece = 4096;
    char buffer[piece];
    for (uint32_t left = length; left > 0;) {
        const uint32_t n = std::min(left, piece);
        if (!in.read(buffer, n)) {
            out.clear();
            return false;
        }
        out.append(buffer, n);
        left -= n;
    }
    return true;
}
