#include "server/password_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

std::vector<Password_Job> Wait_For(Password_Worker& worker, size_t count)
{
    std::vector<Password_Job> done;
    while (done.size() < count) {
        for (auto& job : worker.Take_Finished())
            done.push_back(std::move(job));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done;
}

TEST(Password_Worker, HashesThenVerifiesOffTheCallersThread)
{
    Password_Worker worker;
    worker.Submit({Password_Job::Kind::Hash, 7, "open sesame", "", false});
    auto hashed = Wait_For(worker, 1);
    ASSERT_TRUE(hashed[0].ok);
    EXPECT_EQ(hashed[0].session, 7u);
    EXPECT_EQ(hashed[0].hash.rfind("$argon2id$", 0), 0u) << hashed[0].hash;
    EXPECT_EQ(hashed[0].hash.find("open sesame"), std::string::npos);
    EXPECT_TRUE(hashed[0].password.empty());

    worker.Submit({Password_Job::Kind::Verify, 1, "open sesame", hashed[0].hash, false});
    worker.Submit({Password_Job::Kind::Verify, 2, "Open sesame", hashed[0].hash, false});
    worker.Submit({Password_Job::Kind::Verify, 3, "open sesame", "not a hash", false});
    auto verified = Wait_For(worker, 3);
    std::map<uint64_t, bool> answers;
    for (const auto& job : verified)
        answers[job.session] = job.ok;
    EXPECT_EQ(answers, (std::map<uint64_t, bool>{{1, true}, {2, false}, {3, false}}));
    EXPECT_EQ(worker.Pending(), 0u);
}

} // namespace
