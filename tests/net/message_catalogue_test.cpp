/*
 * Checks the wire format of the client and server messages, and of the length-prefixed strings
 * inside them, against bytes written out by hand. A table pairs sample messages with their
 * expected hex; one test writes and reads each row, another cuts its bytes short at each length.
 * The other tests cover packet sizes, readers that hand a message over in parts, the conversion of
 * move targets to 16 bits, and strings that are long, short or hold a zero byte. Data goes from a
 * Bit_Stream to a Bit_Reader, and the header has to be consumed before the message body is read.
 */
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "net/string_field.h"
#include "tests/net/hex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Floats used below and their bytes: 1.0 = 00 00 80 3f, 2.0 = 00 00 00 40, 3.0 = 00 00 40 40,
// 4.0 = 00 00 80 40, 8.0 = 00 00 00 41, 16.0 = 00 00 80 41, 0.5 = 00 00 00 3f,
// -1.0 = 00 00 80 bf, 100.0 = 00 00 c8 42, 200.0 = 00 00 48 43.

struct Row {
    std::string name;
    // The whole packet, header included, as lower-case pairs with single spaces, because it is
    // compared as text with what Hex returns.
    std::string hex;
    std::function<void(Bit_Stream&)> write;
    // Uses ASSERT checks inside, which only compile in a function that returns void.
    std::function<void(const std::vector<uint8_t>&)> read_back;
    // Answers with a bool instead of raising test failures, since a failed read is an expected
    // outcome for cut bytes.
    std::function<bool(const std::vector<uint8_t>&)> reads_as_sample;
};

// Builds the closures of a row from one sample and hides the message type in them, so rows of
// different messages fit in one vector. Message needs an ID, a default constructor and operator==.
// Without a stamp the packet starts directly with the message id.
template <typename Message>
Row Make_Row(std::string name, Message sample, std::string hex, std::optional<uint32_t> stamp = {})
{
    Row row;
    row.name = std::move(name);
    row.hex = std::move(hex);
    // Captures by value, because the row outlives the parameters of this function.
    row.write = [=](Bit_Stream& stream) {
        // Asks whether a stamp was given, not what it is, so a stamp of 0 would still be written.
        if (stamp)
            Write_Time_Stamp(stream, *stamp);
        Write_Message(stream, sample);
    };
    row.read_back = [=](const std::vector<uint8_t>& bytes) {
        Bit_Reader in(bytes.data(), bytes.size());
        Message_Header header;
        ASSERT_TRUE(Read_Header(in, header));
        // A packet without a stamp must give a header whose time is 0.
        EXPECT_EQ(header, (Message_Header{stamp.has_value(), stamp.value_or(0), Message::ID}));
        Message read;
        ASSERT_TRUE(Read_Message(in, read));
        EXPECT_TRUE(read == sample);
        // Leftover bits would mean the reader consumed less than the packet holds, even where the
        // fields compare equal.
        EXPECT_EQ(in.Unread_Bits(), 0u);
    };
    row.reads_as_sample = [=](const std::vector<uint8_t>& bytes) {
        Bit_Reader in(bytes.data(), bytes.size());
        Message_Header header;
        Message read;
        // The order matters: the body is read only after a good header. The comparison is needed
        // because a reader can succeed on short input: "39 00 05 02" reads as a chat with an empty
        // text.
        return Read_Header(in, header) && Read_Message(in, read) && read == sample &&
               in.Unread_Bits() == 0;
    };
    return row;
}

// Both namespaces are opened here, so a name found in both, such as Chat_Text or Weapon_Fired,
// must be qualified or it is ambiguous.
std::vector<Row> Catalogue()
{
    using namespace To_Server;
    using namespace To_Client;
    To_Client::Reliability_Test counting;
    std::string counting_hex = "fa";
    for (size_t i = 0; i < counting.values.size(); ++i) {
        // Gives each value its own index, so the expected bytes run "fa 00 01 02" and so on, and a
        // swapped order shows.
        counting.values[i] = static_cast<uint8_t>(i);
        counting_hex += " " + Hex(&counting.values[i], 1);
    }
    // Numbers are little-endian: stamp 1000 is 0x3e8, written e8 03 00 00 after the lead byte 17.
    // Some fields depend on earlier ones: chat types 0 and 4 carry a speaker, type 2 does not, and
    // type 5 ends after its type. A map player whose first flag is true has no name, and one whose
    // second flag is false has no movement fields. Samples must hold the values the reader leaves
    // in absent fields, such as 65535 for the targets in the welcome message, or the comparison
    // fails.
    return {
        // client to server
        Make_Row("C>S chat", To_Server::Chat_Text{"hi"}, "39 02 00 68 69"),
        Make_Row("C>S weapon fired", To_Server::Weapon_Fired{1, 1, 2, 3, 4},
                 "17 04 03 02 01 3a 01 00 00 80 3f 00 00 00 40 00 00 40 40 00 00 80 40", 0x01020304),
        Make_Row("C>S player moving", To_Server::Player_Moving{100, 200, 0, 65535},
                 "17 e8 03 00 00 4f 00 00 c8 42 00 00 48 43 00 00 ff ff", 1000),
        Make_Row("C>S account creation", Account_Creation_Request{"a", "b", "c", "d", "e"},
                 "3c 01 00 61 01 00 62 01 00 63 01 00 64 01 00 65"),
        Make_Row("C>S login", Login_Request{"bob", "pw"}, "3e 03 00 62 6f 62 02 00 70 77"),
        Make_Row("C>S character selection", Character_Selection_Request{}, "40"),
        Make_Row("C>S character creation", Character_Creation_Request{"Zed"}, "42 03 00 5a 65 64"),
        Make_Row("C>S character deletion", Character_Deletion_Request{"Zed"}, "44 03 00 5a 65 64"),
        Make_Row("C>S entering world", Entering_World_Request{"Zed"}, "46 03 00 5a 65 64"),
        // server to client
        Make_Row("S>C new player joined", New_Player_Joined{7, 1, 2, "Ann"},
                 "31 07 00 00 80 3f 00 00 00 40 03 00 41 6e 6e"),
        Make_Row("S>C player disconnected", Player_Disconnected{7}, "37 07"),
        Make_Row("S>C chat type 0", To_Client::Chat_Text{0, 5, "yo"}, "39 00 05 02 00 79 6f"),
        Make_Row("S>C chat type 2", To_Client::Chat_Text{2, 0, "yo"}, "39 02 02 00 79 6f"),
        Make_Row("S>C chat type 4", To_Client::Chat_Text{4, 5, "yo"}, "39 04 05 02 00 79 6f"),
        Make_Row("S>C chat type 5", To_Client::Chat_Text{5, 0, ""}, "39 05"),
        Make_Row("S>C weapon fired", To_Client::Weapon_Fired{9, 2, 1, 2, 3, 4},
                 "3a 09 02 00 00 80 3f 00 00 00 40 00 00 40 40 00 00 80 40"),
        Make_Row("S>C weapon fired, stamped", To_Client::Weapon_Fired{9, 2, 1, 2, 3, 4},
                 "17 10 00 00 00 3a 09 02 00 00 80 3f 00 00 00 40 00 00 40 40 00 00 80 40", 0x10),
        Make_Row("S>C player moving", To_Client::Player_Moving{9, 100, 200, 300, 400},
                 "4f 09 00 00 c8 42 00 00 48 43 2c 01 90 01"),
        Make_Row("S>C your entering a map",
                 Your_Entering_A_Map{1, 2, 3, {Map_Player{4, true, "", 8, 16, false},
                                               Map_Player{5, false, "Al", 1, 2, true, 0.5f, -1, 10, 20}}},
                 "48 00 00 80 3f 00 00 00 40 03 02"
                 " 04 01 00 00 00 41 00 00 80 41 00"
                 " 05 00 02 00 41 6c 00 00 80 3f 00 00 00 40 01 00 00 00 3f 00 00 80 bf 0a 00 14 00"),
        Make_Row("S>C player entering your map, new", Player_Entering_Your_Map{6, false, "Al", 1, 2},
                 "49 06 00 02 00 41 6c 00 00 80 3f 00 00 00 40"),
        Make_Row("S>C player entering your map, known", Player_Entering_Your_Map{6, true, "", 1, 2},
                 "49 06 01 00 00 80 3f 00 00 00 40"),
        Make_Row("S>C player leaving your map", Player_Leaving_Your_Map{6, 2}, "4a 06 02"),
        Make_Row("S>C hit", Hit{6, 300}, "4b 06 2c 01"),
        Make_Row("S>C missed", Missed{6}, "4c 06"),
        Make_Row("S>C player died", Player_Died{6, 1, 2}, "4d 06 00 00 80 3f 00 00 00 40"),
        Make_Row("S>C server text", Server_Text{"ok"}, "50 02 00 6f 6b"),
        Make_Row("S>C reliability test", counting, counting_hex),
        Make_Row("S>C account creation reply", Account_Creation_Reply{1}, "3d 01"),
        Make_Row("S>C login reply", Login_Request_Reply{2}, "3f 02"),
        Make_Row("S>C static data", To_Client::Static_Data{"patch.zip"}, "4e 09 00 70 61 74 63 68 2e 7a 69 70"),
        Make_Row("S>C character selection reply", Character_Selection_Reply{0, {"A", "Bo"}},
                 "41 00 02 01 00 41 02 00 42 6f"),
        Make_Row("S>C character selection failed", Character_Selection_Reply{1, {}}, "41 01"),
        Make_Row("S>C character creation reply", Character_Creation_Reply{1}, "43 01"),
        Make_Row("S>C character deletion reply", Character_Deletion_Reply{0}, "45 00"),
        Make_Row("S>C welcome to the game",
                 Welcome_To_The_Game{1, 2, 1, 2, "Hi",
                                     {Welcome_Player{3, 8, 16, true, 0.5f, -1, 10, 20, "Al"},
                                      Welcome_Player{4, 1, 2, false, 0, 0, 65535, 65535, "B"}}},
                 "17 20 00 00 00 47 01 02 00 00 80 3f 00 00 00 40 02 00 48 69 02"
                 " 03 00 00 00 41 00 00 80 41 01 00 00 00 3f 00 00 80 bf 0a 00 14 00 02 00 41 6c"
                 " 04 00 00 80 3f 00 00 00 40 00 01 00 42",
                 0x20),
    };
}

TEST(Message_Catalogue, EveryMessageIsWrittenAndReadByteForByte)
{
    for (const Row& row : Catalogue()) {
        SCOPED_TRACE(row.name);
        Bit_Stream stream;
        row.write(stream);
        EXPECT_EQ(Hex(stream.Bytes()), row.hex);
        // Reads from the expected hex, not from the stream just written, so matching mistakes in
        // writer and reader cannot cancel out. A failed ASSERT inside leaves only the closure, and
        // the loop goes on to the next row.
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
        // Starts at the empty packet and stops one byte before the whole, which would rightly read
        // as the sample.
        for (size_t length = 0; length < bytes.size(); ++length) {
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + length);
            EXPECT_FALSE(row.reads_as_sample(cut)) << "cut at " << length;
        }
    }
}

// The weapon packet is 1 lead byte, 4 of stamp, 1 id, 1 weapon and four 4-byte floats, 23 in all.
// The move packet is 1 + 4 + 1, two floats and two 16-bit targets, 18 in all.
TEST(Message_Catalogue, TheClientsMessagesHaveTheirSizes)
{
    Bit_Stream weapon;
    Build_Weapon_Fired(weapon, 5, 0, 1, 2, 3, 4);
    EXPECT_EQ(weapon.Length_In_Bytes(), 23u);
    Bit_Stream move;
    std::string error;
    // Building a move can be refused, depending on its targets, so success is asserted before the
    // size is checked.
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
        // How many parts the receiver gets when it lets the reading run to the end.
        size_t parts;
        size_t unread_after_stop; // bytes left when it stops at the first part
    };
    // The first player takes the short form and the second the long one. Stopping after the first
    // therefore leaves the 27 bytes of the second: id, flag, length, "Cy", position, flag, two
    // floats and two targets.
    const Map_Player standing{4, true, "", 1, 2, false};
    const Map_Player newcomer{5, false, "Cy", 1, 2, true, 3, 4, 5, 6};
    // Only the number of values is checked below, not their contents.
    Reliability_Test values;
    const Case cases[] = {
        {"entering a map", [&](Bit_Stream& s) { Write_Message(s, Your_Entering_A_Map{1, 2, 3, {standing, newcomer}}); },
         [](Bit_Reader& in, size_t stop_at, bool& whole) {
             Your_Entering_A_Map m;
             size_t given = 0;
             // The count is raised before it is compared, so the first part is 1 and a stop_at of
             // 0 matches no part, which lets the reading finish.
             whole = Read_Message(in, m, [&](const Map_Player&) { return ++given != stop_at; });
             // The player at which the receiver stops is still kept in the message.
             EXPECT_EQ(m.players.size(), given);
             return given;
         },
         2, 1 + 1 + 2 + 2 + 4 + 4 + 1 + 4 + 4 + 2 + 2},
        {"leaving our map", [](Bit_Stream& s) { Write_Message(s, Player_Leaving_Your_Map{7, 2}); },
         [](Bit_Reader& in, size_t stop_at, bool& whole) {
             Player_Leaving_Your_Map m;
             size_t given = 0;
             // The id is the only part handed over; stopping there leaves the map byte unread.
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
             // The receiver is called once, with the head. The player count has been consumed by
             // then, so stopping leaves just the one record: 1 + 4 + 4 + 1 + 2 = 12 bytes, the
             // last two being the length of its empty name.
             whole = Read_Message(in, m, [&](const Welcome_To_The_Game& head) {
                 EXPECT_EQ(head.welcome_text, "hi");
                 EXPECT_TRUE(head.players.empty()); // the head comes before the records
                 return ++given != stop_at;
             });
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
        // Skips the id byte, as these reads take the body alone. The messages are written without
        // a stamp, so the header is that one byte.
        Bit_Reader all(bytes.data() + 1, bytes.size() - 1);
        EXPECT_EQ(c.read(all, 0, whole), c.parts);
        EXPECT_TRUE(whole);
        EXPECT_EQ(all.Unread_Bytes(), 0u);

        Bit_Reader stopped(bytes.data() + 1, bytes.size() - 1);
        EXPECT_EQ(c.read(stopped, 1, whole), 1u);
        // Stopping early counts as a successful read; a false here would mean the bytes ran out or
        // were bad.
        EXPECT_TRUE(whole);
        EXPECT_EQ(stopped.Unread_Bytes(), c.unread_after_stop);
    }
}

// Both bounds are exclusive and the fraction is dropped towards zero: -0.99 gives 0, 100.9 gives
// 100 (64 00) and 65535.5 gives 65535, while -1 and 65536 are refused, as are NaN and the
// infinities.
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
        // Tries the value on each axis with a valid 7 on the other, so only the value under test
        // decides the outcome.
        for (bool as_x : {true, false}) {
            Bit_Stream stream;
            std::string error;
            bool built = Build_Player_Moving(stream, 1000, 100, 200, as_x ? c.target : 7, as_x ? 7 : c.target, error);
            if (!c.hex) {
                EXPECT_FALSE(built);
                // A refused move must leave the stream untouched, with no header or stamp written,
                // and explain itself in the error text.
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

// The length is a 16-bit count in front of the text, so 70000 characters are cut to 65535 and the
// stream holds 65537 bytes.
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
    // A null pointer writes nothing, not even the two length bytes that an empty text gets.
    Encode_String(static_cast<const char*>(nullptr), none);
    EXPECT_EQ(none.Length_In_Bytes(), 0u);
}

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
    // The limit of 256 includes room for a terminating zero, so 255 characters are kept. The other
    // 45 of the 300 stay unread, and whatever is read next starts inside the text.
    EXPECT_EQ(read, text.substr(0, 255));
    EXPECT_EQ(in.Unread_Bits(), 45u * 8);

    Bit_Reader again = stream.Reader();
    char buffer[256];
    // Filled with a non-zero byte, so the terminator found below must have been written by
    // Decode_String.
    std::fill(std::begin(buffer), std::end(buffer), 'Z');
    EXPECT_TRUE(Decode_String(buffer, sizeof buffer, again));
    EXPECT_EQ(std::string(buffer), text.substr(0, 255));
    EXPECT_EQ(again.Unread_Bytes(), 45u);
}

// Decode_String answers true even when the bytes run out, so callers cannot detect a short string
// from its result. The old text is cleared. An incomplete length is left unread, while a complete
// one stays consumed.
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
        std::string text = "old";
        EXPECT_TRUE(Decode_String(text, 256, in));
        EXPECT_EQ(text, "");
        EXPECT_EQ(in.Unread_Bytes(), c.unread_after);

        Bit_Reader again(bytes.data(), bytes.size());
        // The smaller limit does not rescue the last case: 7 characters are still more than the 3
        // bytes present, so the result is empty here too.
        char buffer[8] = "old";
        EXPECT_TRUE(Decode_String(buffer, sizeof buffer, again));
        EXPECT_STREQ(buffer, "");
    }
}

TEST(String_Field, ATextEndsAtItsFirstZeroByteAsInTheClientsBuffer)
{
    const std::vector<uint8_t> bytes = Bytes_From_Hex("04 00 61 00 62 63");
    Bit_Reader in(bytes.data(), bytes.size());
    std::string text;
    Decode_String(text, 256, in);
    EXPECT_EQ(text, "a");
    // All four counted bytes are consumed although the text stops after the first, so a following
    // field would be read from the right place.
    EXPECT_EQ(in.Unread_Bits(), 0u);
}

// The packet holds type 0, speaker 5 and only half of the length. The message still reads as a
// success, with that last byte left over, so unread bits are the only sign of the cut.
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

// Unlike Decode_String, this reader is all or nothing: it reports a short string as false, leaves
// the text empty and puts the position back to the start, even when the length itself could be
// read, as in "03 00 68 69".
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
