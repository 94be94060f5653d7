#pragma once
// The password checks and hashes waiting for the worker, by the address that asked: each address
// has its own line, and the lines take turns, so that one address with many requests waiting
// delays another's by at most one check, and a household behind one address waits in line
// rather than being refused. Bounded per address and in all; the trusted address is held to
// neither bound.
//
// Every check of a login costs its address one of its checks a minute, whatever its outcome: a
// login that succeeds is as dear as one that fails, so addresses logging in over and over cannot
// keep both threads busy (account creations have their own budget an hour). An address that has used none of its checks lately (a fresh player) goes to the
// front of the turns and may take the last places of the queue, kept for such addresses.
#include "net/address_rate.h"
#include "server/store/password_worker.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

struct Password_Queue_Limits {
    int per_address = 8; // waiting or running, from one address
    int in_all = 32;     // waiting or running, from everyone
    uint32_t checks_per_address_minute = 20; // logins checked, refilled evenly over the minute
    int kept_for_fresh = 8; // of in_all, places only addresses that used none of their checks take
};

class Password_Queue {
public:
    enum class Admission { Queued, Address_Full, Queue_Full, Over_Budget };

    explicit Password_Queue(Password_Queue_Limits limits = {})
        : limits(limits), checks(limits.checks_per_address_minute, 60'000)
    {
    }

    // Whether one more job of the address would be taken (bounded unless unbounded is set).
    Admission Room_For(uint32_t address, bool unbounded, uint64_t now_ms = 0,
                       Password_Job::Kind kind = Password_Job::Kind::Verify) const;
    // Queues the job (the caller asked Room_For first); it counts until Done, and costs its
    // address one of its checks unless unbounded.
    void Add(Password_Job job, uint64_t now_ms = 0, bool unbounded = false);
    uint32_t Checks_Per_Address_Minute() const { return limits.checks_per_address_minute; }
    // The next job to run: the front of the next address's line in turn.
    std::optional<Password_Job> Next();
    // A job Next handed out has finished: its place is free again.
    void Done(uint32_t address);
    // Takes back the session's jobs that have not been handed out; their places are free again.
    std::vector<Password_Job> Withdraw(uint64_t session);

    int From_Address(uint32_t address) const;
    int In_All() const { return in_all; }

private:
    Password_Queue_Limits limits;
    Address_Rate checks; // by address, over a minute
    std::unordered_map<uint32_t, std::deque<Password_Job>> lines;
    std::deque<uint32_t> turns; // addresses with a job waiting, the next to be served first
    std::unordered_map<uint32_t, int> counted; // waiting or running, by address
    int in_all = 0;
};
