#pragma once
// One world of the server benchmark, every process of it on a loopback address of its own
// (127.0.0.B+1 to B+6, B = 100 + 10 x index), so that none binds a port on an address another
// program listens on: zorva-server (+1), its bots in zorva-bot processes (+2, the server's trusted
// address), two probes and a raw ENet echo prober in this process (+3), the ENet echo server (+4),
// and the CPU floor: enet_broadcast_floor (+5) and its listeners in floor_receivers processes (+6).
//
// The server and its floor run side by side and are measured over the same seconds, in turns of a
// few seconds: in each turn the floor sends its listeners what the server sent in the turn before
// (its datagrams, its packets and their mean size, a second), so both meet the same load at the
// same moments, each with the other's beside it. (Stopping one side while the other is measured
// does not work: a world whose server and bots were stopped for 3 s came back with its bots out of
// reach of where the server had them, thousands of warnings, and the server's CPU going from 18 to
// 86 % and then to 4 % as the bots fell away.) In each turn probe A moves every 120 to 180 ms (so
// that the moves fall at every point of the server's step) until 200 moves are sent, probe B,
// among the bots, times their relay, and the echo prober times a bare ENet echo at the same pace.
// Probe A's moves are timed only while it stands near B and in its view; when either was shot and
// stood again far off, A walks back to B on the same schedule, and those moves are not counted.
#include "child_process.h"

#include "bot/bot.h"
#include "tests/server/server_process.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class World_Maps;

struct World_Settings {
    int index = 0;
    int bots = 250;
    int bot_processes = 5;
    std::string database; // a PostgreSQL URI; "" an SQLite file of the world's own
    std::string folder;   // logs, the SQLite file, the floor's figures
    bool spread = false;  // the bots' characters made beforehand all over the city
    bool floor = true;
};

// Sums over the turns measured.
struct Side_Figures {
    double seconds = 0, cpu_seconds = 0;
    double datagrams = 0;
    bool datagrams_counted = true; // every turn's datagrams were counted
    double packets = 0, bytes = 0;
    bool packets_counted = true;
};

class World_Under_Bots {
public:
    static constexpr int PROBE_MOVES = 200;

    World_Under_Bots(World_Settings settings, const World_Maps& maps);
    ~World_Under_Bots();
    World_Under_Bots(const World_Under_Bots&) = delete;
    World_Under_Bots& operator=(const World_Under_Bots&) = delete;

    std::string Address(int offset) const; // 127.0.0.B+offset

    // Each answers "" or why it could not.
    std::string Make_Accounts();
    std::string Start(); // the server and the bots
    std::string Wait_Until_In(std::chrono::seconds limit); // the bots, then the probes

    std::string Start_Floor(); // the echo server, the floor and its listeners

    // A turn of both: the probes move until probe_seconds into it; counted, its figures add to
    // the sums (a first turn only tells the floor what to send).
    void Begin_Turn(double seconds, double probe_seconds);
    void End_Turn(bool counted);
    // What the server sent in the latest turn, to the floor.
    void Tell_Floor();

    int Probe_Moves_Sent();
    const Side_Figures& Server() const { return server_figures; }
    const Side_Figures& Floor() const { return floor_figures; }
    std::vector<double> Relays_Ms();
    std::vector<double> Echoes_Ms();
    pid_t Server_Pid() const { return server ? server->Pid() : -1; }
    int Players() const { return settings.bots + 2; }
    // Server log lines holding text, from the start.
    size_t Server_Lines_With(const std::string& text);
    // The players' packets a second probe B was sent (over the server's turns).
    double Probe_Packets() const { return probe_packets; }

private:
    struct Turn {
        double cpu_before = 0, floor_cpu_before = 0;
        std::chrono::steady_clock::time_point started;
        std::unique_ptr<class Datagram_Counter> datagrams;
        std::optional<std::pair<uint64_t, uint64_t>> received_before; // packets, bytes
        std::optional<uint64_t> floor_packets_before, floor_datagrams_before;
    };
    std::optional<std::pair<uint64_t, uint64_t>> Received_By_Players();
    std::optional<std::pair<uint64_t, uint64_t>> Floor_Report();
    void Start_Probes();
    bool In_Receivers_View(float x, float y) const;
    void Keep_Walker(uint32_t now);
    void Probe_Loop();
    void Echo_Loop(uint16_t port);

    const World_Settings settings;
    const World_Maps& maps;
    std::string database;
    std::unique_ptr<Server_Process> server;
    std::vector<std::unique_ptr<Child_Process>> bot_processes;
    std::unique_ptr<Child_Process> echo_server, floor;
    std::vector<std::unique_ptr<Child_Process>> listeners;
    std::unique_ptr<Bot> sender, receiver;

    std::mutex probe_mutex; // everything of the probes below
    bool probing = false;
    std::chrono::steady_clock::time_point next_probe, probe_until;
    int probe_moves = 0;
    uint16_t sequence = 0;
    std::map<uint16_t, std::chrono::steady_clock::time_point> moves_sent; // by target x
    std::vector<double> relays_ms, echoes_ms;
    uint64_t receiver_packets_before = 0;
    double probe_packets = 0;
    // Probe A as it walks back: its own body, walked as every bot walks its own, because the
    // Bot's stands still and is moved only where the server stands it (entering, dying).
    std::optional<Body> walker;
    bool sender_stood_again = false;
    uint32_t walked_at = 0;
    int walk_moves = 0;
    Collision_World walk_world{nullptr};

    std::atomic<bool> running{true};
    std::thread probe_thread, echo_thread;

    Turn turn;
    Side_Figures server_figures, floor_figures;
    double last_datagrams_per_s = -1, last_packets_per_s = 0, last_bytes_per_packet = 0;
};
