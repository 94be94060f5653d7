// A fresh player's login, from the request leaving to its reply arriving, on a real server whose
// password threads two connections from each of seven addresses keep busy logging in over and
// over (tests/server/login_repeaters.h), against the same login on the same kind of server with
// nobody else logging in: the same request, the same check of a real password hash, the same
// round trip. Every login comes from an address of its own that has had no check yet.
#include "bench/cannot_measure.h"
#include "server/store/game_store.h"
#include "server/store/password_hash.h"
#include "tests/server/login_repeaters.h"
#include "tests/server/server_process.h"
#include "tests/server/temp_folder.h"
#include "tests/server/test_maps.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>

namespace {

constexpr int REPEATING_ADDRESSES = 7;

// 127.0.36.10 onwards: a new address for every login measured, in every run of the program.
std::string Fresh_Address()
{
    static int next = 0;
    const int n = next++;
    return "127.0." + std::to_string(36 + n / 240) + "." + std::to_string(10 + n % 240);
}

void Fresh_Login(benchmark::State& state, bool beside_repeaters)
{
    Temp_Folder folder;
    const std::string database = folder.File("zorva.db");
    {
        std::string error;
        std::unique_ptr<Game_Store> store = Game_Store::Open(database, error);
        const std::optional<std::string> hash = Hash_Password("secret");
        if (!store || !hash)
            return Cannot_Measure(state, "cannot prepare the database: " + error);
        for (int n = 0; n < 2 * REPEATING_ADDRESSES; ++n)
            store->Create_Account({"repeat" + std::to_string(n), "", "", ""}, *hash);
        store->Create_Account({"fresh", "", "", ""}, *hash);
    }
    Write_Test_City(folder.File("cityA.map"), {{"spawn", 320, 224}});
    Server_Process server(database, folder.path.string(), {"--trusted-address="});
    std::unique_ptr<Login_Repeaters> repeaters;
    if (beside_repeaters) {
        std::vector<std::string> addresses;
        for (int a = 0; a < REPEATING_ADDRESSES; ++a)
            addresses.push_back("127.0.35." + std::to_string(10 + a));
        repeaters = std::make_unique<Login_Repeaters>(server.Port(), addresses, "repeat");
        // Both threads busy, every repeater's address no longer fresh.
        while (repeaters->Answered() < 2 * REPEATING_ADDRESSES)
            if (const std::string why = repeaters->Serve(); !why.empty())
                return Cannot_Measure(state, why);
    }
    for (auto _ : state) {
        Test_Client fresh(server.Port(), "0_488", Fresh_Address());
        const auto sent = std::chrono::steady_clock::now();
        fresh.Send(To_Server::Login_Request{"fresh", "secret"});
        std::optional<Bytes> reply;
        std::string why;
        while (why.empty() && !(reply = fresh.Next(std::chrono::milliseconds(repeaters ? 0 : 1))))
            if (repeaters)
                why = repeaters->Serve();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count());
        const auto login = reply ? Read_As<To_Client::Login_Request_Reply>(*reply) : std::nullopt;
        if (why.empty() && (!login || login->result != 0))
            why = "the fresh login did not succeed";
        if (!why.empty()) {
            Mark_Not_Measured(state, why);
            break;
        }
    }
    // Past their addresses' checks a minute the repeaters are refused unchecked and cost little:
    // how many of their logins were checked tells how busy the threads were kept.
    if (repeaters)
        state.counters["repeaters_checked"] = repeaters->Answered() - repeaters->Refused();
}

} // namespace

BENCHMARK_CAPTURE(Fresh_Login, beside_repeaters, true)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fresh_Login, alone, false)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
