// What the bot makes of the server's answers before it plays, against a scripted server that
// gives each answer byte for byte.
#include "game/clock.h"
#include "net/message_ids.h"
#include "bot/bot.h"
#include "server/common/world_maps.h"
#include "tests/support/scripted_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Each case plays one scripted conversation: account creation succeeds, then the login and
// character answers vary. The bot must either end with the expected problem or send its request to
// enter the world.
TEST(Bot_Replies, TheLoginAndCharacterAnswersDecideWhatTheBotDoesNext)
{
    // A reply is the message id followed by its result byte. A login answer cut off after the id
    // counts as an invalid user. A creation answer cut off the same way is refused and shown as
    // (0), although a 0 really sent means the character was made.
    struct Case {
        const char* name;
        Bytes login_reply;
        Bytes creation_reply; // none when the login is refused
        const char* problem;  // "" when it goes on to enter the world
    } cases[] = {
        {"logged in already", {MSGID_LOGIN_REQUEST_REPLY, 2}, {}, "its account is logged in already (tried 1 times)"},
        {"invalid", {MSGID_LOGIN_REQUEST_REPLY, 1}, {},
         "login refused as an invalid user name or password (tried 1 times)"},
        {"login answer without its result", {MSGID_LOGIN_REQUEST_REPLY}, {},
         "login refused as an invalid user name or password (tried 1 times)"},
        {"character refused", {MSGID_LOGIN_REQUEST_REPLY, 0}, {MSGID_CHARACTER_CREATION_REPLY, 1},
         "character Bob refused (1)"},
        {"character answer without its result", {MSGID_LOGIN_REQUEST_REPLY, 0}, {MSGID_CHARACTER_CREATION_REPLY},
         "character Bob refused (0)"},
        {"character made", {MSGID_LOGIN_REQUEST_REPLY, 0}, {MSGID_CHARACTER_CREATION_REPLY, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scripted_Server server;
        server.Reply_To(MSGID_ACCOUNT_CREATION_REQUEST, {Send({MSGID_ACCOUNT_CREATION_REPLY, 0})});
        server.Reply_To(MSGID_LOGIN_REQUEST, {Send(c.login_reply)});
        server.Reply_To(MSGID_CHARACTER_SELECTION_REQUEST, {Send({MSGID_CHARACTER_SELECTION_REPLY, 0, 0})});
        if (!c.creation_reply.empty())
            server.Reply_To(MSGID_CHARACTER_CREATION_REQUEST, {Send(c.creation_reply)});

        Bot_Settings settings;
        settings.port = server.Port();
        settings.local_address = "127.0.0.1";
        settings.user = settings.character = "Bob";
        settings.password = "botpass";
        // With a single try a refused login is final, which is why the expected texts end in
        // "(tried 1 times)".
        settings.tries = 1;
        const World_Maps no_maps;
        Bot bot(settings, no_maps, 1);
        bot.Start();
        // Searches everything the server has received so far. The empty check has to come before
        // b[0] is read.
        auto entering = [&] {
            const std::vector<Bytes> sent = server.Received();
            return std::any_of(sent.begin(), sent.end(),
                               [](const Bytes& b) { return !b.empty() && b[0] == MSGID_ENTERING_WORLD_REQUEST; });
        };
        // Limits a bot that neither gives up nor asks to enter. The checks after the loop then
        // fail instead of the test hanging.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (bot.Current_State() != Bot::State::Gone && !entering() && std::chrono::steady_clock::now() < deadline) {
            bot.Update(GetTime());
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_EQ(bot.Problem(), c.problem);
        // An empty problem text means the bot must have asked to enter; with any other text it
        // must not have.
        EXPECT_EQ(entering(), *c.problem == '\0');
    }
}

} // namespace
