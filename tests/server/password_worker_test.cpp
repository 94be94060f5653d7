/*
 * Submits password jobs to a worker and collects them once its threads are done, checking the
 * results, the wiped passwords and the count still pending. Jobs may finish in another order than
 * they were submitted, so results are matched by session or sorted before they are compared.
 */
#include "server/store/password_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

std::vector<Password_Job> Wait_For(Password_Worker& worker, size_t count)
{
    std::vector<Password_Job> done;
    // Has no time limit: count must not exceed the jobs still to come back, or this never returns.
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
    worker.Submit({Password_Job::Kind::Hash, 7, "open sesame", "", false, 0, ""});
    auto hashed = Wait_For(worker, 1);
    ASSERT_TRUE(hashed[0].ok);
    EXPECT_EQ(hashed[0].session, 7u);
    // Searching backwards from position 0 can match only at the start, so 0 means the hash has
    // this prefix.
    EXPECT_EQ(hashed[0].hash.rfind("$argon2id$", 0), 0u) << hashed[0].hash;
    EXPECT_EQ(hashed[0].hash.find("open sesame"), std::string::npos);
    EXPECT_TRUE(hashed[0].password.empty());

    worker.Submit({Password_Job::Kind::Verify, 1, "open sesame", hashed[0].hash, false, 0, ""});
    worker.Submit({Password_Job::Kind::Verify, 2, "Open sesame", hashed[0].hash, false, 0, ""});
    // A hash that cannot be parsed must come back as a plain refusal, like a wrong password.
    worker.Submit({Password_Job::Kind::Verify, 3, "open sesame", "not a hash", false, 0, ""});
    auto verified = Wait_For(worker, 3);
    std::map<uint64_t, bool> answers;
    for (const auto& job : verified)
        answers[job.session] = job.ok;
    EXPECT_EQ(answers, (std::map<uint64_t, bool>{{1, true}, {2, false}, {3, false}}));
    EXPECT_EQ(worker.Pending(), 0u);
}

// A client that leaves has its checks taken back before they cost anything; another's stay.
TEST(Password_Worker, AWithdrawnSessionsWaitingJobsNeverRun)
{
    // With one thread, session 1's job is taken first and session 2's wait behind it, so all three
    // can still be withdrawn.
    Password_Worker worker(1);
    for (uint64_t session : {1, 2, 2, 3, 2})
        worker.Submit({Password_Job::Kind::Hash, session, "secret", "", false, 0, ""});
    const std::vector<Password_Job> withdrawn = worker.Withdraw(2);
    // The first job may be running already; session 2 had none of it.
    ASSERT_EQ(withdrawn.size(), 3u);
    for (const Password_Job& job : withdrawn) {
        EXPECT_EQ(job.session, 2u);
        EXPECT_TRUE(job.password.empty());
    }
    std::vector<uint64_t> finished;
    for (const Password_Job& job : Wait_For(worker, 2))
        finished.push_back(job.session);
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished, (std::vector<uint64_t>{1, 3}));
    EXPECT_EQ(worker.Pending(), 0u);
}

} // namespace
