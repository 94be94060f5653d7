// The server killed outright in the middle of account creations: after a restart, every account
// whose reply went out is there, and the database is intact.
#include "tests/server/protocol_fixture.h"

#include "server/store/game_store.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <set>
#include <thread>

namespace {

using Durability = Protocol_Test;

TEST_P(Durability, EveryAnsweredAccountSurvivesSigkill)
{
    constexpr int CREATORS = 4;
    std::mutex mutex;
    std::set<std::string> answered;
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};

    std::vector<std::thread> creators;
    for (int c = 0; c < CREATORS; ++c) {
        creators.emplace_back([&, c] {
            auto client = Connect();
            for (int i = 0; !stop; ++i) {
                const std::string user = "c" + std::to_string(c) + "_" + std::to_string(i);
                ++sent;
                auto result = client->Create_Account(user, "secret");
                if (!result)
                    return; // the server is gone
                if (*result == 0) {
                    std::lock_guard<std::mutex> lock(mutex);
                    answered.insert(user);
                }
            }
        });
    }
    // Let creations pile up, then kill the server while requests are in flight.
    while (true) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (answered.size() >= 12)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    server->Stop(SIGKILL);
    stop = true;
    for (auto& creator : creators)
        creator.join();
    ASSERT_GT(sent.load(), int(answered.size())); // some were in flight when it died

    {
        std::string error;
        auto store = Game_Store::Open(Database(), error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(store->Integrity_Check(), "ok");
        for (const auto& user : answered)
            EXPECT_TRUE(store->Find_Account(user).has_value()) << user;
    }

    // The restarted server serves them.
    Start();
    auto client = Connect();
    EXPECT_EQ(client->Log_In(*answered.begin(), "secret"), 0);
    EXPECT_EQ(client->Create_Account(*answered.rbegin(), "secret"), 1);
}

ZORVA_ON_EVERY_BACKEND(Durability);

} // namespace
