// The keys of play beside the character's: the map overlay (m), the keys panel (F1) and the
// screenshot (F12), read back from the window.
#include "core/engine.h"
#include "core/game_state.h"
#include "entities/player.h"
#include "entities/remote_player.h"
#include "graphics/screenshot.h"
#include "gui/chat_input.h"
#include "gui/messages.h"
#include "net/network.h"
#include "screens/play_keys.h"
#include "tests/screens/screen_script.h"
#include "tests/support/test_window.h"
#include "tools/art/canvas.h"
#include "world/camera.h"
#include "world/map.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <memory>

namespace {

// Sends key strokes through the engine's own poll and checks both the flags in play_keys and the
// pixels of the window. SetUp builds a map, a network and a player and points the game's globals
// at them; Key_And_Frame queues a stroke and Frame polls it, runs the HUD pass and draws the
// panels. The map's fixed size settles the overlay's scale, which lets Overlay_Pixel turn a map
// position into a screen pixel. The flags live in The_Messages and not in the fixture, so TearDown
// puts them back.
class Play_Keys_Test : public Gui_Test {
protected:
    void SetUp() override
    {
        Gui_Test::SetUp();
        Game_State = GAME_STATE_IN_GAME;
        map = std::make_unique<Map>(); // The_Map: 100 x 60 open tiles, 3200 x 1920 pixels
        map->columns = 100;
        map->rows = 60;
        // The grid is a list of rows, each holding the columns, and its size has to agree with the
        // two counts above.
        map->grid.assign(60, std::vector<Tile>(100));
        network = std::make_unique<Network>();
        player = std::make_unique<Player>();
        player->x = 1000;
        player->y = 600;
        The_Player = player.get();
        Camera_X = Camera_Y = 0;
    }
    void TearDown() override
    {
        // Closes any panel and drops any screenshot request that a failed test left behind.
        The_Messages->play_keys = Play_Keys{};
        // The global goes first, then the objects, in the reverse of the order they were made in.
        The_Player = nullptr;
        player.reset();
        network.reset();
        map.reset();
        Game_State = GAME_STATE_MAIN_MENU;
        Gui_Test::TearDown();
    }

    // A key stroke seen by one poll, then one HUD pass.
    void Key_And_Frame(int key)
    {
        // Down and up are both queued before the poll, so the key is already up again when the
        // frame is drawn: the stroke must be taken from its event.
        Push_Key(key, true);
        Push_Key(key, false);
        Frame();
    }
    void Frame()
    {
        The_Engine->Update();
        Clear_Screen();
        The_Messages->Update();
        // Drawn after the HUD pass, so the panels lie over the HUD.
        The_Messages->play_keys.Draw();
    }

    // The overlay fits 3200 x 1920 into 760 x 460, centred: 0.2375 screen pixels per map pixel,
    // the map's corner at (20, 22).
    static Rgba Overlay_Pixel(float map_x, float map_y)
    {
        // The width decides the scale: 760 / 3200 = 0.2375 is less than 460 / 1920. The map is
        // then 456 high. Map position (1009.5, 618.5) lands on pixel (259, 168).
        return Read_Pixel(int(20 + map_x * 0.2375f), int(22 + map_y * 0.2375f));
    }
    // Green is bounded on both sides and blue from above, so the white dots of other players do
    // not pass for gold.
    static bool Gold(const Rgba& p) { return p.r > 230 && p.g > 190 && p.g < 235 && p.b < 90; }

    std::unique_ptr<Map> map;
    std::unique_ptr<Network> network;
    std::unique_ptr<Player> player;
};

TEST_F(Play_Keys_Test, TheMapShowsThePlayerWhereItIsAndTheOthersAsDots)
{
    network->other_players.emplace(3, Remote_Player(3, 2500, 300, "Bob", 0));
    // A position is the character's top left corner; half its size is added because the marker is
    // drawn at the middle.
    const float centre_x = 1000 + 9.5f, centre_y = 600 + 18.5f; // of a 19 x 37 character
    Frame();
    // Looked at before the key, so that gold found later is known to be the overlay's.
    EXPECT_FALSE(Gold(Overlay_Pixel(centre_x, centre_y))) << "no map before m";

    Key_And_Frame(SDLK_m);
    ASSERT_TRUE(The_Messages->play_keys.map_shown);
    EXPECT_TRUE(Gold(Overlay_Pixel(centre_x, centre_y))) << Overlay_Pixel(centre_x, centre_y);
    const Rgba bob = Overlay_Pixel(2500 + 9.5f, 300 + 18.5f);
    EXPECT_TRUE(bob.r > 240 && bob.g > 240 && bob.b > 240) << bob;

    // The marker moves with the player.
    player->x = 2000;
    player->y = 1500;
    Frame();
    EXPECT_TRUE(Gold(Overlay_Pixel(2000 + 9.5f, 1500 + 18.5f)));
    // The old place must be free again: the marker moves and leaves no second one.
    EXPECT_FALSE(Gold(Overlay_Pixel(centre_x, centre_y)));

    // m closes it.
    Key_And_Frame(SDLK_m);
    EXPECT_FALSE(The_Messages->play_keys.map_shown);
    EXPECT_FALSE(Gold(Overlay_Pixel(2000 + 9.5f, 1500 + 18.5f)));
}

// Escape ends the client with the map or the keys shown, as everywhere; only m and F1 close them.
// While they are shown the game's keys are still the game's.
TEST_F(Play_Keys_Test, EscapeEndsTheClientWithAPanelShownAndThePanelsLeaveTheGameItsKeys)
{
    for (int panel : {SDLK_m, SDLK_F1}) {
        SCOPED_TRACE(panel);
        Key_And_Frame(panel);
        const bool shown = panel == SDLK_m ? The_Messages->play_keys.map_shown : The_Messages->play_keys.keys_shown;
        ASSERT_TRUE(shown);
        EXPECT_FALSE(Input::Keyboard_Held()) << "a panel holds no key of the game";
        Key_And_Frame(SDLK_ESCAPE);
        EXPECT_TRUE(The_Engine->quit);
        // Escape only sets this flag and the test runs on, so it is cleared by hand for the next
        // panel and the next test.
        The_Engine->quit = false;
        // This also shows that Escape left the panel open: had it closed the panel, the same key
        // would open it again and the checks below would fail.
        Key_And_Frame(panel);
        EXPECT_FALSE(The_Messages->play_keys.map_shown);
        EXPECT_FALSE(The_Messages->play_keys.keys_shown);
    }
}

TEST_F(Play_Keys_Test, TheKeysAreTheChatLinesWhileItHasTheFocus)
{
    Chat_Input line;
    line.focused = true;
    for (int key : {SDLK_m, SDLK_F1, SDLK_F12}) {
        SCOPED_TRACE(key);
        Key_And_Frame(key);
        EXPECT_FALSE(The_Messages->play_keys.map_shown);
        EXPECT_FALSE(The_Messages->play_keys.keys_shown);
        EXPECT_FALSE(The_Messages->play_keys.screenshot_asked);
    }
    line.focused = false;
    // F1 was ignored above and works now, with nothing changed but the focus.
    Key_And_Frame(SDLK_F1);
    EXPECT_TRUE(The_Messages->play_keys.keys_shown);
    EXPECT_TRUE(Lit({160, 70, 300, 40})) << "the keys panel";
    Key_And_Frame(SDLK_F1);
    EXPECT_FALSE(The_Messages->play_keys.keys_shown);
}

TEST_F(Play_Keys_Test, F12SavesTheFrameAsAPngAndSaysItsName)
{
    namespace fs = std::filesystem;
    Key_And_Frame(SDLK_m); // something on the frame besides the HUD; every picture loaded
    // The process id keeps two runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("zorva-shots-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path before = fs::current_path();
    // The screenshot goes to a relative name, so the working directory decides where it lands.
    fs::current_path(folder);
    std::ofstream("screenshot_001.png") << "an earlier one"; // kept: the next name is taken

    Key_And_Frame(SDLK_F12);
    const Canvas frame = Read_Back_Buffer(SCREEN_WIDTH, SCREEN_HEIGHT);
    // F12 only leaves a request; the file is written here. The frame is read just before, with no
    // drawing in between, so both come from the same pixels.
    The_Messages->play_keys.Take_Screenshot_If_Asked();

    ASSERT_TRUE(fs::exists("screenshot_002.png"));
    SDL_Surface* loaded = IMG_Load("screenshot_002.png");
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // These masks put red in the lowest byte, so on a little-endian machine the bytes of a pixel
    // are red, green, blue, alpha.
    SDL_Surface* rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    // Turns blending off, so the blit copies the colours instead of mixing them with the empty
    // target.
    SDL_SetAlpha(loaded, 0, 0);
    SDL_BlitSurface(loaded, nullptr, rgba, nullptr);
    ASSERT_EQ(rgba->w, SCREEN_WIDTH);
    ASSERT_EQ(rgba->h, SCREEN_HEIGHT);
    int differing = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            // Rows are stepped by pitch, since SDL may pad them beyond four bytes per pixel.
            const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            const Colour c = frame.Get(x, y);
            // Adds one per pixel that differs in any colour; alpha is not compared.
            differing += p[0] != c.r || p[1] != c.g || p[2] != c.b;
        }
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    EXPECT_FALSE(The_Messages->play_keys.screenshot_asked) << "one key, one picture";
    ASSERT_FALSE(The_Messages->chat_window.lines.empty());
    EXPECT_EQ(The_Messages->chat_window.lines.back().text, "Screenshot saved as screenshot_002.png");

    // Leaves the folder before deleting it, and gives later tests their relative paths back.
    fs::current_path(before);
    fs::remove_all(folder);
}

} // namespace
