/*
 * Each read checks the remaining length before it touches anything, then assembles the value and
 * moves the position, so a failed read leaves the caller's variable unchanged too. Read_F32 and
 * Read_Bool rest on the integer reads and inherit that rule.
 */
#include "net/bit_reader.h"

#include <bit>
#include <cstring>

bool Bit_Reader::Read_U8(uint8_t& value)
{
    if (Unread_Bytes() < 1)
        return false;
    value = bytes[position++];
    return true;
}

bool Bit_Reader::Read_U16(uint16_t& value)
{
    if (Unread_Bytes() < 2)
        return false;
    // Low byte first: 0x34 0x12 gives 0x1234.
    value = static_cast<uint16_t>(bytes[position] | bytes[position + 1] << 8);
    position += 2;
    return true;
}

bool Bit_Reader::Read_U32(uint32_t& value)
{
    if (Unread_Bytes() < 4)
        return false;
    value = 0;
    // Goes from the highest byte down, so 0x78 0x56 0x34 0x12 gives 0x12345678 whatever the byte
    // order of the host.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | bytes[position + i];
    position += 4;
    return true;
}

bool Bit_Reader::Read_F32(float& value)
{
    uint32_t raw;
    if (!Read_U32(raw))
        return false;
    // Takes the bits as they are, so a NaN or an infinity comes through as a successful read.
    value = std::bit_cast<float>(raw);
    return true;
}

bool Bit_Reader::Read_Bool(bool& value)
{
    uint8_t raw;
    if (!Read_U8(raw))
        return false;
    value = raw != 0;
    return true;
}

bool Bit_Reader::Read_Bytes(void* out, size_t count)
{
    if (Unread_Bytes() < count)
        return false;
    // memcpy must not be given a null pointer even for 0 bytes, and an empty read may come with
    // one.
    if (count > 0)
        std::memcpy(out, bytes + position, count);
    position += count;
    return true;
}

bool Bit_Reader::Skip_Bytes(size_t count)
{
    if (Unread_Bytes() < count)
        return false;
    position += count;
    return true;
}
