// The login and character exchanges when the connection goes: a loss packet is shown and OK
// leads on, a dropped connection leaves the exchanges that watch it for the disconnected state.
// And when nothing comes at all: they have no time-out, and wait until the person quits.
#include "core/engine.h"
#include "core/game_state.h"
#include "game/clock.h"
#include "net/message_ids.h"
#include "net/network_mediator.h"
#include "net/transport_client.h"
#include "net/transport_wire.h"
#include "tests/net/exchange_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <thread>

namespace {

const char* const LOST = "CONNECTION LOST TO THE SERVER!!!";

// Asks the program to quit unless cancelled within the time given, so an exchange that keeps
// waiting where it should have left returns (with its state unchanged) instead of hanging.
class Quit_Later {
public:
    explicit Quit_Later(std::chrono::milliseconds after)
        : thread([this, after] {
              std::unique_lock lock(mutex);
              if (!changed.wait_for(lock, after, [this] { return cancelled; }))
                  Push_Quit();
          })
    {
    }
    ~Quit_Later()
    {
        {
            std::lock_guard lock(mutex);
            cancelled = true;
        }
        changed.notify_all();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool cancelled = false;
    std::thread thread; // last: it starts once the rest is built
};

struct Loss_Case {
    const char* name;
    uint8_t request_id;
    void (*exchange)();
    std::vector<Server_Step> steps;
    bool click_ok;        // someone acknowledges with OK
    int state_before;
    int state_after;
    bool shows_lost_text; // the last frame told of the loss
};

void PrintTo(const Loss_Case& c, std::ostream* out) { *out << c.name; }

class Lost_Connection_Test : public Exchange_Test, public ::testing::WithParamInterface<Loss_Case> {};

TEST_P(Lost_Connection_Test, LeadsWhereTheExchangeSays)
{
    const Loss_Case& c = GetParam();
    server.Reply_To(c.request_id, c.steps);
    if (c.click_ok)
        Keep_Clicking_Ok();
    Game_State = c.state_before;
    {
        Quit_Later give_up(std::chrono::seconds(4));
        c.exchange();
    }
    EXPECT_FALSE(The_Engine->quit) << "the exchange was still waiting";
    EXPECT_EQ(Game_State, c.state_after);
    if (c.shows_lost_text) {
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back().status, LOST);
        EXPECT_TRUE(frames.back().ok_clicked);
    }
}

void Log_In()
{
    The_Network->Set_Login_Info("ann", "secret");
    Network_Mediator::Send_Login_Request();
}
void Select() { Network_Mediator::Send_Character_Selection_Request(); }
void Create() { Network_Mediator::Send_Character_Creation_Request("Rook"); }

// The loss packet sent while the connection stays up, so only the packet can end the wait.
Server_Step Loss_Packet() { return Send({ID_CONNECTION_LOST}); }

INSTANTIATE_TEST_SUITE_P(
    Exchanges, Lost_Connection_Test,
    ::testing::Values(
        Loss_Case{"LoginLossPacketThenOkGoesToLogin", MSGID_LOGIN_REQUEST, Log_In, {Pause(100), Loss_Packet()}, true,
                  GAME_STATE_CHARACTER_SELECTION, GAME_STATE_LOGIN, true},
        Loss_Case{"LoginDropGoesToDisconnectedWithoutOk", MSGID_LOGIN_REQUEST, Log_In, {Pause(100), Drop_Client()}, false,
                  GAME_STATE_LOGIN, GAME_STATE_DISCONNECTED, false},
        Loss_Case{"SelectionDropGoesToDisconnectedWithoutOk", MSGID_CHARACTER_SELECTION_REQUEST, Select,
                  {Pause(100), Drop_Client()}, false, GAME_STATE_LOGIN, GAME_STATE_DISCONNECTED, false},
        Loss_Case{"CreationLossPacketThenOkGoesToSelection", MSGID_CHARACTER_CREATION_REQUEST, Create,
                  {Pause(100), Loss_Packet()}, true, GAME_STATE_CHARACTER_CREATION, GAME_STATE_CHARACTER_SELECTION, true},
        // Creation does not watch the connection: the loss packet the drop brings ends it.
        Loss_Case{"CreationDropThenOkGoesToSelection", MSGID_CHARACTER_CREATION_REQUEST, Create,
                  {Pause(100), Drop_Client()}, true, GAME_STATE_CHARACTER_CREATION, GAME_STATE_CHARACTER_SELECTION, true}),
    [](const auto& info) { return std::string(info.param.name); });

void Delete() { Network_Mediator::Send_Character_Deletion_Request("Rook"); }

// A clock that moves a quarter of a second a waiting frame; three transport time-outs after the
// request the person quits, so a wait without time-out ends instead of hanging the test.
struct Frame_Clock {
    static constexpr uint32_t STEP_MS = 250;
    static constexpr uint32_t QUIT_AFTER_MS = 3 * PEER_TIMEOUT_MAXIMUM_MS;
    static Manual_Clock clock;
    static uint32_t started;
    static bool quit_pushed;
    static bool only_waiting; // every frame showed the waiting text, without OK
    static void On_Frame(const Network_Mediator::Waiting_Frame& frame)
    {
        only_waiting = only_waiting && frame.status == "Waiting for a response from the server" && !frame.answered;
        clock.Advance(STEP_MS);
        if (!quit_pushed && clock.Now() - started > QUIT_AFTER_MS) {
            Push_Quit();
            quit_pushed = true;
        }
    }
};
Manual_Clock Frame_Clock::clock;
uint32_t Frame_Clock::started = 0;
bool Frame_Clock::quit_pushed = false;
bool Frame_Clock::only_waiting = true;

struct Unanswered_Case {
    const char* name;
    uint8_t request_id;
    void (*exchange)();
    int state_before;
};

void PrintTo(const Unanswered_Case& c, std::ostream* out) { *out << c.name; }

class Unanswered_Exchange_Test : public Exchange_Test, public ::testing::WithParamInterface<Unanswered_Case> {
protected:
    void TearDown() override
    {
        Set_Clock_Source(nullptr);
        Exchange_Test::TearDown();
    }
};

// The server keeps the connection and never answers: the exchange waits past any time-out, the
// connection stays up, and only quitting ends it, with the state as it was.
TEST_P(Unanswered_Exchange_Test, WaitsUntilThePersonQuits)
{
    const Unanswered_Case& c = GetParam();
    server.Reply_To(c.request_id, {});
    Game_State = c.state_before;
    Frame_Clock::clock.Set(GetTime());
    Frame_Clock::started = Frame_Clock::clock.Now();
    Frame_Clock::quit_pushed = false;
    Frame_Clock::only_waiting = true;
    Set_Clock_Source(&Frame_Clock::clock);
    Network_Mediator::Set_Waiting_Frame_Observer(Frame_Clock::On_Frame);
    c.exchange();
    EXPECT_TRUE(Frame_Clock::quit_pushed) << "the wait ended before the person quit";
    EXPECT_TRUE(The_Engine->quit);
    EXPECT_EQ(Game_State, c.state_before);
    EXPECT_TRUE(Frame_Clock::only_waiting) << "the wait ended as a loss or an answer";
    EXPECT_TRUE(network->client->IsConnected()) << "the client dropped the connection";
}

INSTANTIATE_TEST_SUITE_P(
    Exchanges, Unanswered_Exchange_Test,
    ::testing::Values(Unanswered_Case{"Login", MSGID_LOGIN_REQUEST, Log_In, GAME_STATE_LOGIN},
                      Unanswered_Case{"Selection", MSGID_CHARACTER_SELECTION_REQUEST, Select, GAME_STATE_LOGIN},
                      Unanswered_Case{"Creation", MSGID_CHARACTER_CREATION_REQUEST, Create, GAME_STATE_CHARACTER_CREATION},
                      Unanswered_Case{"Deletion", MSGID_CHARACTER_DELETION_REQUEST, Delete,
                                      GAME_STATE_CHARACTER_SELECTION}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
