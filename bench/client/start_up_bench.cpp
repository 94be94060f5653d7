// Start-up of the client to the first swap of its main menu against an SDL window that only
// opens and clears, and against the minimal program doing the client's loads and drawing its
// menu's first frame (menu_window). Each run is a new process, in a working directory with the
// game's data;
// both programs end at their first swap (first_swap_exit.so is preloaded). Needs a display:
//   scripts/with-xvfb build/bench/client/start_up_bench
#include "bench/cannot_measure.h"
#include "tests/support/test_window.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs program to its first swap; false when it failed.
bool Run_To_First_Swap(const char* program)
{
    static const std::string directory = Enter_Test_Working_Directory();
    static const std::string preload = "LD_PRELOAD=" ZORVA_FIRST_SWAP_EXIT;
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable)
        environment.push_back(*variable);
    environment.push_back(const_cast<char*>(preload.c_str()));
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* arguments[] = {const_cast<char*>(program), nullptr};
    pid_t child;
    const int failed = posix_spawn(&child, program, &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return false;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Time_Runs(benchmark::State& state, const char* program)
{
    for (auto _ : state)
        if (!Run_To_First_Swap(program)) {
            Cannot_Measure(state, "the program failed before its first swap");
            break;
        }
}

void Client_Start_Up_To_Main_Menu(benchmark::State& state) { Time_Runs(state, ZORVA_CLIENT); }
BENCHMARK(Client_Start_Up_To_Main_Menu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void Bare_Window_Start_Up(benchmark::State& state) { Time_Runs(state, ZORVA_BARE_WINDOW); }
BENCHMARK(Bare_Window_Start_Up)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The same work alone: the log, the constructors' and the menu's pictures and files, the font's
// lists and the menu's frame, in the client's window.
void Menu_Window_Start_Up(benchmark::State& state) { Time_Runs(state, ZORVA_MENU_WINDOW); }
BENCHMARK(Menu_Window_Start_Up)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

// The two alternate repetition by repetition (unless asked otherwise): on a shared machine the
// load drifts over a run, and a figure and its floor measured minutes apart would meet different
// loads.
int main(int argc, char** argv)
{
    std::vector<char*> arguments(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    const bool asked = std::any_of(arguments.begin(), arguments.end(), [](const char* a) {
        return std::string(a).rfind("--benchmark_enable_random_interleaving", 0) == 0;
    });
    if (!asked)
        arguments.insert(arguments.begin() + 1, interleave);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
