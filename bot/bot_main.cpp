// zorva-bot: headless players for a living world and for load tests. See docs/bots.md.
#include "game/clock.h"
#include "bot/bot.h"
#include "bot/bot_options.h"
#include "server/common/default_data_dir.h"
#include "server/common/server_log.h"
#include "server/common/world_maps.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iostream>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {
// The signal handlers do nothing but set these flags, and the main loop acts on them. The type is
// one that a handler may write while the loop reads it.
volatile std::sig_atomic_t stop_requested = 0;
volatile std::sig_atomic_t count_requested = 0;
void Request_Stop(int)
{
    stop_requested = 1;
}

// Why the bots that are not playing are not, by count: "12 no answer to its connection (...)".
std::string Reasons(const std::vector<std::unique_ptr<Bot>>& bots)
{
    std::map<std::string, int> why;
    for (const auto& bot : bots)
        if (bot->Current_State() != Bot::State::Playing)
            ++why[bot->Current_State() == Bot::State::Gone ? bot->Problem() : "still on their way"];
    std::string reasons;
    for (const auto& [problem, count] : why)
        reasons += (reasons.empty() ? "" : "; ") + std::to_string(count) + " " + problem;
    return reasons;
}

// "8 of 20 bots entered the world; 12 did not: 12 no answer to its connection (...)", with a
// word on the server's limits that are the likely cause.
std::string Summary(const std::vector<std::unique_ptr<Bot>>& bots)
{
    const auto entered = std::count_if(bots.begin(), bots.end(), [](const auto& bot) { return bot->Has_Played(); });
    return std::to_string(entered) + " of " + std::to_string(bots.size()) + " bots entered the world; " +
           std::to_string(bots.size() - size_t(entered)) + " did not: " + Reasons(bots) +
           ". From one address a server by default allows 8 connections at once, 5 attempts a"
           " second and 10 new accounts an hour (zorva-server --sessions-per-address,"
           " --connects-per-second, --accounts-per-hour; --trusted-address for bots on its own machine)";
}

void Request_Count(int)
{
    count_requested = 1;
}
}

int main(int argc, char** argv)
{
    const Parsed_Bot_Options parsed = Parse_Bot_Options(std::vector<std::string>(argv + 1, argv + argc),
                                                       Default_Data_Dir(Running_Program_Path(), ZORVA_DATA_DIR));
    // Help ends with status 0, wrong options with 2, and failures after this point with 1.
    if (parsed.help) {
        std::cout << Bot_Usage(argv[0]);
        return 0;
    }
    if (!parsed.ok) {
        std::cerr << argv[0] << ": " << parsed.error << "\n" << Bot_Usage(argv[0]);
        return 2;
    }
    const Bot_Options& options = parsed.options;
    const World_Maps maps = World_Maps::Load(options.data_dir);
    // Without the grid of its map a bot could enter the world but would neither walk nor act, so
    // this ends before any connection is made.
    if (maps.Count() == 0) {
        Log_Error("no map files in " + options.data_dir + " (see --data-dir)");
        return 1;
    }
    Log_Info("world: " + std::to_string(maps.Count()) + " maps");
    std::signal(SIGINT, Request_Stop);
    std::signal(SIGTERM, Request_Stop);
    // A load test reads off what the server sent this process's bots between two of its SIGUSR1s.
    std::signal(SIGUSR1, Request_Count);

    // Declared after maps, which each bot holds by reference, so the bots are destroyed first.
    std::vector<std::unique_ptr<Bot>> bots;
    // One pacer for the whole fleet: at 4 a second the slots are 250 ms apart, so 20 bots need at
    // least 19 * 250 = 4750 ms to start their first connections.
    Connect_Pacer pacer(options.connects_per_second);
    std::random_device seed;
    for (int i = 0; i < options.count; ++i) {
        Bot_Settings settings;
        settings.host = options.host;
        settings.port = options.port;
        settings.local_address = options.local_address;
        // Account and character share one name. With prefix bot and first 1 the names run bot1,
        // bot2 and so on; a second process needs a first number beyond this one's last to avoid
        // sharing accounts.
        settings.user = settings.character = options.prefix + std::to_string(options.first + i);
        settings.password = options.password;
        settings.walk_pause_ms = options.walk_ms;
        settings.fire_pause_ms = options.fire_ms;
        settings.chat_pause_ms = options.chat_ms;
        settings.click_pause_ms = options.click_ms;
        // Each bot gets its own seed, so that their walks, pauses and shots differ.
        bots.push_back(std::make_unique<Bot>(settings, maps, seed(), &pacer));
        bots.back()->Start();
    }
    Log_Info(std::to_string(bots.size()) + " bots connecting to " + options.host + " port " + std::to_string(options.port));

    const uint32_t started = GetTime();
    size_t playing_told = 0;
    // With 0 seconds, only a signal or one of the failures below ends the loop.
    while (!stop_requested && (options.seconds == 0 || GetTime() - started < options.seconds * 1000u)) {
        const uint32_t now = GetTime();
        size_t playing = 0, gone = 0, never_played = 0;
        for (auto& bot : bots) {
            // All bots get the same time in a pass, and those earlier in the list ask the pacer
            // first.
            bot->Update(now);
            playing += bot->Current_State() == Bot::State::Playing;
            gone += bot->Current_State() == Bot::State::Gone;
            never_played += bot->Current_State() == Bot::State::Gone && !bot->Has_Played();
        }
        // Reports every 25th bot and the full count: 60 bots give lines at 25, 50 and 60.
        // playing_told keeps an unchanged count from being logged on every pass.
        if (playing != playing_told && (playing == bots.size() || playing % 25 == 0)) {
            Log_Info(std::to_string(playing) + " of " + std::to_string(bots.size()) + " bots in the world");
            playing_told = playing;
        }
        if (count_requested) {
            // Cleared before the totals are added up, so a signal arriving meanwhile gets its own
            // line on the next pass. The totals run from the start, and the traffic between two
            // signals is their difference.
            count_requested = 0;
            uint64_t packets = 0, bytes = 0;
            for (const auto& bot : bots) {
                packets += bot->Packets_Received();
                bytes += bot->Bytes_Received();
            }
            Log_Info("received " + std::to_string(packets) + " packets, " + std::to_string(bytes) + " bytes");
        }
        if (gone == bots.size()) {
            Log_Error("every bot has gone: " + Reasons(bots));
            return 1;
        }
        // Every bot that is not playing has given up, some without ever getting in: a fleet short
        // of its count is a failure to say, not one to play on with.
        if (never_played > 0 && playing + gone == bots.size()) {
            Log_Error(Summary(bots));
            for (auto& bot : bots)
                bot->Stop();
            return 1;
        }
        // Keeps the loop from taking a whole processor, at the cost of up to about 5 ms before a
        // packet or signal is noticed.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const bool all_played = std::all_of(bots.begin(), bots.end(), [](const auto& bot) { return bot->Has_Played(); });
    // Written before the bots are stopped, while their states still tell who was on the way.
    if (!all_played)
        Log_Error(Summary(bots));
    for (auto& bot : bots)
        bot->Stop();
    Log_Info("bots stopped");
    return all_played ? 0 : 1;
}
