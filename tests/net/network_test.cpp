// The client's Network object: its start-up announcement, the packet routing of Update, the
// transport event table, the header reads of game messages and their fatal reports, the
// server address in "config.cfg" and the three senders. A Transport_Server on 127.0.0.1 plays
// the game server.
#include "core/game_state.h"
#include "core/log.h"
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "game/clock.h"
#include "net/message_senders.h"
#include "net/network.h"
#include "net/packet.h"
#include "net/transport_client.h"
#include "net/transport_server.h"
#include "tests/net/hex.h"
#include "tests/net/waiting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A regular expression matching text exactly, for death tests.
std::string Literal(const std::string& text)
{
    std::string pattern;
    for (char c : text) {
        // EXPECT_DEATH searches standard error for a regular expression, so the brackets and dots
        // of a report need a backslash: "READ()" becomes "READ\(\)".
        if (std::string(".[]{}()\\*+?^$|").find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// A packet's data points into its own bytes: a copy would point into the one it came from.
static_assert(!std::is_copy_constructible_v<Packet> && !std::is_copy_assignable_v<Packet>);

// A packet as the transport hands it over.
std::unique_ptr<Packet> Make_Packet(const std::string& hex)
{
    const std::vector<uint8_t> bytes = Bytes_From_Hex(hex);
    return Packet::Make(UNASSIGNED_PLAYER_ID, bytes.data(), bytes.size());
}

// A Network whose in-game handlers note what reaches them and read as many bytes as told.
struct Recording_Network : Network {
    struct Call {
        uint8_t id;
        uint32_t t;
        size_t unread_bits;
    };
    void Proccess_Game_Message(uint8_t id, Bit_Reader& stream, uint32_t t) override
    {
        // The bits are counted before Skip_Rest, so they show what the header reads left: 16 for
        // "4f 01 02".
        calls.push_back({id, t, stream.Unread_Bits()});
        if (read_everything)
            stream.Skip_Rest();
    }
    std::vector<Call> calls;
    // When false, the handler leaves its bytes unread, which brings on the caller's DID NOT READ
    // IN ALL report.
    bool read_everything = true;
};

class Network_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This style starts the test program afresh for a death test instead of going on from a
        // bare fork, which would carry over only the calling thread.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Game_State is global and some tests leave it disconnected, so it is set again before
        // each test.
        Game_State = GAME_STATE_IN_GAME;
    }
};

// Connects a Network straight to a test server (Connect_To_Server would want port 50000).
struct Server_And_Network {
    // Uses up the two packets a new connection brings: the notice 13, then 18 followed by "0_488"
    // and its zero byte. A test's first Next_Packet then sees what the test itself sent.
    Server_And_Network()
    {
        // Port 0 lets the system pick a free port, which server.Port() then reports.
        EXPECT_TRUE(server.Start("127.0.0.1", 0));
        network.client->Connect("127.0.0.1", server.Port(), 0, 0, 0);
        EXPECT_TRUE(Eventually([&] { return network.client->IsConnected(); }));
        auto incoming = Next_Packet(server);
        EXPECT_EQ(Hex_Of(incoming), "13");
        // A missing packet has already failed the check above; the guard keeps it from being
        // dereferenced as well.
        if (incoming)
            peer = incoming->sender;
        EXPECT_EQ(Hex_Of(Next_Packet(server)), "18 30 5f 34 38 38 00");
    }
    void Server_Sends(const std::string& hex)
    {
        std::vector<uint8_t> bytes = Bytes_From_Hex(hex);
        EXPECT_TRUE(server.Send(bytes.data(), bytes.size(), HIGH_PRIORITY, RELIABLE_ORDERED, 0, peer));
    }
    // Declared before network and so destroyed after it: the server is still up when the Network's
    // destructor says goodbye.
    Transport_Server server;
    Recording_Network network;
    Peer_Id peer = UNASSIGNED_PLAYER_ID;
};

TEST_F(Network_Test, AnnouncesItsVersionAndPingsOnceConnected)
{
    Server_And_Network both;
    EXPECT_EQ(both.network.version_tag, "0_488");
    // The same text as packet 18 without its id byte, kept by the server as the peer's static
    // data.
    EXPECT_EQ(Hex(both.server.Static_Data(both.peer)), "30 5f 34 38 38 00");
    EXPECT_TRUE(Eventually([&] { return both.network.client->Has_Clock_Estimate(); }));
}

TEST_F(Network_Test, DestructorSaysGoodbye)
{
    Transport_Server server;
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    auto network = std::make_unique<Network>();
    EXPECT_EQ(The_Network, network.get());
    network->client->Connect("127.0.0.1", server.Port(), 0, 0, 0);
    ASSERT_EQ(Hex_Of(Next_Packet(server)), "13");
    ASSERT_TRUE(Eventually([&] { return network->client->IsConnected(); }));
    network.reset();
    EXPECT_EQ(The_Network, nullptr);
    // The version packet was left in the queue, so it must come out first and the goodbye, 15,
    // after it.
    EXPECT_EQ(Hex_Of(Next_Packet(server)), "18 30 5f 34 38 38 00");
    EXPECT_EQ(Hex_Of(Next_Packet(server)), "15");
}

TEST_F(Network_Test, UpdateHandlesEveryWaitingPacketInArrivalOrder)
{
    Server_And_Network both;
    both.Server_Sends("0c");                   // transport id: a console line
    both.Server_Sends("4f 01 02");             // game message, no time stamp
    both.Server_Sends("17 e8 03 00 00 12 05"); // time-stamped: a game message whatever follows
    both.Server_Sends("0f");
    both.Server_Sends("50");
    // Wait until all five are queued on our side: the last one is the marker.
    ASSERT_TRUE(Eventually([&] {
        // Update has to run inside the condition, as it is what takes packets off the transport.
        // The wait ends when 0x50, id 80, reaches the handler.
        both.network.Update();
        return !both.network.calls.empty() && both.network.calls.back().id == 80;
    }));
    // Five packets but three calls: 0c and 0f go to the transport event handling. ASSERT stops the
    // test before the indexing below if the count is wrong.
    ASSERT_EQ(both.network.calls.size(), 3u);
    EXPECT_EQ(both.network.calls[0].id, 79);
    EXPECT_EQ(both.network.calls[0].t, 0u);
    EXPECT_EQ(both.network.calls[0].unread_bits, 16u);
    // Alone, 0x12 would be the transport's "request accepted"; behind a stamp it reaches the game
    // handler as id 18. Its time is not compared, since the clock estimate may shift it a little.
    EXPECT_EQ(both.network.calls[1].id, 18);
    EXPECT_EQ(both.network.calls[1].unread_bits, 8u);
    EXPECT_EQ(Game_State, GAME_STATE_IN_GAME);

    both.server.Close_Peer(both.peer, 1);
    EXPECT_TRUE(Eventually([&] {
        both.network.Update();
        return Game_State == GAME_STATE_DISCONNECTED;
    }));
}

TEST_F(Network_Test, ALostConnectionSendsUpdateToTheDisconnectedState)
{
    Recording_Network network; // never connected
    // No packet is waiting here, so it is Update itself that must notice the missing connection
    // and change the state.
    network.Update();
    EXPECT_EQ(Game_State, GAME_STATE_DISCONNECTED);
}

TEST_F(Network_Test, TransportEventTable)
{
    // The console text is compared whole, so a row with "" also checks that nothing is printed. In
    // the last row, 7 counts the id byte, five characters and the zero byte.
    struct Case {
        const char* hex;
        const char* console; // what reaches standard output
        int32_t state;       // Game_State afterwards
    } cases[] = {
        {"0c", "Another client has disconnected.\n", GAME_STATE_IN_GAME},
        {"0d", "Another client has lost the connection.\n", GAME_STATE_IN_GAME},
        {"0e", "Another client has connected.\n", GAME_STATE_IN_GAME},
        {"0f", "", GAME_STATE_IN_GAME},
        {"12", "Our connection request has been accepted.\n", GAME_STATE_IN_GAME},
        {"13", "A connection is incoming.\n", GAME_STATE_IN_GAME},
        {"14", "The server is full.\n", GAME_STATE_IN_GAME},
        {"15", "", GAME_STATE_DISCONNECTED},
        {"16", "", GAME_STATE_DISCONNECTED},
        {"18 30 5f 34 38 38 00", " received static data 7 <-- num of byts \n", GAME_STATE_IN_GAME},
    };
    Network network;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        // Rows 15 and 16 leave the state disconnected, so it is put back before each row.
        Game_State = GAME_STATE_IN_GAME;
        const std::unique_ptr<Packet> packet = Make_Packet(c.hex);
        testing::internal::CaptureStdout();
        network.Process_System_Message(packet.get());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console);
        EXPECT_EQ(Game_State, c.state);
    }
}

TEST_F(Network_Test, UnknownTransportIdsAreFatal)
{
    // The report gives the first byte in decimal and the size of the whole packet: "17 e8 03 00 00
    // 3f 00" is id 23 and 7 bytes, so 56 bits.
    struct Case {
        const char* hex;
        const char* text;
    } cases[] = {
        {"10", "UNHANDLED MESSAGE INSIDE PROCESS_SYSTEM_MESSAGE()! MSGID = 16 Bits In Packet: 8"},
        {"11 00", "UNHANDLED MESSAGE INSIDE PROCESS_SYSTEM_MESSAGE()! MSGID = 17 Bits In Packet: 16"},
        // a waiting loop handing over a time-stamped packet
        {"17 e8 03 00 00 3f 00", "UNHANDLED MESSAGE INSIDE PROCESS_SYSTEM_MESSAGE()! MSGID = 23 Bits In Packet: 56"},
        {"00", "UNHANDLED MESSAGE INSIDE PROCESS_SYSTEM_MESSAGE()! MSGID = 0 Bits In Packet: 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        // The statement runs in a child process, so the Network and the packet are built inside
        // it, and the parent goes on to the next row.
        EXPECT_DEATH(
            {
                Network network;
                const std::unique_ptr<Packet> packet = Make_Packet(c.hex);
                network.Process_System_Message(packet.get());
            },
            Literal(c.text));
    }
}

TEST_F(Network_Test, HeaderReadsOfAGameMessage)
{
    // After 17 come four stamp bytes, lowest first, then the id: "17 e8 03 00 00 50" is time 0x3e8
    // = 1000 and id 80, with no bits left. Without 17 the first byte is the id and the time is 0.
    // The ff row checks that the time stays unsigned.
    struct Case {
        const char* hex;
        uint8_t id;
        uint32_t t;
        size_t unread_bits;
    } cases[] = {
        {"4f 01 02", 79, 0, 16},
        {"17 e8 03 00 00 50", 80, 1000, 0},
        {"17 ff ff ff ff 3a 09", 58, 0xffffffff, 8},
        {"17 01 00 00 00 12", 18, 1, 0}, // an inner transport id still goes to the game handlers
    };
    Recording_Network network;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        // One Network serves all the rows, so the call noted for the row before has to go, or the
        // count below would be 2.
        network.calls.clear();
        const std::unique_ptr<Packet> packet = Make_Packet(c.hex);
        network.Proccess_Message(packet.get());
        ASSERT_EQ(network.calls.size(), 1u);
        EXPECT_EQ(network.calls[0].id, c.id);
        EXPECT_EQ(network.calls[0].t, c.t);
        EXPECT_EQ(network.calls[0].unread_bits, c.unread_bits);
    }
}

TEST_F(Network_Test, GameMessageFatalReports)
{
    // The first three rows run out of bytes in the header, before a handler is called, so
    // handler_reads_all matters only to the last two. There the size is that of the whole packet,
    // stamp included: 5 + 3 = 8 bytes for id 74.
    struct Case {
        const char* hex;
        bool handler_reads_all;
        const char* text;
    } cases[] = {
        {"", true, "TRYING TO READ() IN TOO MUCH INSIDE NETWORK::PROCCESS_MESSAGE()!! (READING IN MSGID)"},
        {"17 e8 03", true, "TRYING TO READ() IN TOO MUCH INSIDE NETWORK::PROCCESS_MESSAGE() (READING IN TIMESTAMP)!!"},
        {"17 e8 03 00 00", true,
         "TRYING TO READ() IN TOO MUCH INSIDE NETWORK::PROCCESS_MESSAGE()!! (READING IN MSGID AFTER TIMESTAMP)"},
        {"4f 01 02 03", false, "DID NOT READ IN ALL OF A GIVEN PACKET!!! MSGID = 79  SIZE IN BYTES: 4"},
        {"17 e8 03 00 00 4a 06 02", false, "DID NOT READ IN ALL OF A GIVEN PACKET!!! MSGID = 74  SIZE IN BYTES: 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_DEATH(
            {
                Recording_Network network;
                network.read_everything = c.handler_reads_all;
                const std::unique_ptr<Packet> packet = Make_Packet(c.hex);
                network.Proccess_Message(packet.get());
            },
            Literal(c.text));
    }
}

// An id no in-game handler takes (48 is never used, nor a transport id after a stamp): the
// report gives the id and the whole packet's bits, with the stamp too.
TEST_F(Network_Test, AnIdWithoutHandlerIsFatal)
{
    struct Case {
        const char* hex;
        const char* text;
    } cases[] = {
        {"30 01 02", "UNHANDLED MESSAGE IN NETWORK::PROCCESS_GAME_MESSAGE()! MSGID = 48Bits In Packet: 24"},
        {"17 e8 03 00 00 12", "UNHANDLED MESSAGE IN NETWORK::PROCCESS_GAME_MESSAGE()! MSGID = 18Bits In Packet: 48"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        // A plain Network is needed here: the override in Recording_Network would take any id and
        // the report would not come.
        EXPECT_DEATH(
            {
                Network network;
                const std::unique_ptr<Packet> packet = Make_Packet(c.hex);
                network.Proccess_Message(packet.get());
            },
            Literal(c.text));
    }
}

// Server and client both live inside the death statement, so the connection belongs to the child
// process. If no report comes, the loop gives up after three seconds and the test fails. The
// bracket closing right after MSGID tells this report from the one that ends "MSGID AFTER
// TIMESTAMP)".
TEST_F(Network_Test, ReceivePacketsRoutesAnEmptyPacketToTheHeaderRead)
{
    // What the transport would hand over for a zero-length message: it must end in the report,
    // not in a read of a byte that is not there.
    EXPECT_DEATH(
        {
            Server_And_Network both;
            both.Server_Sends("");
            auto give_up = std::chrono::steady_clock::now() + 3s;
            while (std::chrono::steady_clock::now() < give_up)
                both.network.Update();
        },
        Literal("(READING IN MSGID)"));
}

TEST(Server_Address, IsTheEighthWordOrTheLastThereIs)
{
    // Words are split at any white space, and labels count as words: in the first row
    // SERVER_TO_CONNECT: is the seventh and the address the eighth. With ten words it is still the
    // eighth, "h"; with three it is the third, "c"; with none the result is empty.
    struct Case {
        const char* config;
        const char* address;
    } cases[] = {
        {"USER_NAME: bob PASSWORD: * REMEMBER: 1 SERVER_TO_CONNECT: 10.0.0.7", "10.0.0.7"},
        {"a b c d e f g h i j", "h"},
        {"a\n\nb\tc", "c"},
        {"SERVER_TO_CONNECT: localhost", "localhost"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        std::istringstream config(c.config);
        EXPECT_EQ(Read_Server_Address(config), c.address);
    }
}

// Runs in a directory of its own: ctest starts the cases in parallel from one folder.
class Config_File_Test : public Network_Test {
protected:
    void SetUp() override
    {
        Network_Test::SetUp();
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zorva-network-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(directory);
    }
    void TearDown() override
    {
        // Leaves the directory before removing it, so that the process is not left with a working
        // directory that no longer exists.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }
    std::filesystem::path directory, previous;
};

TEST_F(Config_File_Test, AConfigWithFewerThanEightWordsConnectsToItsLastWord)
{
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before Connect_To_Server opens it. It has four words, the last being the address.
    std::ofstream("config.cfg") << "USER_NAME: bob\nSERVER_TO_CONNECT: 127.0.0.1\n";
    Network network;
    network.Connect_To_Server();
    // Only the chosen host is checked, so no server has to answer.
    EXPECT_EQ(network.client->Server_Host(), "127.0.0.1");
}

TEST_F(Config_File_Test, AMissingConfigIsFatal)
{
    // The fixture's directory is new and empty, so there is no config.cfg to find.
    EXPECT_DEATH(
        {
            Network network;
            network.Connect_To_Server();
        },
        Literal("PROBLEM OPENENING CONFIG.CFG TO GET SERVER IP ADDRESS!!!"));
}

TEST_F(Network_Test, SendersPutTheCataloguesBytesOnTheWire)
{
    Manual_Clock clock(0x01020304); // both ends read it: the stamps stay as written
    // Set before either end exists, so that both take their time from this clock from the start.
    Set_Clock_Source(&clock);
    {
        Server_And_Network both;
        // On the wire this is the id 0x39, the length as two bytes, low byte first, and the
        // characters without a closing zero.
        Send_Chat_Text("hi");
        EXPECT_EQ(Hex_Of(Next_Packet(both.server)), "39 02 00 68 69");
        // No time is passed in, so the stamp is the clock's 0x01020304, seen as 04 03 02 01. The
        // last four arguments travel as floats.
        Send_Weapon_Fired(1, 1, 2, 3, 4);
        EXPECT_EQ(Hex_Of(Next_Packet(both.server)),
                  "17 04 03 02 01 3a 01 00 00 80 3f 00 00 00 40 00 00 40 40 00 00 80 40");
        // Here the caller gives the stamp, 1000. The position travels as floats but the target as
        // whole 16-bit numbers with the fraction cut off: 100.9 becomes 100 (64 00) and -0.5
        // becomes 0, so it still counts as in range.
        Send_Player_Moving(1000, 100, 200, 100.9f, -0.5f);
        EXPECT_EQ(Hex_Of(Next_Packet(both.server)), "17 e8 03 00 00 4f 00 00 c8 42 00 00 48 43 64 00 00 00");
    }
    // clock is a local, so it must stop being the source before the test returns; the inner block
    // has closed both ends by then.
    Set_Clock_Source(nullptr);
}

TEST_F(Network_Test, AMoveOrderWithATargetOutOfRangeIsLoggedNotSent)
{
    std::ostringstream log;
    Set_Log_Stream(&log);
    {
        Server_And_Network both;
        // One target just below 0 and one just above 65535, the largest value a 16-bit field
        // holds.
        Send_Player_Moving(1000, 100, 200, -1, 50);
        Send_Player_Moving(1000, 100, 200, 50, 65536);
        // Serves as a marker: if either move order had been sent, it would arrive ahead of this
        // text and be the packet read next.
        Send_Chat_Text("after");
        EXPECT_EQ(Hex_Of(Next_Packet(both.server)), "39 05 00 61 66 74 65 72");
    }
    // log is a local too, so the logger has to let go of it before the test ends.
    Set_Log_Stream(nullptr);
    std::string text = log.str();
    EXPECT_NE(text.find("Send_Player_Moving(): move order not sent"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text; // two entries, two line ends each
}

TEST_F(Network_Test, ARefusedSendWhileConnectedIsFatal)
{
    // The live connection is what makes the refusal fatal: without one, Send returns quietly, as
    // the next test shows. The message is refused for its 70000 bytes; its first byte, 57, is the
    // ordinary chat id.
    EXPECT_DEATH(
        {
            Server_And_Network both;
            Bit_Stream too_big;
            too_big.Write_Bytes(std::vector<uint8_t>(70000, 57).data(), 70000);
            both.network.Send(too_big, LOW_PRIORITY, RELIABLE_ORDERED);
        },
        Literal("SEND() FAILED FROM INSIDE OF NETWORK::SEND()!!"));
}

TEST_F(Network_Test, ASendAfterTheConnectionDroppedIsLetGo)
{
    // Never connected, so it stands in for a Network whose connection has gone.
    Network network;
    Bit_Stream chat;
    chat.Write_U8(57);
    network.Send(chat, LOW_PRIORITY, RELIABLE_ORDERED); // not connected: nothing, no report
    EXPECT_FALSE(network.client->IsConnected());
}

} // namespace
