// The server under a full world: 250 bots walking and firing on one server (the player id space
// holds 255), two probes besides them. Reports the server's CPU per second of play and its memory,
// and the relay latency of moves (probe A's move order until probe B has its relay) next to the
// transport's own round trip (B's clock pings) measured in the same run.
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "net/clock.h"
#include "net/message_catalogue.h"
#include "server/bot.h"
#include "server/game_store.h"
#include "server/password_hash.h"
#include "server/world_maps.h"
#include "tests/server/server_process.h"
#include "tests/server/temp_folder.h"
#include "world/collision.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int BOTS = 250;

double Server_Cpu_Seconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2)); // after the command name
    std::string skip;
    for (int i = 3; i < 14; ++i)
        fields >> skip;
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / double(sysconf(_SC_CLK_TCK));
}

// A line of /proc/PID/status in MiB ("VmRSS", "VmHWM").
double Server_Memory_Mib(pid_t pid, const std::string& key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::atof(line.c_str() + key.size() + 1) / 1024.0;
    return 0;
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

void Update_All(std::vector<std::unique_ptr<Bot>>& bots)
{
    const uint32_t now = GetTime();
    for (auto& bot : bots)
        bot->Update(now);
}

void World_Under_Bots(benchmark::State& state)
{
    Set_Collision_Diagnostics(false);
    Temp_Folder folder;
    // The accounts are there before the server starts, all with one hash: the bots' creation
    // requests are answered "taken" at once and only their logins wait for the password workers.
    {
        std::string error;
        auto store = Game_Store::Open(folder.File("bench.db"), error);
        const std::optional<std::string> hash = Hash_Password("benchpass");
        if (!store || !hash) {
            state.SkipWithError("cannot prepare the database");
            return;
        }
        for (int i = 0; i < BOTS; ++i)
            store->Create_Account({"bench" + std::to_string(i), "Bench", "Bot", "bench@example.org"}, *hash);
        for (const char* probe : {"probeA", "probeB"})
            store->Create_Account({probe, "Bench", "Probe", "bench@example.org"}, *hash);
    }
    Server_Process server(folder.File("bench.db"), ZORVA_DATA_DIR);
    const World_Maps maps = World_Maps::Load(ZORVA_DATA_DIR);
    const char* seconds_text = std::getenv("ZORVA_BENCH_SECONDS");
    const int seconds = seconds_text ? std::max(1, std::atoi(seconds_text)) : 20;

    auto settings_of = [&](const std::string& name, bool plays) {
        Bot_Settings settings;
        settings.port = server.Port();
        settings.user = settings.character = name;
        settings.password = "benchpass";
        if (!plays)
            settings.walk_pause_ms = settings.fire_pause_ms = settings.chat_pause_ms = 0;
        return settings;
    };
    std::vector<std::unique_ptr<Bot>> bots;
    for (int i = 0; i < BOTS; ++i)
        bots.push_back(std::make_unique<Bot>(settings_of("bench" + std::to_string(i), true), maps, uint32_t(i + 1)));
    bots.push_back(std::make_unique<Bot>(settings_of("probeA", false), maps, 1001));
    bots.push_back(std::make_unique<Bot>(settings_of("probeB", false), maps, 1002));
    Bot& sender = *bots[BOTS];
    Bot& receiver = *bots[BOTS + 1];
    for (auto& bot : bots)
        bot->Start();

    // Everyone in: the passwords are hashed one after the other on the server's two workers.
    const auto deadline = Clock::now() + std::chrono::seconds(std::getenv("ZORVA_BENCH_SETUP") ? std::atoi(std::getenv("ZORVA_BENCH_SETUP")) : 180);
    size_t playing = 0;
    auto next_report = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        Update_All(bots);
        playing = size_t(std::count_if(bots.begin(), bots.end(),
                                       [](auto& bot) { return bot->Current_State() == Bot::State::Playing; }));
        if (playing == bots.size())
            break;
        if (Clock::now() >= next_report) {
            int states[8] = {};
            for (auto& bot : bots)
                ++states[int(bot->Current_State())];
            std::fprintf(stderr, "%zu of %zu bots in the world (connecting %d, creating %d, logging in %d, listing %d, "
                         "creating a character %d, entering %d, gone %d)\n", playing, bots.size(), states[0], states[1],
                         states[2], states[3], states[4], states[5], states[7]);
            next_report += std::chrono::seconds(10);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (playing != bots.size()) {
        for (const std::string& line : server.Lines())
            if (line.find("INFO") == std::string::npos || line.find("login") != std::string::npos)
                std::fprintf(stderr, "server: %s\n", line.c_str());
        state.SkipWithError("not every bot got into the world");
        return;
    }

    std::map<uint16_t, Clock::time_point> sent; // by target x
    std::vector<double> relay_ms, round_trip_ms;
    receiver.on_message = [&](uint8_t id, const Message_Header&, Bit_Reader& body) {
        To_Client::Player_Moving moving;
        if (id != MSGID_PLAYER_MOVING || !Read_Message(body, moving) || moving.player_id != sender.Player_Id())
            return;
        if (auto found = sent.find(moving.target_x); found != sent.end()) {
            relay_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - found->second).count());
            sent.erase(found);
        }
    };
    // The sender never walks: a report of where it stands fits the track the server keeps of it.
    float sender_x = 0, sender_y = 0;

    for (auto _ : state) {
        const double cpu_before = Server_Cpu_Seconds(server.Pid());
        const auto started = Clock::now();
        auto next_probe = started;
        uint16_t sequence = 0;
        while (Clock::now() - started < std::chrono::seconds(seconds)) {
            Update_All(bots);
            if (Clock::now() >= next_probe) {
                sender.Position(sender_x, sender_y);
                const uint16_t target_x = uint16_t(1100 + sequence++ % 200);
                Bit_Stream stream;
                std::string error;
                if (Build_Player_Moving(stream, GetTime(), sender_x, sender_y, target_x, 1040, error)) {
                    sent[target_x] = Clock::now();
                    sender.Connection().Send(stream, PLAYER_MOVING_DELIVERY.priority, PLAYER_MOVING_DELIVERY.reliability,
                                             PLAYER_MOVING_DELIVERY.channel);
                }
                if (const uint32_t ping = receiver.Connection().GetLastPing())
                    round_trip_ms.push_back(double(ping));
                next_probe += std::chrono::milliseconds(100);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double play_seconds = std::chrono::duration<double>(Clock::now() - started).count();
        const double cpu_seconds = Server_Cpu_Seconds(server.Pid()) - cpu_before;
        state.counters["server_cpu_ms_per_s"] = 1000 * cpu_seconds / play_seconds;
        state.counters["play_seconds"] = play_seconds;
    }
    uint32_t moves = 0, shots = 0;
    for (int i = 0; i < BOTS; ++i) {
        moves += bots[size_t(i)]->Moves_Sent();
        shots += bots[size_t(i)]->Shots_Sent();
    }
    state.counters["bots"] = BOTS;
    state.counters["bot_moves"] = moves;
    state.counters["bot_shots"] = shots;
    state.counters["server_rss_mib"] = Server_Memory_Mib(server.Pid(), "VmRSS");
    state.counters["server_peak_rss_mib"] = Server_Memory_Mib(server.Pid(), "VmHWM");
    state.counters["move_relay_ms_median"] = Percentile(relay_ms, 0.5);
    state.counters["move_relay_ms_p99"] = Percentile(relay_ms, 0.99);
    state.counters["move_relays_measured"] = double(relay_ms.size());
    state.counters["transport_rtt_ms_median"] = Percentile(round_trip_ms, 0.5);
    state.counters["transport_rtt_ms_p99"] = Percentile(round_trip_ms, 0.99);
    for (auto& bot : bots)
        bot->Stop();
}

} // namespace

BENCHMARK(World_Under_Bots)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
