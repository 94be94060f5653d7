#pragma once
// A benchmark that cannot measure says so with Cannot_Measure, never with State::SkipWithError.
// Google Benchmark 1.7 cannot sum up repetitions of which some were skipped: when the first one
// was, its summary reads statistics the skipped run never got and the whole program crashes (every
// benchmark after it is lost); when a later one was, the summaries leave it out without a word.
// A run marked here is summed up like any other, and its mark survives the summary: the median of
// "cannot_measure" is 1 whichever repetitions failed, and scripts/bench shows the figure as not
// measured instead of its time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

inline constexpr const char* CANNOT_MEASURE_COUNTER = "cannot_measure";

// Marks this run as having measured nothing and says why: on standard error, and in the run's
// label, which the summary keeps when every repetition gave the same reason. For a run found
// wanting after its timing loop ended.
inline void Mark_Not_Measured(benchmark::State& state, const std::string& reason)
{
    std::fprintf(stderr, "cannot measure: %s\n", reason.c_str());
    state.SetLabel("cannot measure: " + reason);
    state.counters[CANNOT_MEASURE_COUNTER] = 1;
}

// The same before or inside the timing loop, which it ends. Call it with the timer running, then
// return, or break out of the loop.
inline void Cannot_Measure(benchmark::State& state, const std::string& reason)
{
    Mark_Not_Measured(state, reason);
    while (state.KeepRunningBatch(state.max_iterations)) {
    }
}
