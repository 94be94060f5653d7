// The operator's commands through zorva-server-ctl and the control socket of a real server.
#include "tests/server/protocol_fixture.h"
#include "tests/server/server_ctl.h"

#include "net/packet.h"
#include "server/store/game_store.h"

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// Runs each operator command against a live server and checks it from several sides: the tool's
// exit status and output, the messages connected clients receive, and the rows read straight from
// the store. Entered brings players into the world and keeps their welcomes, which the save and
// shutdown tests later compare with the stored places. Looking for a message consumes those before
// it, so a test must ask for messages in the order the server sends them. The last test feeds
// commands through standard input and reads the results from the server's own output.
class Operator_Commands : public Protocol_Test {
protected:
    // Replaces the base SetUp instead of extending it, so the server is started once, already with
    // its control socket.
    void SetUp() override { Start({"--control-socket", Socket()}); }

    std::string Socket() const { return folder.File("control"); }
    Ctl_Run Ctl(const std::vector<std::string>& command) { return Run_Ctl(Socket(), command); }

    // A client in the world as the new character name of the new account user.
    std::unique_ptr<Test_Client> Entered(const std::string& user, const std::string& name)
    {
        auto client = Logged_In(user);
        // Only a name that got its welcome has an entry here; reading another with [] would insert
        // an empty one.
        if (auto welcome = client->Enter_As_New(name))
            welcomes[name] = *welcome;
        return client;
    }

    // The next notice of the server (chat type 1) that the client gets, skipping everything else.
    static std::optional<std::string> Next_Notice(Test_Client& client)
    {
        // Chat of other types, or chat that cannot be read, is consumed and passed over; the loop
        // ends when the client has nothing more to give.
        while (auto bytes = client.Next_With_Id(MSGID_CHAT_TEXT)) {
            auto chat = Read_As<To_Client::Chat_Text>(*bytes);
            if (chat && chat->chat_type == 1)
                return chat->text;
        }
        return std::nullopt;
    }

    static bool Notice_Comes(Test_Client& client, const std::string& text)
    {
        // Notices ahead of the match are used up, so of two expected notices the one sent first
        // must be asked for first.
        for (auto notice = Next_Notice(client); notice; notice = Next_Notice(client))
            if (*notice == text)
                return true;
        return false;
    }

    // Each player's welcome, by character name: where the server has it.
    std::map<std::string, To_Client::Welcome_To_The_Game> welcomes;

    // Opens a connection of the test's own to the database the running server uses, so rows can be
    // read or changed without the server taking part. A failed open is recorded as a test failure
    // and gives null.
    std::unique_ptr<Game_Store> Store()
    {
        std::string error;
        auto store = Game_Store::Open(Database(), error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
};

TEST_P(Operator_Commands, TheSocketIsTheGroupsAndGoesWithTheServer)
{
    struct stat seen {};
    ASSERT_EQ(stat(Socket().c_str(), &seen), 0);
    EXPECT_TRUE(S_ISSOCK(seen.st_mode));
    // The mask drops the file type bits. 0660 lets the owner and the group read and write and
    // leaves others nothing.
    EXPECT_EQ(seen.st_mode & 0777, 0660u);
    // Stop gives the raw wait status, hence the macro. The server has ended by the next line, so
    // the socket file must be gone by then.
    EXPECT_EQ(WEXITSTATUS(server->Stop(SIGTERM)), 0);
    EXPECT_FALSE(std::filesystem::exists(Socket()));
    // Nobody to answer: a failure with the reason.
    const Ctl_Run run = Ctl({"who"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot reach the server"), std::string::npos) << run.err;
}

TEST_P(Operator_Commands, WhoListsThePlayersAndSayReachesEveryOne)
{
    auto alice = Entered("alice", "Alicia");
    auto bob = Entered("bob", "Bobby");
    const Ctl_Run who = Ctl({"who"});
    ASSERT_EQ(who.status, 0) << who.err;
    EXPECT_NE(who.out.find("2 players in world main"), std::string::npos) << who.out;
    for (const char* name : {"Alicia  account alice  map ", "Bobby  account bob  map "})
        EXPECT_NE(who.out.find(name), std::string::npos) << who.out;
    EXPECT_NE(who.out.find("address 127.0.0.1:"), std::string::npos) << who.out;
    EXPECT_NE(who.out.find("kills 0  deaths 0"), std::string::npos) << who.out;
    EXPECT_NE(who.out.find("online "), std::string::npos) << who.out;

    // The words arrive as separate arguments and must reach the players joined by single spaces,
    // as one line.
    const Ctl_Run say = Ctl({"say", "Restart", "at", "midnight."});
    ASSERT_EQ(say.status, 0) << say.err;
    for (Test_Client* client : {alice.get(), bob.get()})
        EXPECT_TRUE(Notice_Comes(*client, "Restart at midnight."));
}

TEST_P(Operator_Commands, AKickSendsThePlayerAwayAndAKickOfNobodyFails)
{
    auto alice = Entered("alice", "Alicia");
    auto bob = Entered("bob", "Bobby");
    const Ctl_Run nobody = Ctl({"kick", "Carol"});
    EXPECT_EQ(nobody.status, 1);
    EXPECT_NE(nobody.err.find("nobody named 'Carol' is online"), std::string::npos) << nobody.err;

    // By the character's name, in any letter case.
    const Ctl_Run kick = Ctl({"kick", "bobby", "spamming", "the", "chat"});
    ASSERT_EQ(kick.status, 0) << kick.err;
    // The notice has to be looked for before the disconnection, because a search for the latter
    // would skip and lose it.
    EXPECT_TRUE(Notice_Comes(*bob, "You were kicked: spamming the chat"));
    EXPECT_TRUE(bob->Next_With_Id(ID_DISCONNECTION_NOTIFICATION).has_value());
    const Ctl_Run who = Ctl({"who"});
    EXPECT_NE(who.out.find("1 players"), std::string::npos) << who.out;
    EXPECT_EQ(who.out.find("Bobby"), std::string::npos) << who.out;
}

TEST_P(Operator_Commands, ABannedAccountsLoginIsRefusedUntilTheBanIsLifted)
{
    auto bob = Entered("bob", "Bobby");
    // Made before the address is banned, since account creation from a banned address is refused
    // too, as erin shows below.
    ASSERT_EQ(Connect()->Create_Account("dave", "secret"), 0);
    const Ctl_Run missing = Ctl({"ban", "nobody_at_all"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no character or account is named 'nobody_at_all'"), std::string::npos) << missing.err;

    // A character's name bans its account, which is sent away at once.
    const Ctl_Run ban = Ctl({"ban", "Bobby", "60"});
    ASSERT_EQ(ban.status, 0) << ban.err;
    EXPECT_NE(ban.out.find("banned account 'bob' for 60 minutes"), std::string::npos) << ban.out;
    EXPECT_TRUE(bob->Next_With_Id(ID_DISCONNECTION_NOTIFICATION).has_value());
    EXPECT_EQ(Connect()->Log_In("bob", "secret"), 1); // the right password
    const Ctl_Run bans = Ctl({"bans"});
    // Some moments of the 60 minutes are already gone and the rest is shown in whole minutes,
    // rounded down: 59 min 58 s reads as 59.
    EXPECT_NE(bans.out.find("account bob  59 min"), std::string::npos) << bans.out;

    EXPECT_EQ(Ctl({"unban", "bob"}).status, 0);
    EXPECT_EQ(Connect()->Log_In("bob", "secret"), 0);
    // The second unban must fail, which shows that the first one really removed the ban.
    const Ctl_Run again = Ctl({"unban", "bob"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("no ban on 'bob'"), std::string::npos) << again.err;

    // An address: every account from it.
    ASSERT_EQ(Ctl({"ban-address", "127.0.0.1"}).status, 0);
    // Bob's own ban is lifted by now, so this refusal comes from the address alone.
    EXPECT_EQ(Connect()->Log_In("bob", "secret"), 1);
    // No length was given, so the ban has no end and is listed without minutes.
    EXPECT_NE(Ctl({"bans"}).out.find("address 127.0.0.1  until lifted"), std::string::npos);
    EXPECT_EQ(Connect()->Log_In("dave", "secret"), 1);
    EXPECT_EQ(Connect()->Create_Account("erin", "secret"), 1);
    ASSERT_EQ(Ctl({"unban", "127.0.0.1"}).status, 0);
    EXPECT_EQ(Connect()->Log_In("dave", "secret"), 0);

    // Minutes that are no number, a host name in place of a numeric address, and a missing name.
    // Only the failure and some message are required, not its wording.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"ban", "bob", "soon"}, {"ban-address", "localhost"}, {"ban"}}) {
        const Ctl_Run refused = Ctl(wrong);
        EXPECT_EQ(refused.status, 1) << wrong[0];
        EXPECT_FALSE(refused.err.empty());
    }
}

TEST_P(Operator_Commands, TheMessageOfTheDayChangesForTheNextEntry)
{
    auto early = Entered("early", "Early");
    ASSERT_EQ(Ctl({"motd", "Double", "kills", "tonight!"}).status, 0);
    auto late = Logged_In("late");
    ASSERT_EQ(late->Create_Character("Late"), 0);
    // The entry is made step by step instead of through Entered, so that the test itself reads the
    // first server text after the request.
    late->Send(To_Server::Entering_World_Request{"Late"});
    auto text = late->Next_With_Id(MSGID_SERVER_TEXT);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(Read_As<To_Client::Server_Text>(*text)->text, "Double kills tonight!");
    EXPECT_NE(Ctl({"status"}).out.find("\"motd\":\"Double kills tonight!\""), std::string::npos);
}

TEST_P(Operator_Commands, TheOperatorFlagIsRefusedForAMissingNameAndKeptInTheStore)
{
    auto alice = Entered("alice", "Alicia");
    const Ctl_Run missing = Ctl({"op", "Ghost"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no character is named 'Ghost'"), std::string::npos) << missing.err;

    ASSERT_EQ(Ctl({"op", "alicia"}).status, 0);
    // Sent on the connection that was open before the flag was set, with no new entry in between:
    // the flag must work for a player already in the world.
    alice->Send(To_Server::Chat_Text{"/reliability"});
    EXPECT_TRUE(alice->Next_With_Id(MSGID_RELIABLITY_TEST).has_value());
    // The id is copied out because the store opened here closes at the end of the statement.
    const int64_t account = Store()->Find_Account("alice")->id;
    EXPECT_TRUE(Store()->Find_Character(account, "Alicia")->is_operator);
    ASSERT_EQ(Ctl({"deop", "Alicia"}).status, 0);
    EXPECT_FALSE(Store()->Find_Character(account, "Alicia")->is_operator);
}

TEST_P(Operator_Commands, SaveKeepsEveryoneThroughAKill)
{
    auto alice = Entered("alice", "Alicia");
    auto bob = Entered("bob", "Bobby");
    // Scribble over the rows while they play: the save must put back where the server has them.
    auto store = Store();
    std::map<std::string, Character_Record> before;
    for (const auto& [user, name] : {std::pair{"alice", "Alicia"}, {"bob", "Bobby"}}) {
        const Character_Record record = *store->Find_Character(store->Find_Account(user)->id, name);
        before[name] = record;
        // The old record is kept first, then the row is moved to map 4 at 1, 1, away from the
        // spawn at 320, 224. A row that the save missed would still hold 1, 1 and fail below.
        ASSERT_TRUE(store->Save_Character(record.id, {4, 1.f, 1.f}, 1));
    }
    const Ctl_Run save = Ctl({"save"});
    ASSERT_EQ(save.status, 0) << save.err;
    EXPECT_NE(save.out.find("saved 2 players"), std::string::npos) << save.out;
    // SIGKILL cannot be caught, so the server has no chance to save on its way out; what the rows
    // hold now must come from the save command.
    server->Stop(SIGKILL);
    for (const auto& [name, was] : before) {
        const Character_Record now = *store->Find_Character(was.account_id, name);
        EXPECT_EQ(now.place.map_id, welcomes[name].map_id) << name;
        EXPECT_FLOAT_EQ(now.place.x, welcomes[name].x) << name;
        EXPECT_FLOAT_EQ(now.place.y, welcomes[name].y) << name;
        EXPECT_EQ(now.health, was.health) << name;
    }
}

TEST_P(Operator_Commands, AShutdownWarnsSavesEveryoneAndEndsWithStatusZero)
{
    auto alice = Entered("alice", "Alicia");
    auto store = Store();
    const Character_Record was = *store->Find_Character(store->Find_Account("alice")->id, "Alicia");
    ASSERT_TRUE(store->Save_Character(was.id, {4, 1.f, 1.f}, 1));

    const Ctl_Run shutdown = Ctl({"shutdown", "3"});
    ASSERT_EQ(shutdown.status, 0) << shutdown.err;
    EXPECT_NE(shutdown.out.find("stopping in 3 seconds"), std::string::npos) << shutdown.out;
    EXPECT_TRUE(Notice_Comes(*alice, "The server stops in 3 seconds."));
    // One second takes the singular. Any notice between the two is passed over.
    EXPECT_TRUE(Notice_Comes(*alice, "The server stops in 1 second."));
    EXPECT_TRUE(alice->Next_With_Id(ID_DISCONNECTION_NOTIFICATION).has_value());
    // The limit leaves ample room beyond the 3 second countdown; no status means the server was
    // still running when it ran out.
    const std::optional<int> status = server->Wait_For_Exit(std::chrono::seconds(20));
    ASSERT_TRUE(status.has_value());
    // Checked first because the exit status means something only for a process that ended by
    // itself, not by a signal.
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    const Character_Record now = *store->Find_Character(was.account_id, "Alicia");
    EXPECT_EQ(now.place.map_id, welcomes["Alicia"].map_id);
    EXPECT_FLOAT_EQ(now.place.x, welcomes["Alicia"].x);
    EXPECT_FLOAT_EQ(now.place.y, welcomes["Alicia"].y);
    EXPECT_EQ(now.health, was.health);
}

TEST_P(Operator_Commands, TheStandardInputRunsTheSameCommands)
{
    server->Command("ban nobody_at_all");
    // There is no tool run to carry a status or error text here, so the failure shows as a line of
    // the server's output, with the command and where it came from.
    EXPECT_TRUE(server->Wait_For_Line("operator command 'ban nobody_at_all' from standard input: no character or "
                                      "account is named 'nobody_at_all'"));
    auto alice = Entered("alice", "Alicia");
    server->Command("who");
    EXPECT_TRUE(server->Wait_For_Line("1 players in world main"));
    EXPECT_TRUE(server->Wait_For_Line("  Alicia  account alice"));
}

// TEST_P only defines the tests; this makes them run, once for each store back-end.
ZORVA_ON_EVERY_BACKEND(Operator_Commands);

} // namespace
