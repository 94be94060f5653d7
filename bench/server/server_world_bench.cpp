// The server under a full world: zorva-server alone in its process, 250 bots (the player id space
// holds 255) playing from zorva-bot processes of their own, and two probes in this one. Over the
// measured play it reports the server's share of one core, its memory, the datagrams it sends a
// second (its sendmsg calls, counted by perf), and the relay latency of a move (probe A's send
// until probe B has the relay) next to the round trip of a bare ENet echo server
// (enet_echo_server, its own process) probed at the same pace in the same seconds. Then, with the
// bots gone, the floor of its CPU: a bare ENet host (enet_broadcast_floor, its own process) sending
// 250 listeners in five processes of the game's transport (floor_receivers) the packets probe B
// was sent in the measured seconds, step by step, for as many seconds.
#include "bench/cannot_measure.h"
#include "child_process.h"

#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "net/clock.h"
#include "net/message_catalogue.h"
#include "net/transport_wire.h"
#include "rules/character_rules.h"
#include "server/bot.h"
#include "server/game_store.h"
#include "server/password_hash.h"
#include "server/world_maps.h"
#include "server/world_step.h"
#include "tests/server/server_process.h"
#include "tests/server/temp_folder.h"
#include "world/collision.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int BOTS = 250;
constexpr int BOT_PROCESSES = 5;
// The probes go out every 80 to 120 ms, so that they fall at every point of the server's step
// rather than at one phase of it.
Clock::duration Probe_Interval(std::minstd_rand& random)
{
    return std::chrono::milliseconds(std::uniform_int_distribution<int>(80, 120)(random));
}

double Milliseconds_Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int Environment_Number(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text ? std::max(1, std::atoi(text)) : fallback;
}

double Cpu_Seconds(pid_t pid)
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
double Memory_Mib(pid_t pid, const std::string& key)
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

std::vector<uint8_t> Probe_Move(float x, float y, float target_x, float target_y)
{
    Bit_Stream stream;
    std::string error;
    Build_Player_Moving(stream, GetTime(), x, y, target_x, target_y, error);
    return stream.Bytes();
}

// perf counting the sendmsg and sendto calls of a process over the measured seconds; the sum of
// its counts, or nothing when perf is missing or may not look (not root, no tracepoints).
class Datagram_Counter {
public:
    Datagram_Counter(pid_t pid, int seconds, const std::string& folder, const std::string& name)
        : output(folder + "/" + name + ".csv")
    {
        process = std::make_unique<Child_Process>(
            std::vector<std::string>{"/usr/bin/perf", "stat", "-x", ",", "-o", output, "-e",
                                     "syscalls:sys_enter_sendmsg,syscalls:sys_enter_sendto", "-p",
                                     std::to_string(pid), "--", "sleep", std::to_string(seconds)},
            folder + "/" + name + ".log");
    }
    std::optional<double> Sent()
    {
        if (process->Wait(0) != 0)
            return std::nullopt;
        std::ifstream in(output);
        std::string line;
        double total = 0;
        int counted = 0;
        while (std::getline(in, line)) {
            if (line.find("syscalls:sys_enter_send") == std::string::npos)
                continue;
            char* end = nullptr;
            const double count = std::strtod(line.c_str(), &end);
            if (end == line.c_str())
                return std::nullopt; // "<not supported>" and the like
            total += count;
            ++counted;
        }
        if (counted != 2)
            return std::nullopt;
        return total;
    }

private:
    std::string output;
    std::unique_ptr<Child_Process> process;
};

// A packet probe B was sent: when it arrived, in ms from the start of the measured seconds.
struct Arrival {
    double at_ms;
    size_t bytes;
};

// The arrivals as the floor's steps: one line a server step of the sizes that arrived in it.
std::string Write_Steps(const std::string& path, const std::vector<Arrival>& arrivals, double seconds)
{
    std::vector<std::string> steps(size_t(seconds * 1000 / WORLD_STEP_MS) + 1);
    for (const Arrival& arrival : arrivals) {
        const size_t step = std::min(steps.size() - 1, size_t(arrival.at_ms / WORLD_STEP_MS));
        steps[step] += std::to_string(arrival.bytes) + " ";
    }
    std::ofstream out(path);
    for (const std::string& step : steps)
        out << step << "\n";
    return path;
}

struct Floor_Figures {
    double cpu_percent = 0;
    std::optional<double> datagrams_per_s;
};

// enet_broadcast_floor replaying the steps to BOTS listeners in BOT_PROCESSES processes, measured
// over as many seconds as the server once they are all connected; nothing when it did not start.
// With the server's datagrams a second, the floor keeps to them (0: it sends every peer every step).
std::optional<Floor_Figures> Broadcast_Floor(const std::string& steps_path, double datagrams_per_s, int seconds,
                                             const std::string& folder)
{
    Child_Process floor({ZORVA_BROADCAST_FLOOR_PATH, steps_path, std::to_string(WORLD_STEP_MS), std::to_string(BOTS),
                         std::to_string(std::max(0.0, datagrams_per_s))},
                        "");
    const std::string port_line = floor.First_Line(std::chrono::seconds(10));
    if (port_line.rfind("port ", 0) != 0)
        return std::nullopt;
    std::vector<std::unique_ptr<Child_Process>> receivers;
    for (int i = 0; i < BOT_PROCESSES; ++i)
        receivers.push_back(std::make_unique<Child_Process>(
            std::vector<std::string>{ZORVA_FLOOR_RECEIVERS_PATH, port_line.substr(5), std::to_string(BOTS / BOT_PROCESSES)},
            folder + "/floor-receivers-" + std::to_string(i) + ".log"));
    if (floor.First_Line(std::chrono::seconds(30)) != "ready")
        return std::nullopt;
    std::this_thread::sleep_for(std::chrono::seconds(1)); // the receivers' first pings and static data
    Datagram_Counter datagrams(floor.Pid(), seconds, folder, "floor-perf");
    const double cpu_before = Cpu_Seconds(floor.Pid());
    const auto started = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    Floor_Figures figures;
    figures.cpu_percent = 100 * (Cpu_Seconds(floor.Pid()) - cpu_before) /
                          std::chrono::duration<double>(Clock::now() - started).count();
    if (const std::optional<double> sent = datagrams.Sent())
        figures.datagrams_per_s = *sent / double(seconds);
    receivers.clear();
    return figures;
}

// A raw ENet client of the echo server: one move-sized reliable packet every probe interval,
// waiting on its socket for the echo; the round trips it measured.
std::vector<double> Echo_Round_Trips(uint16_t port, const std::vector<uint8_t>& message, const std::atomic<bool>& running)
{
    std::vector<double> round_trips;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    ENetHost* client = enet_host_create(nullptr, 1, TRANSPORT_CHANNEL_COUNT, 0, 0);
    if (!client)
        return round_trips;
    ENetPeer* peer = enet_host_connect(client, &address, TRANSPORT_CHANNEL_COUNT, TRANSPORT_VERSION);
    ENetEvent event;
    bool connected = false;
    while (running && !connected)
        connected = enet_host_service(client, &event, 100) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
    auto next = Clock::now();
    std::minstd_rand random(7);
    std::optional<Clock::time_point> sent;
    while (running) {
        if (!sent && Clock::now() >= next) {
            enet_peer_send(peer, APPLICATION_CHANNEL, enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE));
            enet_host_flush(client);
            sent = Clock::now();
            next += Probe_Interval(random);
        }
        if (enet_host_service(client, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
            if (sent)
                round_trips.push_back(Milliseconds_Since(*sent));
            sent.reset();
            enet_packet_destroy(event.packet);
        }
    }
    enet_peer_disconnect_now(peer, DISCONNECT_ON_PURPOSE);
    enet_host_destroy(client);
    return round_trips;
}

void World_Under_Bots(benchmark::State& state)
{
    Set_Collision_Diagnostics(false);
    Temp_Folder folder;
    const World_Maps maps = World_Maps::Load(ZORVA_DATA_DIR);
    // ZORVA_BENCH_SPREAD=1: the bots' characters are made beforehand on open places all over the
    // city instead of all on its spawn (they still stand again there after dying), to see the
    // server with players out of each other's view.
    const bool spread = std::getenv("ZORVA_BENCH_SPREAD") != nullptr;
    // The accounts are there before the server starts, all with one hash: the bots' creation
    // requests are answered "taken" at once and only their logins wait for the password workers.
    {
        std::string error;
        auto store = Game_Store::Open(folder.File("bench.db"), error);
        const std::optional<std::string> hash = Hash_Password("benchpass");
        if (!store || !hash) {
            Cannot_Measure(state, "cannot prepare the database");
            return;
        }
        const World_Map* city = maps.Find(0);
        std::minstd_rand places(5);
        for (int i = 0; i < BOTS; ++i) {
            const std::string name = "bench" + std::to_string(i);
            store->Create_Account({name, "Bench", "Bot", "bench@example.org"}, *hash);
            const std::optional<Account_Record> account = store->Find_Account(name);
            for (int attempt = 0; spread && city && account && attempt < 1000; ++attempt) {
                const float x = float(std::uniform_int_distribution<int>(0, int(city->Pixel_Width()) - 32)(places));
                const float y = float(std::uniform_int_distribution<int>(0, int(city->Pixel_Height()) - 48)(places));
                if (city->Feet_Clear(x, y, CHARACTER_WIDTH, CHARACTER_HEIGHT)) {
                    store->Create_Character(account->id, name, {0, x, y}, FULL_HEALTH);
                    break;
                }
            }
        }
        for (const char* probe : {"probeA", "probeB"})
            store->Create_Account({probe, "Bench", "Probe", "bench@example.org"}, *hash);
    }
    Server_Process server(folder.File("bench.db"), ZORVA_DATA_DIR);
    const int seconds = Environment_Number("ZORVA_BENCH_SECONDS", 20);
    const int setup_seconds = Environment_Number("ZORVA_BENCH_SETUP", 180);

    std::vector<std::unique_ptr<Child_Process>> bot_processes;
    for (int i = 0; i < BOT_PROCESSES; ++i) {
        const int per_process = BOTS / BOT_PROCESSES;
        bot_processes.push_back(std::make_unique<Child_Process>(
            std::vector<std::string>{ZORVA_BOT_PATH, "--port", std::to_string(server.Port()), "--count",
                                     std::to_string(per_process), "--prefix", "bench", "--first",
                                     std::to_string(i * per_process), "--password", "benchpass", "--data-dir",
                                     ZORVA_DATA_DIR},
            folder.File("bots-" + std::to_string(i) + ".log")));
    }
    auto probe_settings = [&](const std::string& name) {
        Bot_Settings settings;
        settings.port = server.Port();
        settings.user = settings.character = name;
        settings.password = "benchpass";
        settings.walk_pause_ms = settings.fire_pause_ms = settings.chat_pause_ms = 0;
        return settings;
    };
    Bot sender(probe_settings("probeA"), maps, 1001);
    Bot receiver(probe_settings("probeB"), maps, 1002);
    sender.Start();
    receiver.Start();

    // The probes are driven by one thread of their own from here on, which waits no more than
    // a tenth of a millisecond between two looks at its connections.
    std::atomic<bool> probing{true}, measuring{false};
    std::vector<double> relay_ms;
    std::map<uint16_t, Clock::time_point> sent; // by target x, touched by the probe thread only
    std::vector<Arrival> arrivals;                // what probe B was sent while measuring; probe thread only
    Clock::time_point measured_from;              // written before measuring is set
    receiver.on_message = [&](uint8_t id, const Message_Header&, Bit_Reader& body) {
        if (measuring)
            arrivals.push_back({Milliseconds_Since(measured_from), body.Length_In_Bytes()});
        To_Client::Player_Moving moving;
        if (id != MSGID_PLAYER_MOVING || !Read_Message(body, moving) || moving.player_id != sender.Player_Id())
            return;
        if (auto found = sent.find(moving.target_x); found != sent.end()) {
            if (measuring)
                relay_ms.push_back(Milliseconds_Since(found->second));
            sent.erase(found);
        }
    };
    std::thread probes([&] {
        auto next_probe = Clock::now();
        std::minstd_rand random(11);
        uint16_t sequence = 0;
        while (probing) {
            const uint32_t now = GetTime();
            sender.Update(now);
            receiver.Update(now);
            // The sender's own body never walks: its moves aim a few pixels from where it stands,
            // so that the server's track of it stays within reach of what it reports.
            float x = 0, y = 0;
            if (measuring && Clock::now() >= next_probe && sender.Position(x, y)) {
                const uint16_t target_x = uint16_t(x + float(sequence++ % 32));
                const std::vector<uint8_t> move = Probe_Move(x, y, target_x, y);
                sent[target_x] = Clock::now();
                sender.Connection().Send(move.data(), move.size(), PLAYER_MOVING_DELIVERY.priority,
                                         PLAYER_MOVING_DELIVERY.reliability, PLAYER_MOVING_DELIVERY.channel);
                next_probe += Probe_Interval(random);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    auto stop_probes = [&] {
        probing = false;
        probes.join();
    };

    // Everyone in: the passwords are hashed one after the other on the server's two workers.
    if (!server.Wait_For_Lines(" entered the world as player ", BOTS + 2, std::chrono::seconds(setup_seconds))) {
        stop_probes();
        for (const std::string& line : server.Lines())
            if (line.find("INFO") == std::string::npos || line.find("login") != std::string::npos)
                std::fprintf(stderr, "server: %s\n", line.c_str());
        Cannot_Measure(state, "not every bot got into the world");
        return;
    }

    Child_Process echo_server({ZORVA_ENET_ECHO_PATH}, "");
    const std::string port_line = echo_server.First_Line(std::chrono::seconds(10));
    if (port_line.rfind("port ", 0) != 0) {
        stop_probes();
        Cannot_Measure(state, "the ENet echo server did not start");
        return;
    }
    std::vector<double> echo_ms;
    std::thread echo([&] {
        echo_ms = Echo_Round_Trips(uint16_t(std::atoi(port_line.c_str() + 5)), Probe_Move(1100, 1040, 1100, 1040), probing);
    });

    for (auto _ : state) {
        Datagram_Counter datagrams(server.Pid(), seconds, folder.path.string(), "perf");
        const double cpu_before = Cpu_Seconds(server.Pid());
        const auto started = Clock::now();
        measured_from = started;
        measuring = true;
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        measuring = false;
        const double play_seconds = std::chrono::duration<double>(Clock::now() - started).count();
        const double cpu_seconds = Cpu_Seconds(server.Pid()) - cpu_before;
        state.counters["server_cpu_percent"] = 100 * cpu_seconds / play_seconds;
        state.counters["play_seconds"] = play_seconds;
        const std::optional<double> sent_datagrams = datagrams.Sent();
        state.counters["server_datagrams_per_s"] = sent_datagrams ? *sent_datagrams / double(seconds) : -1;
    }
    stop_probes();
    echo.join();
    const double play_seconds = state.counters["play_seconds"];
    state.counters["probe_packets_per_s"] = double(arrivals.size()) / play_seconds;
    double bytes = 0;
    for (const Arrival& arrival : arrivals)
        bytes += double(arrival.bytes);
    state.counters["probe_bytes_per_s"] = bytes / play_seconds;
    state.counters["bots"] = BOTS;
    state.counters["bots_spread"] = spread ? 1 : 0;
    state.counters["server_rss_mib"] = Memory_Mib(server.Pid(), "VmRSS");
    state.counters["server_peak_rss_mib"] = Memory_Mib(server.Pid(), "VmHWM");
    state.counters["move_relay_ms_p50"] = Percentile(relay_ms, 0.5);
    state.counters["move_relay_ms_p99"] = Percentile(relay_ms, 0.99);
    state.counters["move_relays_measured"] = double(relay_ms.size());
    state.counters["echo_rtt_ms_p50"] = Percentile(echo_ms, 0.5);
    state.counters["echo_rtt_ms_p99"] = Percentile(echo_ms, 0.99);
    state.counters["echo_rtts_measured"] = double(echo_ms.size());
    sender.Stop();
    receiver.Stop();

    // The bots leave first: the floor and its listeners then have the machine as the server and
    // the bots had it (the server stays, with nobody connected).
    bot_processes.clear();
    const std::optional<Floor_Figures> floor =
        Broadcast_Floor(Write_Steps(folder.File("floor-steps.txt"), arrivals, play_seconds),
                        state.counters["server_datagrams_per_s"], seconds, folder.path.string());
    state.counters["floor_cpu_percent"] = floor ? floor->cpu_percent : -1;
    state.counters["floor_datagrams_per_s"] = floor && floor->datagrams_per_s ? *floor->datagrams_per_s : -1;
}

} // namespace

BENCHMARK(World_Under_Bots)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
