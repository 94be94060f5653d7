// Play saved as it goes: one round of the world's periodic saves with 250 players, every one of
// them changed (the dearest round), written by the store in one transaction, a second.
//
// Floor: the same statement (the store's own SQL text), the same grouping (SQLite: the UPDATE
// stepped once a player between BEGIN IMMEDIATE and COMMIT; PostgreSQL: one statement with the
// players as arrays) and the same connection settings (WAL with full syncs; the same PostgreSQL
// server), through sqlite3 / libpq directly, with the same parameter text built each round.
#include "bench/cannot_measure.h"
#include "server/store/game_store.h"
#include "server/store/postgres_store.h"
#include "server/store/sqlite_store.h"
#include "tests/server/temp_folder.h"
#include "tests/server/test_postgres.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <stdexcept>

namespace {

// Times whole rounds of saves through the store and through the bare libraries, both writing to
// the same databases. Database_Of builds those databases once, with their characters and leases,
// and every benchmark then reuses them. In each timed pass Round makes the new values, one backend
// writes them, and a result short of all players throws. Report turns the passes into players
// saved. A PostgreSQL database that could not be made carries its reason in skip, which has to be
// checked before Round or the store is touched.
constexpr int PLAYERS = 250;
const std::string WORLD = "bench";

// A store with PLAYERS characters, each leased to WORLD.
struct Played_Database {
    explicit Played_Database(bool postgresql)
    {
        // Without a PostgreSQL server the constructor returns early instead of throwing, leaving
        // store null and ids empty. Database_Of builds both databases together, so a throw here
        // would stop the SQLite benchmarks too.
        if (postgresql) {
            std::string why;
            Test_Postgres* server = Test_Postgres::Shared(why);
            database = server ? server->New_Database(why) : "";
            if (database.empty()) {
                skip = why;
                return;
            }
        } else {
            database = folder.File("played.db");
        }
        std::string error;
        store = Game_Store::Open(database, error);
        if (!store)
            throw std::runtime_error(error);
        for (int player = 0; player < PLAYERS; ++player) {
            const std::string name = "p" + std::to_string(player);
            store->Create_Account({name, "Bench", "Player", "p@example.org"}, std::string(97, 'h'));
            const int64_t account = store->Find_Account(name)->id;
            store->Create_Character(account, name, {0, 320.f, 224.f}, 100);
            // Pushed in player order, so ids[player] is that player's character; Round relies on
            // this.
            ids.push_back(store->Find_Character(account, name)->id);
            Lease_Holder holder;
            // Leased once here, under the same WORLD that every save names later; the benchmarks
            // themselves take no lease.
            if (store->Take_Lease(ids.back(), WORLD, 3600'000, holder) != Lease_Result::Taken)
                throw std::runtime_error("lease not taken: " + store->Last_Error());
        }
    }

    // Round's saves: every player moved since the last round.
    std::vector<Character_Save> Round(int round) const
    {
        // Round 1 gives x 1.5, health 99 and 1 kill; round 1000 wraps x to 0.5 and health to 100.
        // Health stays within 51 to 100, while kills take the round number itself and do not wrap.
        // Deaths hold the player's index, so rows differ within a round. The fractions .5 and .25
        // are exact in binary, so both backends get short, unrounded numbers.
        std::vector<Character_Save> saves;
        for (int player = 0; player < PLAYERS; ++player)
            saves.push_back({ids[player], {0, float(round % 1000) + 0.5f, 224.25f}, 100 - round % 50, {round, player}});
        return saves;
    }

    // Declared before store, so it is ready when the constructor asks for a file and is destroyed
    // only after the store has gone.
    Temp_Folder folder;
    std::string database, skip;
    std::unique_ptr<Game_Store> store;
    std::vector<int64_t> ids;
};

Played_Database& Database_Of(bool postgresql)
{
    // Both are built on the first call, whichever is asked for, and live until the program exits.
    static Played_Database sqlite(false), postgres(true);
    return postgresql ? postgres : sqlite;
}

void Report(benchmark::State& state)
{
    // Counts players, not rounds: 20 iterations make 5000 items.
    state.SetItemsProcessed(int64_t(state.iterations()) * PLAYERS);
    state.counters["players"] = PLAYERS;
}

void Played_Saves(benchmark::State& state, bool postgresql)
{
    Played_Database& db = Database_Of(postgresql);
    if (!db.skip.empty())
        return Cannot_Measure(state, db.skip);
    int round = 0;
    std::vector<int64_t> not_held;
    for (auto _ : state) {
        // Built inside the timed loop here and in both floors, so its cost weighs the same on each
        // side.
        const std::vector<Character_Save> saves = db.Round(++round);
        if (!db.store->Save_Played(saves, WORLD, not_held) || !not_held.empty())
            throw std::runtime_error("not saved: " + db.store->Last_Error());
    }
    Report(state);
}

void Bare_Sqlite_Played_Saves(benchmark::State& state)
{
    Played_Database& db = Database_Of(false);
    sqlite3* connection = nullptr;
    sqlite3_open_v2(db.database.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_busy_timeout(connection, 2000);
    // The synchronous and foreign_keys settings belong to a connection, not to the database file,
    // so this connection must set them itself.
    sqlite3_exec(connection, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt *update = nullptr, *begin = nullptr, *commit = nullptr;
    // Prepared once outside the loop, so that parsing the SQL is not timed.
    sqlite3_prepare_v3(connection, Sqlite_Store::SAVE_PLAYED_SQL, -1, SQLITE_PREPARE_PERSISTENT, &update, nullptr);
    sqlite3_prepare_v3(connection, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr);
    sqlite3_prepare_v3(connection, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr);
    int round = 0;
    for (auto _ : state) {
        const std::vector<Character_Save> saves = db.Round(++round);
        // IMMEDIATE takes the write lock at once rather than at the first UPDATE, waiting up to
        // the busy timeout of 2000 ms if another connection holds it.
        sqlite3_step(begin);
        sqlite3_reset(begin);
        for (const Character_Save& save : saves) {
            sqlite3_bind_int64(update, 1, save.character_id);
            sqlite3_bind_int64(update, 2, save.place.map_id);
            sqlite3_bind_double(update, 3, save.place.x);
            sqlite3_bind_double(update, 4, save.place.y);
            sqlite3_bind_int64(update, 5, save.health);
            sqlite3_bind_int64(update, 6, save.tally.kills);
            sqlite3_bind_int64(update, 7, save.tally.deaths);
            sqlite3_bind_text(update, 8, WORLD.data(), int(WORLD.size()), SQLITE_TRANSIENT);
            // An UPDATE that matches no row still ends in SQLITE_DONE, so only the change count
            // shows that this player was written.
            if (sqlite3_step(update) != SQLITE_DONE || sqlite3_changes(connection) != 1)
                throw std::runtime_error(std::string("not saved: ") + sqlite3_errmsg(connection));
            // SQLite refuses to bind new values to a statement that was stepped and not reset.
            sqlite3_reset(update);
        }
        // With WAL and full syncs the wait for the disk falls here, once a round rather than once
        // a player.
        if (sqlite3_step(commit) != SQLITE_DONE)
            throw std::runtime_error(std::string("not committed: ") + sqlite3_errmsg(connection));
        sqlite3_reset(commit);
    }
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (sqlite3_stmt* statement : {update, begin, commit})
        sqlite3_finalize(statement);
    sqlite3_close(connection);
    Report(state);
}

// "{a,b,c}": the array literal of one column.
template <typename Field> std::string Column(const std::vector<Character_Save>& saves, Field field)
{
    std::string text = "{";
    char number[32];
    for (const Character_Save& save : saves) {
        // Only the opening brace is there before the first value, so it gets no comma: 99, 99, 99
        // becomes {99,99,99}, and no saves give {}.
        if (text.size() > 1)
            text += ',';
        // to_chars writes no terminating zero, so the text is appended up to the end pointer it
        // returns. The 32 characters hold any 64-bit integer or shortest-form double.
        text.append(number, std::to_chars(number, number + sizeof number, field(save)).ptr);
    }
    return text + "}";
}

void Bare_Postgres_Played_Saves(benchmark::State& state)
{
    Played_Database& db = Database_Of(true);
    if (!db.skip.empty())
        return Cannot_Measure(state, db.skip);
    PGconn* connection = PQconnectdb(db.database.c_str());
    PQclear(PQprepare(connection, "save_played", Postgres_Store::SAVE_PLAYED_SQL, 8, nullptr));
    int round = 0;
    for (auto _ : state) {
        const std::vector<Character_Save> saves = db.Round(++round);
        // The order must match the statement's parameters, the same order as the SQLite binds 1 to
        // 7. The strings must outlive the call, as values only points into them.
        const std::string columns[] = {
            Column(saves, [](const Character_Save& s) { return s.character_id; }),
            Column(saves, [](const Character_Save& s) { return int(s.place.map_id); }),
            Column(saves, [](const Character_Save& s) { return double(s.place.x); }),
            Column(saves, [](const Character_Save& s) { return double(s.place.y); }),
            Column(saves, [](const Character_Save& s) { return s.health; }),
            Column(saves, [](const Character_Save& s) { return s.tally.kills; }),
            Column(saves, [](const Character_Save& s) { return s.tally.deaths; }),
        };
        const char* values[8];
        for (int column = 0; column < 7; ++column)
            values[column] = columns[column].c_str();
        values[7] = WORLD.c_str();
        PGresult* result = PQexecPrepared(connection, "save_played", 8, values, nullptr, nullptr, 0);
        // The statement answers with rows, and one is expected for each player; fewer means that
        // some were not saved. The outcome is kept in ok so the result can be freed before a
        // throw.
        const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == PLAYERS;
        PQclear(result);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(connection));
    }
    PQfinish(connection);
    Report(state);
}

} // namespace

// Real time, because a save mostly waits on the disk or on the PostgreSQL server's process, which
// this program's CPU time would leave out.
BENCHMARK_CAPTURE(Played_Saves, sqlite, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Bare_Sqlite_Played_Saves)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Played_Saves, postgresql, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Bare_Postgres_Played_Saves)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
