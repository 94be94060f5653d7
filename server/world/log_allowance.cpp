/*
 * Rations log lines with a refilling bucket for each key. Log_Allowances::For hands out the key's
 * share; Has_Room tells whether a line may go, and Hold counts one that may not. Summaries walks
 * the kept shares and turns those counts into text.
 */
#include "server/world/log_allowance.h"

#include <algorithm>
#include <utility>

namespace {
// Milliseconds from then to now on the wrapping clock; a stamp ahead of now counts as now.
uint32_t Since(uint32_t then, uint32_t now)
{
    // Unsigned subtraction survives the wrap: from 0xFFFFFFF0 to 0x10 is 32. A stamp 5 ms ahead
    // gives 0xFFFFFFFB, over half the range, hence 0.
    const uint32_t elapsed = now - then;
    return elapsed > 0x7FFFFFFFu ? 0 : elapsed;
}
}

Log_Share::Log_Share(const Log_Allowance_Rules& rules, uint32_t now_ms)
    : rules(rules), lines(rules.burst), last_ms(now_ms)
{
}

bool Log_Share::Has_Room(uint32_t now_ms)
{
    const uint32_t elapsed = Since(last_ms, now_ms);
    lines = std::min<double>(rules.burst, lines + double(elapsed) / double(std::max<uint32_t>(rules.refill_ms, 1)));
    // With a stamp ahead of now this adds 0, so the clock never steps back and no time is refilled
    // twice.
    last_ms += elapsed;
    return lines >= 1.0;
}

void Log_Share::Hold(uint32_t now_ms)
{
    // Only the first held line starts the wait, so a steady stream cannot put its summary off.
    if (held++ == 0)
        held_since_ms = now_ms;
}

std::optional<uint64_t> Log_Share::Due_Summary(uint32_t now_ms)
{
    if (held == 0 || Since(held_since_ms, now_ms) < rules.summary_ms)
        return std::nullopt;
    return std::exchange(held, 0);
}

bool Log_Share::Quiet(uint32_t now_ms)
{
    // Has_Room comes before the comparison because it refills lines.
    return held == 0 && Has_Room(now_ms) && lines >= rules.burst;
}

std::shared_ptr<Log_Share> Log_Allowances::For(const std::string& key, uint32_t now_ms)
{
    if (auto found = shares.find(key); found != shares.end())
        return found->second;
    if (shares.size() >= rules.max_keys)
        for (auto it = shares.begin(); it != shares.end();)
            it = it->second.use_count() == 1 && it->second->Quiet(now_ms) ? shares.erase(it) : std::next(it);
    auto share = std::make_shared<Log_Share>(rules, now_ms);
    if (shares.size() < rules.max_keys)
        shares.emplace(key, share);
    return share;
}

std::vector<std::string> Log_Allowances::Summaries(uint32_t now_ms)
{
    std::vector<std::string> said;
    for (auto& [key, share] : shares)
        if (const std::optional<uint64_t> held = share->Due_Summary(now_ms))
            said.push_back("held back " + std::to_string(*held) + " log line" + (*held == 1 ? "" : "s") + " about " +
                           key + " (over its share: " + std::to_string(rules.burst) + " at once, then one every " +
                           std::to_string(rules.refill_ms / 1000) + " s)");
    return said;
}
