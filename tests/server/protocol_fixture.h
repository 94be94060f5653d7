#pragma once
// A running server process in a folder of its own, on each store back-end (the test's
// parameter), and clients that talk to it over UDP.
#include "tests/server/server_process.h"
#include "tests/server/test_database.h"
#include "tests/server/test_maps.h"
#include "tests/server/test_client.h"

#include <gtest/gtest.h>

#include <memory>

class Protocol_Test : public Backend_Test {
protected:
    // Every new character starts at SPAWN_X, SPAWN_Y of the city.
    static constexpr int32_t SPAWN_X = 320, SPAWN_Y = 224;

    void SetUp() override { Start(); }

    // The first start makes the test's database; a restart keeps it.
    void Start(const std::vector<std::string>& extra = {})
    {
        if (!Have_Database())
            return;
        Write_Test_City(folder.File("cityA.map"), {{"spawn", SPAWN_X, SPAWN_Y}});
        server = std::make_unique<Server_Process>(database, folder.path.string(), extra);
    }
    std::string Database() const { return database; }

    std::unique_ptr<Test_Client> Connect(const std::string& version = "0_488")
    {
        return std::make_unique<Test_Client>(server->Port(), version);
    }

    // A client logged in to a new account named user (password "secret").
    std::unique_ptr<Test_Client> Logged_In(const std::string& user)
    {
        auto client = Connect();
        EXPECT_EQ(client->Create_Account(user, "secret"), 0) << user;
        EXPECT_EQ(client->Log_In(user, "secret"), 0) << user;
        return client;
    }

    std::unique_ptr<Server_Process> server;
};
