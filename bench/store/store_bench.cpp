// The store under four worlds of 250 bots each, every world with its own connection to one
// database, all four at once: logins (what a world asks the store when a bot logs in and enters:
// the account, its character list, the character, its lease) and character saves, a second.
//
// Floor for the saves: the same UPDATE through the bare library (sqlite3 / libpq), prepared once
// per world, with the same connection settings, in the same four threads.
//
// Every save moves its character to a place no run of this program has written yet: SQLite
// leaves a page alone when an UPDATE writes the bytes it already holds, and a commit that changed
// no page writes nothing to the log and waits for no disk. Repetitions that started again from the
// same places rewrote the previous repetition's rows unchanged and measured no disk at all.
#include "bench/cannot_measure.h"
#include "server/store/game_store.h"
#include "tests/server/temp_folder.h"
#include "tests/server/test_postgres.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

constexpr int WORLDS = 4;
constexpr int BOTS_PER_WORLD = 250;

// Names tie a bot to its rows: the constructor stores them and Logins builds them again for its
// lookups, so both must use this function. World 2, bot 7 gives "b2_7"; the underscore keeps world
// 1, bot 23 ("b1_23") apart from world 12, bot 3 ("b12_3").
std::string Bot_Name(int world, int bot)
{
    return "b" + std::to_string(world) + "_" + std::to_string(bot);
}

// One store with WORLDS * BOTS_PER_WORLD accounts of one character each.
class Bench_Database {
public:
    enum class Backend { Sqlite, Postgresql };

    // Fills the database once. If PostgreSQL cannot be had, skip receives the reason and no rows
    // are made, so a PostgreSQL benchmark must test skip before it uses database or character_ids.
    explicit Bench_Database(Backend backend) : backend(backend)
    {
        if (backend == Backend::Sqlite) {
            database = folder.File("bench.db");
        } else {
            std::string why;
            Test_Postgres* server = Test_Postgres::Shared(why);
            database = server ? server->New_Database(why) : "";
            if (database.empty())
                skip = why;
        }
        if (!skip.empty())
            return;
        auto store = Open();
        for (int world = 0; world < WORLDS; ++world) {
            for (int bot = 0; bot < BOTS_PER_WORLD; ++bot) {
                const std::string name = Bot_Name(world, bot);
                store->Create_Account({name, "Bench", "Bot", "bot@example.org"}, std::string(97, 'h'));
                const int64_t account = store->Find_Account(name)->id;
                store->Create_Character(account, name, {0, 320.f, 224.f}, 100);
                // Kept so that the save benchmarks can address rows by id, without timing a
                // lookup.
                character_ids[world][bot] = store->Find_Character(account, name)->id;
            }
        }
    }

    // Never returns null: a failed open throws with the error text, so callers use the result
    // unchecked.
    std::unique_ptr<Game_Store> Open() const
    {
        std::string error;
        auto store = Game_Store::Open(database, error);
        if (!store)
            throw std::runtime_error(error);
        return store;
    }

    // One connection for each world.
    std::vector<std::unique_ptr<Game_Store>> Open_Per_World() const
    {
        std::vector<std::unique_ptr<Game_Store>> stores;
        for (int world = 0; world < WORLDS; ++world)
            stores.push_back(Open());
        return stores;
    }

    const Backend backend;
    Temp_Folder folder;
    std::string database;
    std::string skip;
    // Written only by the constructor; afterwards the world threads read it at the same time
    // without a lock.
    int64_t character_ids[WORLDS][BOTS_PER_WORLD] = {};
};

// The first call builds both databases, whichever is asked for, and later calls share them until
// the program ends. A benchmark therefore starts from the rows as earlier ones left them. Calling
// this before the timed loop keeps the setup out of the measurement.
Bench_Database& Database_Of(Bench_Database::Backend backend)
{
    static Bench_Database sqlite(Bench_Database::Backend::Sqlite);
    static Bench_Database postgresql(Bench_Database::Backend::Postgresql);
    return backend == Bench_Database::Backend::Sqlite ? sqlite : postgresql;
}

// Runs work(world) in one thread per world, all at once, and waits for them; answers the first
// failure a world reported ("" when none did).
std::string In_Every_World(const std::function<std::string(int)>& work)
{
    std::mutex mutex;
    std::string failure;
    std::vector<std::thread> worlds;
    for (int world = 0; world < WORLDS; ++world)
        worlds.emplace_back([&, world] {
            const std::string failed = work(world);
            std::lock_guard lock(mutex);
            if (failure.empty())
                failure = failed;
        });
    for (auto& thread : worlds)
        thread.join();
    return failure;
}

// The x of the next round of saves, shared by every benchmark and repetition (see above).
int Next_Place()
{
    static std::atomic<int> place{0};
    return ++place;
}

void Report(benchmark::State& state)
{
    // One iteration handles 4 * 250 = 1000 bots, so 50 iterations report 50,000 items. The cast
    // comes first to make the product 64 bits wide.
    state.SetItemsProcessed(int64_t(state.iterations()) * WORLDS * BOTS_PER_WORLD);
    state.counters["worlds"] = WORLDS;
    state.counters["bots_per_world"] = BOTS_PER_WORLD;
}

void Logins(benchmark::State& state, Bench_Database::Backend backend)
{
    Bench_Database& db = Database_Of(backend);
    if (!db.skip.empty())
        return Cannot_Measure(state, db.skip);
    const std::vector<std::unique_ptr<Game_Store>> stores = db.Open_Per_World();
    for (auto _ : state) {
        const std::string failure = In_Every_World([&](int world) -> std::string {
            Game_Store& store = *stores[world];
            const std::string world_name = "world" + std::to_string(world);
            for (int bot = 0; bot < BOTS_PER_WORLD; ++bot) {
                const std::string name = Bot_Name(world, bot);
                const auto account = store.Find_Account(name);
                benchmark::DoNotOptimize(store.Character_Names(account->id));
                const auto character = store.Find_Character(account->id, name);
                Lease_Holder holder;
                if (store.Take_Lease(character->id, world_name, 30000, holder) != Lease_Result::Taken)
                    return "lease not taken: " + store.Last_Error();
            }
            return "";
        });
        if (!failure.empty())
            return Cannot_Measure(state, failure);
    }
    Report(state);
}

void Saves(benchmark::State& state, Bench_Database::Backend backend)
{
    Bench_Database& db = Database_Of(backend);
    if (!db.skip.empty())
        return Cannot_Measure(state, db.skip);
    const std::vector<std::unique_ptr<Game_Store>> stores = db.Open_Per_World();
    for (auto _ : state) {
        const float x = float(Next_Place());
        const std::string failure = In_Every_World([&](int world) -> std::string {
            for (int bot = 0; bot < BOTS_PER_WORLD; ++bot) {
                if (!stores[world]->Save_Character(db.character_ids[world][bot], {0, x, 224.f}, 100))
                    return "not saved: " + stores[world]->Last_Error();
            }
            return "";
        });
        if (!failure.empty())
            return Cannot_Measure(state, failure);
    }
    Report(state);
}

// The numbers decide the binding, not the place in the text: the id is parameter 1 although it
// stands last.
const char* const SAVE_SQL = "UPDATE characters SET map_id = ?2, x = ?3, y = ?4, health = ?5 WHERE id = ?1";

void Bare_Sqlite_Saves(benchmark::State& state)
{
    Bench_Database& db = Database_Of(Bench_Database::Backend::Sqlite);
    std::vector<sqlite3*> connections(WORLDS);
    std::vector<sqlite3_stmt*> updates(WORLDS);
    for (int world = 0; world < WORLDS; ++world) {
        sqlite3_open_v2(db.database.c_str(), &connections[world], SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_busy_timeout(connections[world], 2000);
        sqlite3_exec(connections[world], "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(connections[world], SAVE_SQL, -1, SQLITE_PREPARE_PERSISTENT, &updates[world], nullptr);
    }
    std::string failure;
    for (auto _ : state) {
        const double x = Next_Place();
        failure = In_Every_World([&](int world) -> std::string {
            sqlite3_stmt* update = updates[world];
            for (int bot = 0; bot < BOTS_PER_WORLD; ++bot) {
                sqlite3_bind_int64(update, 1, db.character_ids[world][bot]);
                sqlite3_bind_int64(update, 2, 0);
                sqlite3_bind_double(update, 3, x);
                sqlite3_bind_double(update, 4, 224.0);
                sqlite3_bind_int64(update, 5, 100);
                const bool saved = sqlite3_step(update) == SQLITE_DONE && sqlite3_changes(connections[world]) == 1;
                sqlite3_reset(update);
                if (!saved)
                    return std::string("not saved: ") + sqlite3_errmsg(connections[world]);
            }
            return "";
        });
        if (!failure.empty()) {
            Cannot_Measure(state, failure);
            break;
        }
    }
    for (int world = 0; world < WORLDS; ++world) {
        sqlite3_finalize(updates[world]);
        sqlite3_close(connections[world]);
    }
    Report(state);
}

void Bare_Postgres_Saves(benchmark::State& state)
{
    Bench_Database& db = Database_Of(Bench_Database::Backend::Postgresql);
    if (!db.skip.empty())
        return Cannot_Measure(state, db.skip);
    std::vector<PGconn*> connections(WORLDS);
    for (int world = 0; world < WORLDS; ++world) {
        connections[world] = PQconnectdb(db.database.c_str());
        PQclear(PQprepare(connections[world], "save",
                          "UPDATE characters SET map_id = $2, x = $3, y = $4, health = $5 WHERE id = $1", 5, nullptr));
    }
    std::string failure;
    for (auto _ : state) {
        const int x = Next_Place();
        failure = In_Every_World([&](int world) -> std::string {
            const std::string map = "0", at_x = std::to_string(x), at_y = "224", health = "100";
            for (int bot = 0; bot < BOTS_PER_WORLD; ++bot) {
                const std::string id = std::to_string(db.character_ids[world][bot]);
                const char* values[] = {id.c_str(), map.c_str(), at_x.c_str(), at_y.c_str(), health.c_str()};
                PGresult* result = PQexecPrepared(connections[world], "save", 5, values, nullptr, nullptr, 0);
                const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
                PQclear(result);
                if (!ok)
                    return PQerrorMessage(connections[world]);
            }
            return "";
        });
        if (!failure.empty()) {
            Cannot_Measure(state, failure);
            break;
        }
    }
    for (PGconn* connection : connections)
        PQfinish(connection);
    Report(state);
}

} // namespace

// UseRealTime is needed because the work runs in other threads: the CPU time of the benchmark's
// own thread would leave it out.
BENCHMARK_CAPTURE(Logins, sqlite, Bench_Database::Backend::Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Logins, postgresql, Bench_Database::Backend::Postgresql)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Saves, sqlite, Bench_Database::Backend::Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Bare_Sqlite_Saves)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Saves, postgresql, Bench_Database::Backend::Postgresql)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Bare_Postgres_Saves)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
