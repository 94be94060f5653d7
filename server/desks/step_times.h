#pragma once
// How long the world's steps took over the last minute, for the status report's percentile.
#include <cstdint>
#include <deque>

class Step_Times {
public:
    static constexpr uint64_t WINDOW_MS = 60'000;

    // A step that ended at now_ms (any steady clock) and took took_us.
    void Record(uint64_t now_ms, uint32_t took_us);
    // The 99th percentile of the steps in the minute up to now_ms, in ms; 0 with none.
    double P99_Ms(uint64_t now_ms);

private:
    void Forget_Before(uint64_t now_ms);

    struct Step {
        uint64_t at_ms;
        uint32_t took_us;
    };
    std::deque<Step> steps;
};
