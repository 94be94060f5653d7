#pragma once
// One sample of every message and direction with its bytes as hex, written out by hand: the
// catalogue's golden table, which its test and docs/net.md's table of samples share.
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "tests/net/hex.h"
#include "tests/net/message_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Floats used below and their bytes: 1.0 = 00 00 80 3f, 2.0 = 00 00 00 40, 3.0 = 00 00 40 40,
// 4.0 = 00 00 80 40, 8.0 = 00 00 00 41, 16.0 = 00 00 80 41, 0.5 = 00 00 00 3f,
// -1.0 = 00 00 80 bf, 100.0 = 00 00 c8 42, 200.0 = 00 00 48 43.

struct Row {
    std::string name;
    std::string fields; // the sample's fields and values
    std::string hex;
    std::function<void(Bit_Stream&)> write;
    std::function<void(const std::vector<uint8_t>&)> read_back;
    std::function<bool(const std::vector<uint8_t>&)> reads_as_sample;
};

template <typename Message>
Row Make_Row(std::string name, Message sample, std::string hex, std::optional<uint32_t> stamp = {})
{
    Row row;
    row.name = std::move(name);
    row.fields = (stamp ? "stamp " + std::to_string(*stamp) + ", " : std::string()) + Sample_Text::Of(sample);
    row.hex = std::move(hex);
    row.write = [=](Bit_Stream& stream) {
        if (stamp)
            Write_Time_Stamp(stream, *stamp);
        Write_Message(stream, sample);
    };
    row.read_back = [=](const std::vector<uint8_t>& bytes) {
        Bit_Reader in(bytes.data(), bytes.size());
        Message_Header header;
        ASSERT_TRUE(Read_Header(in, header));
        EXPECT_EQ(header, (Message_Header{stamp.has_value(), stamp.value_or(0), Message::ID}));
        Message read;
        ASSERT_TRUE(Read_Message(in, read));
        EXPECT_TRUE(read == sample);
        EXPECT_EQ(in.Unread_Bits(), 0u);
    };
    row.reads_as_sample = [=](const std::vector<uint8_t>& bytes) {
        Bit_Reader in(bytes.data(), bytes.size());
        Message_Header header;
        Message read;
        return Read_Header(in, header) && Read_Message(in, read) && read == sample &&
               in.Unread_Bits() == 0;
    };
    return row;
}

// One row per message and direction, and for each chat type and flag that changes a layout.
std::vector<Row> Catalogue();
