// How many players at their budgets one world holds with its bystanders unharmed: crowds of 50,
// 100, ... 250 players (tests/server/budget_crowd.h: five addresses, every player at nine tenths
// of its moves and chat lines and every shot its weapons allow), each on a server of its own,
// around two bystanders who step at each other. A crowd holds when both bystanders stay in the
// world and hear every step of the other; the figure is the largest crowd that held, and the
// first that did not ends the climb. Each crowd's bystander relay p99, the server's CPU and the
// datagrams its socket dropped (coming in, then playing) are kept beside it ("nN_..." counters).
//   ZORVA_BENCH_CROWD_SECONDS  how long each crowd is watched (default 15)
//   ZORVA_BENCH_CROWD_FIRST    the first crowd tried (default 50)
#include "bench/cannot_measure.h"
#include "process_figures.h"

#include "server/common/world_maps.h"
#include "tests/server/budget_crowd.h"
#include "tests/server/temp_folder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <arpa/inet.h>

namespace {

int Environment_Number(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text ? std::max(1, std::atoi(text)) : fallback;
}

// The datagrams the kernel dropped for want of room in the receive buffer of the UDP socket on
// address:port, so far (the last column of /proc/net/udp); -1 when it is not there.
double Socket_Drops(const std::string& address, uint16_t port)
{
    in_addr wire{};
    inet_pton(AF_INET, address.c_str(), &wire);
    char local[32];
    std::snprintf(local, sizeof local, "%08X:%04X", wire.s_addr, unsigned(port)); // as the kernel prints it
    std::ifstream table("/proc/net/udp");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, here, last;
        fields >> slot >> here;
        if (here != local)
            continue;
        for (std::string field; fields >> field;)
            last = field;
        return std::atof(last.c_str());
    }
    return -1;
}

// What went wrong, for the benchmark's log: the server's warnings and errors.
void Tell_Server_Warnings(Budget_Crowd& crowd)
{
    for (const std::string& line : crowd.Server().Lines())
        if (line.find(" WARN ") != std::string::npos || line.find(" ERROR ") != std::string::npos)
            std::fprintf(stderr, "server: %s\n", line.c_str());
}

constexpr int SMALLEST = 50, STEP = 50, LARGEST = 250; // with the bystanders, within the world's 254

void Crowd_Capacity(benchmark::State& state)
{
    const int seconds = std::max(5, Environment_Number("ZORVA_BENCH_CROWD_SECONDS", 15));
    const int first = Environment_Number("ZORVA_BENCH_CROWD_FIRST", SMALLEST);
    const World_Maps maps = World_Maps::Load(ZORVA_DATA_DIR);
    int held = 0, tried = 0;
    for (auto _ : state) {
        for (int players = first; players <= LARGEST; players += STEP) {
            Temp_Folder folder;
            Budget_Crowd crowd({players, 35, folder.path.string(), ZORVA_DATA_DIR, {}}, maps);
            const std::string n = "n" + std::to_string(players) + "_";
            if (const std::string why = crowd.Start(std::chrono::seconds(120)); !why.empty()) {
                Tell_Server_Warnings(crowd);
                // Bystanders who were in and were dropped while the crowd came in were harmed by it.
                const int dropped = crowd.Bystanders_Playing() < 2 && why.find("crowd") != std::string::npos
                                        ? 2 - crowd.Bystanders_Playing()
                                        : 0;
                if (dropped == 0)
                    return Cannot_Measure(state, why + " (a crowd of " + std::to_string(players) + ")");
                std::fprintf(stderr, "a crowd of %d: dropped %d bystanders while it came in\n", players, dropped);
                state.counters[n + "server_socket_drops_coming_in"] = Socket_Drops(crowd.Address(1), crowd.Server().Port());
                state.counters[n + "bystanders_dropped"] = dropped;
                state.counters[n + "dropped_coming_in"] = 1;
                tried = players;
                break;
            }
            const double cpu_before = Cpu_Seconds(crowd.Server().Pid());
            state.counters[n + "server_socket_drops_coming_in"] = Socket_Drops(crowd.Address(1), crowd.Server().Port());
            const auto started = std::chrono::steady_clock::now();
            crowd.Watch(std::chrono::seconds(seconds), std::chrono::seconds(5));
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            state.counters[n + "server_cpu_percent"] = 100 * (Cpu_Seconds(crowd.Server().Pid()) - cpu_before) / elapsed;
            state.counters[n + "server_socket_drops_playing"] =
                Socket_Drops(crowd.Address(1), crowd.Server().Port()) - state.counters[n + "server_socket_drops_coming_in"];
            bool unharmed = true;
            std::vector<double> relays;
            for (int which = 0; which < 2; ++which) {
                const Bystander_Figures figures = crowd.Figures(which);
                unharmed = unharmed && figures.stayed && figures.steps_sent > 0 && figures.steps_heard == figures.steps_sent;
                relays.insert(relays.end(), figures.relays_ms.begin(), figures.relays_ms.end());
                state.counters[n + "steps_unheard"] += figures.steps_sent - figures.steps_heard;
                state.counters[n + "bystanders_dropped"] += figures.stayed ? 0 : 1;
            }
            state.counters[n + "relay_ms_p99"] = relays.empty() ? -1 : Percentile(relays, 0.99);
            tried = players;
            std::fprintf(stderr, "a crowd of %d: %s\n", players, unharmed ? "held" : "harmed a bystander");
            if (!unharmed) {
                Tell_Server_Warnings(crowd);
                break;
            }
            held = players;
        }
    }
    state.counters["players_held"] = held;
    state.counters["largest_tried"] = tried;
    state.counters["watched_seconds"] = seconds;
}

} // namespace

BENCHMARK(Crowd_Capacity)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
