#pragma once
// Protocol tests on the real game server in the test's own process, on each store back-end: its
// clients are peers of a recording link, its log is read as it is written, and every wait runs
// the server's steps, on a game clock of the test's own, until the state waited for is there.
#include "server/common/server_log.h"
#include "tests/server/in_process_server.h"
#include "tests/server/link_client.h"
#include "tests/server/test_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class In_Process_Protocol : public Backend_Test {
protected:
    // Every new character starts at SPAWN_X, SPAWN_Y of the city.
    static constexpr int32_t SPAWN_X = 320, SPAWN_Y = 224;

    In_Process_Protocol()
    {
        Set_Clock_Source(&clock);
        Watch_Server_Log([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(lines_mutex);
            lines.push_back(line);
        });
    }
    ~In_Process_Protocol() override
    {
        Watch_Server_Log(nullptr);
        server.reset();
        Set_Clock_Source(nullptr);
    }

    void SetUp() override { Start(); }

    // A server with the options given (those of the tests over UDP: 127.0.0.1 trusted unless
    // extra says otherwise); the first start makes the test's database, a restart keeps it.
    void Start(const std::vector<std::string>& extra = {})
    {
        if (!Have_Database())
            return;
        std::vector<std::string> options = {"--trusted-address", "127.0.0.1"};
        options.insert(options.end(), extra.begin(), extra.end());
        server.reset();
        server = std::make_unique<In_Process_Server>(Game_Server_Limits{}, 20, options, database);
        server->game_clock = &clock;
    }

    std::unique_ptr<Link_Client> Connect(const std::string& version = CLIENT_VERSION,
                                         const std::string& from = "127.0.0.1")
    {
        return std::make_unique<Link_Client>(*server, server->Connect(std::nullopt, from, version));
    }
    std::unique_ptr<Link_Client> Connect_From(const std::string& from) { return Connect(CLIENT_VERSION, from); }

    // A client logged in to a new account named user (password "secret").
    std::unique_ptr<Link_Client> Logged_In(const std::string& user)
    {
        auto client = Connect();
        EXPECT_EQ(client->Create_Account(user, "secret"), 0) << user;
        EXPECT_EQ(client->Log_In(user, "secret"), 0) << user;
        return client;
    }

    // Steps the server until the condition holds (true) or the patience runs out.
    template <typename Condition>
    bool Until(Condition condition, std::chrono::milliseconds patience = In_Process_Server::PATIENCE)
    {
        return server->Step_Until(condition, patience);
    }

    // The server's log so far (every server of the test), line by line.
    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> lock(lines_mutex);
        return lines;
    }
    size_t Lines_With(const std::string& text)
    {
        const std::vector<std::string> all = Lines();
        return size_t(std::count_if(all.begin(), all.end(),
                                    [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    // Until at least count lines hold text (a line may come with a later step, as the answer of
    // a password check does).
    bool Wait_For_Lines(const std::string& text, size_t count,
                        std::chrono::milliseconds patience = In_Process_Server::PATIENCE)
    {
        return Until([&] { return Lines_With(text) >= count; }, patience);
    }
    bool Wait_For_Line(const std::string& text) { return Wait_For_Lines(text, 1); }

    std::string Database() const { return database; }

    std::unique_ptr<In_Process_Server> server;

    // The game's clock while the test runs: it moves only as the server is stepped, so what the
    // server times (answers it holds back, deadlines, budgets) does not depend on the machine.
    Manual_Clock clock{1'000'000};

private:
    std::mutex lines_mutex;
    std::vector<std::string> lines;
};

