// The client's whole log from its first line to the main menu, and its closing line when Escape
// ends it there: the program's own start-up, main loop and shutdown, in a working directory with
// the game's data, under a display of its own.
#include "core/game_loop.h"
#include "tests/screens/screen_script.h"
#include "tests/support/client_log.h"
#include "tests/support/test_window.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Start_Up_Log, FromTheFirstLineToTheMainMenuEveryEntryInItsPlace)
{
    Enter_Test_Working_Directory();
    bool menu_shown = false;
    Screen_Script script; // the menu's first frame, then Escape
    script.Then([&] { menu_shown = true; });
    std::vector<Log_Pattern> video;
    script.Run([&] {
        Start_Up();
        // What SDL answered decides two of the video lines.
        const SDL_VideoInfo* info = SDL_GetVideoInfo();
        video = {
            Exactly(info->hw_available ? "HW Available, surfaces will be stored in memory!!"
                                       : "Software only available, surfaces wont be stored in video memory!!"),
            Exactly(info->blit_hw ? "HARDWARE BLITS AVAILABLE!!" : "HARDWARE BLITS N/A"),
            Then_A_Number("Setting the depth size to:  "),
            Exactly("Bit depth set to:  " + std::to_string(int(info->vfmt->BitsPerPixel))),
        };
        Run_Main_Loop();
        Shut_Down();
    });
    ASSERT_TRUE(menu_shown);

    std::vector<Log_Pattern> expected = {
        // The Engine: the log, then SDL video.
        Exactly("Logging system initialized!!"),
        Exactly("SDL Initialized Properly!"),
        Exactly("video info retrieved!!"),
    };
    expected.insert(expected.end(), video.begin(), video.end());
    const std::vector<Log_Pattern> after_the_video = {
        Exactly("Screen surface initialized properly!"),
        // The Player: its target marker, then its sheet.
        Loaded("images/target.png"),
        Loaded("images/player/player.png"),
        // Messages: the HUD panel, the font, the GUI atlas (its layout file logs nothing).
        Loaded("images/misc/new_gui.png"),
        Loaded("images/misc/font.png"),
        Loaded("images/misc/gui.png"),
        // The script engine.
        Exactly("Initializing Lua and Luabind...."),
        Exactly("Initialization of the scripting engine complete!!!"),
        // The main menu: its three buttons, made on the first visit, then the logo.
        Loaded("images/misc/login1.png"),
        Loaded("images/misc/login2.png"),
        Loaded("images/misc/create_account1.png"),
        Loaded("images/misc/create_account2.png"),
        Loaded("images/misc/quit1.png"),
        Loaded("images/misc/quit2.png"),
        Loaded("images/misc/logo.png"),
        // Escape on the menu.
        Exactly("----------====Game terminating successfully====---------"),
    };
    expected.insert(expected.end(), after_the_video.begin(), after_the_video.end());
    EXPECT_TRUE(Log_Is(Log_Entries(), expected));
}

} // namespace
