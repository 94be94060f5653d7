// The server under full worlds (world_under_bots.h): one world of 250 bots; four such worlds at
// once on one machine, sharing one PostgreSQL store or each with an SQLite file of its own; and one
// full world (254 players, the most the server takes) for a minute. Each world's server and its CPU floor take turns in the same
// minutes; the probes time the relay of a move beside a bare ENet echo in the server's turns.
//   ZORVA_BENCH_SETUP  the most seconds the bots may take to get in (default 180)
//   ZORVA_BENCH_FULL_SECONDS  the full world's play (default 60)
//   ZORVA_BENCH_SPREAD=1  the bots' characters made beforehand all over the city
#include "bench/cannot_measure.h"
#include "process_figures.h"
#include "world_under_bots.h"

#include "net/transport_wire.h"
#include "server/server_options.h"
#include "server/common/world_maps.h"
#include "server/world_step.h"
#include "tests/server/temp_folder.h"
#include "tests/server/test_postgres.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The turns in which the server and its floor are measured side by side; the probes stop a little
// before a turn ends, so that their last relay is in before the figures are taken.
constexpr double TURN_SECONDS = 5, PROBE_SECONDS = 4.7;
constexpr int MOST_TURNS = 14;

int Environment_Number(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text ? std::max(1, std::atoi(text)) : fallback;
}

void Sleep_Seconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The characters table's updates so far (the store's saves), as PostgreSQL counts them.
std::optional<double> Character_Updates(const std::string& uri)
{
    PGconn* connection = PQconnectdb(uri.c_str());
    std::optional<double> updates;
    if (PQstatus(connection) == CONNECTION_OK) {
        PGresult* result = PQexec(connection, "SELECT n_tup_upd FROM pg_stat_user_tables WHERE relname = 'characters'");
        if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1)
            updates = std::atof(PQgetvalue(result, 0, 0));
        PQclear(result);
    }
    PQfinish(connection);
    return updates;
}

// The worlds, their processes started and every player in; nothing, with the run marked, when
// one could not start.
std::vector<std::unique_ptr<World_Under_Bots>> Start_Worlds(benchmark::State& state, const World_Maps& maps,
                                                            std::vector<World_Settings> settings)
{
    std::vector<std::unique_ptr<World_Under_Bots>> worlds;
    std::string why;
    for (World_Settings& world : settings) {
        worlds.push_back(std::make_unique<World_Under_Bots>(world, maps));
        if (why.empty())
            why = worlds.back()->Make_Accounts();
    }
    for (auto& world : worlds)
        if (why.empty())
            why = world->Start();
    const auto setup = std::chrono::seconds(Environment_Number("ZORVA_BENCH_SETUP", 180));
    for (auto& world : worlds)
        if (why.empty())
            why = world->Wait_Until_In(setup);
    for (auto& world : worlds)
        if (why.empty())
            why = world->Start_Floor();
    if (why.empty())
        return worlds;
    Cannot_Measure(state, why);
    return {};
}

// A first turn that only tells each floor what its server sends, then the measured turns, until
// every world's probe has sent its moves.
void Take_Turns(std::vector<std::unique_ptr<World_Under_Bots>>& worlds)
{
    auto all = [&](auto action) {
        for (auto& world : worlds)
            action(*world);
    };
    for (int turn = 0; turn < MOST_TURNS; ++turn) {
        const bool probed = std::all_of(worlds.begin(), worlds.end(), [](const auto& world) {
            return world->Probe_Moves_Sent() >= World_Under_Bots::PROBE_MOVES;
        });
        if (probed)
            break;
        all([&](World_Under_Bots& w) { w.Begin_Turn(TURN_SECONDS, turn == 0 ? 0 : PROBE_SECONDS); });
        Sleep_Seconds(TURN_SECONDS);
        all([&](World_Under_Bots& w) { w.End_Turn(turn > 0); });
        all([](World_Under_Bots& w) { w.Tell_Floor(); });
    }
}

// Each world's figures as counters "wN_...", and the sums over the worlds.
void Report_Worlds(benchmark::State& state, std::vector<std::unique_ptr<World_Under_Bots>>& worlds)
{
    const double steps_per_second = 1000.0 / WORLD_STEP_MS;
    double cpu_percent = 0, floor_cpu_percent = 0, resident = 0;
    int players = 0;
    for (size_t i = 0; i < worlds.size(); ++i) {
        World_Under_Bots& world = *worlds[i];
        const std::string w = "w" + std::to_string(i) + "_";
        const Side_Figures& server = world.Server();
        const Side_Figures& floor = world.Floor();
        auto per_step = [&](double total, double seconds, bool counted) {
            return counted && seconds > 0 ? total / (seconds * steps_per_second) : -1;
        };
        state.counters[w + "server_cpu_percent"] = 100 * server.cpu_seconds / server.seconds;
        state.counters[w + "floor_cpu_percent"] =
            floor.seconds > 0 && floor.datagrams_counted ? 100 * floor.cpu_seconds / floor.seconds : -1;
        state.counters[w + "server_datagrams_per_step"] = per_step(server.datagrams, server.seconds, server.datagrams_counted);
        state.counters[w + "floor_datagrams_per_step"] = per_step(floor.datagrams, floor.seconds, floor.datagrams_counted);
        state.counters[w + "server_packets_per_step"] = per_step(server.packets, server.seconds, server.packets_counted);
        state.counters[w + "floor_packets_per_step"] = per_step(floor.packets, floor.seconds, floor.packets_counted);
        state.counters[w + "server_bytes_per_packet"] = server.packets > 0 ? server.bytes / server.packets : 0;
        state.counters[w + "probe_packets_per_step"] = per_step(world.Probe_Packets(), server.seconds, true);
        state.counters[w + "measured_seconds"] = server.seconds;
        const std::vector<double> relays = world.Relays_Ms(), echoes = world.Echoes_Ms();
        state.counters[w + "moves_sent"] = world.Probe_Moves_Sent();
        state.counters[w + "moves_relayed"] = double(relays.size());
        state.counters[w + "relay_ms_p50"] = Percentile(relays, 0.5);
        state.counters[w + "relay_ms_p99"] = Percentile(relays, 0.99);
        state.counters[w + "echoes"] = double(echoes.size());
        state.counters[w + "echo_ms_p50"] = Percentile(echoes, 0.5);
        state.counters[w + "echo_ms_p99"] = Percentile(echoes, 0.99);
        state.counters[w + "server_rss_mib"] = Memory_Mib(world.Server_Pid(), "VmRSS");
        state.counters[w + "server_peak_rss_mib"] = Memory_Mib(world.Server_Pid(), "VmHWM");
        state.counters[w + "thrown_out"] = double(world.Server_Lines_With(" thrown out: "));
        cpu_percent += state.counters[w + "server_cpu_percent"];
        floor_cpu_percent += state.counters[w + "floor_cpu_percent"];
        resident += state.counters[w + "server_rss_mib"];
        players += world.Players();
    }
    state.counters["worlds"] = double(worlds.size());
    state.counters["players_per_world"] = worlds.empty() ? 0 : worlds.front()->Players();
    state.counters["total_server_cpu_percent"] = cpu_percent;
    state.counters["total_floor_cpu_percent"] = floor_cpu_percent;
    state.counters["memory_per_player_kib"] = players ? 1024 * resident / players : 0;
}

std::vector<World_Settings> Worlds_Of(const Temp_Folder& folder, int count, const std::string& database)
{
    std::vector<World_Settings> settings;
    for (int i = 0; i < count; ++i) {
        World_Settings world;
        world.index = i;
        world.database = database;
        world.folder = (folder.path / ("world" + std::to_string(i))).string();
        world.spread = std::getenv("ZORVA_BENCH_SPREAD") != nullptr;
        std::filesystem::create_directories(world.folder);
        settings.push_back(world);
    }
    return settings;
}

void Worlds_Under_Bots(benchmark::State& state, int count, bool postgresql)
{
    Temp_Folder folder;
    const World_Maps maps = World_Maps::Load(ZORVA_DATA_DIR);
    std::string database;
    if (postgresql) {
        std::string why;
        Test_Postgres* server = Test_Postgres::Shared(why);
        database = server ? server->New_Database(why) : "";
        if (database.empty())
            return Cannot_Measure(state, why);
    }
    auto worlds = Start_Worlds(state, maps, Worlds_Of(folder, count, database));
    if (worlds.empty())
        return;
    std::optional<double> updates_before, updates_after;
    for (auto _ : state) {
        if (postgresql)
            updates_before = Character_Updates(database);
        Take_Turns(worlds);
        if (postgresql)
            updates_after = Character_Updates(database);
    }
    Report_Worlds(state, worlds);
    const double seconds = worlds.front()->Server().seconds; // the servers ran in their turns only
    state.counters["store_saves_per_s"] =
        updates_before && updates_after && seconds > 0 ? (*updates_after - *updates_before) / seconds : -1;
}

void One_World(benchmark::State& state)
{
    Worlds_Under_Bots(state, 1, false);
}

void Four_Worlds(benchmark::State& state, bool postgresql)
{
    Worlds_Under_Bots(state, 4, postgresql);
}

// A full world for a minute without a stop (as many players as the server takes in its world by
// default, the probes among them): who is thrown out, and the server's memory every 10 s.
void Full_World(benchmark::State& state)
{
    Temp_Folder folder;
    const World_Maps maps = World_Maps::Load(ZORVA_DATA_DIR);
    std::vector<World_Settings> settings = Worlds_Of(folder, 1, "");
    settings.front().bots = Server_Options{}.max_players - 2;
    settings.front().floor = false;
    auto worlds = Start_Worlds(state, maps, settings);
    if (worlds.empty())
        return;
    World_Under_Bots& world = *worlds.front();
    const int seconds = Environment_Number("ZORVA_BENCH_FULL_SECONDS", 60);
    std::vector<double> resident;
    for (auto _ : state) {
        world.Begin_Turn(seconds, seconds - (TURN_SECONDS - PROBE_SECONDS));
        for (int at = 0; at <= seconds; at += 10) {
            resident.push_back(Memory_Mib(world.Server_Pid(), "VmRSS"));
            if (at < seconds)
                std::this_thread::sleep_for(std::chrono::seconds(std::min(10, seconds - at)));
        }
        world.End_Turn(true);
    }
    Report_Worlds(state, worlds);
    state.counters["left_the_world"] = double(world.Server_Lines_With(" left the world"));
    state.counters["rss_first_mib"] = resident.front();
    state.counters["rss_last_mib"] = resident.back();
    state.counters["rss_most_mib"] = *std::max_element(resident.begin(), resident.end());
    state.counters["play_seconds"] = seconds;
}

} // namespace

BENCHMARK(One_World)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(Four_Worlds, postgresql, true)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(Four_Worlds, sqlite, false)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(Full_World)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
