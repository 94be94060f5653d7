#pragma once
// The bytes of one outgoing message. Every field is byte-aligned and little-endian: u8, u16,
// u32, f32 (IEEE 754 single), bool (one byte, 0 or 1) and raw bytes. A written stream can be
// read back with Bit_Reader (Reader()), which is how tests and loopback peers check it.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class Bit_Reader;

class Bit_Stream {
public:
    // Most messages are under 32 bytes: one allocation for them rather than one at each doubling.
    Bit_Stream() { bytes.reserve(32); }
    // A stream that starts out holding a copy of these bytes.
    Bit_Stream(const uint8_t* bytes, size_t length);

    void Write_U8(uint8_t value);
    void Write_U16(uint16_t value);
    void Write_U32(uint32_t value);
    void Write_F32(float value);
    void Write_Bool(bool value);
    void Write_Bytes(const void* bytes, size_t length);

    const uint8_t* Data() const { return bytes.data(); }
    size_t Length_In_Bytes() const { return bytes.size(); }
    size_t Bits_Used() const { return bytes.size() * 8; }
    const std::vector<uint8_t>& Bytes() const { return bytes; }

    // A reader over this stream's bytes; valid while the stream is not written again.
    Bit_Reader Reader() const;

    void Reset() { bytes.clear(); }

private:
    std::vector<uint8_t> bytes;
};
