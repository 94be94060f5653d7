/*
 * Checks the engine's start-up, its reports, its frame timing and its input, each against a real
 * window and the global The_Engine. Reports that end the program run in a child process, and the
 * parent then reads the log or console file the child left behind. The timing tests replace the
 * clock with one moved by hand, so every gap between passes is exact. The input tests queue events
 * and call Poll, which hands them to the listeners first and refreshes the key arrays afterwards.
 */
#include "core/engine.h"
#include "core/event_listener.h"
#include "game/clock.h"
#include "tests/support/test_window.h"

#include <SDL/SDL.h>
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using ::testing::HasSubstr;

namespace {

class Engine_Test : public Windowed_Test {};

TEST_F(Engine_Test, StartUpWritesTheLogLinesInOrder)
{
    const std::string log = Read_Log_File();
    const std::vector<std::string> lines = {
        "Logging system initialized!!\n\n",
        "SDL Initialized Properly!\n\n",
        "video info retrieved!!\n\n",
        "surfaces wont be stored in video memory!!\n\n", // Xvfb offers no hardware surfaces
        "HARDWARE BLITS N/A\n\n",
        "Setting the depth size to:  ",
        "Bit depth set to:  ",
        "Screen surface initialized properly!\n\n",
    };
    // The search resumes behind the previous match, so the lines must come in this order, though
    // other text may stand between them. The ASSERT matters: adding to npos would wrap round and
    // spoil the next search.
    size_t at = 0;
    for (const auto& line : lines) {
        SCOPED_TRACE(line);
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << log;
        at = found + line.size();
    }
    // rfind with position 0 can only match at the very start, so text left from an earlier run
    // would make this fail.
    EXPECT_EQ(log.rfind("Logging system initialized!!", 0), 0u) << "the log is truncated at start-up";
    char* caption = nullptr;
    SDL_WM_GetCaption(&caption, nullptr);
    EXPECT_STREQ(caption, "ZORVA");
    EXPECT_EQ(The_Engine->screen->w, 800);
    EXPECT_EQ(The_Engine->screen->h, 600);
}

TEST_F(Engine_Test, AHeldKeyRepeatsAfterHalfASecondEvery30Milliseconds)
{
    int delay = 0, interval = 0;
    SDL_GetKeyRepeat(&delay, &interval);
    EXPECT_EQ(delay, 500);
    EXPECT_EQ(interval, 30);
}

class Report_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        // The death tests write the log in a child process and read it in the parent, so both have
        // to work in the same directory.
        Share_Working_Directory_With_Death_Tests();
    }
};

// Codes that Report does not know, such as 3 and -1, leave no trace in the log and do not end the
// program.
TEST_F(Report_Test, LoadedAndUnknownCodesGoOnRunning)
{
    Report("images/x.png", REPORT_LOADED);
    Report("nothing at all", 3);
    Report("nothing either", -1);
    const std::string log = Read_Log_File();
    EXPECT_THAT(log, HasSubstr("images/x.png was loaded in successfully!\n\n"));
    EXPECT_THAT(log, ::testing::Not(HasSubstr("nothing")));
}

TEST_F(Report_Test, LoadFailedLogsAndExitsWithStatusOne)
{
    // EXPECT_EXIT runs the call in a child, so the test program survives the exit and can read the
    // log below.
    EXPECT_EXIT(Report("images/missing.png", REPORT_LOAD_FAILED), ::testing::ExitedWithCode(1), "");
    EXPECT_THAT(Read_Log_File(), HasSubstr("images/missing.png has failed to load, terminating program!!\n\n"));
}

TEST_F(Report_Test, FatalLogsAndEndsAbnormally)
{
    EXPECT_EXIT(Report("SOMETHING BROKE", REPORT_FATAL), ::testing::KilledBySignal(SIGABRT), "");
    const std::string log = Read_Log_File();
    EXPECT_THAT(log, HasSubstr("SOMETHING BROKE\n\n"));
    EXPECT_THAT(log, ::testing::Not(HasSubstr("SOMETHING BROKE was loaded")));
}

// A file that cannot be opened gives an empty string, which the comparisons with expected text
// then report.
std::string File_Text(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Console lines are not flushed one by one: what a report that ends the program finds still
// buffered (standard output into a file is fully buffered) reaches the file all the same.
TEST_F(Report_Test, ConsoleLinesStillBufferedReachTheirFileBeforeTheProgramEnds)
{
    const std::string console = ::testing::TempDir() + "report_test_console.txt";
    // Runs inside the child, so only the child's standard output is redirected. Mode "w" empties
    // the file each time, so the second check cannot pass on what the first run wrote.
    auto write_then_report = [&](int code) {
        // Status 3 matches neither expected ending, so a failed redirection is not mistaken for a
        // report. _Exit also skips the usual flushing.
        if (!std::freopen(console.c_str(), "w", stdout))
            std::_Exit(3);
        // A '\n' rather than std::endl, since endl would flush the line and leave nothing to test.
        std::cout << "10 20 <--- x/y" << '\n';
        Report("SOMETHING BROKE", code);
    };
    EXPECT_EXIT(write_then_report(REPORT_FATAL), ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_EQ(File_Text(console), "10 20 <--- x/y\n");
    EXPECT_EXIT(write_then_report(REPORT_LOAD_FAILED), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(File_Text(console), "10 20 <--- x/y\n");
    std::remove(console.c_str());
}

class Timing_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        Set_Clock_Source(&clock);
    }
    // The clock is a member of the fixture, so the engine's time must stop pointing at it before
    // it is destroyed.
    void TearDown() override { Set_Clock_Source(nullptr); }
    Manual_Clock clock{5000};
};

// The manual clock starts at 5000, and 250 ms later the step is 250 / 1000 = 0.25 s. A pass within
// the same millisecond gives a step of exactly 0.
TEST_F(Timing_Test, TimeStepIsTheGapBetweenPassesInSeconds)
{
    The_Engine->Update();
    EXPECT_EQ(Current_Time, 5000u);
    clock.Advance(250);
    The_Engine->Update();
    EXPECT_EQ(Previous_Time, 5000u);
    EXPECT_FLOAT_EQ(Time_Step, 0.25f);
    The_Engine->Update(); // same millisecond
    EXPECT_EQ(Time_Step, 0.0f);
}

TEST_F(Timing_Test, FrameRateChangesOnlyEveryHundredthPass)
{
    // Passes 10 ms apart: each refresh averages in 1000 / 10 = 100.
    std::vector<int> changed_at;
    // Each refresh takes the mean of the old value and the new rate: (0 + 100) / 2 = 50, then (50
    // + 100) / 2 = 75.
    std::vector<float> values;
    float last = The_Engine->frames_per_second;
    for (int pass = 0; pass < 250; ++pass) {
        clock.Advance(10);
        The_Engine->Update();
        if (The_Engine->frames_per_second != last) {
            changed_at.push_back(pass);
            last = The_Engine->frames_per_second;
            values.push_back(last);
        }
    }
    ASSERT_EQ(changed_at.size(), 2u);
    // Only the distance between refreshes is checked, because passes made before this loop may
    // already have moved the count.
    EXPECT_EQ(changed_at[1] - changed_at[0], 100);
    EXPECT_FLOAT_EQ(values[0], 50.0f);
    EXPECT_FLOAT_EQ(values[1], 75.0f);
    EXPECT_EQ(The_Engine->Get_FPS_String(), "75");
}

TEST_F(Timing_Test, SameMillisecondPassCountsAsOneMillisecond)
{
    // Run up to a refresh pass without moving the clock: 1000 / 1 is averaged in.
    float before = The_Engine->frames_per_second;
    // A refresh comes every hundredth pass, so 100 passes are enough to meet one; the loop stops
    // as soon as the value changes. The zero gap counts as 1 ms, so a value of 0 would become (0 +
    // 1000) * 0.5 = 500.
    for (int pass = 0; pass < 100 && The_Engine->frames_per_second == before; ++pass)
        The_Engine->Update();
    EXPECT_FLOAT_EQ(The_Engine->frames_per_second, (before + 1000.0f) * 0.5f);
}

// Remembers every event and what the key array said when the event arrived.
struct Recorder : Event_Listener {
    // Constructing a listener is enough to receive events; the tests never register one by hand.
    // Key states are stored for key-down events only, so that list can be shorter than types.
    void Handle_Event(const SDL_Event& event) override
    {
        types.push_back(event.type);
        if (event.type == SDL_KEYDOWN)
            key_state_at_delivery.push_back(The_Engine->input.keys[event.key.keysym.sym]);
    }
    std::vector<int> types;
    std::vector<int> key_state_at_delivery;
};

class Poll_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        The_Engine->input.Poll(); // drain what the window's creation queued
        // Cleared so that a test sees only a quit caused by its own events.
        The_Engine->quit = false;
    }
};

TEST_F(Poll_Test, EscapeAndQuitSetTheFlagAndStillReachEveryListener)
{
    Recorder first, second;
    Press_Key(SDLK_ESCAPE, 27);
    The_Engine->input.Poll();
    EXPECT_TRUE(The_Engine->quit);
    EXPECT_EQ(first.types, (std::vector<int>{SDL_KEYDOWN, SDL_KEYUP}));
    EXPECT_EQ(second.types, first.types);

    // The flag stays set until someone clears it, so without this the next check would pass on
    // what Escape left.
    The_Engine->quit = false;
    Push_Quit();
    The_Engine->input.Poll();
    EXPECT_TRUE(The_Engine->quit);
    EXPECT_EQ(first.types.back(), SDL_QUIT);
    EXPECT_EQ(second.types.back(), SDL_QUIT);
}

TEST_F(Poll_Test, OtherEventsChangeNothingButReachListeners)
{
    Recorder listener;
    Press_Key(SDLK_a, 'a');
    Push_Mouse_Button(10, 10, SDL_BUTTON_LEFT, true);
    The_Engine->input.Poll();
    EXPECT_FALSE(The_Engine->quit);
    // A superset, because the window may deliver further events alongside the three pushed here.
    EXPECT_THAT(listener.types, ::testing::IsSupersetOf({SDL_KEYDOWN, SDL_KEYUP, SDL_MOUSEBUTTONDOWN}));
}

TEST_F(Poll_Test, ListenersSeeEventsBeforeTheKeyArraysRefresh)
{
    Recorder listener;
    Real_Key(SDLK_b, true);
    The_Engine->input.Poll();
    // An ASSERT, since the next line reads element 0.
    ASSERT_EQ(listener.key_state_at_delivery.size(), 1u);
    EXPECT_EQ(listener.key_state_at_delivery[0], 0);
    EXPECT_TRUE(The_Engine->input.Key_Pressed(SDLK_b));
    The_Engine->input.Poll();
    EXPECT_FALSE(The_Engine->input.Key_Pressed(SDLK_b)) << "still held: pressed only in the first pass";
    EXPECT_NE(The_Engine->input.keys[SDLK_b], 0);
    Real_Key(SDLK_b, false);
    The_Engine->input.Poll();
    EXPECT_EQ(The_Engine->input.keys[SDLK_b], 0);
}

TEST_F(Poll_Test, HeldButtonIsPressedInTheFirstPassAndHeldInTheLaterOnes)
{
    Input& input = The_Engine->input;
    Real_Mouse_Button(300, 200, SDL_BUTTON_RIGHT, true);
    // Each pair is pressed, then held. The two are never true together: the first Poll gives
    // {true, false}, later ones {false, true}, and the Poll after the release {false, false}.
    std::vector<std::pair<bool, bool>> passes;
    for (int i = 0; i < 3; ++i) {
        input.Poll();
        passes.emplace_back(input.Mouse_Button_Pressed(3), input.Mouse_Button_Held(3));
    }
    Real_Mouse_Button(300, 200, SDL_BUTTON_RIGHT, false);
    input.Poll();
    passes.emplace_back(input.Mouse_Button_Pressed(3), input.Mouse_Button_Held(3));
    const std::vector<std::pair<bool, bool>> expected = {{true, false}, {false, true}, {false, true}, {false, false}};
    EXPECT_EQ(passes, expected);
    EXPECT_FALSE(input.Mouse_Button_Held(1));
}

// A text line stand-in: holds the keyboard while focused and lets go on Return, as a chat line.
struct Holder : Event_Listener {
    // Focus is dropped while events are being delivered, so it can change in the middle of a Poll.
    void Handle_Event(const SDL_Event& event) override
    {
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN)
            focused = false;
    }
    bool Holds_Keyboard() const override { return focused; }
    bool focused = true;
};

TEST_F(Poll_Test, EscapeQuitsAlsoWhileAListenerHoldsTheKeyboardAndStillReachesIt)
{
    Holder holder;
    Recorder listener;
    Press_Key(SDLK_ESCAPE, 27);
    The_Engine->input.Poll();
    EXPECT_TRUE(The_Engine->quit);
    EXPECT_TRUE(holder.focused);
    EXPECT_EQ(listener.types, (std::vector<int>{SDL_KEYDOWN, SDL_KEYUP})) << "listeners still see it";
}

TEST_F(Poll_Test, GameKeysAreDeadWhileAndInThePollThatAListenerHoldsTheKeyboard)
{
    Input& input = The_Engine->input;
    Holder holder;
    // The game_ fields are what the game's own key queries must answer, and pressed is what the
    // plain Key_Pressed must. In the second row Return ends the focus during the Poll, yet x stays
    // dead for the game because the keyboard was held when that Poll began.
    struct Pass {
        bool focused_before;
        bool press_return;
        bool game_pressed, game_down, pressed;
    };
    // x is pressed afresh before every Poll and held through it.
    const Pass passes[] = {
        {true, false, false, false, true},  // typing: x is the line's
        {true, true, false, false, true},   // x then Return in one Poll: still the line's
        {false, false, true, true, true},   // nobody holds the keyboard: the game's
    };
    for (const Pass& pass : passes) {
        // Set afresh for each row, as Return in the second row clears it.
        holder.focused = pass.focused_before;
        Real_Key(SDLK_x, true);
        if (pass.press_return)
            Press_Key(SDLK_RETURN, 13);
        input.Poll();
        EXPECT_EQ(input.Game_Key_Pressed(SDLK_x), pass.game_pressed) << pass.focused_before << pass.press_return;
        EXPECT_EQ(input.Game_Key_Down(SDLK_x), pass.game_down) << pass.focused_before << pass.press_return;
        EXPECT_EQ(input.Key_Pressed(SDLK_x), pass.pressed);
        // Let go and polled once more, so that x in the next row is a new press; a key still down
        // would not count as pressed.
        Real_Key(SDLK_x, false);
        input.Poll();
    }
}

TEST_F(Poll_Test, ForgottenPressesAreNoLongerPressedButStillDown)
{
    Input& input = The_Engine->input;
    Real_Key(SDLK_t, true);
    input.Poll();
    ASSERT_TRUE(input.Game_Key_Pressed(SDLK_t));
    // Drops only the "pressed in this pass" answer; the key's being down is left alone.
    input.Forget_Presses();
    EXPECT_FALSE(input.Game_Key_Pressed(SDLK_t));
    EXPECT_TRUE(input.Game_Key_Down(SDLK_t));
    Real_Key(SDLK_t, false);
    input.Poll();
}

} // namespace
