// Bots against a real server on 127.0.0.1, run in this process.
#include "tests/server/server_process.h"
#include "tests/server/temp_folder.h"
#include "tests/server/test_client.h"
#include "tests/server/world_test_maps.h"

#include "net/clock.h"
#include "server/bot.h"
#include "server/world_maps.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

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
