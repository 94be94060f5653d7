/*
 * Counts failed logins per address and per account and locks either for a growing time. A caller
 * asks Is_Locked, reports Submitted, and later reports Failed or Succeeded for the same attempt,
 * which takes it out of flight again. Entries that have gone stale count as absent and are
 * replaced on their next use.
 */
#include "server/login_throttle.h"

#include <algorithm>

// Counting attempts in flight as failures keeps a burst sent at once within the limit: with a
// limit of 5, 3 failures and 2 unanswered attempts already lock.
bool Login_Throttle::Is_Locked(const Entry& entry, uint64_t now_ms, bool count_in_flight) const
{
    const int failures = entry.failures + (count_in_flight ? entry.in_flight : 0);
    return now_ms < entry.locked_until_ms || failures >= limits.failures_before_lock;
}

// An unanswered attempt or a running lock keeps an entry alive however old it is.
bool Login_Throttle::Is_Stale(const Entry& entry, uint64_t now_ms) const
{
    return entry.in_flight == 0 && now_ms - entry.last_ms >= limits.forget_after_ms && now_ms >= entry.locked_until_ms;
}

// For a trusted address only attempts in flight are left out; its failures and locks still count.
bool Login_Throttle::Is_Locked(const Login_Attempt& attempt, uint64_t now_ms, bool trusted_address) const
{
    auto address = addresses.find(attempt.address);
    if (address != addresses.end() && !Is_Stale(address->second, now_ms) &&
        Is_Locked(address->second, now_ms, !trusted_address))
        return true;
    if (attempt.account.empty())
        return false;
    auto account = accounts.find(attempt.account);
    return account != accounts.end() && !Is_Stale(account->second, now_ms) && Is_Locked(account->second, now_ms);
}

template <typename Key> Login_Throttle::Entry* Login_Throttle::Find(Table<Key>& table, const Key& key)
{
    auto found = table.find(key);
    return found == table.end() ? nullptr : &found->second;
}

template <typename Key>
Login_Throttle::Entry& Login_Throttle::Find_Or_Add(Table<Key>& table, const Key& key, uint64_t now_ms)
{
    auto found = table.find(key);
    if (found != table.end() && Is_Stale(found->second, now_ms)) {
        table.erase(found);
        found = table.end();
    }
    if (found != table.end())
        return found->second;
    // A full table first loses its stale entries and, if that frees nothing, the one untouched for
    // longest.
    if (table.size() >= limits.max_entries) {
        for (auto it = table.begin(); it != table.end();)
            it = Is_Stale(it->second, now_ms) ? table.erase(it) : std::next(it);
    }
    if (table.size() >= limits.max_entries) {
        auto oldest = std::min_element(table.begin(), table.end(),
                                       [](const auto& a, const auto& b) { return a.second.last_ms < b.second.last_ms; });
        table.erase(oldest);
    }
    Entry& entry = table[key];
    entry.last_ms = now_ms;
    return entry;
}

void Login_Throttle::Submitted(const Login_Attempt& attempt, uint64_t now_ms)
{
    Entry& address = Find_Or_Add(addresses, attempt.address, now_ms);
    ++address.in_flight;
    address.last_ms = now_ms;
    if (attempt.account.empty())
        return;
    Entry& account = Find_Or_Add(accounts, attempt.account, now_ms);
    ++account.in_flight;
    account.last_ms = now_ms;
}

bool Login_Throttle::Fail(Entry& entry, uint64_t now_ms)
{
    // Stops at 0, because an entry made afresh never counted this attempt.
    entry.in_flight = std::max(0, entry.in_flight - 1);
    entry.last_ms = now_ms;
    if (++entry.failures < limits.failures_before_lock)
        return false;
    const int doublings = std::min(entry.lock_count, 20);
    // Each lock doubles the last: with a first lock of 1000 ms the third lasts 1000 << 2 = 4000
    // ms, up to the longest allowed. Capping the doublings at 20 bounds the shift.
    entry.locked_until_ms = now_ms + std::min(limits.first_lock_ms << doublings, limits.longest_lock_ms);
    entry.failures = 0;
    entry.failures_on.clear();
    ++entry.lock_count;
    return true;
}

bool Login_Throttle::Failed(const Login_Attempt& attempt, uint64_t now_ms)
{
    // An entry forgotten meanwhile (the table was full) counts afresh.
    Entry& address = Find_Or_Add(addresses, attempt.address, now_ms);
    ++address.failures_on[attempt.account];
    bool locked = Fail(address, now_ms);
    if (!attempt.account.empty())
        locked = Fail(Find_Or_Add(accounts, attempt.account, now_ms), now_ms) || locked;
    return locked;
}

// Forgives only what this address failed on this account: of 4 failures, 3 of them here, the
// address keeps 1, and the account loses the same 3 but keeps those from elsewhere. A running lock
// stays.
void Login_Throttle::Succeeded(const Login_Attempt& attempt)
{
    Entry* address = Find(addresses, attempt.address);
    Entry* account = attempt.account.empty() ? nullptr : Find(accounts, attempt.account);
    int proven = 0;
    if (address) {
        address->in_flight = std::max(0, address->in_flight - 1);
        if (auto mine = address->failures_on.find(attempt.account); mine != address->failures_on.end()) {
            proven = mine->second;
            address->failures_on.erase(mine);
        }
        address->failures = std::max(0, address->failures - proven);
    }
    if (account) {
        account->in_flight = std::max(0, account->in_flight - 1);
        account->failures = std::max(0, account->failures - proven);
    }
}
