/*
 * Two overloads format bytes, the vector one through the pointer one, and Bytes_From_Hex turns
 * their text back into the same bytes.
 */
#pragma once
// Bytes as lower-case hex pairs separated by blanks ("17 e8 03"), and back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline std::string Hex(const uint8_t* data, size_t length)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        if (i)
            text += ' ';
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

inline std::string Hex(const std::vector<uint8_t>& bytes)
{
    return Hex(bytes.data(), bytes.size());
}

inline std::vector<uint8_t> Bytes_From_Hex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    int high = -1;
    for (char c : hex) {
        int value = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        // Skips blanks and also upper-case letters, without ending a pair: "1 7e8" still gives 17
        // e8. A lone last digit is dropped.
        if (value < 0)
            continue;
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(static_cast<uint8_t>(high << 4 | value));
            high = -1;
        }
    }
    return bytes;
}
