#pragma once
// A read-only view over received bytes (nothing is copied; the bytes must outlive the reader),
// read field by field from the front: byte-aligned, little-endian, as Bit_Stream writes them.
// A read that would run past the end reads nothing, leaves the position where it was and
// answers false.
#include <cstddef>
#include <cstdint>

class Bit_Reader {
public:
    Bit_Reader(const uint8_t* bytes, size_t length) : bytes(bytes), length(length) {}

    bool Read_U8(uint8_t& value);
    bool Read_U16(uint16_t& value);
    bool Read_U32(uint32_t& value);
    bool Read_F32(float& value);
    bool Read_Bool(bool& value); // any byte other than 0 is true
    bool Read_Bytes(void* out, size_t count);

    // Steps over count bytes; false (and no step) when fewer remain.
    bool Skip_Bytes(size_t count);
    // Steps to the end.
    void Skip_Rest() { position = length; }

    size_t Length_In_Bytes() const { return length; }
    size_t Bits_Total() const { return length * 8; }
    size_t Bits_Read() const { return position * 8; }
    size_t Unread_Bits() const { return (length - position) * 8; }
    size_t Unread_Bytes() const { return length - position; }
    size_t Position() const { return position; }
    // The next unread byte (only meaningful while Unread_Bytes() > 0).
    const uint8_t* Cursor() const { return bytes + position; }

private:
    const uint8_t* bytes;
    size_t length;
    size_t position = 0;
};
