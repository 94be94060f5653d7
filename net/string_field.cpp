/*
 * Writes and reads length-prefixed text. Both Encode_String forms share one writer, while the
 * readers differ in strictness: Decode_String turns a short stream into empty text, and
 * Read_Whole_String refuses it.
 */
#include "net/string_field.h"

#include "net/bit_reader.h"
#include "net/bit_stream.h"

#include <algorithm>
#include <cstring>

namespace {

void Encode(const char* text, size_t length, Bit_Stream& stream)
{
    // Capped before the cast, as 65536 would otherwise wrap to a length of 0.
    uint16_t n = static_cast<uint16_t>(std::min(length, MAXIMUM_STRING_LENGTH));
    stream.Write_U16(n);
    stream.Write_Bytes(text, n);
}

} // namespace

void Encode_String(const char* text, Bit_Stream& stream)
{
    if (text)
        Encode(text, std::strlen(text), stream);
}

void Encode_String(const std::string& text, Bit_Stream& stream)
{
    Encode(text.data(), text.size(), stream);
}

bool Decode_String(char* buffer, size_t buffer_size, Bit_Reader& stream)
{
    if (buffer_size == 0)
        return true;
    buffer[0] = '\0';
    uint16_t n;
    if (!stream.Read_U16(n))
        return true;
    // Leaves room for the terminating zero: n = 10 with a buffer of 4 reads 3 bytes.
    size_t k = std::min<size_t>(n, buffer_size - 1);
    if (stream.Read_Bytes(buffer, k))
        buffer[k] = '\0';
    return true;
}

bool Decode_String(std::string& text, size_t buffer_size, Bit_Reader& stream)
{
    text.clear();
    if (buffer_size == 0)
        return true;
    uint16_t n;
    if (!stream.Read_U16(n))
        return true;
    size_t k = std::min<size_t>(n, buffer_size - 1);
    std::string bytes(k, '\0');
    // c_str() ends the text at its first zero byte.
    if (stream.Read_Bytes(bytes.data(), k))
        text.assign(bytes.c_str());
    return true;
}

bool Read_Whole_String(std::string& text, Bit_Reader& stream)
{
    // Reads on a copy, so a failure leaves the caller's stream where it was.
    Bit_Reader probe = stream;
    uint16_t n;
    if (!probe.Read_U16(n) || probe.Unread_Bytes() < n)
        return false;
    text.assign(reinterpret_cast<const char*>(probe.Cursor()), n);
    probe.Skip_Bytes(n);
    stream = probe;
    return true;
}
