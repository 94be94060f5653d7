#pragma once
// What the login screen tests share: the window and Messages, a recording link that is already
// connected, and "config.cfg" written and read back as bytes.
#include "screens/credential_store.h"
#include "screens/front_end_link.h"
#include "tests/screens/recording_link.h"
#include "tests/screens/screen_script.h"

#include <optional>
#include <string>

class Login_Test : public Gui_Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One visit of the login screen that runs script and then clicks OK.
    void Visit_And_Click_Ok(Screen_Script script = {});

    Recording_Link link;
};

// A store that keeps nothing, for tests without a keyring: no password is ever remembered.
class No_Credential_Store : public Credential_Store {
public:
    std::optional<std::string> Find(const std::string&) override { return std::nullopt; }
    bool Keep(const std::string&, const std::string&) override { return false; }
    void Forget(const std::string&) override {}
};

// "config.cfg" of the working directory, byte for byte.
void Write_Config(const std::string& text);
std::string Read_Config();

// Widget centres of the login screen.
constexpr int LOGIN_OK_X = 260, LOGIN_CANCEL_X = 410, LOGIN_BUTTONS_Y = 525;
constexpr int SAVE_BOX_X = 258, SAVE_BOX_Y = 383;
constexpr int PASSWORD_BOX_X = 375, PASSWORD_BOX_Y = 325;
