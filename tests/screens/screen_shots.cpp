// zorva_screen_shots FOLDER: runs every front-end screen (and the HUD) with the game's own code,
// as a player would see it, and writes one PNG of each into FOLDER (docs/screens/ holds them):
//   scripts/with-xvfb build/tests/screens/zorva_screen_shots docs/screens
#include "core/engine.h"
#include "core/game_state.h"
#include "graphics/screenshot.h"
#include "gui/messages.h"
#include "game/clock.h"
#include "screens/credential_store.h"
#include "tests/screens/recording_link.h"
#include "tests/screens/screen_script.h"
#include "world/character.h"

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {

// Runs the screens one after another with scripted input and saves a picture of each from the back
// buffer. The link, the password store and the clock are objects the program controls, so no
// server, keyring or real waiting is involved. The order matters: the connecting pictures need a
// link that is still down, and the later screens run with it up. A picture that cannot be written
// is noted in all_written, the rest are still made, and the exit code tells of it.
std::string folder;
bool all_written = true;

// Keep reports success though nothing is stored, so a password never counts as refused, and Find
// never brings one back.
class Empty_Store : public Credential_Store {
public:
    std::optional<std::string> Find(const std::string&) override { return std::nullopt; }
    bool Keep(const std::string&, const std::string&) override { return true; }
    void Forget(const std::string&) override {}
};

void Write_Back_Buffer(const std::string& name)
{
    const std::string path = folder + "/" + name + ".png";
    std::string error;
    if (!Save_Screenshot(path, error)) {
        std::fprintf(stderr, "zorva_screen_shots: cannot write %s %s\n", path.c_str(), error.c_str());
        all_written = false;
    }
}

Screen_Script::Step Picture_Step(const std::string& name)
{
    // The name is captured by value: the step runs later, when the argument is gone.
    return [name] { Write_Back_Buffer(name); };
}

void Write_Config(const std::string& text)
{
    // Truncates, so nothing of an earlier, longer config stays behind the new text.
    std::ofstream out("config.cfg", std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorva_screen_shots FOLDER\n");
        return 2;
    }
    // Made absolute before the engine starts, so the pictures land in the same place even if the
    // working directory changes.
    folder = std::filesystem::absolute(argv[1]).string();
    std::filesystem::create_directories(folder);
    Test_Engine();
    // Time stands still except for Advance, so what depends on the clock looks the same in every
    // run.
    Manual_Clock clock(10300); // the text caret shown
    Set_Clock_Source(&clock);
    // The pointer is not kept; the code below reaches the object through The_Messages.
    new Messages();
    Recording_Link link;
    Empty_Store store;
    Set_Front_End_Link(&link);
    Set_Credential_Store(&store);
    const auto run = [](Screen_Script& script, void (Messages::*screen)()) {
        // The Escape that ended one screen leaves quit set, and the next must not start with it.
        The_Engine->quit = false;
        script.Run([screen] { (The_Messages->*screen)(); });
    };

    Screen_Script menu;
    // The pointer moves in one step and the picture is taken in the next, because the screen has
    // to poll the new position and draw it first.
    menu.Then([] { Warp_Mouse(375, 350); }).Then(Picture_Step("main_menu")).Escape();
    run(menu, &Messages::Do_Main_Menu);

    Write_Config("USERNAME: player1 PASSWORD: none SAVEPW?: true SERVER_TO_CONNECT: 127.0.0.1");
    Screen_Script login;
    login.Click(375, 325).Type("secret").Then([] { Warp_Mouse(600, 580); }).Then(Picture_Step("login")).Escape();
    run(login, &Messages::Do_Login_Screen);

    Screen_Script connecting;
    // The link is still down here. The clock moves 702 ms in two steps before the first picture,
    // then another 10 seconds before the failure is shown.
    connecting.Click(260, 525).Then([&] { clock.Advance(351); }).Then([&] { clock.Advance(351); });
    connecting.Then(Picture_Step("connecting")).Then([&] { clock.Advance(10000); }).Then([] { Warp_Mouse(375, 195); });
    connecting.Then(Picture_Step("connection_failed")).Click(375, 195);
    run(connecting, &Messages::Do_Login_Screen);

    link.connected = true;
    Screen_Script account;
    account.Click(150, 125).Type("player1").Click(400, 125).Type("abc").Click(650, 125).Type("abd");
    account.Click(200, 235).Type("Ann").Click(350, 345).Type("ann@example.org").Click(310, 505);
    account.Then([] { Warp_Mouse(600, 580); }).Then(Picture_Step("account_creation")).Escape();
    run(account, &Messages::Do_Account_Creation_Screen);

    // Each list request appends these to the link's names, so they are set before the selection
    // screen runs.
    link.account_names = {"Ann", "Bob", "Cyd"};
    Screen_Script selection;
    // Rows start 15 pixels apart from y = 210: the click at y = 230 falls on the second name, Bob,
    // and the pointer then rests at y = 215 on the first, Ann.
    selection.Click(205, 230).Click(650, 475).Then([] { Warp_Mouse(210, 215); }).Then(Picture_Step("character_selection"));
    selection.Escape();
    run(selection, &Messages::Do_Character_Selection_Screen);

    Screen_Script creation;
    creation.Click(300, 225).Type("Zed").Then([] { Warp_Mouse(600, 580); }).Then(Picture_Step("character_creation")).Escape();
    run(creation, &Messages::Do_Character_Creation_Screen);

    Screen_Script disconnected;
    disconnected.Then(Picture_Step("disconnected")).Escape();
    run(disconnected, &Messages::Do_Disconnected_Screen);

    Screen_Script out_of_date;
    out_of_date.Then(Picture_Step("out_of_date")).Escape();
    run(out_of_date, &Messages::Do_Out_Of_Date_Screen);

    // The HUD over an empty map view: 63 of 100 health.
    Character player;
    player.Stats[STAT_HEALTH] = 63;
    player.Stats[STAT_MAX_HEALTH] = 100;
    Local_Character = &player;
    The_Messages->Add_Chat_Text("Welcome to the city!", 0.0f, 1.0f, 0.0f);
    Warp_Mouse(400, 250);
    // No script runs here, so the frame is made by hand: clear, poll the pointer, draw, and save
    // without a swap.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    The_Engine->input.Poll();
    The_Messages->Update();
    Write_Back_Buffer("hud");
    // player is a local of main, so the global lets go of it as soon as the picture is taken.
    Local_Character = nullptr;

    // The link and the store are locals too, and are unhooked before they are destroyed.
    Set_Front_End_Link(nullptr);
    Set_Credential_Store(nullptr);
    return all_written ? 0 : 1;
}
