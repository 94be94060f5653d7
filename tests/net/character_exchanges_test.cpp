// Listing, creating and deleting characters against a scripted server over 127.0.0.1.
#include "core/engine.h"
#include "core/game_state.h"
#include "net/message_ids.h"
#include "net/network_mediator.h"
#include "net/transport_client.h"
#include "tests/net/exchange_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::KilledBySignal;

// Builds a successful reply: the id, result 0, a one-byte count, then each name with its two-byte
// length. {"A", "Bo"} gives the id, 00 02, 01 00 41, 02 00 42 6f. The count keeps only the low
// eight bits of the size, so pass at most 255 names.
Bytes Selection_Reply(const std::vector<std::string>& names)
{
    Bytes reply{MSGID_CHARACTER_SELECTION_REPLY, 0, uint8_t(names.size())};
    for (const std::string& name : names)
        reply = reply + Str(name);
    return reply;
}

using Character_Exchange_Test = Exchange_Test;

// A count of 0 is still a success: the state moves on to the selection screen. The request itself
// is the bare id byte, with nothing after it.
TEST_F(Character_Exchange_Test, SelectionWithNoCharactersSucceedsWithNoNames)
{
    server.Reply_To(MSGID_CHARACTER_SELECTION_REQUEST, {Send(Selection_Reply({}))});
    Network_Mediator::Send_Character_Selection_Request();
    EXPECT_EQ(Game_State, GAME_STATE_CHARACTER_SELECTION);
    EXPECT_THAT(network->character_names, IsEmpty());
    EXPECT_EQ(Requests(), std::vector<Bytes>{{MSGID_CHARACTER_SELECTION_REQUEST}});
}

// Pins that a selection appends to character_names and does not replace what is there: two replies
// of two names leave four entries in order of arrival.
TEST_F(Character_Exchange_Test, TwoSelectionsInARowListEveryNameTwice)
{
    // One scripted reply for each of the two requests below.
    for (int i = 0; i < 2; ++i)
        server.Reply_To(MSGID_CHARACTER_SELECTION_REQUEST, {Send(Selection_Reply({"Rook", "Vela"}))});
    Network_Mediator::Send_Character_Selection_Request();
    Network_Mediator::Send_Character_Selection_Request();
    EXPECT_EQ(Game_State, GAME_STATE_CHARACTER_SELECTION);
    EXPECT_THAT(network->character_names, ElementsAre("Rook", "Vela", "Rook", "Vela"));
}

// What the server does once the request arrives, and the status text the last waiting frame must
// then show.
struct Selection_Failure {
    const char* name;
    std::vector<Server_Step> steps;
    const char* status;
};

class Selection_Failure_Test : public Exchange_Test, public ::testing::WithParamInterface<Selection_Failure> {};

// The clicking has to be set up before the request, because the call returns only when its wait is
// over.
TEST_P(Selection_Failure_Test, IsShownAndOkLeadsBackToLogin)
{
    server.Reply_To(MSGID_CHARACTER_SELECTION_REQUEST, GetParam().steps);
    Keep_Clicking_Ok();
    Network_Mediator::Send_Character_Selection_Request();
    EXPECT_EQ(Game_State, GAME_STATE_LOGIN);
    // Calling back() on an empty vector is undefined, so the test must stop here if no frame was
    // shown.
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().status, GetParam().status);
    EXPECT_TRUE(frames.back().ok_clicked);
    EXPECT_THAT(network->character_names, IsEmpty());
}

// In "Refused", result 4 must leave the wait running, so that result 1 after the pause is what
// ends it with the refusal text. The lambda names each test after its case; such names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, Selection_Failure_Test,
    ::testing::Values(
        // An unknown result ends the message there and changes nothing.
        Selection_Failure{"Refused",
                          {Send({MSGID_CHARACTER_SELECTION_REPLY, 4}), Pause(100), Send({MSGID_CHARACTER_SELECTION_REPLY, 1})},
                          "failed to retreive characters. you must be a hacker! you suck at it =)"},
        Selection_Failure{"ConnectionLossPacket", {Send({ID_CONNECTION_LOST})}, "CONNECTION LOST TO THE SERVER!!!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Character_Exchange_Test, SelectionLeavesForDisconnectedWhenTheConnectionDrops)
{
    server.Reply_To(MSGID_CHARACTER_SELECTION_REQUEST, {Drop_Client()});
    Keep_Clicking_Ok(); // should the loss packet be read before the connection test
    Network_Mediator::Send_Character_Selection_Request();
    // Timing decides between two valid ends: the connection test sees the drop and leaves for the
    // disconnected state, or the loss packet is read first and the clicked OK leads to login.
    EXPECT_TRUE(Game_State == GAME_STATE_DISCONNECTED || Game_State == GAME_STATE_LOGIN) << Game_State;
    EXPECT_FALSE(network->client->IsConnected());
}

// Nothing clicks OK here, so a success that waited for a click would not return.
TEST_F(Character_Exchange_Test, CreationSucceedsAtOnceWithoutOk)
{
    server.Reply_To(MSGID_CHARACTER_CREATION_REQUEST, {Send({MSGID_CHARACTER_CREATION_REPLY, 0})});
    Game_State = GAME_STATE_CHARACTER_CREATION;
    Network_Mediator::Send_Character_Creation_Request("Rook");
    EXPECT_EQ(Game_State, GAME_STATE_CHARACTER_SELECTION);
    EXPECT_EQ(Requests(), std::vector<Bytes>{Bytes{MSGID_CHARACTER_CREATION_REQUEST} + Str("Rook")});
    // A quick reply may leave no frames at all, so their number is not checked, only that none was
    // answered.
    for (const Shown_Frame& frame : frames)
        EXPECT_FALSE(frame.answered);
}

TEST_F(Character_Exchange_Test, CreationRefusalIsShownAndOkLeadsToSelection)
{
    server.Reply_To(MSGID_CHARACTER_CREATION_REQUEST,
                    {Send({MSGID_CHARACTER_CREATION_REPLY, 2}), Pause(100), Send({MSGID_CHARACTER_CREATION_REPLY, 1})});
    // Starting from the creation state shows that the exchange itself moves the state to
    // selection.
    Game_State = GAME_STATE_CHARACTER_CREATION;
    Keep_Clicking_Ok();
    Network_Mediator::Send_Character_Creation_Request("Rook");
    EXPECT_EQ(Game_State, GAME_STATE_CHARACTER_SELECTION);
    ASSERT_FALSE(frames.empty());
    // Only the last frame is checked; earlier ones may still show the waiting text.
    EXPECT_EQ(frames.back().status, "CHARACTER NAME ALREADY USED!!!");
    EXPECT_TRUE(frames.back().ok_clicked);
}

// Result 1 does not end a deletion's wait; result 0, sent after the pause, does. The player sees
// no sign of the refusal, as every frame keeps the waiting text.
TEST_F(Character_Exchange_Test, DeletionNeverShowsOkAndKeepsWaitingAfterARefusal)
{
    server.Reply_To(MSGID_CHARACTER_DELETION_REQUEST,
                    {Send({MSGID_CHARACTER_DELETION_REPLY, 1}), Pause(300), Send({MSGID_CHARACTER_DELETION_REPLY, 0})});
    Network_Mediator::Send_Character_Deletion_Request("Vela");
    EXPECT_EQ(Game_State, GAME_STATE_CHARACTER_SELECTION);
    EXPECT_EQ(Requests(), std::vector<Bytes>{Bytes{MSGID_CHARACTER_DELETION_REQUEST} + Str("Vela")});
    ASSERT_GE(frames.size(), 2u); // it waited through the refusal
    for (const Shown_Frame& frame : frames) {
        EXPECT_FALSE(frame.answered);
        EXPECT_EQ(frame.status, "Waiting for a response from the server");
    }
}

// Unlike a selection, a deletion that loses its connection goes to the selection state. The loss
// is shown in the last frame but asks for no OK, and no click is scripted that could end such a
// wait.
TEST_F(Character_Exchange_Test, DeletionReturnsToSelectionOnALostConnection)
{
    server.Reply_To(MSGID_CHARACTER_DELETION_REQUEST, {Drop_Client()});
    Network_Mediator::Send_Character_Deletion_Request("Vela");
    EXPECT_EQ(Game_State, GAME_STATE_CHARACTER_SELECTION);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().status, "CONNECTION LOST TO THE SERVER!!!");
    EXPECT_FALSE(frames.back().answered);
}

TEST_F(Character_Exchange_Test, QuitEndsEveryCharacterWaitWithoutChangingTheState)
{
    Game_State = GAME_STATE_CHARACTER_CREATION;
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have three different types and could not form one list.
    for (void (*exchange)() : {+[] { Network_Mediator::Send_Character_Selection_Request(); },
                               +[] { Network_Mediator::Send_Character_Creation_Request("Rook"); },
                               +[] { Network_Mediator::Send_Character_Deletion_Request("Rook"); }}) {
        // No reply is scripted, so the quit is what ends each wait. It must be pushed before the
        // call, which blocks, and again for each exchange.
        Push_Quit();
        exchange();
        EXPECT_EQ(Game_State, GAME_STATE_CHARACTER_CREATION);
    }
    // Quitting does not hold back the request: one from each of the three exchanges still reaches
    // the server. They may arrive after the calls return, hence the wait.
    EXPECT_TRUE(server.Wait_For_Received(3));
}

// The request_id must be the one that exchange sends, or the scripted reply is never triggered.
// The report is given without the two newlines that end it in the log.
struct Fatal_Case {
    const char* name;
    void (*exchange)();
    uint8_t request_id;
    Bytes reply;
    const char* report;
};

class Character_Fatal_Test : public Exchange_Test, public ::testing::WithParamInterface<Fatal_Case> {};

TEST_P(Character_Fatal_Test, EndsTheProgramWithTheExchangesReport)
{
    const Fatal_Case& c = GetParam();
    server.Reply_To(c.request_id, {Send(c.reply)});
    // The exchange runs in a child process, so its abort does not end the test run. The empty
    // pattern accepts whatever the child prints to stderr.
    EXPECT_EXIT(c.exchange(), KilledBySignal(SIGABRT), "");
    // The child's memory is gone by now, but the log file it wrote can still be read from here.
    EXPECT_THAT(Read_Log_File(), HasSubstr(std::string(c.report) + "\n\n"));
}

// These give the three requests one signature without arguments, so that a Fatal_Case can hold any
// of them.
void Select() { Network_Mediator::Send_Character_Selection_Request(); }
void Create() { Network_Mediator::Send_Character_Creation_Request("Rook"); }
void Delete() { Network_Mediator::Send_Character_Deletion_Request("Rook"); }

// Each exchange is tried with a reply too long, which leaves bytes unread, and one too short,
// which makes a read fail; the two have separate reports. The reports are matched letter for
// letter, odd capitals included. In the 256-letter case 255 letters are taken and one byte is left
// over. In the last case 78 is the static data id, 4e in hex, and the 32 bits are one id byte, two
// length bytes and the "x".
INSTANTIATE_TEST_SUITE_P(
    Replies, Character_Fatal_Test,
    ::testing::Values(
        Fatal_Case{"SelectionReplyWithAnExtraByte", Select, MSGID_CHARACTER_SELECTION_REQUEST,
                   Selection_Reply({"Rook"}) + Bytes{0},
                   "DID NOT READ IN ALL OF PACKET INSIDE Network_Mediator::Send_Character_Selection_Request()!!"},
        // A name longer than 255 is cut, and what is left over is unread.
        Fatal_Case{"SelectionNameOver255", Select, MSGID_CHARACTER_SELECTION_REQUEST,
                   Selection_Reply({std::string(256, 'n')}),
                   "DID NOT READ IN ALL OF PACKET INSIDE Network_Mediator::Send_Character_Selection_Request()!!"},
        Fatal_Case{"SelectionReplyWithoutCount", Select, MSGID_CHARACTER_SELECTION_REQUEST,
                   {MSGID_CHARACTER_SELECTION_REPLY, 0},
                   "READ() IS READING IN TOO MUCH FROM A MSGID_CHARACTER_SELECTION_REPLY PACKET!!"},
        Fatal_Case{"CreationReplyWithAnExtraByte", Create, MSGID_CHARACTER_CREATION_REQUEST,
                   {MSGID_CHARACTER_CREATION_REPLY, 0, 0},
                   "DID NOT READ IN ALL THE DATA INSIDE NETWORK_MEDIATOR::sEND_CHARACTER_CREATION-REQUEST()!!!!"},
        Fatal_Case{"CreationReplyWithoutResult", Create, MSGID_CHARACTER_CREATION_REQUEST,
                   {MSGID_CHARACTER_CREATION_REPLY},
                   "TRYING TO READ() IN TOO MUCH INSIDE Network_Mediator::Send_Character_Creation_Request()!!"},
        Fatal_Case{"DeletionReplyWithAnExtraByte", Delete, MSGID_CHARACTER_DELETION_REQUEST,
                   {MSGID_CHARACTER_DELETION_REPLY, 0, 0},
                   "DID NOT READ IN ALL OF PACKET INSIDE Network_Mediator::Send_Character_Deletion_Request()!!!"},
        Fatal_Case{"DeletionReplyWithoutResult", Delete, MSGID_CHARACTER_DELETION_REQUEST,
                   {MSGID_CHARACTER_DELETION_REPLY},
                   "TRYING TO READ() TOO MUCH INSIDE Network_Mediator::Send_Character_Deletion_Request()!!"},
        // The out-of-date notice belongs to the account exchanges only.
        Fatal_Case{"StaticDataDuringSelection", Select, MSGID_CHARACTER_SELECTION_REQUEST,
                   Bytes{MSGID_STATIC_DATA} + Str("x"),
                   "UNHANDLED MESSAGE INSIDE PROCESS_SYSTEM_MESSAGE()! MSGID = 78 Bits In Packet: 32"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
