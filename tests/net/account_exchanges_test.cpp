// Creating an account and logging in, against a scripted server over 127.0.0.1: what the client
// sends, what the waiting screen shows, where the front end goes next, and how bad replies end
// the program.
#include "core/engine.h"
#include "core/game_state.h"
#include "net/bit_reader.h"
#include "net/message_catalogue.h"
#include "net/network_mediator.h"
#include "tests/net/exchange_fixture.h"

#include <SDL/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;
using ::testing::KilledBySignal;
using namespace std::chrono_literals;

// Status both exchanges show until a reply they recognise arrives.
const char* const WAITING = "Waiting for a response from the server";

// Runs the whole exchange: the call comes back only once the wait has ended, so replies, clicks
// and key events must be set up before it.
void Create_Account()
{
    Network_Mediator::Send_Account_Creation_Request("ann", "secret", "Ann", "Lee", "ann@example.org");
}

// The login request takes no arguments; it sends the credentials stored on The_Network, so they
// have to be set first.
void Log_In()
{
    The_Network->Set_Login_Info("ann", "secret");
    Network_Mediator::Send_Login_Request();
}

using Account_Exchange_Test = Exchange_Test;

// Result 0 means the account exists. The success text stays up until OK is clicked, and only then
// does the front end move on to the login screen.
TEST_F(Account_Exchange_Test, AccountRequestCarriesTheFiveFieldsAndSuccessWaitsForOk)
{
    server.Reply_To(MSGID_ACCOUNT_CREATION_REQUEST, {Send({MSGID_ACCOUNT_CREATION_REPLY, 0})});
    Keep_Clicking_Ok();
    Create_Account();

    EXPECT_EQ(Game_State, GAME_STATE_LOGIN);
    const std::vector<Bytes> requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    // A packet is one id byte followed by the message body. Reading both and finding no unread
    // bytes shows that the client sends the five fields and nothing after them.
    Bit_Reader reader(requests[0].data(), requests[0].size());
    uint8_t id = 0;
    To_Server::Account_Creation_Request request;
    ASSERT_TRUE(reader.Read_U8(id) && Read_Message(reader, request));
    EXPECT_EQ(id, MSGID_ACCOUNT_CREATION_REQUEST);
    EXPECT_EQ(request, (To_Server::Account_Creation_Request{"ann", "secret", "Ann", "Lee", "ann@example.org"}));
    EXPECT_EQ(reader.Unread_Bytes(), 0u);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().status, "ACCOUNT CREATED SUCSESSFULY!!");
    EXPECT_TRUE(frames.back().ok_clicked);
}

// The pause before the reply is long enough for the dots to run through a full cycle. Result 1
// then ends the wait with a refusal, which leads back to account creation instead of login.
TEST_F(Account_Exchange_Test, FirstPassAddsADotAtOnceAndTheDotsGrowToFive)
{
    // The last-dot time starts at 0, so the very first frame already has its dot.
    server.Reply_To(MSGID_ACCOUNT_CREATION_REQUEST, {Pause(1800), Send({MSGID_ACCOUNT_CREATION_REPLY, 1})});
    Keep_Clicking_Ok();
    Create_Account();

    // The loop below compares each frame with the one before it, so it needs at least two.
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0].status, WAITING);
    EXPECT_EQ(frames[0].dots, ".");
    EXPECT_TRUE(frames[0].status_drawn);
    size_t most = 0;
    bool emptied = false;
    for (size_t i = 1; i < frames.size(); ++i) {
        most = std::max(most, frames[i].dots.size());
        emptied = emptied || frames[i].dots.empty();
        // One dot at a time, or back to none after five.
        EXPECT_TRUE(frames[i].dots.size() == frames[i - 1].dots.size() ||
                    frames[i].dots.size() == frames[i - 1].dots.size() + 1 || frames[i].dots.empty())
            << "frame " << i;
    }
    // The per-frame check alone would also pass if the dots never grew, so the longest run and a
    // return to none are checked separately.
    EXPECT_EQ(most, 5u);
    EXPECT_TRUE(emptied);
    EXPECT_EQ(frames.back().status, "USERNAME IS ALREADY TAKEN");
    EXPECT_EQ(Game_State, GAME_STATE_CREATE_ACCOUNT);
}

TEST_F(Account_Exchange_Test, EscapeDuringTheAccountWaitDoesNotEndIt)
{
    server.Reply_To(MSGID_ACCOUNT_CREATION_REQUEST, {Pause(400), Send({MSGID_ACCOUNT_CREATION_REPLY, 0})});
    // Queued before the exchange starts, so the key is already waiting when the client first polls
    // input. It sets quit, yet the wait still runs until the delayed reply and finishes as a
    // normal success.
    Push_Key(SDLK_ESCAPE, true);
    Push_Key(SDLK_ESCAPE, false);
    Keep_Clicking_Ok();
    Create_Account();

    EXPECT_TRUE(The_Engine->quit);
    EXPECT_EQ(Game_State, GAME_STATE_LOGIN);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().status, "ACCOUNT CREATED SUCSESSFULY!!");
}

// One way of losing the server: the name becomes the test's suffix, and the steps are what the
// server does once the request arrives.
struct Account_Loss {
    const char* name;
    std::vector<Server_Step> steps;
};

// WithParamInterface is used rather than TestWithParam because Exchange_Test already brings in the
// Google Test base class.
class Account_Loss_Test : public Exchange_Test, public ::testing::WithParamInterface<Account_Loss> {};

// The connection is lost, or the server keeps it up and never answers: after the transport's
// time-out that wait ends as a lost connection does. It alone is bounded, since it heeds neither
// quit nor the window's close; the other exchanges wait until the person quits
// (lost_connection_exchanges_test.cpp).
TEST_P(Account_Loss_Test, IsShownAndOkLeadsBackToAccountCreation)
{
    server.Reply_To(MSGID_ACCOUNT_CREATION_REQUEST, GetParam().steps);
    Keep_Clicking_Ok();
    Create_Account();

    EXPECT_EQ(Game_State, GAME_STATE_CREATE_ACCOUNT);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().status, "CONNECTION LOST TO THE SERVER!!!");
    EXPECT_TRUE(frames.back().ok_clicked);
}

// Result 9 is neither success nor a known refusal, so the first case ends only when the client is
// dropped. The second has no steps at all and ends by the time-out.
INSTANTIATE_TEST_SUITE_P(
    Losses, Account_Loss_Test,
    // Unknown results change nothing; the wait goes on until the loss.
    ::testing::Values(Account_Loss{"Dropped", {Send({MSGID_ACCOUNT_CREATION_REPLY, 9}), Pause(200), Drop_Client()}},
                      Account_Loss{"NeverAnswered", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Keep_Clicking_Ok is left out on purpose: a successful login has to leave the waiting screen by
// itself, without an answer being shown.
TEST_F(Account_Exchange_Test, LoginReplyZeroLeavesWithoutOkOrSuccessText)
{
    server.Reply_To(MSGID_LOGIN_REQUEST, {Pause(300), Send({MSGID_LOGIN_REQUEST_REPLY, 0})});
    Log_In();

    EXPECT_EQ(Game_State, GAME_STATE_CHARACTER_SELECTION);
    ASSERT_EQ(Requests().size(), 1u);
    // The request is the id byte followed by the user name and then the password, with nothing
    // after them.
    EXPECT_EQ(Requests()[0], Bytes{MSGID_LOGIN_REQUEST} + Str("ann") + Str("secret"));
    for (const Shown_Frame& frame : frames) {
        EXPECT_EQ(frame.status, WAITING);
        EXPECT_FALSE(frame.answered);
        EXPECT_FALSE(frame.ok_clicked);
    }
}

// A result byte that refuses the login, with the exact text shown for it.
struct Login_Refusal {
    uint8_t result;
    const char* status;
};

class Login_Refusal_Test : public Exchange_Test, public ::testing::WithParamInterface<Login_Refusal> {};

// If the unknown result 3 ended the wait, the status checked at the end would not be the one
// belonging to the second reply.
TEST_P(Login_Refusal_Test, IsShownAndOkLeadsBackToLogin)
{
    // An unknown result first: it is ignored and the wait goes on.
    server.Reply_To(MSGID_LOGIN_REQUEST,
                    {Send({MSGID_LOGIN_REQUEST_REPLY, 3}), Pause(200), Send({MSGID_LOGIN_REQUEST_REPLY, GetParam().result})});
    Keep_Clicking_Ok();
    Log_In();

    EXPECT_EQ(Game_State, GAME_STATE_LOGIN);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().status, GetParam().status);
    EXPECT_TRUE(frames.back().ok_clicked);
}

// Google Test needs unique names made of letters, digits and underscores, so the result number is
// turned into Result1 and Result2.
INSTANTIATE_TEST_SUITE_P(Results, Login_Refusal_Test,
                         ::testing::Values(Login_Refusal{1, "INVALID USERNAME AND/OR PASSWORD"},
                                           Login_Refusal{2, "ACCOUNT ALREADY LOGGED IN"}),
                         [](const auto& info) { return "Result" + std::to_string(info.param.result); });

TEST_F(Account_Exchange_Test, QuitBeforeTheLoginWaitReturnsWithoutAnswer)
{
    // Set beforehand so that the check after the call shows the state was left alone.
    Game_State = GAME_STATE_LOGIN;
    // Unlike the account wait, the login wait heeds quit. No reply is scripted, and the exchange
    // returns before a single frame is recorded.
    Push_Quit();
    Log_In();
    EXPECT_TRUE(The_Engine->quit);
    EXPECT_EQ(Game_State, GAME_STATE_LOGIN);
    EXPECT_TRUE(frames.empty());
    EXPECT_TRUE(server.Wait_For_Received(1)); // the request went out all the same
}

// The exchange is held as a function pointer so that one test body covers both account creation
// and login.
struct Out_Of_Date_Case {
    const char* name;
    void (*exchange)();
    uint8_t request_id;
};

class Out_Of_Date_Test : public Exchange_Test, public ::testing::WithParamInterface<Out_Of_Date_Case> {};

TEST_P(Out_Of_Date_Test, TheFileNameGoesIntoPatchinfoExactly)
{
    {
        // The old content is longer than the new name, so a write that failed to truncate would
        // leave a visible tail. The inner scope closes the stream, which puts the text on disk
        // before the exchange runs.
        std::ofstream older("patchinfo.txt");
        older << "an older and much longer patch file name\n";
    }
    const std::string file_name = "zorva_0_489.zip"; // 15 characters
    server.Reply_To(GetParam().request_id, {Send(Bytes{MSGID_STATIC_DATA} + Str(file_name))});
    GetParam().exchange();

    EXPECT_EQ(Game_State, GAME_STATE_OUT_OF_DATE);
    // Compared as a whole: the file holds the 15 characters and no newline or terminator.
    EXPECT_EQ(Read_File("patchinfo.txt"), file_name);
}

INSTANTIATE_TEST_SUITE_P(Exchanges, Out_Of_Date_Test,
                         ::testing::Values(Out_Of_Date_Case{"AccountCreation", Create_Account, MSGID_ACCOUNT_CREATION_REQUEST},
                                           Out_Of_Date_Case{"Login", Log_In, MSGID_LOGIN_REQUEST}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fatal paths. Standard output goes to the death test's error stream so its console lines can
// be matched; the fatal report itself is in the log.
struct Fatal_Case {
    const char* name;
    void (*exchange)();
    uint8_t request_id;
    // The whole packet, id byte included, so a case can cut it short or add to it.
    Bytes reply;
    const char* console; // regular expression over what the client printed
    const char* report;  // in the log
};

class Account_Fatal_Test : public Exchange_Test, public ::testing::WithParamInterface<Fatal_Case> {};

// EXPECT_EXIT runs its statement in a child process, so the abort ends the child and the test goes
// on. Redirecting standard output there leaves the parent's own output untouched.
TEST_P(Account_Fatal_Test, EndsTheProgramWithTheExchangesReport)
{
    const Fatal_Case& c = GetParam();
    server.Reply_To(c.request_id, {Send(c.reply)});
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            c.exchange();
        },
        KilledBySignal(SIGABRT), c.console);
    // The child's memory is gone by now, but its log file remains. The two newlines pin the end of
    // the report, so extra text after it would fail the match.
    EXPECT_THAT(Read_Log_File(), HasSubstr(std::string(c.report) + "\n\n"));
}

// Sizes are reported in bits. One byte too many leaves 8 unread, and the three-byte account reply
// counts as 24. The time-stamped packet is 56 bits, seven bytes, of which the login reply inside
// takes two. An empty console pattern matches any output, so those cases rest on the abort signal
// and the log alone.
INSTANTIATE_TEST_SUITE_P(
    Replies, Account_Fatal_Test,
    ::testing::Values(
        Fatal_Case{"AccountReplyWithAnExtraByte", Create_Account, MSGID_ACCOUNT_CREATION_REQUEST,
                   {MSGID_ACCOUNT_CREATION_REPLY, 0, 7}, "\n8 <-- # of unread bits\n",
                   "DID NOT READ IN ALL DATA OF Network_Mediator::Send_Account_Creation_Request().. MSGID = 61Bits In Packet: 24"},
        Fatal_Case{"LoginReplyWithAnExtraByte", Log_In, MSGID_LOGIN_REQUEST, {MSGID_LOGIN_REQUEST_REPLY, 1, 7},
                   "\n8 <--- # of unread bits\n", "DID NOT READ IN ALL DATA OF Network_Mediator::Send_Login_Reques()"},
        Fatal_Case{"AccountReplyWithoutResult", Create_Account, MSGID_ACCOUNT_CREATION_REQUEST,
                   {MSGID_ACCOUNT_CREATION_REPLY}, "",
                   "READING IN TOO MUCH INSIDE Network_Mediator::Send_Account_Creation_Request()!!!"},
        Fatal_Case{"LoginReplyWithoutResult", Log_In, MSGID_LOGIN_REQUEST, {MSGID_LOGIN_REQUEST_REPLY}, "",
                   "READ() IS READING IN TOO MUCH FROM A MSGID_LOGIN_REQUEST_REPLY PACKET!!"},
        Fatal_Case{"TimeStampedPacketDuringLogin", Log_In, MSGID_LOGIN_REQUEST,
                   Time_Stamped(1000, {MSGID_LOGIN_REQUEST_REPLY, 0}), "",
                   "UNHANDLED MESSAGE INSIDE PROCESS_SYSTEM_MESSAGE()! MSGID = 23 Bits In Packet: 56"},
        Fatal_Case{"GameMessageDuringAccountCreation", Create_Account, MSGID_ACCOUNT_CREATION_REQUEST,
                   {MSGID_MISSED, 1}, "", "UNHANDLED MESSAGE INSIDE PROCESS_SYSTEM_MESSAGE()! MSGID = 76 Bits In Packet: 16"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
