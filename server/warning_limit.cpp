/*
 * Keeps a budget of lines that refills with time and is spent one per admitted warning; refused
 * ones are counted and reported with the next that passes.
 */
#include "server/warning_limit.h"

#include <algorithm>

std::optional<std::string> Warning_Limit::Admit(const std::string& text, uint32_t now_ms)
{
    if (last_ms) {
        // The signed difference stays right when the clock wraps; with the default rules, 2500 ms
        // adds a quarter of a line.
        const int32_t elapsed = int32_t(now_ms - *last_ms);
        if (elapsed > 0)
            lines = std::min<double>(rules.burst, lines + double(elapsed) / double(rules.refill_ms));
    }
    last_ms = now_ms;
    if (lines < 1.0) {
        ++dropped;
        return std::nullopt;
    }
    lines -= 1.0;
    return text + Take_Dropped_Note();
}

std::string Warning_Limit::Take_Dropped_Note()
{
    if (dropped == 0)
        return "";
    const std::string note = " (" + std::to_string(dropped) + " earlier warning" + (dropped == 1 ? "" : "s") +
                             " about this client left out)";
    dropped = 0;
    return note;
}
