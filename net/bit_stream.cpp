/*
 * Appends fields to a growing byte vector, in the layout Bit_Reader takes apart. Nothing marks
 * where a field begins or what type it has, so the reading side must ask for the same fields in
 * the same order.
 */
#include "net/bit_stream.h"

#include "net/bit_reader.h"

#include <bit>
#include <cstring>

Bit_Stream::Bit_Stream(const uint8_t* data, size_t length) : bytes(data, data + length) {}

void Bit_Stream::Write_U8(uint8_t value)
{
    bytes.push_back(value);
}

void Bit_Stream::Write_U16(uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void Bit_Stream::Write_U32(uint32_t value)
{
    // Lowest byte first by shifting, independent of the host: 0x12345678 is appended as 0x78 0x56
    // 0x34 0x12.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void Bit_Stream::Write_F32(float value)
{
    Write_U32(std::bit_cast<uint32_t>(value));
}

void Bit_Stream::Write_Bool(bool value)
{
    bytes.push_back(value ? 1 : 0);
}

void Bit_Stream::Write_Bytes(const void* data, size_t length)
{
    const auto* first = static_cast<const uint8_t*>(data);
    // No length is written; the reader must learn the count some other way.
    bytes.insert(bytes.end(), first, first + length);
}

Bit_Reader Bit_Stream::Reader() const
{
    return Bit_Reader(bytes.data(), bytes.size());
}
