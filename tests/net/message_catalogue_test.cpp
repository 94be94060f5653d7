/*
 * Checks the byte layout of the network messages and of the strings inside them, in both
 * directions. Messages and strings are written into a Bit_Stream, whose bytes are compared with
 * hex text or read back through a Bit_Reader, and the awkward inputs start from hex directly. The
 * message readers expect the leading message byte to be gone already, so a test either calls
 * Read_Header first or starts its reader one byte in. The string tests set the lenient
 * Decode_String, which reports success on short input, against Read_Whole_String, which refuses
 * it. Each test builds its own streams and readers, so their order does not matter.
 */
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "net/string_field.h"
#include "tests/net/catalogue_samples.h"
#include "tests/net/hex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(Message_Catalogue, EveryMessageIsWrittenAndReadByteForByte)
{
    for (const Row& row : Catalogue()) {
        SCOPED_TRACE(row.name);
        Bit_Stream stream;
        row.write(stream);
        EXPECT_EQ(Hex(stream.Bytes()), row.hex);
        // The reader is fed from the expected hex, not from the stream just written, so an error
        // made alike in writer and reader cannot cancel itself out.
        row.read_back(Bytes_From_Hex(row.hex));
    }
}

// However a message is cut short, its reader stays inside the bytes and never reads the whole
// message back out of a part of it.
TEST(Message_Catalogue, NoCutMessageReadsAsTheWhole)
{
    for (const Row& row : Catalogue()) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> bytes = Bytes_From_Hex(row.hex);
        // Lengths run from 0, an empty buffer, to one byte short of the whole; the full length is
        // left out because there the sample should read back.
        for (size_t length = 0; length < bytes.size(); ++length) {
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + length);
            EXPECT_FALSE(row.reads_as_sample(cut)) << "cut at " << length;
        }
    }
}

// A count is one byte: a list of 300 records goes out as its first 255, which read back whole.
template <class Message, class Record>
void Expect_The_First_255_Records(std::vector<Record> Message::*list, Record (*record)(size_t i))
{
    // The list is a member pointer, so one body serves every message with a counted list. Of the
    // 300 records the last 45 must be neither counted nor written: a count merely narrowed to a
    // byte would say 300 - 256 = 44, and surplus records would show up as unread bytes.
    Message message;
    for (size_t i = 0; i < 300; ++i)
        (message.*list).push_back(record(i));
    Bit_Stream stream;
    Write_Message(stream, message);
    Bit_Reader in = stream.Reader();
    Message_Header header;
    Message read;
    ASSERT_TRUE(Read_Header(in, header) && Read_Message(in, read));
    EXPECT_EQ(in.Unread_Bytes(), 0u);
    const std::vector<Record> first((message.*list).begin(), (message.*list).begin() + 255);
    EXPECT_TRUE(read.*list == first) << (read.*list).size() << " records read";
}

TEST(Message_Catalogue, AListOfMoreThan255IsWrittenAsItsFirst255)
{
    using namespace To_Client;
    // Message and Record are spelled out because a lambda does not convert to a function pointer
    // while template arguments are being deduced. The index goes into each record, so the 255
    // compared are all different and a skipped or swapped one shows.
    Expect_The_First_255_Records<Your_Entering_A_Map, Map_Player>(
        &Your_Entering_A_Map::players, [](size_t i) { return Map_Player{uint8_t(i), true}; });
    Expect_The_First_255_Records<Character_Selection_Reply, std::string>(
        &Character_Selection_Reply::names, [](size_t i) { return "n" + std::to_string(i); });
    Expect_The_First_255_Records<Welcome_To_The_Game, Welcome_Player>(
        &Welcome_To_The_Game::players, [](size_t i) { return Welcome_Player{uint8_t(i)}; });
}

TEST(Message_Catalogue, TheClientsMessagesHaveTheirSizes)
{
    // 23 bytes are the leading byte, four for the 5, one more byte, one for the 0 and four floats
    // of four bytes each. The floats go out low byte first, so 1 is 00 00 80 3f in the hex below.
    Bit_Stream weapon;
    Build_Weapon_Fired(weapon, 5, 0, 1, 2, 3, 4);
    EXPECT_EQ(weapon.Length_In_Bytes(), 23u);
    Bit_Stream move;
    std::string error;
    ASSERT_TRUE(Build_Player_Moving(move, 5, 1, 2, 3, 4, error));
    EXPECT_EQ(move.Length_In_Bytes(), 18u);
    Bit_Stream selection;
    Write_Message(selection, To_Server::Character_Selection_Request{});
    EXPECT_EQ(selection.Length_In_Bytes(), 1u);

    Bit_Stream chat;
    Build_Chat_Text(chat, "hi");
    EXPECT_EQ(Hex(chat.Bytes()), "39 02 00 68 69");
    EXPECT_EQ(Hex(weapon.Bytes()), "17 05 00 00 00 3a 00 00 00 80 3f 00 00 00 40 00 00 40 40 00 00 80 40");
}

// The readers that hand a message over part by part: each part comes as it is read, and a
// receiver that answers false ends the reading there, the rest unread and no read failure.
TEST(Message_Catalogue, PartReadersStopWhereTheReceiverSays)
{
    using namespace To_Client;
    struct Case {
        const char* name;
        std::function<void(Bit_Stream&)> write;
        // Reads with a receiver that stops at the given part; answers the parts it was given.
        std::function<size_t(Bit_Reader&, size_t stop_at, bool& whole)> read;
        // Parts handed over when nothing stops the reading.
        size_t parts;
        size_t unread_after_stop; // bytes left when it stops at the first part
    };
    const Map_Player standing{4, true, "", 1, 2, false};
    const Map_Player newcomer{5, false, "Cy", 1, 2, true, 3, 4, 5, 6};
    Reliability_Test values;
    const Case cases[] = {
        {"entering a map", [&](Bit_Stream& s) { Write_Message(s, Your_Entering_A_Map{1, 2, 3, {standing, newcomer}}); },
         [](Bit_Reader& in, size_t stop_at, bool& whole) {
             Your_Entering_A_Map m;
             size_t given = 0;
             // The count goes up before the comparison, so parts are numbered from 1 and a stop_at
             // of 0 never matches. The record at which the receiver stops is still kept in the
             // message, hence players.size() equals given.
             whole = Read_Message(in, m, [&](const Map_Player&) { return ++given != stop_at; });
             EXPECT_EQ(m.players.size(), given);
             return given;
         },
         2, 1 + 1 + 2 + 2 + 4 + 4 + 1 + 4 + 4 + 2 + 2},
        {"leaving our map", [](Bit_Stream& s) { Write_Message(s, Player_Leaving_Your_Map{7, 2}); },
         [](Bit_Reader& in, size_t stop_at, bool& whole) {
             Player_Leaving_Your_Map m;
             size_t given = 0;
             whole = Read_Message(in, m, [&](uint8_t id) {
                 EXPECT_EQ(id, 7);
                 return ++given != stop_at;
             });
             return given;
         },
         1, 1},
        {"reliability test", [&](Bit_Stream& s) { Write_Message(s, values); },
         [](Bit_Reader& in, size_t stop_at, bool& whole) {
             Reliability_Test m;
             size_t given = 0;
             whole = Read_Message(in, m, [&](uint8_t) { return ++given != stop_at; });
             return given;
         },
         RELIABILITY_TEST_VALUES, RELIABILITY_TEST_VALUES - 1},
        {"welcome", [&](Bit_Stream& s) { Write_Message(s, Welcome_To_The_Game{1, 2, 3, 4, "hi", {{6, 1, 2, false, 0, 0, 65535, 65535, ""}}}); },
         [](Bit_Reader& in, size_t stop_at, bool& whole) {
             Welcome_To_The_Game m;
             size_t given = 0;
             whole = Read_Message(in, m, [&](const Welcome_To_The_Game& head) {
                 EXPECT_EQ(head.welcome_text, "hi");
                 EXPECT_TRUE(head.players.empty()); // the head comes before the records
                 return ++given != stop_at;
             });
             // Here the receiver gets the head, not a record, so stopping there leaves the list
             // empty, while reading on fills in the one player. The 12 bytes then unread are
             // exactly that player's record.
             EXPECT_EQ(m.players.size(), given == stop_at ? 0u : 1u);
             return given;
         },
         1, 1 + 4 + 4 + 1 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bit_Stream stream;
        c.write(stream);
        const std::vector<uint8_t> bytes = stream.Bytes();
        bool whole = false;
        // The first byte is the message's id, which Read_Message does not read itself.
        Bit_Reader all(bytes.data() + 1, bytes.size() - 1);
        EXPECT_EQ(c.read(all, 0, whole), c.parts);
        EXPECT_TRUE(whole);
        EXPECT_EQ(all.Unread_Bytes(), 0u);

        // A fresh reader over the same bytes, this time stopping at part 1. The result must still
        // be true: a receiver's stop is told apart from a read failure only by what stays unread.
        Bit_Reader stopped(bytes.data() + 1, bytes.size() - 1);
        EXPECT_EQ(c.read(stopped, 1, whole), 1u);
        EXPECT_TRUE(whole);
        EXPECT_EQ(stopped.Unread_Bytes(), c.unread_after_stop);
    }
}

TEST(Message_Catalogue, MoveTargetsConvertByTruncationWithinMinusOneTo65536)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        float target;
        const char* hex; // the u16, or nullptr when refused
    } cases[] = {
        {0, "00 00"},        {65535, "ff ff"},     {100.9f, "64 00"},   {-0.5f, "00 00"},
        {-0.99f, "00 00"},   {65535.5f, "ff ff"},  {-1, nullptr},       {65536, nullptr},
        {-1.5f, nullptr},    {70000, nullptr},     {nan, nullptr},      {infinity, nullptr},
        {-infinity, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Each target is tried on both axes, with a plain 7 (07 00) on the other, so a check made
        // for x alone would be caught.
        for (bool as_x : {true, false}) {
            Bit_Stream stream;
            std::string error;
            bool built = Build_Player_Moving(stream, 1000, 100, 200, as_x ? c.target : 7, as_x ? 7 : c.target, error);
            if (!c.hex) {
                EXPECT_FALSE(built);
                // A refused move must leave nothing in the stream, not even the leading bytes, and
                // must say why in error.
                EXPECT_EQ(stream.Length_In_Bytes(), 0u);
                EXPECT_FALSE(error.empty());
                continue;
            }
            ASSERT_TRUE(built) << error;
            std::string targets = as_x ? std::string(c.hex) + " 07 00" : "07 00 " + std::string(c.hex);
            EXPECT_EQ(Hex(stream.Bytes()), "17 e8 03 00 00 4f 00 00 c8 42 00 00 48 43 " + targets);
        }
    }
}

// The length is a u16, so 70000 characters are cut to 65535 and take 65537 bytes with the length.
// A length that wrapped instead would read 70000 - 65536 = 4464.
TEST(String_Field, EncodeWritesTheLengthAndTheBytes)
{
    struct Case {
        std::string text;
        size_t bytes;
    } cases[] = {{"", 2}, {"abc", 5}, {std::string(300, 'x'), 302}, {std::string(70000, 'y'), 2 + 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        Bit_Stream stream;
        Encode_String(c.text.c_str(), stream);
        ASSERT_EQ(stream.Length_In_Bytes(), c.bytes);
        Bit_Reader in = stream.Reader();
        uint16_t n;
        ASSERT_TRUE(in.Read_U16(n));
        EXPECT_EQ(n, c.bytes - 2);
    }
    Bit_Stream empty;
    Encode_String("", empty);
    EXPECT_EQ(Hex(empty.Bytes()), "00 00");
    Bit_Stream none;
    // A null pointer differs from an empty text: it writes nothing, not even the zero length, so a
    // reader expecting a string there would take the following bytes for its length.
    Encode_String(static_cast<const char*>(nullptr), none);
    EXPECT_EQ(none.Length_In_Bytes(), 0u);
}

// The limit counts the closing zero, so 256 keeps 255 characters, in the std::string form as well
// as the buffer form. The other 300 - 255 = 45 bytes are not skipped, and whatever is read next
// from that reader starts in the middle of the text.
TEST(String_Field, LongTextIsCutAtTheLimitAndTheRestStaysInTheStream)
{
    Bit_Stream stream;
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += static_cast<char>('a' + i % 26);
    Encode_String(text, stream);

    Bit_Reader in = stream.Reader();
    std::string read;
    EXPECT_TRUE(Decode_String(read, 256, in));
    EXPECT_EQ(read, text.substr(0, 255));
    EXPECT_EQ(in.Unread_Bits(), 45u * 8);

    Bit_Reader again = stream.Reader();
    char buffer[256];
    // With no zero in the buffer beforehand, the one that ends the text must come from
    // Decode_String.
    std::fill(std::begin(buffer), std::end(buffer), 'Z');
    EXPECT_TRUE(Decode_String(buffer, sizeof buffer, again));
    EXPECT_EQ(std::string(buffer), text.substr(0, 255));
    EXPECT_EQ(again.Unread_Bytes(), 45u);
}

// A true result does not mean that a text arrived: a string cut short also gives true, with an
// empty text. What was consumed depends on where the bytes ran out. Half a length stays unread,
// but a complete length is used up even when its characters are missing.
TEST(String_Field, ShortReadsGiveAnEmptyTextAndNoError)
{
    struct Case {
        const char* name;
        const char* hex;
        size_t unread_after; // bytes
    } cases[] = {
        {"nothing at all", "", 0},
        {"inside the length", "05", 1},
        {"fewer bytes than the length", "05 00 61 62", 2}, // the length is consumed, the bytes not
        {"fewer bytes than the limit allows", "ff 00 61 62 63", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = Bytes_From_Hex(c.hex);
        Bit_Reader in(bytes.data(), bytes.size());
        // The old content shows that a short read clears the target instead of leaving it alone.
        std::string text = "old";
        EXPECT_TRUE(Decode_String(text, 256, in));
        EXPECT_EQ(text, "");
        EXPECT_EQ(in.Unread_Bytes(), c.unread_after);

        Bit_Reader again(bytes.data(), bytes.size());
        char buffer[8] = "old";
        EXPECT_TRUE(Decode_String(buffer, sizeof buffer, again));
        EXPECT_STREQ(buffer, "");
    }
}

// All four bytes the length announces are consumed, though the text stops at the zero after "a".
// The reader therefore stands behind the string, ready for the next field.
TEST(String_Field, ATextEndsAtItsFirstZeroByteAsInTheClientsBuffer)
{
    const std::vector<uint8_t> bytes = Bytes_From_Hex("04 00 61 00 62 63");
    Bit_Reader in(bytes.data(), bytes.size());
    std::string text;
    Decode_String(text, 256, in);
    EXPECT_EQ(text, "a");
    EXPECT_EQ(in.Unread_Bits(), 0u);
}

// After the speaker's 5 only one byte of the two-byte length is left. The message still reads as
// true with an empty text, and that byte stays unread, so the result alone does not show the cut.
TEST(String_Field, AChatThatEndsInsideItsStringLengthReadsAsEmpty)
{
    const std::vector<uint8_t> bytes = Bytes_From_Hex("39 00 05 02");
    Bit_Reader in(bytes.data(), bytes.size());
    Message_Header header;
    ASSERT_TRUE(Read_Header(in, header));
    To_Client::Chat_Text chat;
    EXPECT_TRUE(Read_Message(in, chat));
    EXPECT_EQ(chat.speaker_id, 5);
    EXPECT_EQ(chat.text, "");
    EXPECT_EQ(in.Unread_Bits(), 8u);
}

// All or nothing: on failure the text is empty and the position is back at the start, even for "03
// 00 68 69", where the length itself could be read. Decode_String would answer true there and keep
// the length consumed.
TEST(String_Field, TheServersReaderWantsTheWholeString)
{
    struct Case {
        const char* hex;
        bool read;
        const char* text;
    } cases[] = {{"02 00 68 69", true, "hi"}, {"00 00", true, ""}, {"03 00 68 69", false, ""}, {"02", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        std::vector<uint8_t> bytes = Bytes_From_Hex(c.hex);
        Bit_Reader in(bytes.data(), bytes.size());
        std::string text;
        EXPECT_EQ(Read_Whole_String(text, in), c.read);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(in.Position(), c.read ? bytes.size() : 0u);
    }
}

} // namespace
