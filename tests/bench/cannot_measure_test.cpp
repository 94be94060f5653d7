// A benchmark that cannot measure in some of its repetitions: the program goes on to the other
// benchmarks, and the summary scripts/bench reads still says that this one did not measure.
#include "bench/cannot_measure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// With a fixed iteration count the function runs once per repetition, so {false, false, true}
// needs three repetitions to reach its failure.
constexpr int REPETITIONS = 3;

// Keeps just the median summary of each benchmark, keyed by the run's name without the aggregate's
// suffix, so the test looks up "Flaky/iterations:4".
class Summaries : public benchmark::BenchmarkReporter {
public:
    // Returning false here would keep the benchmarks from running.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medians[run.run_name.str()] = run;
    }
    std::map<std::string, Run> medians;
};

enum class Where { BEFORE_THE_LOOP, INSIDE_THE_LOOP, AFTER_THE_LOOP };

struct Failing_Runs {
    const char* name;
    std::vector<bool> fails; // by call of the benchmark's function, the last one repeated
    Where where;
    int iterations; // 0: Google Benchmark finds the count
};

// GoogleTest finds this overload by the argument's type and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const Failing_Runs& runs, std::ostream* out) { *out << runs.name; }

class Cannot_Measure_Test : public testing::TestWithParam<Failing_Runs> {};

TEST_P(Cannot_Measure_Test, TheSummaryMarksItAndTheOtherBenchmarksStillRun)
{
    const Failing_Runs& c = GetParam();
    size_t calls = 0;
    auto flaky = [&](benchmark::State& state) {
        // The index stops at the last entry: {true, false} gives entries 0, 1, 1 for three calls,
        // so the first alone fails, and {true} fails on every call.
        const bool fails = c.fails[std::min(calls++, c.fails.size() - 1)];
        if (fails && c.where == Where::BEFORE_THE_LOOP)
            return Cannot_Measure(state, "no server");
        int done = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(++done);
            // After two iterations, or at the only one: a busy machine can make Google Benchmark
            // settle on one iteration while it finds the count.
            if (fails && done == std::min<benchmark::IterationCount>(2, state.max_iterations)) {
                Cannot_Measure(state, "no server");
                break;
            }
        }
        // Here the loop has already run to its end, so the run is marked rather than cut short.
        if (fails && c.where == Where::AFTER_THE_LOOP)
            Mark_Not_Measured(state, "no server");
    };
    auto steady = [](benchmark::State& state) {
        int done = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize(++done);
    };
    // The cases share one process and register the same names. Clearing also drops the previous
    // case's lambda, which refers to locals that are gone by now.
    benchmark::ClearRegisteredBenchmarks();
    auto* registered = benchmark::RegisterBenchmark("Flaky", flaky);
    // Without a fixed count the function is called several times while the count is sought, and
    // the name has no "/iterations:" part.
    if (c.iterations > 0)
        registered->Iterations(c.iterations);
    benchmark::RegisterBenchmark("Steady", steady)->Iterations(10);

    std::string repetitions = "--benchmark_repetitions=" + std::to_string(REPETITIONS);
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string min_time = "--benchmark_min_time=0.001";
    char program[] = "cannot_measure_test";
    // Initialize wants writable arguments, hence the named strings and the array. argc counts
    // four, without the closing null.
    char* argv[] = {program, repetitions.data(), aggregates.data(), min_time.data(), nullptr};
    int argc = 4;
    benchmark::Initialize(&argc, argv);
    Summaries summaries;
    benchmark::RunSpecifiedBenchmarks(&summaries);

    const std::string flaky_name = c.iterations > 0 ? "Flaky/iterations:" + std::to_string(c.iterations) : "Flaky";
    ASSERT_EQ(summaries.medians.count(flaky_name), 1u) << "the failing benchmark has no summary";
    const auto& marked = summaries.medians[flaky_name].counters;
    ASSERT_EQ(marked.count(CANNOT_MEASURE_COUNTER), 1u) << "its summary does not say it could not measure";
    // A plain median of 1, 0, 0 would be 0, so this shows that one failing repetition is not
    // outvoted by two good ones.
    EXPECT_EQ(marked.at(CANNOT_MEASURE_COUNTER).value, 1.0);
    // The label is checked just for the cases without a good repetition; the mixed ones must carry
    // the counter only.
    const bool every_call_fails = std::find(c.fails.begin(), c.fails.end(), false) == c.fails.end();
    if (every_call_fails)
        EXPECT_EQ(summaries.medians[flaky_name].report_label, "cannot measure: no server");

    ASSERT_EQ(summaries.medians.count("Steady/iterations:10"), 1u) << "the benchmark after it did not run";
    // The mark must stay with the benchmark that failed and not spread to its neighbour.
    EXPECT_EQ(summaries.medians["Steady/iterations:10"].counters.count(CANNOT_MEASURE_COUNTER), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Repetitions, Cannot_Measure_Test,
    testing::Values(Failing_Runs{"FirstBeforeTheLoop", {true, false}, Where::BEFORE_THE_LOOP, 4},
                    Failing_Runs{"FirstInsideTheLoop", {true, false}, Where::INSIDE_THE_LOOP, 4},
                    Failing_Runs{"FirstAfterTheLoop", {true, false}, Where::AFTER_THE_LOOP, 4},
                    Failing_Runs{"LastInsideTheLoop", {false, false, true}, Where::INSIDE_THE_LOOP, 4},
                    Failing_Runs{"EveryOneBeforeTheLoop", {true}, Where::BEFORE_THE_LOOP, 4},
                    Failing_Runs{"EveryCallWhileTheCountIsFound", {true}, Where::INSIDE_THE_LOOP, 0}),
    [](const testing::TestParamInfo<Failing_Runs>& info) { return std::string(info.param.name); });

} // namespace
