/*
 * Shares password work among addresses by turns. Room_For judges a job, Add puts it in its
 * address's line, Next serves the lines in rotation and Done frees the place. An address stands in
 * turns exactly once while its line holds jobs, whereas counted and in_all also include jobs
 * handed out, so each job from Next needs one Done.
 */
#include "server/store/password_queue.h"

#include <algorithm>

Password_Queue::Admission Password_Queue::Room_For(uint32_t address, bool unbounded, uint64_t now_ms,
                                                  Password_Job::Kind kind) const
{
    if (unbounded)
        return Admission::Queued;
    if (From_Address(address) >= limits.per_address)
        return Admission::Address_Full;
    if (kind == Password_Job::Kind::Verify && !checks.Can_Take(address, now_ms))
        return Admission::Over_Budget;
    // With the default limits an address that has used checks is refused once 24 jobs are in, a
    // fresh one only at 32.
    const int places = checks.Unused(address, now_ms) ? limits.in_all : limits.in_all - limits.kept_for_fresh;
    if (in_all >= places)
        return Admission::Queue_Full;
    return Admission::Queued;
}

void Password_Queue::Add(Password_Job job, uint64_t now_ms, bool unbounded)
{
    const uint32_t address = job.address;
    // Read before Take spends a check, after which the address would no longer count as unused.
    const bool fresh = !unbounded && checks.Unused(address, now_ms);
    if (!unbounded && job.kind == Password_Job::Kind::Verify)
        checks.Take(address, now_ms);
    std::deque<Password_Job>& line = lines[address];
    if (line.empty() && fresh)
        turns.push_front(address);
    else if (line.empty())
        turns.push_back(address);
    line.push_back(std::move(job));
    ++counted[address];
    ++in_all;
}

std::optional<Password_Job> Password_Queue::Next()
{
    if (turns.empty())
        return std::nullopt;
    const uint32_t address = turns.front();
    turns.pop_front();
    auto line = lines.find(address);
    Password_Job job = std::move(line->second.front());
    line->second.pop_front();
    // An emptied line is erased, its turn already popped; otherwise the address goes behind the
    // others.
    if (line->second.empty())
        lines.erase(line);
    else
        turns.push_back(address);
    return job;
}

void Password_Queue::Done(uint32_t address)
{
    auto found = counted.find(address);
    if (found != counted.end() && --found->second <= 0)
        counted.erase(found);
    in_all = std::max(0, in_all - 1);
}

std::vector<Password_Job> Password_Queue::Withdraw(uint64_t session)
{
    std::vector<Password_Job> withdrawn;
    for (auto line = lines.begin(); line != lines.end();) {
        std::deque<Password_Job>& jobs = line->second;
        for (Password_Job& job : Take_Jobs_Of(jobs, session)) {
            // Withdrawn jobs never reach Next, so their places are given back here.
            Done(job.address);
            withdrawn.push_back(std::move(job));
        }
        if (jobs.empty()) {
            turns.erase(std::remove(turns.begin(), turns.end(), line->first), turns.end());
            line = lines.erase(line);
        } else {
            ++line;
        }
    }
    return withdrawn;
}

int Password_Queue::From_Address(uint32_t address) const
{
    auto found = counted.find(address);
    return found == counted.end() ? 0 : found->second;
}
