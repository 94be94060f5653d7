// The remembered password in a real Secret Service: a private D-Bus session with its own
// gnome-keyring (see with-private-keyring), or, for the fallback, no Secret Service at all.
#include "screens/credential_store.h"
#include "screens/secret_service_store.h"
#include "tests/screens/login_fixture.h"

#include <gmock/gmock.h>

#include <cstdlib>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

// Runs the login screen with scripted clicks and typing, then looks in the places the password may
// reach: the calls on the recording link, config.cfg, the keyring and the program's output. A
// second visit that types nothing shows what was remembered by the first. The file keeps only the
// tick of the box and the word none, while the password itself goes to the Secret Service. A
// distinct constant serves as the password, so the log and the captured output can be searched for
// it.
constexpr const char* PASSWORD = "Tr0ub4dor&3";

// Ticks the box, types the password, then OK.
Screen_Script Tick_And_Type_Password()
{
    Screen_Script script;
    script.Click(SAVE_BOX_X, SAVE_BOX_Y).Click(PASSWORD_BOX_X, PASSWORD_BOX_Y).Type(PASSWORD);
    return script;
}

// The click is the same as the one that ticks: the box toggles, so this unticks only when the
// config file says SAVEPW?: true.
Screen_Script Untick()
{
    Screen_Script script;
    script.Click(SAVE_BOX_X, SAVE_BOX_Y);
    return script;
}

class Keyring_Test : public Login_Test {};

TEST_F(Keyring_Test, SavedPasswordComesBackAndUntickingRemovesIt)
{
    // Capturing starts before the first visit, so the search at the end covers everything printed.
    testing::internal::CaptureStdout();
    Write_Config("USERNAME: player1 PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: 127.0.0.1");
    Visit_And_Click_Ok(Tick_And_Type_Password());
    EXPECT_EQ(Read_Config(), "USERNAME: player1 PASSWORD: none SAVEPW?: true SERVER_TO_CONNECT: 127.0.0.1");
    Secret_Service_Store keyring;
    // value_or makes a missing password fail as a readable mismatch instead of reading an empty
    // optional.
    EXPECT_EQ(keyring.Find("player1").value_or("(none)"), PASSWORD);

    Visit_And_Click_Ok();
    // ElementsAre wants exactly these two calls, in this order. Nothing was typed on this visit
    // and the file says none, so the password can only come from the keyring.
    EXPECT_THAT(link.calls, ElementsAre(std::string("login info player1 / ") + PASSWORD, "login request"));

    Visit_And_Click_Ok(Untick());
    EXPECT_EQ(Read_Config(), "USERNAME: player1 PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: 127.0.0.1");
    EXPECT_FALSE(keyring.Find("player1").has_value());
    // Find also gives nothing when no service answers; this flag shows that the entry is really
    // gone.
    EXPECT_TRUE(keyring.answered);

    Visit_And_Click_Ok();
    EXPECT_THAT(link.calls, ElementsAre("login info player1 / ", "login request"));
    EXPECT_THAT(testing::internal::GetCapturedStdout(), Not(HasSubstr(PASSWORD)));
    EXPECT_THAT(Read_Log_File(), Not(HasSubstr(PASSWORD)));
    EXPECT_THAT(Read_Log_File(), Not(HasSubstr("NO SECRET SERVICE ANSWERED")));
}

TEST_F(Keyring_Test, PasswordOfAnOldFileMovesIntoTheKeyring)
{
    Write_Config("USERNAME: player1 PASSWORD: legacy-pw SAVEPW?: true SERVER_TO_CONNECT: h");
    Visit_And_Click_Ok();
    // The password from the file still serves this login; the move to the keyring costs the player
    // no retyping.
    EXPECT_THAT(link.calls, ElementsAre("login info player1 / legacy-pw", "login request"));
    EXPECT_EQ(Read_Config(), "USERNAME: player1 PASSWORD: none SAVEPW?: true SERVER_TO_CONNECT: h");
    // A new store object, so the answer comes from the service and not from anything the screen's
    // store may hold.
    EXPECT_EQ(Secret_Service_Store().Find("player1").value_or("(none)"), "legacy-pw");
}

TEST(Secret_Service_Store_Test, PasswordsAreFiledByUserName)
{
    Secret_Service_Store keyring;
    ASSERT_TRUE(keyring.Keep("ann", "first"));
    // One name is the beginning of the other, so a search by prefix would mix up the two entries.
    ASSERT_TRUE(keyring.Keep("ann lee", "with a space"));
    ASSERT_TRUE(keyring.Keep("ann", "second")); // replaces
    EXPECT_EQ(keyring.Find("ann").value_or("(none)"), "second");
    EXPECT_EQ(keyring.Find("ann lee").value_or("(none)"), "with a space");
    EXPECT_FALSE(keyring.Find("bob").has_value());
    keyring.Forget("ann");
    keyring.Forget("bob"); // none filed: nothing happens
    EXPECT_TRUE(keyring.answered);
    EXPECT_FALSE(keyring.Find("ann").has_value());
    // Forgetting ann must leave the longer name alone.
    EXPECT_EQ(keyring.Find("ann lee").value_or("(none)"), "with a space");
}

// No Secret Service: a bus address where nothing listens.
class No_Secret_Service_Test : public Login_Test {
protected:
    void SetUp() override
    {
        // Set before the base class sets up, so the address is in place before the login screen
        // runs. The 1 replaces an address that is already there.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zorva-test-bus", 1);
        Login_Test::SetUp();
    }
};

TEST_F(No_Secret_Service_Test, PasswordIsNotRememberedAndNothingElseChanges)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Write_Config("USERNAME: player1 PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: h");
    Visit_And_Click_Ok(Tick_And_Type_Password());
    // Without a keyring the typed password still logs the player in; only the next visit comes up
    // without it.
    EXPECT_THAT(link.calls, ElementsAre(std::string("login info player1 / ") + PASSWORD, "login request"));
    // The tick is saved even though the password could not be kept.
    EXPECT_EQ(Read_Config(), "USERNAME: player1 PASSWORD: none SAVEPW?: true SERVER_TO_CONNECT: h");

    Visit_And_Click_Ok();
    EXPECT_THAT(link.calls, ElementsAre("login info player1 / ", "login request")) << "not remembered";
    EXPECT_EQ(Read_Config(), "USERNAME: player1 PASSWORD: none SAVEPW?: true SERVER_TO_CONNECT: h");

    const std::string said = testing::internal::GetCapturedStderr();
    const std::string line = "THE PASSWORD IS NOT REMEMBERED";
    const auto first = said.find(line);
    EXPECT_NE(first, std::string::npos);
    // Searching again from one past the first find shows that two visits give the message only
    // once.
    EXPECT_EQ(said.find(line, first + 1), std::string::npos) << "said once: " << said;
    EXPECT_THAT(said, Not(HasSubstr(PASSWORD)));
    const std::string log = Read_Log_File();
    EXPECT_THAT(log, Not(HasSubstr(line))) << "the log holds the game's own lines only";
    EXPECT_THAT(log, Not(HasSubstr(PASSWORD)));
    EXPECT_THAT(testing::internal::GetCapturedStdout(), Not(HasSubstr(PASSWORD)));
}

} // namespace
