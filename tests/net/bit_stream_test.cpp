/*
 * Pins down the byte format that Bit_Stream writes and Bit_Reader reads back: whole bytes, low
 * byte first, with no padding and no type marks. Because the data does not say what it holds,
 * fields must be read in the order and widths in which they were written. The reader moves one
 * position forward over bytes that belong to someone else. The tests go from the written bytes
 * through a round trip to the limits: short data, no data, and bytes changed under a reader.
 */
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "tests/net/hex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// The mixed case shows that nothing is padded: the 16-bit 2 starts at offset 1, directly after the
// first byte, which gives 01, 02 00, 03.
TEST(Bit_Stream, WritesEveryFieldByteAlignedLittleEndian)
{
    struct Case {
        const char* name;
        std::function<void(Bit_Stream&)> write;
        const char* hex;
    } cases[] = {
        {"u8", [](Bit_Stream& s) { s.Write_U8(0xab); }, "ab"},
        {"u16", [](Bit_Stream& s) { s.Write_U16(0x1234); }, "34 12"},
        {"u32", [](Bit_Stream& s) { s.Write_U32(0xdeadbeef); }, "ef be ad de"},
        {"f32 1.0", [](Bit_Stream& s) { s.Write_F32(1.0f); }, "00 00 80 3f"},
        {"f32 -2.5", [](Bit_Stream& s) { s.Write_F32(-2.5f); }, "00 00 20 c0"},
        {"bools", [](Bit_Stream& s) { s.Write_Bool(true); s.Write_Bool(false); }, "01 00"},
        {"raw", [](Bit_Stream& s) { s.Write_Bytes("hi", 2); }, "68 69"},
        {"mixed", [](Bit_Stream& s) { s.Write_U8(1); s.Write_U16(2); s.Write_U8(3); }, "01 02 00 03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stream for each case, since writes append and earlier bytes would end up in the
        // comparison.
        Bit_Stream stream;
        c.write(stream);
        EXPECT_EQ(Hex(stream.Bytes()), c.hex);
        EXPECT_EQ(stream.Bits_Used(), stream.Length_In_Bytes() * 8);
    }
}

TEST(Bit_Reader, ReadsBackWhatWasWritten)
{
    Bit_Stream stream;
    stream.Write_U8(200);
    stream.Write_U16(65535);
    // Too large for a signed 32-bit integer, so a sign mix-up on the way would show.
    stream.Write_U32(4000000000u);
    stream.Write_F32(3.25f);
    stream.Write_Bool(true);
    stream.Write_Bytes("abc", 3);

    Bit_Reader in = stream.Reader();
    uint8_t u8;
    uint16_t u16;
    uint32_t u32;
    float f32;
    bool flag;
    char raw[3];
    // The && chain reads from left to right in the order of writing and stops at the first
    // failure. It has to be an ASSERT, because the variables have no values until they are read.
    ASSERT_TRUE(in.Read_U8(u8) && in.Read_U16(u16) && in.Read_U32(u32) && in.Read_F32(f32) &&
                in.Read_Bool(flag) && in.Read_Bytes(raw, 3));
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(u16, 65535);
    EXPECT_EQ(u32, 4000000000u);
    EXPECT_EQ(f32, 3.25f);
    EXPECT_TRUE(flag);
    EXPECT_EQ(std::string(raw, 3), "abc");
    // All 15 bytes, 1 + 2 + 4 + 4 + 1 + 3, must be used up, which is 120 bits.
    EXPECT_EQ(in.Unread_Bits(), 0u);
    EXPECT_EQ(in.Bits_Read(), in.Bits_Total());
}

TEST(Bit_Reader, AnyNonZeroByteIsTrue)
{
    const uint8_t bytes[] = {0, 1, 0x80, 0xff};
    Bit_Reader in(bytes, sizeof bytes);
    bool values[4];
    for (bool& value : values)
        ASSERT_TRUE(in.Read_Bool(value));
    EXPECT_FALSE(values[0]);
    EXPECT_TRUE(values[1] && values[2] && values[3]);
}

// A read that does not fit fails, reads nothing and leaves the position, so a caller can report
// exactly where a packet ran short.
TEST(Bit_Reader, ReadsPastTheEndFailAndLeaveThePosition)
{
    const uint8_t bytes[] = {1, 2};
    struct Case {
        const char* name;
        // Returns true for the wrong outcome. The u32 and u16 cases also start from 7 and return
        // true if a failed read changed it, so one EXPECT_FALSE covers both the result and the
        // untouched value.
        std::function<bool(Bit_Reader&)> read;
    } cases[] = {
        {"u32", [](Bit_Reader& in) { uint32_t v = 7; return in.Read_U32(v) || v != 7; }},
        {"f32", [](Bit_Reader& in) { float v; return in.Read_F32(v); }},
        {"u16", [](Bit_Reader& in) { uint16_t v = 7; return in.Read_U16(v) || v != 7; }},
        {"raw 2", [](Bit_Reader& in) { char v[2]; return in.Read_Bytes(v, 2); }},
        {"skip 2", [](Bit_Reader& in) { return in.Skip_Bytes(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bit_Reader in(bytes, sizeof bytes);
        uint8_t first;
        // Leaves one of the two bytes, so even the smallest case, which wants two, does not fit.
        // Position 1 and 8 unread bits must then still hold after the failure.
        ASSERT_TRUE(in.Read_U8(first));
        EXPECT_FALSE(c.read(in));
        EXPECT_EQ(in.Position(), 1u);
        EXPECT_EQ(in.Unread_Bits(), 8u);
    }
}

TEST(Bit_Reader, EmptyDataHasNothingToRead)
{
    Bit_Reader in(nullptr, 0);
    uint8_t value;
    EXPECT_FALSE(in.Read_U8(value));
    // Asking for zero bytes succeeds even where there is no data, while asking for one fails.
    EXPECT_TRUE(in.Read_Bytes(&value, 0));
    EXPECT_EQ(in.Bits_Total(), 0u);
    EXPECT_EQ(in.Unread_Bits(), 0u);
}

TEST(Bit_Reader, IsAViewOverTheBytesNotACopy)
{
    uint8_t bytes[] = {1, 2};
    Bit_Reader in(bytes, sizeof bytes);
    // Changed after the reader was made, so the 9 seen through Cursor() proves that it looks at
    // the caller's array. That array must therefore outlive the reader.
    bytes[1] = 9;
    ASSERT_TRUE(in.Skip_Bytes(1));
    EXPECT_EQ(*in.Cursor(), 9);
    in.Skip_Rest();
    EXPECT_EQ(in.Unread_Bits(), 0u);
}

} // namespace
