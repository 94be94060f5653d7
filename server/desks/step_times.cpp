/*
 * Keeps recent step durations in order of arrival and picks a percentile from them; Record and
 * P99_Ms both drop outdated steps first.
 */
#include "server/desks/step_times.h"

#include <algorithm>
#include <vector>

void Step_Times::Forget_Before(uint64_t now_ms)
{
    while (!steps.empty() && now_ms - steps.front().at_ms > WINDOW_MS)
        steps.pop_front();
}

void Step_Times::Record(uint64_t now_ms, uint32_t took_us)
{
    Forget_Before(now_ms);
    steps.push_back({now_ms, took_us});
}

double Step_Times::P99_Ms(uint64_t now_ms)
{
    Forget_Before(now_ms);
    if (steps.empty())
        return 0;
    std::vector<uint32_t> took;
    took.reserve(steps.size());
    for (const Step& step : steps)
        took.push_back(step.took_us);
    // The smallest time that at least 99 % of the steps did not exceed.
    const size_t rank = (took.size() * 99 + 99) / 100 - 1;
    // With 200 steps the rank is 197, leaving two places above it; only that element needs its
    // sorted position.
    std::nth_element(took.begin(), took.begin() + long(rank), took.end());
    return took[rank] / 1000.0;
}
