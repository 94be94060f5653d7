#pragma once
// Runs password hashing and verification off the server's main thread, so one login does not
// stall every other player for a tenth of a second. Jobs go in from the main thread; finished
// ones are collected by the main thread with Take_Finished. Few threads, since each job
// holds 64 MiB while it runs.
#include "server/store/password_hash.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct Password_Job {
    enum class Kind { Hash, Verify } kind = Kind::Hash;
    uint64_t session = 0;  // whom the answer is for
    std::string password;  // wiped once the job is done
    std::string hash;      // Verify: the stored hash; Hash: the result
    bool ok = false;       // Hash: a hash was made; Verify: the password matched
    uint32_t address = 0;  // of the client, for the bounds on checks per address
    std::string account;   // Verify: the user name as the login throttle counts it
    bool vouched = false;  // Verify: the account has logged in from this address before
    uint64_t answer_at_ms = 0; // Verify: the answer waits until then (the throttle's delay)
};

// Moves the session's jobs out of jobs (a deque or vector of them), in order, their passwords
// and hashes wiped.
template <typename Jobs> std::vector<Password_Job> Take_Jobs_Of(Jobs& jobs, uint64_t session)
{
    std::vector<Password_Job> taken;
    for (auto it = jobs.begin(); it != jobs.end();) {
        if (it->session != session) {
            ++it;
            continue;
        }
        Wipe(it->password);
        Wipe(it->hash);
        taken.push_back(std::move(*it));
        it = jobs.erase(it);
    }
    return taken;
}

class Password_Worker {
public:
    explicit Password_Worker(unsigned threads = 2);
    ~Password_Worker(); // finishes the jobs already running, drops the waiting ones
    Password_Worker(const Password_Worker&) = delete;
    Password_Worker& operator=(const Password_Worker&) = delete;

    void Submit(Password_Job job);
    std::vector<Password_Job> Take_Finished();
    // Takes back the session's jobs that have not started (their passwords wiped); one already
    // running still finishes.
    std::vector<Password_Job> Withdraw(uint64_t session);
    size_t Pending() const;

private:
    void Run();

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Password_Job> waiting;
    std::vector<Password_Job> finished;
    size_t running = 0;
    bool stopping = false;
    std::vector<std::thread> threads;
};
