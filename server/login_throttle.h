#pragma once
// Slows down password guessing, by address and by account. A login counts as failed from the
// moment it is submitted for checking, so that checks still running count, and so does a client
// that leaves before its answer; a success takes back only what it proves: its own attempt and the
// earlier failures of that address on that account (the owner's own typing), never the address's
// failures on other accounts.
//
// With five failures, finished or in flight, from one address or on one account, further logins
// from it or to it are refused without looking at the password; when five have finished failing,
// for a while: 30 s, doubling with each lock-out up to 15 minutes. The tables are bounded: when
// one is full, whoever is quiet for long is forgotten first, then the oldest failure.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

struct Login_Throttle_Limits {
    int failures_before_lock = 5;
    uint64_t first_lock_ms = 30'000;
    uint64_t longest_lock_ms = 15 * 60'000;
    uint64_t forget_after_ms = 30 * 60'000; // quiet this long, an address or account starts afresh
    size_t max_entries = 10'000;            // per table
};

struct Login_Attempt {
    uint32_t address = 0;
    std::string account; // the user name in lower case; empty when no such account exists
};

class Login_Throttle {
public:
    explicit Login_Throttle(Login_Throttle_Limits limits = {}) : limits(limits) {}

    // A trusted address (bots on the server's machine, logging in all at once) is locked by
    // its finished failures only, not by its checks under way.
    bool Is_Locked(const Login_Attempt& attempt, uint64_t now_ms, bool trusted_address = false) const;
    // The password goes to be checked: the attempt counts as failed until Succeeded.
    void Submitted(const Login_Attempt& attempt, uint64_t now_ms);
    // The check failed, or never ran (its client left); true when this locks the address or the
    // account.
    bool Failed(const Login_Attempt& attempt, uint64_t now_ms);
    void Succeeded(const Login_Attempt& attempt);
    size_t Tracked() const { return addresses.size() + accounts.size(); }

private:
    struct Entry {
        int failures = 0;  // finished, since the last lock
        int in_flight = 0; // submitted, not finished
        int lock_count = 0;
        uint64_t last_ms = 0;
        uint64_t locked_until_ms = 0;
        std::map<std::string, int> failures_on; // an address's failures, by account
    };
    template <typename Key> using Table = std::unordered_map<Key, Entry>;

    bool Is_Locked(const Entry& entry, uint64_t now_ms, bool count_in_flight = true) const;
    bool Is_Stale(const Entry& entry, uint64_t now_ms) const;
    template <typename Key> Entry& Find_Or_Add(Table<Key>& table, const Key& key, uint64_t now_ms);
    template <typename Key> static Entry* Find(Table<Key>& table, const Key& key);
    bool Fail(Entry& entry, uint64_t now_ms); // true when it locks

    Login_Throttle_Limits limits;
    Table<uint32_t> addresses;
    Table<std::string> accounts;
};
