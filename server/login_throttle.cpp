#include "server/login_throttle.h"

#include <algorithm>

bool Login_Throttle::Is_Locked(uint32_t address, uint64_t now_ms) const
{
    auto found = entries.find(address);
    return found != entries.end() && now_ms < found->second.locked_until_ms;
}

bool Login_Throttle::Record_Failure(uint32_t address, uint64_t now_ms)
{
    auto found = entries.find(address);
    if (found != entries.end() && now_ms - found->second.last_failure_ms >= limits.forget_after_ms &&
        now_ms >= found->second.locked_until_ms) {
        entries.erase(found);
        found = entries.end();
    }
    if (found == entries.end()) {
        Make_Room(now_ms);
        found = entries.emplace(address, Entry{}).first;
    }
    Entry& entry = found->second;
    entry.last_failure_ms = now_ms;
    if (++entry.failures < limits.failures_before_lock)
        return false;
    const int doublings = std::min(entry.lock_count, 20);
    const uint64_t pause = std::min(limits.first_lock_ms << doublings, limits.longest_lock_ms);
    entry.locked_until_ms = now_ms + pause;
    entry.failures = 0;
    ++entry.lock_count;
    return true;
}

void Login_Throttle::Record_Success(uint32_t address)
{
    entries.erase(address);
}

void Login_Throttle::Make_Room(uint64_t now_ms)
{
    if (entries.size() < limits.max_addresses)
        return;
    // Forget whoever is quiet for long first; failing that, the oldest failure.
    for (auto it = entries.begin(); it != entries.end();) {
        const bool stale = now_ms - it->second.last_failure_ms >= limits.forget_after_ms &&
                           now_ms >= it->second.locked_until_ms;
        it = stale ? entries.erase(it) : std::next(it);
    }
    if (entries.size() < limits.max_addresses)
        return;
    auto oldest = std::min_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.second.last_failure_ms < b.second.last_failure_ms;
    });
    entries.erase(oldest);
}
