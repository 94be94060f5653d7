// What a starting server says and refuses, and what it tells the service manager.
#include "tests/server/protocol_fixture.h"
#include "tests/server/server_ctl.h"

#include "net/packet.h"

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Start_Up = Protocol_Test;

// The INFO lines: a test's data folder holds only the city, which the other maps' warnings tell.
std::vector<std::string> Info_Lines(Server_Process& process)
{
    std::vector<std::string> infos;
    for (const std::string& line : process.Lines())
        if (line.find(" INFO  ") != std::string::npos)
            infos.push_back(line);
    return infos;
}

// Looks through the lines once and does not wait, so a false answer only proves a line absent if
// the caller has first waited for one that would come no earlier.
bool Has_Line(Server_Process& process, const std::string& text)
{
    for (const std::string& line : process.Lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

TEST_P(Start_Up, TheFirstLinesNameTheProgramTheWorldAndTheLimits)
{
    // Right after the line the start waits for.
    ASSERT_TRUE(server->Wait_For_Line(" INFO  schema "));
    // Taken after the wait: the schema line is the third INFO line, so the two before it are there
    // as well.
    const std::vector<std::string> lines = Info_Lines(*server);
    // An ASSERT, since the indexes 0 to 2 below would read past the end of a shorter list.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find("INFO  zorva-server 0.488 (package 0.488+"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("pid " + std::to_string(server->Pid())), std::string::npos) << lines[0];
    // Each part is looked up on its own, so their order is not checked, and the values between
    // them, such as the database and the port, are free to differ.
    for (const char* part : {"INFO  world 'main' (", " on database ", "listening on 127.0.0.1 port ",
                             "; limits: at most 254 players, 8 connections", "leases of 30 s",
                             "20 password checks a minute per address", "30 an hour per account from strangers",
                             "10 accounts an hour per address and 100 in all",
                             "a player's 10 moves, 6 shots, 3 chat lines and 2000 messages to others a second"})
        EXPECT_NE(lines[1].find(part), std::string::npos) << part << " in " << lines[1];
    // A new store takes every schema step; a restart none, and drops what a killed run left.
    EXPECT_NE(lines[2].find("INFO  schema 0 -> "), std::string::npos) << lines[2];
    auto client = Logged_In("alice");
    ASSERT_EQ(client->Create_Character("Alicia"), 0);
    client->Send(To_Server::Entering_World_Request{"Alicia"});
    // The welcome shows that Alicia is in the world, so a lease is held when the kill comes.
    ASSERT_TRUE(client->Next_With_Id(MSGID_WELCOME_TO_THE_GAME).has_value());
    // SIGKILL cannot be caught, so the server has no chance to give the lease back, and the next
    // run finds exactly one stale.
    server->Stop(SIGKILL);
    Start({"--max-players", "7"});
    EXPECT_NE(Info_Lines(*server)[1].find("limits: at most 7 players"), std::string::npos) << Info_Lines(*server)[1];
    // Said where the schema line would have been said.
    EXPECT_TRUE(server->Wait_For_Line("dropped 1 stale character leases an earlier run of world 'main' left"));
    // This means something only after the wait above: the line that stands in its place has been
    // said, so a schema line would be there by now.
    EXPECT_FALSE(Has_Line(*server, "schema "));
}

TEST_P(Start_Up, ASecondServerOfTheSameWorldOnOneStoreIsRefused)
{
    // Port 0 lets the system pick a free port, so the refusal below cannot come from two servers
    // wanting the same one.
    const std::vector<std::string> args = {ZORVA_SERVER_PATH, "--port", "0", "--address", "127.0.0.1",
                                           "--database", Database(), "--data-dir", folder.path.string()};
    std::vector<std::string> same = args;
    same.insert(same.end(), {"--world", "main"});
    const Ctl_Run refused = Run_Program(same);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("another server of world 'main' runs on"), std::string::npos) << refused.out;
    // The refusal has to come before the port is opened, so no client can reach the second server
    // even briefly.
    EXPECT_EQ(refused.out.find("listening on"), std::string::npos) << refused.out;
    // Another world on it starts; and once the first has stopped, so does the same one.
    Server_Process other(Database(), folder.path.string(), {"--world", "west"});
    EXPECT_TRUE(other.Running());
    server->Stop(SIGTERM);
    Server_Process again(Database(), folder.path.string());
    EXPECT_TRUE(again.Running());
}

TEST_P(Start_Up, PlayersBeyondTheMostAreSentAwayAsServerFull)
{
    server->Stop(SIGTERM);
    Start({"--max-players", "1", "--control-socket", folder.File("control")});
    auto first = Logged_In("alice");
    ASSERT_EQ(first->Create_Character("Alicia"), 0);
    first->Send(To_Server::Entering_World_Request{"Alicia"});
    // Waiting here makes sure that Alicia holds the only place before Bobby asks for it.
    ASSERT_TRUE(first->Next_With_Id(MSGID_WELCOME_TO_THE_GAME).has_value());
    // Logging in and creating a character still work with the world full; the limit is met only on
    // entering it.
    auto second = Logged_In("bob");
    ASSERT_EQ(second->Create_Character("Bobby"), 0);
    second->Send(To_Server::Entering_World_Request{"Bobby"});
    EXPECT_TRUE(second->Next_With_Id(ID_NO_FREE_INCOMING_CONNECTIONS).has_value());
    EXPECT_TRUE(server->Wait_For_Line("'Bobby' of 'bob' from 127.0.0.1:"));
    EXPECT_TRUE(server->Wait_For_Line("refused: the world is full (1 players, at most 1)"));
    // Counted for the monitors (the figures are published once a second).
    bool counted = false;
    // Up to 50 tries with pauses of 100 ms give about 5 s, time for several of the once-a-second
    // figures.
    for (int tries = 0; tries < 50 && !counted; ++tries) {
        counted = Run_Ctl(folder.File("control"), {"status"}).out.find("\"world_full\":1") != std::string::npos;
        if (!counted)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(counted);
}

TEST_P(Start_Up, TheServiceManagerHearsOfReadinessOnceTheWorldListensAndOfTheStop)
{
    server->Stop(SIGTERM);
    const std::string path = folder.File("notify");
    // A datagram socket keeps each message apart, so one recv gives one whole notification.
    // SOCK_CLOEXEC keeps the descriptor out of the servers started later.
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    // Bound before the server starts, so that a message finds the socket there and waits in its
    // queue until it is read.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The new server inherits this from the test's own environment; it is unset right after the
    // start so that later processes do not get it.
    setenv("NOTIFY_SOCKET", path.c_str(), 1);
    Start();
    unsetenv("NOTIFY_SOCKET");
    // Gives the next message, or an empty string on a timeout or an error, so a missing
    // notification fails the comparison instead of hanging the test.
    auto next = [fd](int limit_ms) -> std::string {
        pollfd ready{fd, POLLIN, 0};
        char buffer[256];
        if (poll(&ready, 1, limit_ms) <= 0)
            return "";
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        return got > 0 ? std::string(buffer, size_t(got)) : "";
    };
    EXPECT_EQ(next(10'000), "READY=1");
    // By then it listens and has the world: a client plays at once.
    auto client = Logged_In("alice");
    server->Stop(SIGTERM);
    // Read after the stop, which works because a datagram stays queued in the receiving socket
    // even when its sender has gone.
    EXPECT_EQ(next(10'000), "STOPPING=1");
    close(fd);
}

TEST_P(Start_Up, TheStoreIsCopiedIntoAnEmptyOneOnly)
{
    // Only an account is wanted: no character is created, hence the 1 account and 0 characters
    // counted below.
    auto client = Logged_In("alice");
    client.reset();
    server->Stop(SIGTERM);
    const std::vector<std::string> copy = {ZORVA_SERVER_PATH, "--database", Database(), "--data-dir",
                                           folder.path.string(), "--copy-store-to", folder.File("moved.db")};
    const Ctl_Run copied = Run_Program(copy);
    EXPECT_EQ(copied.status, 0) << copied.out;
    EXPECT_NE(copied.out.find("copied 1 accounts, 0 characters and 0 bans into "), std::string::npos) << copied.out;
    EXPECT_EQ(copied.out.find("listening on"), std::string::npos) << copied.out;
    // The very same command again: its target now holds the account of the first copy, so it is
    // refused.
    const Ctl_Run again = Run_Program(copy);
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.out.find("the store to copy into is not empty"), std::string::npos) << again.out;
    // The copy serves the account.
    server = std::make_unique<Server_Process>(folder.File("moved.db"), folder.path.string());
    EXPECT_EQ(Connect()->Log_In("alice", "secret"), 0);
}

// TEST_P only defines the tests; they run once they are instantiated with parameters, here the
// store backends.
ZORVA_ON_EVERY_BACKEND(Start_Up);

} // namespace
