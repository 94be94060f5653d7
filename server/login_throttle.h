#pragma once
// Slows down password guessing: after a few failed logins from one address, logins from it are
// refused without looking at the password for a while, the pause doubling with each lock-out.
// A successful login clears the address. The table is bounded: when full, the address whose
// last failure is oldest is forgotten.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct Login_Throttle_Limits {
    int failures_before_lock = 5;
    uint64_t first_lock_ms = 30'000;
    uint64_t longest_lock_ms = 15 * 60'000;
    uint64_t forget_after_ms = 30 * 60'000; // an address quiet this long starts afresh
    size_t max_addresses = 10'000;
};

class Login_Throttle {
public:
    explicit Login_Throttle(Login_Throttle_Limits limits = {}) : limits(limits) {}

    bool Is_Locked(uint32_t address, uint64_t now_ms) const;
    // Answers true when this failure locks the address.
    bool Record_Failure(uint32_t address, uint64_t now_ms);
    void Record_Success(uint32_t address);
    size_t Tracked() const { return entries.size(); }

private:
    struct Entry {
        int failures = 0;
        int lock_count = 0;
        uint64_t last_failure_ms = 0;
        uint64_t locked_until_ms = 0;
    };
    void Make_Room(uint64_t now_ms);

    Login_Throttle_Limits limits;
    std::unordered_map<uint32_t, Entry> entries;
};
