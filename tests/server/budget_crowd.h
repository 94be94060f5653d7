#pragma once
// A crowd of players each sending as much as a player's budgets let through (moves, shots, chat
// lines), from five loopback addresses standing in for many, around two bystanders who only
// walk a step now and then and listen. Each bystander's steps are timed until the other hears
// them, so a test or a benchmark can tell whether the crowd harmed them.
//
// Addresses: 127.0.B.1 the server, 127.0.B.2 to .6 the crowd (zorva-bot processes), .7 and .8
// the bystanders (in this process). The accounts are made beforehand with a cheap hash (the
// server checks each with the limits its hash string names), so that a hundred logins take the
// server's password threads milliseconds rather than most of a test.
#include "bot/bot.h"
#include "tests/server/server_process.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

class World_Maps;

struct Budget_Crowd_Settings {
    int players = 100;         // the crowd, shared out over its five addresses
    int address_block = 34;    // B of 127.0.B.x
    std::string folder;        // the database and the logs
    std::string data_dir;      // the map files (the game's own city)
    std::vector<std::string> server_options; // more of zorva-server's options
};

// What one bystander went through while watched.
struct Bystander_Figures {
    bool stayed = false;              // still playing at the end
    int steps_sent = 0;               // its steps the other should have heard
    int steps_heard = 0;              // of those, heard by the other
    std::vector<double> relays_ms;    // each step heard, from sending to the other hearing it
    uint64_t packets_received = 0;    // what the server sent it while watched
};

class Budget_Crowd {
public:
    static constexpr int ADDRESSES = 5;

    Budget_Crowd(Budget_Crowd_Settings settings, const World_Maps& maps);
    ~Budget_Crowd(); // the crowd's processes are stopped and waited for
    Budget_Crowd(const Budget_Crowd&) = delete;
    Budget_Crowd& operator=(const Budget_Crowd&) = delete;

    // The server, the bystanders and the crowd, until everyone plays; "" or why not.
    std::string Start(std::chrono::seconds limit);
    // The bystanders step at each other for the time given, then wait (up to settle) for their
    // last steps to be heard.
    void Watch(std::chrono::seconds time, std::chrono::seconds settle);
    Bystander_Figures Figures(int bystander);
    int Bystanders_Playing(); // now: a crowd that did not all get in may have dropped them
    Server_Process& Server() { return *server; }
    std::string Address(int last) const;

private:
    struct Bystander;
    int Share(int address) const; // of the crowd, from the address of that index
    bool Crowd_Plays();
    void Bystanders_Loop();

    const Budget_Crowd_Settings settings;
    const World_Maps& maps;
    std::unique_ptr<Server_Process> server;
    std::vector<pid_t> crowd; // zorva-bot processes of this object's own
    std::vector<std::string> crowd_logs;

    std::mutex mutex; // the bystanders and their figures
    std::vector<std::unique_ptr<Bystander>> bystanders;
    bool stepping = false;
    std::atomic<bool> running{true};
    std::thread loop;
};
