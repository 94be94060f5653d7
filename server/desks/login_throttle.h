#pragma once
// Slows down password guessing without letting a stranger shut an account's owner out.
//
// By address: a login counts as failed from the moment it is submitted for checking, so that
// checks still running count, and so does a client that leaves before its answer; a success takes
// back only what it proves: its own attempt and the earlier failures of that address on that
// account (the owner's own typing), never the address's failures on other accounts. With five
// failures, finished or in flight, an address's further logins are refused without looking at the
// password; when five have finished failing, for a while: 30 s, doubling with each lock-out up to
// 15 minutes.
//
// By account, never a lock: failures on an account from other addresses make the answer to an
// address that has not logged in to it wait (longer as they grow, a few seconds at most), and
// such addresses get only so many checks an hour on it between them, once they have failed
// somewhere themselves. An address the account has logged in from before (vouched) is held to
// neither, and one without any failure always gets its check, so the owner gets in either way.
//
// The tables are bounded: when one is full, whoever is quiet for long is forgotten first, then
// the oldest.
#include "net/address_rate.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

struct Login_Throttle_Limits {
    int failures_before_lock = 5; // from one address
    uint64_t first_lock_ms = 30'000;
    uint64_t longest_lock_ms = 15 * 60'000;
    // On one account, failures from other addresses before its answers to strangers wait, the
    // first wait, doubled every failures_before_delay more, up to the longest.
    int failures_before_delay = 5;
    uint32_t first_delay_ms = 250;
    uint32_t longest_delay_ms = 3000;
    uint32_t checks_per_account_hour = 30; // from addresses that have failed and are not vouched
    uint64_t forget_after_ms = 30 * 60'000; // quiet this long, an address or account starts afresh
    size_t max_entries = 10'000;            // per table
};

struct Login_Attempt {
    uint32_t address = 0;
    std::string account;  // the user name in lower case; empty when no such account exists
    bool vouched = false; // the account has logged in from this address before
};

struct Login_Verdict {
    enum class Outcome {
        Check,          // check the password
        Address_Locked, // refuse unchecked: too many failures from the address
        Account_Guarded // refuse unchecked: the account's checks for strangers are used up
    } outcome = Outcome::Check;
    uint32_t delay_ms = 0; // Check: how long the answer waits
};

class Login_Throttle {
public:
    explicit Login_Throttle(Login_Throttle_Limits limits = {}) : limits(limits) {}

    // A trusted address (bots on the server's machine, logging in all at once) is locked by
    // its finished failures only, not by its checks under way, and is held to no bound of an
    // account.
    Login_Verdict Judge(const Login_Attempt& attempt, uint64_t now_ms, bool trusted_address = false) const;
    // The password goes to be checked: the attempt counts as failed until Succeeded, and takes
    // one of the account's checks for strangers unless it is vouched.
    void Submitted(const Login_Attempt& attempt, uint64_t now_ms);
    // The check failed, or never ran (its client left); true when this locks the address.
    bool Failed(const Login_Attempt& attempt, uint64_t now_ms);
    void Succeeded(const Login_Attempt& attempt);
    size_t Tracked() const { return addresses.size() + accounts.size(); }

private:
    struct Entry {
        int failures = 0;  // finished; an address's since its last lock
        int in_flight = 0; // submitted, not finished
        int lock_count = 0;
        uint64_t last_ms = 0;
        uint64_t locked_until_ms = 0;
        std::map<std::string, int> failures_on; // an address's failures, by account
        std::optional<Rate_Bucket> checks;      // an account's checks for strangers this hour
    };
    template <typename Key> using Table = std::unordered_map<Key, Entry>;

    bool Is_Locked(const Entry& address, uint64_t now_ms, bool count_in_flight) const;
    bool Is_Stale(const Entry& entry, uint64_t now_ms) const;
    template <typename Key> Entry& Find_Or_Add(Table<Key>& table, const Key& key, uint64_t now_ms);
    template <typename Key> const Entry* Find(const Table<Key>& table, const Key& key, uint64_t now_ms) const;
    // The wait for an answer after so many failures on the account from elsewhere.
    uint32_t Delay_After(int failures) const;
    bool Fail(Entry& address, uint64_t now_ms); // true when it locks

    Login_Throttle_Limits limits;
    Table<uint32_t> addresses;
    Table<std::string> accounts;
};
