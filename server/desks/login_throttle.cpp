/*
 * Keeps failure counts in one table for addresses and one for accounts, and judges each login from
 * them before its password is looked at. Judge changes nothing; Submitted then marks the login as
 * under way, and Failed or Succeeded settles it. Judge looks entries up with Find, which passes
 * over stale ones, while Submitted and Failed use Find_Or_Add, which also makes room. Each
 * Submitted needs one Failed or Succeeded after it, since a login left in flight keeps its entry
 * from going stale and counts toward the lock.
 */
#include "server/desks/login_throttle.h"

#include <algorithm>

namespace {
constexpr uint64_t HOUR_MS = 3600'000;
}

bool Login_Throttle::Is_Locked(const Entry& address, uint64_t now_ms, bool count_in_flight) const
{
    // With the default limit of 5, three finished failures and two checks under way already refuse
    // the next login. Fail sets the finished count back to 0 when it locks, so a trusted address
    // is held by locked_until_ms.
    const int failures = address.failures + (count_in_flight ? address.in_flight : 0);
    return now_ms < address.locked_until_ms || failures >= limits.failures_before_lock;
}

bool Login_Throttle::Is_Stale(const Entry& entry, uint64_t now_ms) const
{
    return entry.in_flight == 0 && now_ms - entry.last_ms >= limits.forget_after_ms && now_ms >= entry.locked_until_ms;
}

template <typename Key>
const Login_Throttle::Entry* Login_Throttle::Find(const Table<Key>& table, const Key& key, uint64_t now_ms) const
{
    auto found = table.find(key);
    return found == table.end() || Is_Stale(found->second, now_ms) ? nullptr : &found->second;
}

uint32_t Login_Throttle::Delay_After(int failures) const
{
    if (failures < limits.failures_before_delay)
        return 0;
    // With the defaults, 5 to 9 failures wait 250 ms, 10 to 14 wait 500, 15 to 19 wait 1000, 20 to
    // 24 wait 2000, and from 25 on 4000 is cut to 3000. Stopping at 16 doublings keeps the default
    // first delay within 32 bits.
    const int doublings = std::min((failures - limits.failures_before_delay) / std::max(1, limits.failures_before_delay), 16);
    return std::min<uint32_t>(limits.first_delay_ms << doublings, limits.longest_delay_ms);
}

Login_Verdict Login_Throttle::Judge(const Login_Attempt& attempt, uint64_t now_ms, bool trusted_address) const
{
    Login_Verdict verdict;
    const Entry* address = Find(addresses, attempt.address, now_ms);
    if (address && Is_Locked(*address, now_ms, !trusted_address)) {
        verdict.outcome = Login_Verdict::Outcome::Address_Locked;
        return verdict;
    }
    if (attempt.account.empty() || attempt.vouched || trusted_address)
        return verdict;
    const Entry* account = Find(accounts, attempt.account, now_ms);
    if (!account)
        return verdict;
    int own = 0;
    if (address)
        if (auto mine = address->failures_on.find(attempt.account); mine != address->failures_on.end())
            own = mine->second;
    // Only failures from elsewhere count: 12 on the account, 3 of them by this address, leave 9
    // and a wait of 250 ms.
    verdict.delay_ms = Delay_After(account->failures - own);
    // An address that has failed nowhere gets its check whatever the account's hour holds: the
    // owner typing the right password from a new place is never turned away.
    const bool clean = !address || (address->failures == 0 && address->in_flight == 0 && address->lock_count == 0);
    if (!clean && account->checks) {
        // Tried on a copy, because Judge only looks; the account's own bucket pays in Submitted.
        Rate_Bucket probe = *account->checks;
        if (!probe.Take(now_ms))
            verdict.outcome = Login_Verdict::Outcome::Account_Guarded;
    }
    return verdict;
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
    if (table.size() >= limits.max_entries) {
        for (auto it = table.begin(); it != table.end();)
            it = Is_Stale(it->second, now_ms) ? table.erase(it) : std::next(it);
    }
    // Still full after the sweep means that nothing was stale, so the entry with the smallest
    // last_ms makes room.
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
    if (attempt.vouched)
        return;
    if (!account.checks)
        account.checks.emplace(limits.checks_per_account_hour, HOUR_MS, now_ms);
    account.checks->Take(now_ms);
}

bool Login_Throttle::Fail(Entry& address, uint64_t now_ms)
{
    if (++address.failures < limits.failures_before_lock)
        return false;
    // By default the locks last 30, 60, 120, 240 and 480 s, then 900 where 960 would follow.
    // lock_count is kept when the lock ends, so the next one is longer until the entry itself is
    // forgotten.
    const int doublings = std::min(address.lock_count, 20);
    address.locked_until_ms = now_ms + std::min(limits.first_lock_ms << doublings, limits.longest_lock_ms);
    address.failures = 0;
    address.failures_on.clear();
    ++address.lock_count;
    return true;
}

bool Login_Throttle::Failed(const Login_Attempt& attempt, uint64_t now_ms)
{
    // An entry forgotten meanwhile (the table was full) counts afresh.
    Entry& address = Find_Or_Add(addresses, attempt.address, now_ms);
    address.in_flight = std::max(0, address.in_flight - 1);
    address.last_ms = now_ms;
    ++address.failures_on[attempt.account];
    const bool locked = Fail(address, now_ms);
    if (!attempt.account.empty()) {
        Entry& account = Find_Or_Add(accounts, attempt.account, now_ms);
        account.in_flight = std::max(0, account.in_flight - 1);
        account.last_ms = now_ms;
        ++account.failures;
    }
    return locked;
}

void Login_Throttle::Succeeded(const Login_Attempt& attempt)
{
    auto address = addresses.find(attempt.address);
    auto account = attempt.account.empty() ? accounts.end() : accounts.find(attempt.account);
    int proven = 0;
    if (address != addresses.end()) {
        Entry& entry = address->second;
        entry.in_flight = std::max(0, entry.in_flight - 1);
        if (auto mine = entry.failures_on.find(attempt.account); mine != entry.failures_on.end()) {
            proven = mine->second;
            entry.failures_on.erase(mine);
        }
        // An address with 3 failures, 2 of them on this account, keeps 1; the account gives back
        // the same 2 below.
        entry.failures = std::max(0, entry.failures - proven);
    }
    if (account != accounts.end()) {
        account->second.in_flight = std::max(0, account->second.in_flight - 1);
        // The account's entry may have been forgotten and begun afresh while the address kept its
        // count, so proven can be the larger; the result stops at 0.
        account->second.failures = std::max(0, account->second.failures - proven);
    }
}
