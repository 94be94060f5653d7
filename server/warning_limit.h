#pragma once
// How many warning lines one client may cause: a few at once, then one every ten seconds. What
// goes over is counted, and the next line that goes out says how many were left out, so that the
// log stays readable and small whatever a client sends (unlimited, one client sending nonsense
// wrote some 450 MB a day).
#include <cstdint>
#include <optional>
#include <string>

struct Warning_Limit_Rules {
    int burst = 10;            // lines at once
    uint32_t refill_ms = 10'000; // one more line after this long
};

class Warning_Limit {
public:
    explicit Warning_Limit(Warning_Limit_Rules rules = {}) : rules(rules), lines(rules.burst) {}

    // The line to log now, with the count of those left out before it; nothing when this one is
    // over the limit (it is counted).
    std::optional<std::string> Admit(const std::string& text, uint32_t now_ms);
    // ", N earlier warnings about this client left out" when there were any; counts them as said.
    std::string Take_Dropped_Note();

private:
    Warning_Limit_Rules rules;
    double lines;
    std::optional<uint32_t> last_ms;
    uint64_t dropped = 0;
};
