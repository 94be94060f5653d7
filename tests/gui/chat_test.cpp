/*
 * Checks the chat window with its input line, the sending of typed lines, and the chat texts kept
 * by Messages. The fixtures build on each other: Chat_Test drives a window of its own frame by
 * frame, Chat_Sending_Test adds a local server that receives what Return sends, and
 * Chat_Messages_Test uses the window inside the global The_Messages. Input is set up first and
 * takes effect in the next Frame(), after which the tests compare the window's fields, captured
 * pixels or packet bytes. Time comes from the fixture's clock or is passed in as a number, so
 * ageing and the caret need no waiting.
 */
#include "core/engine.h"
#include "gui/button.h"
#include "gui/chat_window.h"
#include "gui/messages.h"
#include "gui/speaker_name.h"
#include "net/network.h"
#include "net/packet.h"
#include "net/transport_client.h"
#include "net/transport_server.h"
#include "tests/gui/gui_fixture.h"
#include "tests/net/hex.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Gives speaker 7 one name and every other id another, so a test can tell which id was looked up.
std::string Test_Names(uint8_t id)
{
    return id == 7 ? "Alma" : "Bo";
}

class Chat_Test : public Gui_Test {
protected:
    void SetUp() override
    {
        Gui_Test::SetUp();
        Set_Speaker_Name_Lookup(Test_Names);
        Warp_Mouse(700, 100); // away from every chat widget
    }
    void TearDown() override
    {
        // Takes the test's names out again before the base class tears down, so the lookup does
        // not outlast the test.
        Set_Speaker_Name_Lookup(nullptr);
        Gui_Test::TearDown();
    }

    // One in-game frame of the chat window.
    void Frame()
    {
        Begin_Frame();
        window.Update();
    }
    // A real key press, seen as "went down" by the next frame.
    void Press_Real_Key(int key)
    {
        Real_Key(key, true);
        Frame();
        Real_Key(key, false);
        // Polling after the release lets the input state see the key up; otherwise a second press
        // of the same key might not count as new.
        The_Engine->input.Poll();
    }
    void Add_Numbered_Lines(int count)
    {
        for (int i = 0; i < count; ++i)
            window.Add_Line("line " + std::to_string(i), 1, 1, 1);
    }

    // The fixture's own window, separate from The_Messages->chat_window, which the message tests
    // further down use.
    Chat_Window window;
};

// 120 characters split into 49 + 49 + 22. With the line already there that makes four entries, and
// first_line moves by three, one for each piece and not one for each call. The colour must reach
// the last piece too.
TEST_F(Chat_Test, LongLineBecomesPiecesOf49AndMovesTheViewByEach)
{
    window.Add_Line("first", 1, 1, 1);
    const uint32_t before = window.first_line;
    window.Add_Line(std::string(120, 'x'), 0.5f, 0.25f, 1.0f);
    ASSERT_EQ(window.lines.size(), 4u);
    EXPECT_EQ(window.lines[1].text.size(), 49u);
    EXPECT_EQ(window.lines[2].text.size(), 49u);
    EXPECT_EQ(window.lines[3].text.size(), 22u);
    EXPECT_EQ(window.first_line, before + 3);
    EXPECT_EQ(window.lines[3].r, 0.5f);
    EXPECT_EQ(window.lines[3].g, 0.25f);
    EXPECT_EQ(window.lines[3].b, 1.0f);
}

// Five lines are visible, so with 20 lines the view can start at 0 to 15. With 3 lines the only
// valid start is 0, whichever key is pressed.
TEST_F(Chat_Test, ScrollKeysAndButtonsStayWithinTheHistory)
{
    struct Case {
        const char* what;
        int lines;
        uint32_t first_line;
        int key;       // SDLK_1 or SDLK_2, or 0 to click a button instead
        bool up;       // which button to click
        uint32_t after;
    } const cases[] = {
        {"3 lines, key 1", 3, 3, SDLK_1, true, 0},
        {"3 lines, key 2", 3, 3, SDLK_2, false, 0},
        {"20 lines at the newest, key 2", 20, 15, SDLK_2, false, 15},
        {"20 lines at the top, key 1", 20, 0, SDLK_1, true, 0},
        {"20 lines, key 1 goes up", 20, 15, SDLK_1, true, 14},
        {"20 lines, key 2 goes down", 20, 3, SDLK_2, false, 4},
        {"20 lines, up button", 20, 15, 0, true, 14},
        {"20 lines, down button", 20, 3, 0, false, 4},
        {"20 lines, down button at the newest", 20, 15, 0, false, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.lines.clear();
        Add_Numbered_Lines(c.lines);
        Frame(); // settle the clamp
        // Set after the settling frame, because adding lines moves first_line and that frame
        // clamps it. The start values of 3 in the short cases are out of range on purpose, so the
        // key's frame has to clamp them.
        window.first_line = c.first_line;
        if (c.key != 0) {
            Press_Real_Key(c.key);
        } else {
            const Button& button = c.up ? *window.scroll_up_button : *window.scroll_down_button;
            // 7 pixels in from the corner is the middle of a 15 x 15 button.
            const int bx = static_cast<int>(button.x) + 7;
            const int by = static_cast<int>(button.y) + 7;
            Press_Left(bx, by);
            // The only frame of a click runs while the button is held, so the scroll must happen
            // on the press and not on the release.
            Frame();
            Release_Left(bx, by);
            Warp_Mouse(700, 100);
            // Lets the input see the released button and the pointer away from the widgets before
            // the next case starts.
            The_Engine->input.Poll();
        }
        EXPECT_EQ(window.first_line, c.after);
    }
}

TEST_F(Chat_Test, ScrollButtonsSitBesideTheWindow)
{
    // The numbers depend on each other: the input line starts where the panel ends, 510 + 55 =
    // 565, and the buttons stand 7 pixels right of it, 35 + 450 + 7 = 492.
    EXPECT_EQ(window.x, 35.0f);
    EXPECT_EQ(window.y, 510.0f);
    EXPECT_EQ(window.width, 450.0f);
    EXPECT_EQ(window.height, 55.0f);
    const Button& up = *window.scroll_up_button;
    const Button& down = *window.scroll_down_button;
    EXPECT_EQ(up.x, 492.0f);
    EXPECT_EQ(up.y, 525.0f);
    EXPECT_EQ(down.x, 492.0f);
    EXPECT_EQ(down.y, 545.0f);
    EXPECT_EQ(up.width, 15.0f);
    EXPECT_EQ(down.height, 15.0f);
    EXPECT_EQ(up.normal_texture, 0u);
    EXPECT_EQ(window.input.x, 35.0f);
    EXPECT_EQ(window.input.y, 565.0f);
    EXPECT_EQ(window.input.width, 450.0f);
    EXPECT_EQ(window.input.height, 18.0f);
    EXPECT_FLOAT_EQ(window.input.text_scale, 0.65f);
}

TEST_F(Chat_Test, WindowIsADarkPanelOverAGreyInputLine)
{
    Frame();
    // Over black: colour times alpha.
    const Rgba panel = Read_Pixel(400, 540);
    // About 22 for the panel; the input line below comes to 0.5 * 0.8 * 255 = 102. The tolerance
    // of 2 leaves room for rounding in the blend.
    EXPECT_NEAR(panel.r, 0.1 * 0.85 * 255, 2);
    EXPECT_EQ(panel.g, panel.r);
    EXPECT_EQ(panel.b, panel.r);
    const Rgba line = Read_Pixel(400, 575);
    EXPECT_NEAR(line.r, 0.5 * 0.8 * 255, 2);
    EXPECT_EQ(line.g, line.r);
    EXPECT_EQ(Read_Pixel(400, 584), (Rgba{0, 0, 0, 255})) << "the line is 18 pixels high";
}

TEST_F(Chat_Test, KeyScrollLeavesTheButtonUndrawnForThatFrame)
{
    // Twenty lines leave room to scroll up, so the key really moves the view in this frame. The
    // two pixels read below are the centres of the buttons.
    Add_Numbered_Lines(20);
    Real_Key(SDLK_1, true);
    Frame();
    EXPECT_EQ(Read_Pixel(499, 532), (Rgba{0, 0, 0, 255})) << "up button drawn although the key scrolled";
    EXPECT_NE(Read_Pixel(499, 552), (Rgba{0, 0, 0, 255})) << "down button missing";
    Real_Key(SDLK_1, false);
}

TEST_F(Chat_Test, HistoryIsCutTo150AfterShowingTheFiveNewest)
{
    // The newest five lines green, the others red: what is drawn shows which lines are shown.
    for (int i = 0; i < 151; ++i) {
        // Of 151 lines, numbers 146 to 150 are the last five.
        const bool newest = i >= 146;
        window.Add_Line("line " + std::to_string(i), newest ? 0.0f : 1.0f, newest ? 1.0f : 0.0f, 0.0f);
    }
    // Add_Line does not trim: the extra line stays until a frame runs.
    EXPECT_EQ(window.lines.size(), 151u);
    Frame();
    EXPECT_EQ(window.lines.size(), 150u);
    EXPECT_EQ(window.lines.front().text, "line 1");
    EXPECT_EQ(window.first_line, 146u);

    const std::vector<Rgba> text = Capture({35, 510, 450, 55});
    int green = 0;
    int red = 0;
    for (const Rgba& p : text) {
        // The limits leave out the panel's own dark grey, about 22 in each channel, and count only
        // clearly coloured text pixels.
        if (p.g > 100 && p.r < 60)
            ++green;
        if (p.r > 100 && p.g < 60)
            ++red;
    }
    EXPECT_GT(green, 0);
    EXPECT_EQ(red, 0);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // Rows are 10 pixels apart, so each strip of 5 pixels starting one pixel down touches a
        // single row. A result of -1 means nothing is lit there.
        EXPECT_NE(Leftmost_Lit_Column({35, 510 + 10 * k + 1, 100, 5}), -1) << "line " << k << " not drawn";
    }

    Frame(); // the view follows the cut
    EXPECT_EQ(window.first_line, 145u);
    EXPECT_EQ(window.lines[145].text, "line 146");
}

TEST_F(Chat_Test, FewerThanFiveLinesShowFromTheTop)
{
    Add_Numbered_Lines(2);
    Frame();
    // Adding two lines moved the view down; the clamp must stop at 0 and not go below it, although
    // fewer than five lines exist.
    EXPECT_EQ(window.first_line, 0u);
    EXPECT_NE(Leftmost_Lit_Column({35, 511, 100, 5}), -1);
    EXPECT_NE(Leftmost_Lit_Column({35, 521, 100, 5}), -1);
    // Rows 2..4 show the window's own dark background only.
    const Rgba background = Read_Pixel(300, 545);
    for (const Rgba& p : Capture({35, 531, 100, 30}))
        ASSERT_EQ(p, background);
}

TEST_F(Chat_Test, SixtyCharactersScrollTheShownWindowAndTheCaret)
{
    window.input.focused = true;
    const std::string typed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"; // 62
    Type(typed.substr(0, 60));
    Frame();
    EXPECT_EQ(window.input.length, 60u);
    // 60 characters less the 49 that fit leaves 11 scrolled out on the left.
    EXPECT_EQ(window.input.scroll, 11);

    // The caret stands 441 px right of the line's left edge: compare with a caret drawn there.
    const Region line{35, 565, 460, 18};
    clock.Set(CARET_SHOWN);
    Clear_Screen();
    window.input.Update();
    const auto with_caret = Capture(line);
    clock.Set(CARET_HIDDEN);
    // The caret is drawn by hand at the expected place and one pixel further right. The first must
    // match the real caret and the second must not, which proves that the comparison notices a
    // shift of a single pixel.
    for (float caret_x : {35.0f + 441.0f, 35.0f + 442.0f}) {
        Clear_Screen();
        window.input.Update();
        The_Messages->Draw_Text_Coloured(caret_x, 570, "_", 0, 0.65f, 1, 1, 1, 1);
        if (caret_x == 476.0f)
            EXPECT_EQ(with_caret, Capture(line));
        else
            EXPECT_NE(with_caret, Capture(line));
    }

    // Characters 12 to 60 are the ones shown.
    Chat_Input reference;
    reference.x = 35;
    reference.y = 565;
    reference.width = 450;
    reference.height = 18;
    reference.text_scale = 0.65f;
    // Index 11 and a length of 49 cover the 12th to the 60th character. The clock still hides the
    // caret, so the focused line and this unfocused one can match pixel for pixel.
    reference.Set_Text(typed.substr(11, 49));
    Clear_Screen();
    window.input.Update();
    const auto shown = Capture(line);
    Clear_Screen();
    reference.Update();
    EXPECT_EQ(shown, Capture(line));

    Press_Key(SDLK_BACKSPACE, 8);
    Frame();
    EXPECT_EQ(window.input.length, 59u);
    // The scroll shrinks with the text, 59 - 49 = 10, so the line stays filled to its right end
    // after a deletion.
    EXPECT_EQ(window.input.scroll, 10);
    EXPECT_EQ(window.input.Get_Text(), typed.substr(0, 59));
}

TEST_F(Chat_Test, ScrollFollowsTheLengthBothWays)
{
    window.input.focused = true;
    // One key more than the line can hold: the 256th must change neither the length nor the
    // scroll, which stays at 255 - 49 = 206.
    for (uint32_t n = 1; n <= 256; ++n) {
        Type("k");
        Frame();
        const uint32_t length = std::min<uint32_t>(n, 255);
        ASSERT_EQ(window.input.length, length);
        // The subtraction is done signed, because a length below 49 would wrap to a huge number in
        // unsigned arithmetic.
        ASSERT_EQ(window.input.scroll, std::max<int32_t>(0, static_cast<int32_t>(length) - 49)) << n;
    }
    for (uint32_t n = 255; n > 0; --n) {
        Press_Key(SDLK_BACKSPACE, 8);
        Frame();
        ASSERT_EQ(window.input.scroll, std::max<int32_t>(0, static_cast<int32_t>(n) - 1 - 49)) << n;
    }
    EXPECT_EQ(window.input.length, 0u);
}

TEST_F(Chat_Test, TFocusesTheLineWithoutTypingTheT)
{
    // The held key and the typed character arrive by separate ways, so both are given, as a real
    // key press would. The press that takes the focus must not also leave its letter in the line;
    // the next t is ordinary text.
    Real_Key(SDLK_t, true);
    Push_Key(SDLK_t, true, 't');
    Frame();
    EXPECT_TRUE(window.input.focused);
    EXPECT_EQ(window.input.Get_Text(), "");
    Real_Key(SDLK_t, false);
    Type("t");
    Frame();
    EXPECT_EQ(window.input.Get_Text(), "t");
}

TEST_F(Chat_Test, ClickOnTheLineFocusesItAndElsewhereDropsIt)
{
    Press_Left(100, 570);
    Frame();
    EXPECT_TRUE(window.input.focused);
    // Releasing and running a frame makes the next press count as a new click.
    Release_Left(100, 570);
    Frame();
    Press_Left(100, 300);
    Frame();
    EXPECT_FALSE(window.input.focused);
    Release_Left(100, 300);
}

TEST_F(Chat_Test, UnfocusedLineIgnoresKeys)
{
    Type("hello");
    Press_Key(SDLK_RETURN, 13);
    Frame();
    EXPECT_EQ(window.input.Get_Text(), "");
    EXPECT_FALSE(window.input.focused);
}

// A game server on 127.0.0.1 that the chat line's Return sends to.
class Chat_Sending_Test : public Chat_Test {
protected:
    void SetUp() override
    {
        Chat_Test::SetUp();
        // Port 0 lets the system pick a free port, and server.Port() then tells the client which
        // one it got.
        ASSERT_TRUE(server.Start("127.0.0.1", 0));
        network = std::make_unique<Network>();
        network->client->Connect("127.0.0.1", server.Port(), 0, 0, 0);
        // Both connection packets are taken off the queue here, so the first packet a test reads
        // is the one it caused.
        ASSERT_EQ(Next_Packet_Hex(), "13");                   // the new connection
        ASSERT_EQ(Next_Packet_Hex(), "18 30 5f 34 38 38 00"); // the client's version
    }
    void TearDown() override
    {
        // The client goes first, while the server is still there; the server member lives until
        // the fixture itself is destroyed.
        network.reset();
        Chat_Test::TearDown();
    }
    // The next packet the server receives, as hex, or "(nothing)" within three seconds.
    std::string Next_Packet_Hex()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        do {
            if (Packet* packet = server.Receive()) {
                // The bytes are copied into the string before the packet goes back to the server,
                // which owns its memory.
                const std::string hex = Hex(packet->data, packet->length);
                server.DeallocatePacket(packet);
                return hex;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < deadline);
        return "(nothing)";
    }
    Transport_Server server;
    std::unique_ptr<Network> network;
};

TEST_F(Chat_Sending_Test, ReturnSendsTheLineEvenWhenEmpty)
{
    window.input.focused = true;
    Press_Key(SDLK_RETURN, 13);
    Frame();
    // 39 is followed by the length in two bytes, low byte first, and then the text. An empty line
    // is sent with length 0.
    EXPECT_EQ(Next_Packet_Hex(), "39 00 00");
    EXPECT_FALSE(window.input.focused);

    window.input.focused = true;
    Type(std::string(52, 'r'));
    Frame();
    Type("hi you");
    Press_Key(SDLK_RETURN, 13);
    // Typed in the same frame but after Return, so these letters must reach neither the packet nor
    // the line.
    Type("after");
    Frame();
    // 3a is 58 in hex: 52 times r and the 6 characters of "hi you".
    std::string expected = "39 3a 00"; // 58 characters
    for (int i = 0; i < 52; ++i)
        expected += " 72";
    EXPECT_EQ(Next_Packet_Hex(), expected + " 68 69 20 79 6f 75");
    EXPECT_EQ(window.input.Get_Text(), "") << "keys after Return go nowhere: the line lost the focus";
    EXPECT_EQ(window.input.scroll, 0);
    EXPECT_FALSE(window.input.focused);
}

TEST_F(Chat_Sending_Test, TheWholeLineIsSentNotOnlyWhatIsShown)
{
    window.input.focused = true;
    // 300 characters are typed, the line keeps 255 and shows 49; the packet must carry all 255.
    for (int i = 0; i < 6; ++i) { // SDL's queue holds 128 events: type in handfuls
        Type(std::string(50, 'w'));
        Frame();
    }
    Press_Key(SDLK_RETURN, 13);
    Frame();
    std::string expected = "39 ff 00"; // 255 characters: what the line holds
    for (int i = 0; i < 255; ++i)
        expected += " 77";
    EXPECT_EQ(Next_Packet_Hex(), expected);
}

TEST_F(Chat_Sending_Test, ATTypedJustBeforeReturnIsSentAndFocusesNothing)
{
    window.input.focused = true;
    // The t is both text and the key that focuses an unfocused line. Return drops the focus within
    // this same frame, and the key that is still held must not take it back.
    Real_Key(SDLK_t, true);
    Push_Key(SDLK_t, true, 't');
    Press_Key(SDLK_RETURN, 13);
    Frame();
    Real_Key(SDLK_t, false);
    EXPECT_EQ(Next_Packet_Hex(), "39 01 00 74");
    EXPECT_FALSE(window.input.focused) << "the t before Return focused the line again";
}

TEST_F(Chat_Test, DigitKeysScrollEvenWhileTheyAreTyped)
{
    Add_Numbered_Lines(20);
    // Settles the view at 15 for 20 lines, so one step up gives 14.
    Frame();
    window.input.focused = true;
    Real_Key(SDLK_1, true);
    Push_Key(SDLK_1, true, '1');
    Frame();
    Real_Key(SDLK_1, false);
    EXPECT_EQ(window.first_line, 14u);
    EXPECT_EQ(window.input.Get_Text(), "1");
}

TEST_F(Chat_Test, EscapeThrowsTheLineAwayDropsTheFocusAndStillEndsTheClient)
{
    window.input.focused = true;
    Type(std::string(55, 'e'));
    Frame();
    // Makes sure the line is really scrolled, 55 - 49 = 6, before Escape has to bring it back to
    // 0.
    ASSERT_EQ(window.input.scroll, 6);
    Real_Key(SDLK_ESCAPE, true);
    Frame();
    Real_Key(SDLK_ESCAPE, false);
    EXPECT_TRUE(The_Engine->quit) << "a focused line does not keep Escape from ending the client";
    EXPECT_EQ(window.input.Get_Text(), "");
    EXPECT_EQ(window.input.length, 0u);
    EXPECT_EQ(window.input.scroll, 0);
    EXPECT_FALSE(window.input.focused);
    // The flag belongs to the global engine, so it is put back and does not carry over beyond this
    // test.
    The_Engine->quit = false;
}


// ---- Messages: chat texts -------------------------------------------------------------------

class Chat_Messages_Test : public Chat_Test {
protected:
    void SetUp() override
    {
        Chat_Test::SetUp();
        // The_Messages is global and may hold entries from earlier. first_line is set as well,
        // since emptying the lines does not move the view.
        The_Messages->Chat_Items.clear();
        The_Messages->chat_window.lines.clear();
        The_Messages->chat_window.first_line = 0;
    }
};

TEST_F(Chat_Messages_Test, ChatMessageIsPrefixedWithTheSpeakersName)
{
    Messages& messages = *The_Messages;
    // The fifth argument, false here, decides whether the text also goes over the speaker's head;
    // the chat window gets it either way.
    messages.Add_Chat_Message(7, 1000, "hello there", false, 0, 0, 1);
    messages.Add_Chat_Text("Welcome!", 0, 1, 0);
    const auto& lines = messages.chat_window.lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Alma: hello there");
    EXPECT_EQ(lines[0].b, 1.0f);
    EXPECT_EQ(lines[1].text, "Welcome!");
    EXPECT_EQ(lines[1].g, 1.0f);
    EXPECT_TRUE(messages.Chat_Items.empty()) << "not over the head";
}

TEST_F(Chat_Messages_Test, OverHeadPiecesShareTheirTimeAndVanishTogether)
{
    Messages& messages = *The_Messages;
    clock.Set(20000);
    // Over the head the text is cut into pieces of 20, so 45 becomes 20 + 20 + 5. In the chat
    // window "Bo: " and the text make 4 + 45 = 49, which just fits into one line.
    messages.Add_Chat_Message(3, 20000, std::string(45, 'z'), true, 1, 1, 1);
    messages.Add_Chat_Message(7, 22000, "hi", true, 1, 1, 1);
    ASSERT_EQ(messages.Chat_Items.count(3), 1u);
    const auto& items = messages.Chat_Items[3];
    std::vector<std::size_t> sizes;
    for (const Chat_Item& item : items) {
        sizes.push_back(item.text.size());
        EXPECT_EQ(item.time, 20000u);
        EXPECT_EQ(item.owner, 3u);
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{20, 20, 5}));
    EXPECT_EQ(messages.chat_window.lines.front().text, "Bo: " + std::string(45, 'z'));

    clock.Set(25000); // exactly 5000 ms: still shown
    messages.Update();
    EXPECT_EQ(messages.Chat_Items[3].size(), 3u);
    clock.Set(25001);
    messages.Update();
    EXPECT_TRUE(messages.Chat_Items[3].empty());
    EXPECT_EQ(messages.Chat_Items.count(3), 1u) << "empty lists stay in the map";
    // Speaker 7 spoke at 22000 and is only 3001 ms old here; each text ages from its own time, so
    // this one goes at 27001.
    EXPECT_EQ(messages.Chat_Items[7].size(), 1u);
    clock.Set(27001);
    messages.Update();
    EXPECT_TRUE(messages.Chat_Items[7].empty());
}

TEST_F(Chat_Messages_Test, AgeingCountsAcrossTheClockWrap)
{
    Messages& messages = *The_Messages;
    // The start time lies 4096 ms before the 32-bit clock returns to 0. The age must be the
    // unsigned difference, 0x1000 + 0x100 = 4352, because the later time is the smaller number.
    messages.Add_Chat_Message(7, 0xFFFFF000u, "wrapping", true, 1, 1, 1);
    messages.Age_Chat_Items(0x00000100u); // 4352 ms later
    EXPECT_EQ(messages.Chat_Items[7].size(), 1u);
    messages.Age_Chat_Items(0x00000800u); // 6144 ms later
    EXPECT_TRUE(messages.Chat_Items[7].empty());
}

TEST_F(Chat_Messages_Test, NewItemsGoBehindOlderOnesOfTheSameSpeaker)
{
    Messages& messages = *The_Messages;
    messages.Add_Chat_Message(7, 100, "one", true, 1, 1, 1);
    messages.Add_Chat_Message(7, 3000, "two", true, 1, 1, 1);
    // The ages are 5100 and 2200 ms, so only the first text has passed the limit of 5000 and the
    // newer one moves to the front.
    messages.Age_Chat_Items(5200);
    ASSERT_EQ(messages.Chat_Items[7].size(), 1u);
    EXPECT_EQ(messages.Chat_Items[7].front().text, "two");
}

}
