/*
 * Checks both directions of the login configuration's text form with tables of cases. Reading goes
 * by word position: words 2, 4, 6 and 8 are the user name, password, save flag and server,
 * whatever the labels say. Writing must therefore always give eight words when there is a server,
 * which is why awkward user names are replaced and passwords left out. The last test joins the two
 * directions.
 */
#include "screens/login_config.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// text is parsed and each field compared with expected; name appears in the failure message.
struct Reading_Case {
    const char* name;
    const char* text;
    Login_Config expected;
};

// Values found before the text breaks off are kept and the rest stay empty or false. The word none
// stands for an empty user name or password.
const Reading_Case READING_CASES[] = {
    {"whole file", "USERNAME: player1 PASSWORD: none SAVEPW?: true SERVER_TO_CONNECT: 127.0.0.1",
     {"player1", "", true, "127.0.0.1"}},
    {"user name none means no user name", "USERNAME: none PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: a",
     {"", "", false, "a"}},
    {"only the exact true turns saving on", "USERNAME: x PASSWORD: none SAVEPW?: TRUE SERVER_TO_CONNECT: a",
     {"x", "", false, "a"}},
    {"labels are ignored, only the order counts", "A b C none D true E host.example",
     {"b", "", true, "host.example"}},
    {"an old file's password is kept apart", "USERNAME: x PASSWORD: hunter2 SAVEPW?: true SERVER_TO_CONNECT: a",
     {"x", "hunter2", true, "a"}},
    {"any white space separates words", "USERNAME:\n\tx\r\n PASSWORD:  none\nSAVEPW?: true\nSERVER_TO_CONNECT: a\n",
     {"x", "", true, "a"}},
    {"reading stops at the first missing word", "USERNAME: x PASSWORD: none SAVEPW?:", {"x", "", false, ""}},
    {"a label without its value gives nothing", "USERNAME:", {"", "", false, ""}},
    {"empty file", "", {"", "", false, ""}},
    {"words after the eighth are not read", "U x P none S true H a extra words", {"x", "", true, "a"}},
};

TEST(Login_Config_Test, ReadingRules)
{
    for (const Reading_Case& c : READING_CASES) {
        SCOPED_TRACE(c.name);
        const Login_Config read = Read_Login_Config(c.text);
        EXPECT_EQ(read.user_name, c.expected.user_name);
        EXPECT_EQ(read.file_password, c.expected.file_password);
        EXPECT_EQ(read.save_password, c.expected.save_password);
        EXPECT_EQ(read.server, c.expected.server);
    }
}

struct Writing_Case {
    const char* name;
    Login_Config config;
    const char* bytes;
};

// bytes is compared exactly, down to the single space after the last label when the server is
// empty.
const Writing_Case WRITING_CASES[] = {
    {"labels with their spaces, no line end", {"player1", "", true, "127.0.0.1"},
     "USERNAME: player1 PASSWORD: none SAVEPW?: true SERVER_TO_CONNECT: 127.0.0.1"},
    {"empty user name is written as 0", {"", "", false, "h"},
     "USERNAME: 0 PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: h"},
    {"a password is never written", {"x", "hunter2", true, "h"},
     "USERNAME: x PASSWORD: none SAVEPW?: true SERVER_TO_CONNECT: h"},
    {"a user name with a space is not remembered", {"ann lee", "", true, "h"},
     "USERNAME: none PASSWORD: none SAVEPW?: true SERVER_TO_CONNECT: h"},
    {"empty server stays empty", {"x", "", false, ""}, "USERNAME: x PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: "},
};

TEST(Login_Config_Test, WrittenBytes)
{
    for (const Writing_Case& c : WRITING_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Write_Login_Config(c.config), c.bytes);
    }
}

TEST(Login_Config_Test, EveryWrittenFileKeepsTheServerAsItsEighthWord)
{
    for (const char* user_name : {"", "ann", "ann lee", " lead", "trail ", "a  b c"}) {
        SCOPED_TRACE(user_name);
        // A name written as it stands would shift the words after it: with "ann lee" the eighth
        // word would be the label SERVER_TO_CONNECT: and the server the ninth. The password has
        // spaces too, to show that it adds no words.
        std::istringstream words(Write_Login_Config({user_name, "pw with spaces", true, "10.0.0.7"}));
        std::string word;
        int count = 0;
        std::string eighth;
        while (words >> word)
            if (++count == 8)
                eighth = word;
        EXPECT_EQ(count, 8);
        EXPECT_EQ(eighth, "10.0.0.7");
    }
}

TEST(Login_Config_Test, WrittenFileReadsBackAsTheSameValues)
{
    // The password is empty here because it is never written, so a filled one could not come back.
    const Login_Config saved{"player1", "", true, "game.example"};
    const Login_Config read = Read_Login_Config(Write_Login_Config(saved));
    EXPECT_EQ(read.user_name, "player1");
    EXPECT_TRUE(read.file_password.empty());
    EXPECT_TRUE(read.save_password);
    EXPECT_EQ(read.server, "game.example");
}

} // namespace
