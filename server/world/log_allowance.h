#pragma once
// The share of the log that the lines about one address, or one account, may take, whichever of
// its connections causes them and however often it reconnects: a burst, then one line a pause.
// What goes over is held back and counted, and once a minute a summary says how many, so that
// the log stays readable and small whatever the clients do (one address reconnecting five times
// a second once wrote 63 lines a second, enough for a few addresses to make the journal drop
// every line of the service).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct Log_Allowance_Rules {
    int burst = 30;               // lines at once
    uint32_t refill_ms = 10'000;  // one more line after this long
    uint32_t summary_ms = 60'000; // a summary of what was held back at most this often
    size_t max_keys = 10'000;     // addresses and accounts tracked
};

// One address's or account's share. Times are the game's clock (GetTime), which wraps.
class Log_Share {
public:
    Log_Share(const Log_Allowance_Rules& rules, uint32_t now_ms);

    // Whether one more line may go out now (refilled first); taking it is Take's.
    bool Has_Room(uint32_t now_ms);
    void Take() { lines -= 1.0; }
    void Hold(uint32_t now_ms); // a line held back
    // How many lines were held back, when a summary of them is due; they count as told then.
    std::optional<uint64_t> Due_Summary(uint32_t now_ms);
    // Full again with nothing held back: nothing is lost by forgetting it.
    bool Quiet(uint32_t now_ms);

private:
    Log_Allowance_Rules rules;
    double lines;
    uint32_t last_ms;
    uint64_t held = 0;
    uint32_t held_since_ms = 0; // the first line held back since the last summary
};

// The shares by key ("10.0.0.7", "account 'bob'"), bounded: when full, quiet shares no connection
// holds are forgotten; a key beyond that gets a share of its own that is not kept.
class Log_Allowances {
public:
    explicit Log_Allowances(Log_Allowance_Rules rules = {}) : rules(rules) {}
    Log_Allowances(const Log_Allowances&) = delete;
    Log_Allowances& operator=(const Log_Allowances&) = delete;

    std::shared_ptr<Log_Share> For(const std::string& key, uint32_t now_ms);
    // The summaries due: "held back 57 log lines about 10.0.0.7 (over its share: ...)".
    std::vector<std::string> Summaries(uint32_t now_ms);
    size_t Tracked() const { return shares.size(); }

private:
    const Log_Allowance_Rules rules;
    std::unordered_map<std::string, std::shared_ptr<Log_Share>> shares;
};
