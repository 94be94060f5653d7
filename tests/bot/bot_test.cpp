// Bots against a real server on 127.0.0.1, run in this process.
#include "tests/server/server_process.h"
#include "tests/server/temp_folder.h"
#include "tests/server/test_client.h"
#include "tests/server/world_test_maps.h"

#include "game/clock.h"
#include "bot/bot.h"
#include "server/common/world_maps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <thread>

#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;

class Bot_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        World_Test_Maps::Write(folder.path.string());
        server = std::make_unique<Server_Process>(folder.File("zorva.db"), folder.path.string());
        maps = World_Maps::Load(folder.path.string());
    }

    Bot_Settings Settings(const std::string& name)
    {
        Bot_Settings settings;
        settings.port = server->Port();
        settings.user = settings.character = name;
        settings.password = "botpass";
        return settings;
    }

    // Runs the bots until every one plays (true) or the time is up.
    bool Run_Until_Playing(std::vector<Bot*> bots, std::chrono::milliseconds limit = 10s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            bool all = true;
            for (Bot* bot : bots) {
                bot->Update(GetTime());
                all = all && bot->Current_State() == Bot::State::Playing;
            }
            if (all)
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    Temp_Folder folder;
    std::unique_ptr<Server_Process> server;
    World_Maps maps;
};

// A server as it starts with no options: bots from its own machine are held to every limit per
// address.
class Bot_Against_A_Default_Server : public Bot_Test {
protected:
    void SetUp() override
    {
        World_Test_Maps::Write(folder.path.string());
        server = std::make_unique<Server_Process>(folder.File("zorva.db"), folder.path.string(),
                                                  std::vector<std::string>{"--trusted-address="});
        maps = World_Maps::Load(folder.path.string());
    }
};

// What a command printed (standard output and error) and its exit status.
struct Command_Result {
    std::string output;
    int status = -1;
};

Command_Result Run_Command(const std::string& command)
{
    Command_Result result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, got);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST_F(Bot_Test, MakesItsAccountAndCharacterOnceAndComesBackToThem)
{
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Bot bot(Settings("robo"), maps, 1);
        bot.Start();
        ASSERT_TRUE(Run_Until_Playing({&bot})) << bot.Problem();
        EXPECT_EQ(bot.Map_Id(), 0);
        bot.Stop();
        ASSERT_TRUE(server->Wait_For_Line("'robo' (player 0) left the world"));
    }
    // The second run found both: no failed login, one account, one character.
    int entered = 0;
    for (const std::string& line : server->Lines()) {
        EXPECT_EQ(line.find("failed login"), std::string::npos) << line;
        entered += line.find("'robo' of 'robo' entered the world") != std::string::npos;
    }
    EXPECT_EQ(entered, 2);
}

// Bots on the server's own machine (its trusted address) log in all at once, more of them than
// the failures that lock an address.
TEST_F(Bot_Test, ACrowdFromTheTrustedAddressGetsInAtOnce)
{
    std::vector<std::unique_ptr<Bot>> bots;
    std::vector<Bot*> running;
    for (int i = 0; i < 8; ++i) {
        bots.push_back(std::make_unique<Bot>(Settings("crowd" + std::to_string(i)), maps, uint32_t(i + 1)));
        bots.back()->Start();
        running.push_back(bots.back().get());
    }
    EXPECT_TRUE(Run_Until_Playing(running, 30s));
    for (Bot* bot : running)
        EXPECT_EQ(bot->Problem(), "");
}

// A load run keeps every program on a loopback address of its own, so that no bot takes a port
// on the address another program listens on.
TEST_F(Bot_Test, ConnectsFromTheAddressItIsGiven)
{
    Bot_Settings settings = Settings("bound");
    settings.local_address = "127.0.0.61";
    Bot bot(settings, maps, 1);
    bot.Start();
    ASSERT_TRUE(Run_Until_Playing({&bot})) << bot.Problem();
    EXPECT_TRUE(server->Wait_For_Line("client 127.0.0.61:"));
}

TEST_F(Bot_Test, WalksFiresAndTalksWhereOthersSeeIt)
{
    std::vector<std::unique_ptr<Bot>> bots;
    std::vector<Bot*> running;
    for (const char* name : {"robo1", "robo2"}) {
        Bot_Settings settings = Settings(name);
        settings.walk_pause_ms = 300;
        settings.fire_pause_ms = 300;
        settings.chat_pause_ms = 500;
        // Walking at random the two can end up further apart than a shot's reach of 500 px.
        settings.fire_range = 5000;
        bots.push_back(std::make_unique<Bot>(settings, maps, uint32_t(bots.size() + 7)));
        bots.back()->Start();
        running.push_back(bots.back().get());
    }
    ASSERT_TRUE(Run_Until_Playing(running));

    // A person walks in and watches for a while.
    Test_Client watcher(server->Port());
    ASSERT_EQ(watcher.Create_Account("watcher", "secret"), 0);
    ASSERT_EQ(watcher.Log_In("watcher", "secret"), 0);
    ASSERT_EQ(watcher.Create_Character("Watcher"), 0);
    watcher.Send(To_Server::Entering_World_Request{"Watcher"});
    std::set<uint8_t> walkers, shooters, speakers;
    const auto until = std::chrono::steady_clock::now() + 4s;
    while (std::chrono::steady_clock::now() < until) {
        for (Bot* bot : running)
            bot->Update(GetTime());
        while (auto bytes = watcher.Next(1ms)) {
            if (auto moving = Read_As<To_Client::Player_Moving>(*bytes))
                walkers.insert(moving->player_id);
            if (auto shot = Read_As<To_Client::Weapon_Fired>(*bytes))
                shooters.insert(shot->shooter_id);
            if (auto chat = Read_As<To_Client::Chat_Text>(*bytes); chat && chat->chat_type == 0)
                speakers.insert(chat->speaker_id);
        }
    }
    for (Bot* bot : running) {
        SCOPED_TRACE(int(bot->Player_Id()));
        EXPECT_EQ(bot->Current_State(), Bot::State::Playing);
        EXPECT_TRUE(walkers.count(bot->Player_Id()));
        EXPECT_TRUE(shooters.count(bot->Player_Id()));
        EXPECT_TRUE(speakers.count(bot->Player_Id()));
    }
    // The bots walk and shoot by the game's rules: the server took every move and shot as sent.
    for (const std::string& line : server->Lines()) {
        EXPECT_EQ(line.find("relayed from the server's position"), std::string::npos) << line;
        EXPECT_EQ(line.find("not relayed"), std::string::npos) << line;
    }
}

} // namespace

namespace {

// A bot whose connection gets no answer (the address holds all the server allows) tries again
// after a pause, and gets in once there is room.
TEST_F(Bot_Against_A_Default_Server, ABotTriesAgainUntilThereIsRoom)
{
    server.reset(); // one server of a world on one store at a time
    server = std::make_unique<Server_Process>(folder.File("zorva.db"), folder.path.string(),
                                              std::vector<std::string>{"--trusted-address=", "--sessions-per-address", "1"});
    auto holder = std::make_unique<Test_Client>(server->Port());
    Bot_Settings settings = Settings("patient");
    settings.connect_timeout_ms = 1000;
    settings.first_pause_ms = 200;
    settings.tries = 10;
    Bot bot(settings, maps, 3);
    bot.Start();
    const std::string refused = " with 1 connections from there already";
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!server->Wait_For_Line(refused, 10ms) && std::chrono::steady_clock::now() < deadline)
        bot.Update(GetTime());
    ASSERT_TRUE(server->Wait_For_Line(refused, 0ms));
    EXPECT_NE(bot.Current_State(), Bot::State::Gone);
    holder.reset();
    EXPECT_TRUE(Run_Until_Playing({&bot}, 30s)) << bot.Problem();
}

// zorva-bot itself: every bot of --count in the world, or a line saying how many entered and why
// the others did not, and a status that is not 0.
TEST_F(Bot_Against_A_Default_Server, TwentyBotsEnterOrSayWhyNot)
{
    const Command_Result run = Run_Command(std::string(ZORVA_BOT_PATH) + " --count 20 --seconds 100 --port " +
                                   std::to_string(server->Port()) + " --data-dir " + folder.path.string());
    if (run.status == 0) {
        EXPECT_NE(run.output.find("20 of 20 bots in the world"), std::string::npos) << run.output;
        return;
    }
    std::smatch summary;
    ASSERT_TRUE(std::regex_search(run.output, summary, std::regex("(\\d+) of 20 bots entered the world; (\\d+) did not: ([^.]*)")))
        << run.output;
    const size_t did_not = std::stoul(summary[2]);
    EXPECT_EQ(std::stoul(summary[1]) + did_not, 20u);
    EXPECT_LT(did_not, 20u) << run.output; // the server lets some in
    // Each reason with its count, adding up to those that did not enter, and each of those bots
    // said why on its own line.
    size_t explained = 0;
    const std::string reasons = summary[3];
    const std::regex counted("(?:^|; )(\\d+) [a-z]");
    for (std::sregex_iterator it(reasons.begin(), reasons.end(), counted), end; it != end; ++it)
        explained += std::stoul((*it)[1]);
    EXPECT_EQ(explained, did_not) << reasons;
    const std::regex gave_up("\nbot bot\\d+: ");
    EXPECT_EQ(size_t(std::distance(std::sregex_iterator(run.output.begin(), run.output.end(), gave_up),
                                   std::sregex_iterator())),
              did_not)
        << run.output;
}

} // namespace
