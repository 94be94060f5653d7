// The front-end screens driven frame by frame with real clicks and typed keys, against a link
// that records what they ask of the server.
#include "core/engine.h"
#include "core/game_loop.h"
#include "core/game_state.h"
#include "gui/messages.h"
#include "screens/credential_store.h"
#include "screens/front_end_link.h"
#include "screens/screen_text.h"
#include "tests/screens/recording_link.h"
#include "tests/screens/screen_script.h"

#include <SDL/SDL.h>
#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Runs the screen functions of The_Messages under scripts and checks four things afterwards: the
// calls the link recorded, the passwords in the store, the text of config.cfg and the pair
// Game_State and quit. Pixels are checked inside steps, because a frame can be read only between
// its drawing and its swap. The fixture installs its own link and store, and this map-backed store
// lets a test plant or inspect passwords directly. Many scripts end in Idle steps: they leave the
// screen time to end by itself before the script starts pressing Escape, which would set quit and
// blur the result.
class Memory_Store : public Credential_Store {
public:
    std::optional<std::string> Find(const std::string& user_name) override
    {
        const auto found = passwords.find(user_name);
        // Both branches need a common type, so the found password is wrapped in an optional for
        // nullopt to convert to.
        return found == passwords.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    bool Keep(const std::string& user_name, const std::string& password) override
    {
        passwords[user_name] = password;
        return true;
    }
    void Forget(const std::string& user_name) override { passwords.erase(user_name); }
    std::map<std::string, std::string> passwords;
};

class Screens_Test : public Gui_Test {
protected:
    // The base class sets up the GUI first. The link and the store are members of a fixture that
    // is built anew for each test, so no calls or passwords carry over from another test.
    void SetUp() override
    {
        Gui_Test::SetUp();
        Set_Front_End_Link(&link);
        Set_Credential_Store(&store);
        Game_State = GAME_STATE_MAIN_MENU;
    }
    void TearDown() override
    {
        // The pointers are cleared while link and store still exist, so nothing is left pointing
        // at members of a destroyed fixture.
        Set_Front_End_Link(nullptr);
        Set_Credential_Store(nullptr);
        Gui_Test::TearDown();
    }

    static void Write_Config(const std::string& text)
    {
        // Opened with trunc so that a shorter text leaves no tail of the old one, and in binary so
        // that the comparison with Read_Config is exact. The stream closes on return, before a
        // screen opens the file.
        std::ofstream out("config.cfg", std::ios::binary | std::ios::trunc);
        out << text;
    }
    // A file that cannot be opened gives an empty string, so a comparison with the expected line
    // fails instead of stopping the test.
    static std::string Read_Config()
    {
        std::ifstream in("config.cfg", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Recording_Link link;
    Memory_Store store;
};

// Widget centres.
constexpr int MENU_X = 375, MENU_LOGIN_Y = 350, MENU_CREATE_Y = 425, MENU_QUIT_Y = 500;
constexpr int LOGIN_OK_X = 260, LOGIN_CANCEL_X = 410, LOGIN_BUTTONS_Y = 525;
constexpr int SAVE_BOX_X = 258, SAVE_BOX_Y = 383;
constexpr int PASSWORD_BOX_X = 375, PASSWORD_BOX_Y = 325;

TEST_F(Screens_Test, MainMenuEscapeEndsTheClientWithoutChangingTheState)
{
    Game_State = GAME_STATE_MAIN_MENU;
    Screen_Script script;
    // Escape is queued after frame 1 and polled by frame 2, which leaves without a swap; that is
    // why one frame is counted.
    script.Escape().Idle(3);
    script.Run([] { The_Messages->Do_Main_Menu(); });
    EXPECT_TRUE(The_Engine->quit);
    EXPECT_EQ(Game_State, GAME_STATE_MAIN_MENU);
    EXPECT_EQ(script.frames, 1u) << "the frame after Escape leaves before drawing";
}

TEST_F(Screens_Test, MainMenuButtonsChooseTheNextState)
{
    struct Case {
        int y;
        int32_t state;
        bool quit;
    };
    for (const Case c : {Case{MENU_LOGIN_Y, GAME_STATE_LOGIN, false}, Case{MENU_CREATE_Y, GAME_STATE_CREATE_ACCOUNT, false},
                         Case{MENU_QUIT_Y, GAME_STATE_MAIN_MENU, true}}) {
        SCOPED_TRACE(c.y);
        Game_State = GAME_STATE_MAIN_MENU;
        The_Engine->quit = false;
        bool logo_drawn = false;
        Screen_Script script;
        // The logo is looked at in frame 1, the click is queued after frame 2, and three spare
        // steps follow. Without left_early below, a Quit button that did nothing could pass, since
        // the script's own Escape after the fifth step would set quit too.
        script.Then([&] { logo_drawn = Lit({243, 10, 275, 300}); }).Click(MENU_X, c.y).Idle(3);
        script.Run([] { The_Messages->Do_Main_Menu(); });
        EXPECT_TRUE(logo_drawn);
        EXPECT_EQ(Game_State, c.state);
        EXPECT_EQ(The_Engine->quit, c.quit);
        EXPECT_TRUE(script.left_early());
    }
}

// Each case goes from a file and a store through one click on OK to the login info and the
// rewritten file. For example, SAVEPW?: TRUE is not the exact word true, so the stored pw1 is not
// used, the password goes out empty and the file is saved with false.
TEST_F(Screens_Test, LoginReadsTheFileSavesItAndSendsTheRequest)
{
    struct Case {
        const char* name;
        const char* file;       // nullptr: no file
        const char* stored;     // password in the store for "player1", nullptr for none
        const char* login_info; // what the screen hands the link
        const char* saved;      // the file afterwards
    };
    const Case cases[] = {
        {"remembered password comes from the store",
         "USERNAME: player1 PASSWORD: none SAVEPW?: true SERVER_TO_CONNECT: 10.1.2.3", "pw1",
         "login info player1 / pw1", "USERNAME: player1 PASSWORD: none SAVEPW?: true SERVER_TO_CONNECT: 10.1.2.3"},
        {"TRUE counts as off", "USERNAME: player1 PASSWORD: none SAVEPW?: TRUE SERVER_TO_CONNECT: h", "pw1",
         "login info player1 / ", "USERNAME: player1 PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: h"},
        {"user name none opens an empty box", "USERNAME: none PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: h",
         nullptr, "login info  / ", "USERNAME: 0 PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: h"},
        {"no file: empty fields and an empty server", nullptr, nullptr, "login info  / ",
         "USERNAME: 0 PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: "},
        {"an old file's password is used and leaves the file",
         "USERNAME: player1 PASSWORD: oldpw SAVEPW?: true SERVER_TO_CONNECT: h", nullptr,
         "login info player1 / oldpw", "USERNAME: player1 PASSWORD: none SAVEPW?: true SERVER_TO_CONNECT: h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file the case before saved must go, or the case without a file would read it;
        // failure to remove is ignored.
        std::remove("config.cfg");
        if (c.file != nullptr)
            Write_Config(c.file);
        store.passwords.clear();
        if (c.stored != nullptr)
            store.passwords["player1"] = c.stored;
        // Assigned in place, so the address given to Set_Front_End_Link stays valid while the
        // recorded calls and settings start afresh. connected must be set again after this, or the
        // login would start with a connection attempt.
        link = Recording_Link{};
        link.connected = true;
        Game_State = GAME_STATE_LOGIN;
        Screen_Script script;
        script.Click(LOGIN_OK_X, LOGIN_BUTTONS_Y).Idle(2);
        script.Run([] { The_Messages->Do_Login_Screen(); });
        EXPECT_THAT(link.calls, ElementsAre(c.login_info, "login request"));
        EXPECT_EQ(Read_Config(), c.saved);
        EXPECT_EQ(Game_State, GAME_STATE_CHARACTER_SELECTION) << "the recording link's exchange leaves it";
        EXPECT_EQ(script.frames, 2u) << "the frame of the OK click is still swapped";
    }
    // The store is emptied at the start of a case and not at its end, so this looks at what the
    // last case, the old file with oldpw, left behind.
    EXPECT_EQ(store.passwords["player1"], "oldpw") << "the old file's password moved into the store";
    // This message comes from the case without a file; the log is read once, after all the cases.
    EXPECT_NE(Read_Log_File().find("COULD NOT OPEN CONFIG.CFG INSIDE MESSAGES::DO_LOGIN_SCREEN()!!\n\n"),
              std::string::npos);
}

TEST_F(Screens_Test, EmptyUserNameIsSavedAsZeroAndShownAsZeroNextTime)
{
    Write_Config("USERNAME: none PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: h");
    link.connected = true;
    // The file is written once, ahead of the loop. The first pass turns none into an empty name
    // and saves it as 0; the second reads that 0 back as an ordinary name.
    for (const char* expected : {"login info  / ", "login info 0 / "}) {
        link.calls.clear();
        Screen_Script script;
        script.Click(LOGIN_OK_X, LOGIN_BUTTONS_Y).Idle(2);
        script.Run([] { The_Messages->Do_Login_Screen(); });
        EXPECT_THAT(link.calls, ElementsAre(expected, "login request"));
    }
}

TEST_F(Screens_Test, SavePasswordBoxDecidesWhatTheStoreKeeps)
{
    Write_Config("USERNAME: player1 PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: h");
    link.connected = true;
    // Tick the box, type a password, OK: kept, and the file only says that one is.
    Screen_Script save;
    // The box is ticked first, then the password box is clicked so that the typed keys go there.
    save.Click(SAVE_BOX_X, SAVE_BOX_Y).Click(PASSWORD_BOX_X, PASSWORD_BOX_Y).Type("s3cret").Click(LOGIN_OK_X, LOGIN_BUTTONS_Y).Idle(2);
    save.Run([] { The_Messages->Do_Login_Screen(); });
    EXPECT_EQ(store.passwords["player1"], "s3cret");
    EXPECT_EQ(Read_Config(), "USERNAME: player1 PASSWORD: none SAVEPW?: true SERVER_TO_CONNECT: h");
    EXPECT_EQ(link.calls.front(), "login info player1 / s3cret");

    // Next visit: it comes back; untick the box and OK: it is gone.
    link.calls.clear();
    // The file now says true, so the box opens ticked and a single click clears it. The request
    // still carries s3cret: the box decides what is kept, not what is sent.
    Screen_Script forget;
    forget.Click(SAVE_BOX_X, SAVE_BOX_Y).Click(LOGIN_OK_X, LOGIN_BUTTONS_Y).Idle(2);
    forget.Run([] { The_Messages->Do_Login_Screen(); });
    EXPECT_EQ(link.calls.front(), "login info player1 / s3cret");
    // Counted rather than looked up with [], which would add an empty entry for a missing name.
    EXPECT_EQ(store.passwords.count("player1"), 0u);
    EXPECT_EQ(Read_Config(), "USERNAME: player1 PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: h");
}

TEST_F(Screens_Test, LoginCancelAndEscape)
{
    Write_Config("USERNAME: player1 PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: h");
    Game_State = GAME_STATE_LOGIN;
    Screen_Script cancel;
    cancel.Click(LOGIN_CANCEL_X, LOGIN_BUTTONS_Y).Idle(2);
    cancel.Run([] { The_Messages->Do_Login_Screen(); });
    EXPECT_EQ(Game_State, GAME_STATE_MAIN_MENU);
    EXPECT_EQ(cancel.frames, 1u) << "Cancel leaves at once, without the swap";

    Game_State = GAME_STATE_LOGIN;
    Screen_Script escape;
    escape.Escape().Idle(2);
    escape.Run([] { The_Messages->Do_Login_Screen(); });
    EXPECT_TRUE(The_Engine->quit);
    EXPECT_EQ(Game_State, GAME_STATE_LOGIN);
    // The calls are not cleared between the two runs, so this covers Cancel as well as Escape, and
    // so does the look at the file below.
    EXPECT_THAT(link.calls, IsEmpty());
    EXPECT_EQ(Read_Config(), "USERNAME: player1 PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: h")
        << "nothing saved without OK";
}

std::string Dots(int n)
{
    return std::string(static_cast<std::size_t>(n), '.');
}

// Which of "Connecting" + 0..5 dots the frame shows at (100, 100), or -1.
int Connecting_Dots_Shown()
{
    // The frame is captured before the loop, which clears it and draws each candidate in turn. The
    // region is that of the longest text, so shorter candidates are compared with the blank space
    // after them too. Afterwards the frame holds a candidate and no longer the screen's drawing,
    // so other looks at it must come first.
    const std::vector<Rgba> shown = Capture(Text_Region(100, 100, "Connecting.....", 1.2f));
    for (int n = 0; n <= 5; ++n) {
        Clear_Screen();
        Draw_Screen_Text(100, 100, "Connecting" + Dots(n), 1.2f, SCREEN_GREEN);
        if (Capture(Text_Region(100, 100, "Connecting.....", 1.2f)) == shown)
            return n;
    }
    return -1;
}

TEST_F(Screens_Test, ConnectingDotsThenTheFailureNoticeThatOnlyOkCloses)
{
    Write_Config("USERNAME: player1 PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: h");
    clock.Set(20000);
    std::vector<int> dots;
    std::vector<bool> failure_shown;
    // Notes what one frame shows, then moves the clock for the next. Lit has to come before
    // Connecting_Dots_Shown, which overwrites the frame. The region is the button of 150 by 50
    // around (375, 195), the point clicked later; -2 marks a frame with the failure notice,
    // distinct from -1 for no match.
    const auto watch = [&] {
        const bool failure = Lit({300, 170, 150, 50}); // the notice's OK button
        failure_shown.push_back(failure);
        dots.push_back(failure ? -2 : Connecting_Dots_Shown());
        clock.Advance(351);
    };
    Screen_Script script;
    script.Click(LOGIN_OK_X, LOGIN_BUTTONS_Y);
    // Watch k, counted from 0, sees the clock at 20000 + 351 * k. At k = 28 that is 9828 ms after
    // the start and still connecting; at k = 29 it is 10179 ms and the notice is up. The five
    // watches left over see the notice stay.
    for (int i = 0; i < 34; ++i)
        script.Then(watch);
    script.Escape().Then(watch).Then(watch).Click(375, 195).Idle(3);
    script.Run([] { The_Messages->Do_Login_Screen(); });

    // 29 frames of "Connecting": 20000 + 29 * 351 is the first time more than 10 s after the start.
    const std::vector<int> expected_dots = {1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1};
    // Fatal, because the next line copies 13 elements and would read past the end of a shorter
    // list.
    ASSERT_GE(dots.size(), expected_dots.size());
    EXPECT_EQ(std::vector<int>(dots.begin(), dots.begin() + 13), expected_dots);
    // If no frame showed the notice, find returns the end and the result is the number of watches,
    // 36, which fails the check below.
    const auto first_failure = std::find(failure_shown.begin(), failure_shown.end(), true) - failure_shown.begin();
    EXPECT_EQ(first_failure, 29);
    EXPECT_EQ(Game_State, GAME_STATE_MAIN_MENU) << "the notice's OK leads to the main menu";
    EXPECT_TRUE(The_Engine->quit) << "Escape was seen, but did not close the notice";
    // This makes 40: the first click is step 1, the watches are steps 2 to 35, Escape is 36, two
    // more watches are 37 and 38, and the click on the notice is 39. Frame 40 sees that click and
    // is still swapped.
    EXPECT_EQ(script.frames, 2u + 34 + 1 + 2 + 1) << "the notice leaves in the frame of its OK click";
    EXPECT_THAT(link.calls, ElementsAre("connect"));
}

TEST_F(Screens_Test, AccountScreenConnectsFirstAndFailsToTheMainMenu)
{
    Game_State = GAME_STATE_CREATE_ACCOUNT;
    bool notice = false;
    Screen_Script script;
    // The wait begins with the screen's first frame, so a single jump of 10001 ms after it is
    // enough for the notice in frame 2. The form never appears, and the attempt to connect is the
    // only call on the link.
    script.Then([&] { clock.Advance(10001); })
        .Then([&] { notice = Shows_Text(100, 100, "Failed to connect. Server is down.", 1.2f, SCREEN_GREEN); })
        .Click(375, 195)
        .Idle(3);
    script.Run([] { The_Messages->Do_Account_Creation_Screen(); });
    EXPECT_TRUE(notice);
    EXPECT_EQ(Game_State, GAME_STATE_MAIN_MENU);
    EXPECT_THAT(link.calls, ElementsAre("connect"));
}

// Account form boxes and buttons.
constexpr int NAME_X = 150, NAME_Y = 125, PASS_X = 400, RETYPE_X = 650, EMAIL_X = 350, EMAIL_Y = 345;
constexpr int FORM_OK_X = 310, FORM_CANCEL_X = 460, FORM_BUTTONS_Y = 505;

TEST_F(Screens_Test, AccountFormTellsOneFaultAtATimeThenSendsWithDefaultNames)
{
    link.connected = true;
    Game_State = GAME_STATE_CREATE_ACCOUNT;
    std::vector<std::string> errors_seen;
    // Makes a step that adds message to the list only if the frame shows exactly that text in red.
    // The list therefore keeps both order and number: a message that is missing, or that shows a
    // different text, leaves a gap the final check notices.
    const auto error_shown = [&](const char* message) {
        return [&errors_seen, message] {
            if (Shows_Text(100, 35, message, 1.2f, SCREEN_RED))
                errors_seen.push_back(message);
        };
    };
    bool cleared_after_ten_seconds = false;
    Screen_Script script;
    // ab has two characters, one too few. The c typed later goes onto the end of what the box
    // already holds and makes abc.
    script.Click(NAME_X, NAME_Y).Type("ab").Click(FORM_OK_X, FORM_BUTTONS_Y);
    script.Then(error_shown("USERNAME MUST BE AT LEAST 3 CHARACTERS!!!"));
    // Abc against abc differs only in the case of one letter, which is enough for a mismatch.
    script.Click(NAME_X, NAME_Y).Type("c").Click(PASS_X, NAME_Y).Type("Abc").Click(RETYPE_X, NAME_Y).Type("abc");
    script.Click(FORM_OK_X, FORM_BUTTONS_Y).Then(error_shown("PASSWORD'S DO NOT MATCH!!!"));
    // Shown for 10 s, then gone.
    script.Then([&] { clock.Advance(9999); }).Then(error_shown("PASSWORD'S DO NOT MATCH!!!"));
    // With the 9999 ms before, this makes 10000 ms, the first moment the message is gone; at 9999
    // ms it was still shown. The check wants the whole line black, not just another text.
    script.Then([&] { clock.Advance(1); }).Idle(1).Then([&] { cleared_after_ten_seconds = !Lit({100, 35, 700, 22}); });
    script.Click(RETYPE_X, NAME_Y).Then([] {
        // Three backspaces empty the retype box of its abc before Abc is typed to match the
        // password.
        for (int i = 0; i < 3; ++i)
            Press_Key(SDLK_BACKSPACE, 8);
    });
    script.Type("Abc");
    script.Click(EMAIL_X, EMAIL_Y).Type("name.example").Click(FORM_OK_X, FORM_BUTTONS_Y);
    script.Then(error_shown("EMAIL APPEARS INVALID!!!"));
    // The typed text goes onto the end again and gives name.example@x. It is accepted although its
    // only dot stands before the @.
    script.Click(EMAIL_X, EMAIL_Y).Type("@x").Click(FORM_OK_X, FORM_BUTTONS_Y).Idle(3);
    script.Run([] { The_Messages->Do_Account_Creation_Screen(); });

    EXPECT_THAT(errors_seen, ElementsAre("USERNAME MUST BE AT LEAST 3 CHARACTERS!!!", "PASSWORD'S DO NOT MATCH!!!",
                                         "PASSWORD'S DO NOT MATCH!!!", "EMAIL APPEARS INVALID!!!"));
    EXPECT_TRUE(cleared_after_ten_seconds);
    // A single call: the three refused attempts sent nothing. The unusual spelling in the last
    // name is part of the default text the form sends.
    EXPECT_THAT(link.calls, ElementsAre("create account abc / Abc / unknown fname / unkown lname / name.example@x"));
}

TEST_F(Screens_Test, AccountFormCancelLeadsToTheMainMenu)
{
    link.connected = true;
    Game_State = GAME_STATE_CREATE_ACCOUNT;
    Screen_Script script;
    script.Click(FORM_CANCEL_X, FORM_BUTTONS_Y).Idle(2);
    script.Run([] { The_Messages->Do_Account_Creation_Screen(); });
    EXPECT_EQ(Game_State, GAME_STATE_MAIN_MENU);
    EXPECT_THAT(link.calls, IsEmpty()) << "already connected: no new connection";
}

// Selection screen buttons.
constexpr int NEW_X = 110, SELECT_OK_X = 290, SELECT_CANCEL_X = 470, DELETE_X = 650, SELECT_BUTTONS_Y = 475;
constexpr int YES_X = 560, NO_X = 710, CONFIRM_Y = 225;

// A connected link with an account of two characters. The base SetUp leaves the state at the main
// menu, so the selection state is set after it. Run resets neither the state nor the recorded
// calls, so a test that runs several scripts does this itself.
class Selection_Test : public Screens_Test {
protected:
    void SetUp() override
    {
        Screens_Test::SetUp();
        link.connected = true;
        link.account_names = {"Ann", "Bob"};
        Game_State = GAME_STATE_CHARACTER_SELECTION;
    }
    void Run(Screen_Script& script)
    {
        script.Run([] { The_Messages->Do_Character_Selection_Screen(); });
    }
};

TEST_F(Selection_Test, ClicksOnTheNameRowsSelectOnlyInsideTheirAreas)
{
    struct Case {
        int x, y;
        const char* entered; // nullptr: OK did nothing, Cancel left
    };
    // (260, 215) has Ann's height but lies too far right, and (205, 225) falls between the areas
    // of the two rows, so neither selects a name. OK then does nothing and the script goes on to
    // Cancel, which sets GAME_STATE_DISCONNECTED. With a name selected, OK ends the screen and the
    // click on Cancel is never reached.
    for (const Case c : {Case{205, 230, "Bob"}, Case{205, 215, "Ann"}, Case{260, 215, nullptr}, Case{205, 225, nullptr}}) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        link.calls.clear();
        Game_State = GAME_STATE_CHARACTER_SELECTION;
        Screen_Script script;
        script.Click(c.x, c.y).Click(SELECT_OK_X, SELECT_BUTTONS_Y).Idle(1).Click(SELECT_CANCEL_X, SELECT_BUTTONS_Y).Idle(2);
        Run(script);
        if (c.entered != nullptr) {
            EXPECT_THAT(link.calls, ElementsAre("list characters", std::string("enter world ") + c.entered));
            EXPECT_EQ(Game_State, GAME_STATE_CHARACTER_SELECTION);
        } else {
            EXPECT_THAT(link.calls, ElementsAre("list characters"));
            EXPECT_EQ(Game_State, GAME_STATE_DISCONNECTED) << "only Cancel left";
        }
        EXPECT_THAT(link.names, IsEmpty()) << "the list is emptied on leaving";
    }
}

TEST_F(Selection_Test, RowsShowNamesInTheirColoursAndOpenSlots)
{
    bool rows_right = false;
    Screen_Script script;
    // The selected name, Bob, turns grey like the open slots, while Ann stays green. The mouse is
    // moved away one step ahead of the check, since only the next frame is drawn without the
    // highlight. Rows are 15 apart, and the five of them hold the two names and three open slots.
    script.Click(205, 230).Then([&] {
        Warp_Mouse(600, 50); // away from the rows: no hover highlight
    }).Then([&] {
        rows_right = Shows_Text(200, 270, "OPEN SLOT", 1.0f, SCREEN_GREY) &&
                     Shows_Text(200, 255, "OPEN SLOT", 1.0f, SCREEN_GREY) &&
                     Shows_Text(200, 240, "OPEN SLOT", 1.0f, SCREEN_GREY) &&
                     Shows_Text(200, 225, "Bob", 1.0f, SCREEN_GREY) && Shows_Text(200, 210, "Ann", 1.0f, SCREEN_GREEN);
    });
    script.Escape();
    Run(script);
    EXPECT_TRUE(rows_right);
}

TEST_F(Selection_Test, DeleteAsksFirstAndYesDeletesTheNameSelectedThen)
{
    // Starts as true, the failing value, so the test cannot pass if the step that looks for the
    // question never runs.
    bool asked_without_selection = true;
    bool asked = false;
    Screen_Script script;
    script.Click(DELETE_X, SELECT_BUTTONS_Y).Then([&] {
        asked_without_selection = Lit(Text_Region(535, 150, "ARE YOU SURE??", 1.0f));
    });
    script.Click(205, 215).Click(DELETE_X, SELECT_BUTTONS_Y).Then([&] {
        asked = Shows_Text(535, 150, "ARE YOU SURE??", 1.0f, SCREEN_RED);
    });
    // Bob is selected while the question about Ann is open. Yes still deletes Ann, so the name is
    // fixed when Delete is clicked and not when the question is answered.
    script.Click(205, 230).Click(YES_X, CONFIRM_Y).Idle(2);
    Run(script);
    EXPECT_FALSE(asked_without_selection);
    EXPECT_TRUE(asked);
    EXPECT_THAT(link.calls, ElementsAre("list characters", "delete character Ann"))
        << "Bob was selected after Delete; Yes clears the selection, so nobody enters";
    EXPECT_EQ(Game_State, GAME_STATE_CHARACTER_SELECTION) << "the next pass lists the characters again";
}

TEST_F(Selection_Test, NoClosesTheQuestionAndOkStillWorksWhileItShows)
{
    bool closed = false;
    Screen_Script script;
    // The look comes one idle frame after the one that saw the click on No. The second half opens
    // the question again for Bob and answers it with neither button: OK enters the world and
    // nothing is deleted.
    script.Click(205, 215).Click(DELETE_X, SELECT_BUTTONS_Y).Click(NO_X, CONFIRM_Y).Idle(1).Then([&] {
        closed = !Lit(Text_Region(535, 150, "ARE YOU SURE??", 1.0f));
    });
    script.Click(205, 230).Click(DELETE_X, SELECT_BUTTONS_Y).Click(SELECT_OK_X, SELECT_BUTTONS_Y).Idle(2);
    Run(script);
    EXPECT_TRUE(closed);
    EXPECT_THAT(link.calls, ElementsAre("list characters", "enter world Bob"));
}

TEST_F(Selection_Test, NewOpensCreationOnlyBelowFiveNames)
{
    struct Case {
        std::vector<std::string> names;
        int32_t state;
    };
    // Five names fill the list, so New does nothing and the later Cancel decides the state. With
    // four there is a free slot and New leaves the screen before Cancel is reached.
    const Case cases[] = {{{"A1", "A2", "A3", "A4", "A5"}, GAME_STATE_DISCONNECTED},
                          {{"A1", "A2", "A3", "A4"}, GAME_STATE_CHARACTER_CREATION}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.size());
        link.account_names = c.names;
        Game_State = GAME_STATE_CHARACTER_SELECTION;
        Screen_Script script;
        script.Click(NEW_X, SELECT_BUTTONS_Y).Idle(1).Click(SELECT_CANCEL_X, SELECT_BUTTONS_Y).Idle(2);
        Run(script);
        EXPECT_EQ(Game_State, c.state);
    }
}

TEST_F(Selection_Test, EscapeLeavesTheStateAsTheListExchangeSetIt)
{
    // The hook changes the state during the exchange that fetches the list. Escape must not put
    // another state in its place, so GAME_STATE_LOGIN is still there at the end.
    link.on_exchange = [](const std::string&) { Game_State = GAME_STATE_LOGIN; };
    Screen_Script script;
    script.Escape().Idle(2);
    Run(script);
    EXPECT_EQ(Game_State, GAME_STATE_LOGIN);
    EXPECT_THAT(link.names, ElementsAre("Ann", "Bob")) << "kept: the screen was not left through a button";
}

TEST_F(Screens_Test, CharacterCreationSendsTheTypedNameOrGoesBack)
{
    link.connected = true;
    Game_State = GAME_STATE_CHARACTER_CREATION;
    Screen_Script create;
    create.Click(300, 225).Type("Zed Two").Click(150, 425).Idle(2);
    create.Run([] { The_Messages->Do_Character_Creation_Screen(); });
    EXPECT_THAT(link.calls, ElementsAre("create character Zed Two"));

    link.calls.clear();
    Screen_Script empty;
    // The button is clicked with nothing typed: the empty name goes to the link as it is, without
    // a check in this screen.
    empty.Click(150, 425).Idle(2);
    empty.Run([] { The_Messages->Do_Character_Creation_Screen(); });
    EXPECT_THAT(link.calls, ElementsAre("create character "));

    Screen_Script cancel;
    cancel.Click(300, 425).Idle(2);
    cancel.Run([] { The_Messages->Do_Character_Creation_Screen(); });
    EXPECT_EQ(Game_State, GAME_STATE_CHARACTER_SELECTION);
    // Cancel here still swaps the frame that saw the click, unlike Cancel on the login screen,
    // which leaves after one frame.
    EXPECT_EQ(cancel.frames, 2u);
}

TEST_F(Screens_Test, DisconnectedScreenLeadsToTheMainMenu)
{
    Game_State = GAME_STATE_DISCONNECTED;
    bool text = false;
    Screen_Script script;
    script.Then([&] { text = Shows_Text(85, 250, "YOU DISCONNECTED FROM THE SERVER!!!", 1.0f, SCREEN_GREEN); })
        .Click(400, 300)
        .Idle(2);
    script.Run([] { The_Messages->Do_Disconnected_Screen(); });
    EXPECT_TRUE(text);
    EXPECT_EQ(Game_State, GAME_STATE_MAIN_MENU);
    // An unset quit shows that the click ended the screen and not the Escape the script presses
    // after its last step.
    EXPECT_FALSE(The_Engine->quit);
    EXPECT_THAT(link.calls, IsEmpty()) << "the connection is left alone";
}

TEST_F(Screens_Test, EscapeOnTheDisconnectedScreenEndsTheClientThoughTheChatLineWasBeingTyped)
{
    Game_State = GAME_STATE_DISCONNECTED;
    The_Messages->chat_window.input.focused = true; // the connection went mid-sentence
    Screen_Script script;
    script.Escape().Idle(2);
    script.Run([] { The_Messages->Do_Disconnected_Screen(); });
    EXPECT_TRUE(The_Engine->quit);
    // Had the chat line taken the first Escape, the screen would have gone on and swapped more
    // than one frame.
    EXPECT_EQ(script.frames, 1u) << "the first Escape went to the chat line";
    The_Engine->quit = false;
}

TEST_F(Screens_Test, OutOfDateScreenEndsTheClientByOkOrEscape)
{
    bool lines = false;
    Game_State = GAME_STATE_OUT_OF_DATE;
    Screen_Script ok;
    ok.Then([&] {
          // The three lines are checked from the bottom up; y grows downwards, so the sentence
          // starts at 105 and ends at 135.
          lines = Shows_Text(85, 135, "the autopatcher", 1.0f, SCREEN_GREEN) &&
                  Shows_Text(85, 120, "click OK to exit the game, then run", 1.0f, SCREEN_GREEN) &&
                  Shows_Text(85, 105, "Your game is out of date. Please", 1.0f, SCREEN_GREEN);
      })
        .Click(400, 300)
        .Idle(2);
    ok.Run([] { The_Messages->Do_Out_Of_Date_Screen(); });
    EXPECT_TRUE(lines);
    EXPECT_TRUE(The_Engine->quit);
    EXPECT_EQ(Game_State, GAME_STATE_OUT_OF_DATE);
    EXPECT_EQ(ok.frames, 3u) << "the frame of the click is swapped, then the screen ends";

    // Cleared so that the second run shows that Escape sets quit by itself, and not that the flag
    // was left over from the click on OK.
    The_Engine->quit = false;
    Screen_Script escape;
    escape.Escape().Idle(2);
    escape.Run([] { The_Messages->Do_Out_Of_Date_Screen(); });
    EXPECT_TRUE(The_Engine->quit);
    EXPECT_EQ(Game_State, GAME_STATE_OUT_OF_DATE);
}

TEST_F(Screens_Test, MainLoopPassRunsTheScreenOfTheState)
{
    struct Case {
        int32_t state;
        std::function<bool()> shows_its_screen;
    };
    const Case cases[] = {
        {GAME_STATE_MAIN_MENU, [] { return Lit({243, 10, 275, 300}) && Lit({300, 475, 150, 50}); }},
        {GAME_STATE_DISCONNECTED,
         [] { return Shows_Text(85, 250, "YOU DISCONNECTED FROM THE SERVER!!!", 1.0f, SCREEN_GREEN); }},
        {GAME_STATE_OUT_OF_DATE,
         [] { return Shows_Text(85, 105, "Your game is out of date. Please", 1.0f, SCREEN_GREEN); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Game_State = c.state;
        The_Engine->quit = false;
        bool shown = false;
        Screen_Script script;
        script.Then([&] { shown = c.shows_its_screen(); }).Escape();
        script.Run(Run_Pass);
        EXPECT_TRUE(shown);
        // Step 1 looks and step 2 queues Escape; the third frame polls it and leaves without a
        // swap.
        EXPECT_EQ(script.frames, 2u);
    }
    // These values belong to no screen. The script has no steps, so a pass that did draw something
    // would be counted in frames at once, and the state must come out as it went in.
    for (const int32_t outside : {-1, 8, 100}) {
        SCOPED_TRACE(outside);
        Game_State = outside;
        Screen_Script script;
        script.Run(Run_Pass);
        EXPECT_EQ(script.frames, 0u) << "nothing runs";
        EXPECT_EQ(Game_State, outside);
    }
}

} // namespace
