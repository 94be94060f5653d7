/*
 * Stores accounts, characters, character leases, bans and login addresses in a PostgreSQL database
 * that several worlds may share. Open connects, brings the tables up to date, then prepares the
 * statements under the names that the other methods hand to Run. Those methods turn parameters
 * into text, run a statement and map its rows, its change count or its refusal to a result; many
 * leave the reason for a failure in last_error. All of it goes over the one connection in db, and
 * a transaction spans several calls on it, so calls must come one at a time.
 */
#include "server/store/postgres_store.h"

#include "server/store/postgres_connection.h"
#include "server/store/store_migrations.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Milliseconds since 1970 by the database server's clock, which every world shares.
#define NOW_MS "(extract(epoch FROM clock_timestamp()) * 1000)::bigint"

// The class of the advisory locks a running world holds on its name (Claim_World).
#define WORLD_LOCK_CLASS "4711022"

// The channel every world listens on; a payload is "holder\ncharacter id\nasker".
#define LEASE_CHANNEL "zorva_leases"

// Any number: two worlds starting at once take the schema steps one after the other.
const char* const MIGRATION_LOCK = "SELECT pg_advisory_xact_lock(4711021)";

// Lets the migration code read and raise the schema version kept in the table schema_steps. It
// borrows the connection, which must outlive it; Open keeps both in the right order.
class Postgres_Migration_Target final : public Migration_Target {
public:
    explicit Postgres_Migration_Target(Postgres_Connection& db) : db(db) {}

    // Read again under the lock in Apply: this first look only spares the lock when up to date.
    int Schema_Version(std::string& error) override
    {
        // to_regclass gives NULL for a table that does not exist, where a plain SELECT from it
        // would be an error. So a fresh database answers "f" and counts as version 0, while -1 is
        // kept for a query that failed.
        Postgres_Result exists = db.Query("SELECT to_regclass('schema_steps') IS NOT NULL");
        if (exists.Rows() != 1) {
            error = exists.Error();
            return -1;
        }
        return exists.Text(0, 0) == "t" ? Recorded(error) : 0;
    }

    bool Apply(const Store_Migration& step, std::string& error) override
    {
        // A failed BEGIN leaves no transaction open, so this is the one way out that needs no
        // ROLLBACK.
        if (!db.Execute("BEGIN", error))
            return false;
        // The lock lasts until the transaction ends, so COMMIT and ROLLBACK both release it. It
        // comes before the CREATE TABLE so that two worlds on an empty database do not create
        // schema_steps at the same time.
        bool ok = db.Execute(MIGRATION_LOCK, error) &&
                  db.Execute("CREATE TABLE IF NOT EXISTS schema_steps ("
                             " version INTEGER PRIMARY KEY, applied_at TIMESTAMPTZ NOT NULL DEFAULT now())",
                             error);
        // The version is read again now that no other world can change it. A failure above gives
        // -1 without a query, so error keeps the first message.
        const int recorded = ok ? Recorded(error) : -1;
        ok = recorded >= 0;
        // If another world took this step while we waited for the lock, recorded is already at
        // step.version or above. The step is then skipped, and the empty transaction still commits
        // as a success.
        if (ok && recorded < step.version) {
            const std::string record = "INSERT INTO schema_steps (version) VALUES (" + std::to_string(step.version) + ")";
            // The step and the row that records it commit together. PostgreSQL can roll back table
            // changes too, so a step that fails halfway leaves neither its tables nor its version
            // behind.
            ok = db.Execute(step.postgresql, error) && db.Execute(record.c_str(), error);
        }
        if (ok && db.Execute("COMMIT", error))
            return true;
        // The ROLLBACK gets a string of its own, or it could overwrite the message in error that
        // says why the step failed.
        std::string ignored;
        db.Execute("ROLLBACK", ignored);
        return false;
    }

private:
    int Recorded(std::string& error)
    {
        // max over an empty table is NULL, which coalesce turns into 0: no step taken yet.
        Postgres_Result result = db.Query("SELECT coalesce(max(version), 0) FROM schema_steps");
        if (result.Rows() != 1) {
            error = result.Error();
            return -1;
        }
        return int(result.Int(0, 0));
    }

    Postgres_Connection& db;
};

} // namespace

std::unique_ptr<Postgres_Store> Postgres_Store::Open(const std::string& uri, std::string& error)
{
    std::unique_ptr<Postgres_Store> store(new Postgres_Store());
    store->db = Postgres_Connection::Open(uri, error);
    if (!store->db)
        return nullptr;
    std::string why;
    // The tables must be up to date before Prepare_All, because PostgreSQL checks the table and
    // column names of a statement when it is prepared.
    Postgres_Migration_Target target(*store->db);
    if (!Migrate(target, store->schema_change, why)) {
        error = "cannot bring the tables of the PostgreSQL database up to date: " + why;
        return nullptr;
    }
    if (!store->Prepare_All(why) || !store->db->Listen(LEASE_CHANNEL, why)) {
        error = "cannot prepare the queries on the PostgreSQL database: " + why;
        return nullptr;
    }
    return store;
}

// Defined here, where Postgres_Connection is a complete type, as destroying it through a
// unique_ptr requires.
Postgres_Store::~Postgres_Store() = default;

// Prepares each statement under the name that Run is given later. A name or a parameter count
// changed here must be changed in the method that runs it too, since only the running program
// brings the two together.
bool Postgres_Store::Prepare_All(std::string& error)
{
    struct Query {
        const char* name;
        const char* sql;
        int parameters;
    };
    // Times are reckoned by the database's clock, so the worlds' own clocks need not agree.
    // take_lease changes one row if the lease is new, already this world's or expired, and none if
    // another world holds it. In the ban statements a NULL until_ms means a ban without end;
    // find_ban puts such a ban first, then the one that ends last. The methods read columns by
    // position, so the order of a SELECT list matters.
    const Query queries[] = {
        {"insert_account", "INSERT INTO accounts (user_name, password_hash, first_name, last_name, email)"
                           " VALUES ($1, $2, $3, $4, $5)", 5},
        {"find_account", "SELECT id, user_name, password_hash FROM accounts"
                         " WHERE " ZORVA_FOLDED("user_name") " = " ZORVA_FOLDED("$1"), 1},
        {"count_accounts", "SELECT count(*) FROM accounts", 0},
        {"all_accounts", "SELECT id, user_name, first_name, last_name, email, password_hash FROM accounts ORDER BY id", 0},
        // Holding the account's row makes the count and the insert one step for every world.
        {"lock_account", "SELECT id FROM accounts WHERE id = $1 FOR UPDATE", 1},
        {"count_characters", "SELECT count(*) FROM characters WHERE account_id = $1", 1},
        {"insert_character", "INSERT INTO characters (account_id, name, map_id, x, y, health)"
                             " VALUES ($1, $2, $3, $4, $5, $6)", 6},
        {"list_characters", "SELECT name FROM characters WHERE account_id = $1 ORDER BY id", 1},
        {"delete_character", "DELETE FROM characters WHERE account_id = $1"
                             " AND " ZORVA_FOLDED("name") " = " ZORVA_FOLDED("$2"), 2},
        {"find_character", "SELECT id, name, map_id, x, y, health, kills, deaths, operator FROM characters WHERE account_id = $1"
                           " AND " ZORVA_FOLDED("name") " = " ZORVA_FOLDED("$2"), 2},
        {"save_character", "UPDATE characters SET map_id = $2, x = $3, y = $4, health = $5 WHERE id = $1", 5},
        {"save_tally", "UPDATE characters SET kills = $2, deaths = $3 WHERE id = $1", 3},
        // One statement, one round trip, however many players.
        {"save_played", SAVE_PLAYED_SQL, 8},
        {"take_lease", "INSERT INTO character_leases (character_id, world, expires_at) VALUES ($1, $2, " NOW_MS " + $3)"
                       " ON CONFLICT (character_id) DO UPDATE SET world = excluded.world, expires_at = excluded.expires_at"
                       " WHERE character_leases.world = excluded.world OR character_leases.expires_at < " NOW_MS, 3},
        {"lease_holder", "SELECT world, expires_at - " NOW_MS " FROM character_leases WHERE character_id = $1", 1},
        {"release_lease", "DELETE FROM character_leases WHERE character_id = $1 AND world = $2", 2},
        {"renew_leases", "UPDATE character_leases SET expires_at = " NOW_MS " + $2 WHERE world = $1"
                         " AND character_id = ANY($3::bigint[]) RETURNING character_id", 3},
        {"drop_leases", "DELETE FROM character_leases WHERE world = $1", 1},
        {"remember_address", "INSERT INTO account_addresses (account_id, address, last_login_at) VALUES ($1, $2, " NOW_MS ")"
                             " ON CONFLICT (account_id, address) DO UPDATE SET last_login_at = excluded.last_login_at", 2},
        {"prune_addresses", "DELETE FROM account_addresses WHERE account_id = $1 AND address NOT IN"
                            " (SELECT address FROM account_addresses WHERE account_id = $1"
                            " ORDER BY last_login_at DESC, address LIMIT $2)", 2},
        {"knows_address", "SELECT 1 FROM account_addresses WHERE account_id = $1 AND address = $2", 2},
        {"ask_release", "SELECT pg_notify('" LEASE_CHANNEL "', $1)", 1},
        {"claim_world", "SELECT pg_try_advisory_lock(" WORLD_LOCK_CLASS ", hashtext($1))", 1},
        {"owner_by_character", "SELECT a.id, a.user_name, c.name FROM characters c JOIN accounts a ON a.id = c.account_id"
                               " WHERE " ZORVA_FOLDED("c.name") " = " ZORVA_FOLDED("$1"), 1},
        {"set_operator", "UPDATE characters SET operator = $2 WHERE " ZORVA_FOLDED("name") " = " ZORVA_FOLDED("$1"), 2},
        {"unban_account", "DELETE FROM bans WHERE account_id = $1", 1},
        {"unban_address", "DELETE FROM bans WHERE address = $1", 1},
        {"ban_account", "INSERT INTO bans (account_id, until_ms)"
                        " VALUES ($1, CASE WHEN $2::bigint < 0 THEN NULL ELSE " NOW_MS " + $2::bigint * 60000 END)", 2},
        {"ban_address", "INSERT INTO bans (address, until_ms)"
                        " VALUES ($1, CASE WHEN $2::bigint < 0 THEN NULL ELSE " NOW_MS " + $2::bigint * 60000 END)", 2},
        {"find_ban", "SELECT coalesce(a.user_name, ''), coalesce(b.address, ''), b.until_ms IS NULL,"
                     " coalesce(b.until_ms, 0) - " NOW_MS " FROM bans b LEFT JOIN accounts a ON a.id = b.account_id"
                     " WHERE (b.account_id = $1 OR b.address = $2) AND (b.until_ms IS NULL OR b.until_ms > " NOW_MS ")"
                     " ORDER BY b.until_ms IS NULL DESC, b.until_ms DESC LIMIT 1", 2},
        {"list_bans", "SELECT coalesce(a.user_name, ''), coalesce(b.address, ''), b.until_ms IS NULL,"
                      " coalesce(b.until_ms, 0) - " NOW_MS " FROM bans b LEFT JOIN accounts a ON a.id = b.account_id"
                      " WHERE b.until_ms IS NULL OR b.until_ms > " NOW_MS
                      " ORDER BY b.address IS NOT NULL, a.user_name, b.address", 0},
        {"check_tables", "SELECT (SELECT count(*) FROM accounts), (SELECT count(*) FROM characters),"
                         " (SELECT count(*) FROM character_leases)", 0},
    };
    for (const Query& query : queries) {
        // The connection keeps these pointers to prepare the statements again after a
        // reconnection. The array is gone by then, but the string literals it points to last as
        // long as the program.
        if (!db->Prepare(query.name, query.sql, query.parameters, error))
            return false;
    }
    return true;
}

// Runs a statement for which success is enough: changing no row also answers true. Where the
// number of rows matters, Count_Changed is used instead. what opens the message left in
// last_error.
bool Postgres_Store::Change(const char* statement, const std::vector<std::string>& parameters, const char* what)
{
    Postgres_Result result = db->Run(statement, parameters);
    if (result.Ok())
        return true;
    last_error = std::string(what) + ": " + result.Error();
    return false;
}

Create_Result Postgres_Store::Create_Account(const Account_Fields& fields, const std::string& password_hash)
{
    Postgres_Result result = db->Run(
        "insert_account", {fields.user_name, password_hash, fields.first_name, fields.last_name, fields.email});
    if (result.Ok())
        return Create_Result::Created;
    // No lookup comes before the insert. The table's own constraints decide, so there is no gap
    // between a check and the insert in which another world could take the name.
    if (result.Constraint())
        return Create_Result::Name_Taken;
    last_error = "creating an account: " + result.Error();
    return Create_Result::Failed;
}

std::optional<Account_Record> Postgres_Store::Find_Account(const std::string& user_name)
{
    Postgres_Result result = db->Run("find_account", {user_name});
    // No such account is an ordinary answer, so last_error is left alone here.
    if (result.Rows() != 1)
        return std::nullopt;
    return Account_Record{result.Int(0, 0), result.Text(0, 1), result.Text(0, 2)};
}

int Postgres_Store::Account_Count()
{
    Postgres_Result result = db->Run("count_accounts", {});
    return result.Rows() == 1 ? int(result.Int(0, 0)) : -1;
}

std::optional<std::vector<Stored_Account>> Postgres_Store::All_Accounts()
{
    Postgres_Result result = db->Run("all_accounts", {});
    // An empty list means that there are no accounts; a failed query gives nullopt instead, so the
    // two cannot be confused.
    if (!result.Ok()) {
        last_error = "listing the accounts: " + result.Error();
        return std::nullopt;
    }
    std::vector<Stored_Account> accounts;
    for (int row = 0; row < result.Rows(); ++row)
        accounts.push_back({result.Int(row, 0),
                            {result.Text(row, 1), result.Text(row, 2), result.Text(row, 3), result.Text(row, 4)},
                            result.Text(row, 5)});
    return accounts;
}

// Wraps Insert_Character in a transaction, so that the row lock it takes lasts until the new
// character is committed.
Create_Result Postgres_Store::Create_Character(int64_t account_id, const std::string& name,
                                               const Character_Place& place, int32_t health)
{
    std::string why;
    if (!db->Execute("BEGIN", why)) {
        last_error = "starting a character creation: " + why;
        return Create_Result::Failed;
    }
    Create_Result result = Insert_Character(account_id, name, place, health);
    // Whatever the outcome, the transaction has to be ended, or later calls on this connection
    // would run inside it. A refused insert also leaves PostgreSQL rejecting further commands
    // until the ROLLBACK. If the COMMIT fails, Created must not be reported, so the result becomes
    // Failed.
    if (!db->Execute(result == Create_Result::Created ? "COMMIT" : "ROLLBACK", why)) {
        last_error = "ending a character creation: " + why;
        result = Create_Result::Failed;
    }
    return result;
}

// Must run inside the transaction that Create_Character opens: outside one, the lock on the
// account's row would end with its own statement and protect nothing.
Create_Result Postgres_Store::Insert_Character(int64_t account_id, const std::string& name,
                                               const Character_Place& place, int32_t health)
{
    const std::string account = Sql_Text(account_id);
    // Say an account has one place left and two worlds create a character at once. The second
    // waits here until the first has committed, then counts the new character as well and gets
    // Limit_Reached. Without the lock both could count one place free and both insert.
    if (db->Run("lock_account", {account}).Rows() != 1) {
        last_error = "creating a character: no account " + account;
        return Create_Result::Failed;
    }
    Postgres_Result counted = db->Run("count_characters", {account});
    if (counted.Rows() != 1) {
        last_error = "counting characters: " + counted.Error();
        return Create_Result::Failed;
    }
    // The count is taken before the insert, so an account that is exactly at the limit is already
    // refused.
    if (counted.Int(0, 0) >= MAX_CHARACTERS_PER_ACCOUNT)
        return Create_Result::Limit_Reached;
    Postgres_Result inserted = db->Run("insert_character", {account, name, Sql_Text(int64_t(place.map_id)),
                                                            Sql_Text(double(place.x)), Sql_Text(double(place.y)),
                                                            Sql_Text(int64_t(health))});
    if (inserted.Ok())
        return Create_Result::Created;
    if (inserted.Constraint())
        return Create_Result::Name_Taken;
    last_error = "creating a character: " + inserted.Error();
    return Create_Result::Failed;
}

std::vector<std::string> Postgres_Store::Character_Names(int64_t account_id)
{
    Postgres_Result result = db->Run("list_characters", {Sql_Text(account_id)});
    std::vector<std::string> names;
    for (int row = 0; row < result.Rows(); ++row)
        names.push_back(result.Text(row, 0));
    return names;
}

bool Postgres_Store::Delete_Character(int64_t account_id, const std::string& name)
{
    // The account is part of the condition, so a name that belongs to another account's character
    // deletes nothing.
    Postgres_Result result = db->Run("delete_character", {Sql_Text(account_id), name});
    if (!result.Ok())
        last_error = "deleting a character: " + result.Error();
    // False without a new last_error means that the statement ran but found no such character.
    return result.Ok() && result.Changed() == 1;
}

std::optional<Character_Record> Postgres_Store::Find_Character(int64_t account_id, const std::string& name)
{
    Postgres_Result result = db->Run("find_character", {Sql_Text(account_id), name});
    if (result.Rows() != 1)
        return std::nullopt;
    // The column numbers follow the SELECT list of find_character, from 0 for id to 8 for
    // operator. A column added in the middle there shifts the ones read here.
    Character_Record record;
    record.id = result.Int(0, 0);
    record.account_id = account_id;
    record.name = result.Text(0, 1);
    record.place.map_id = uint8_t(result.Int(0, 2));
    record.place.x = float(result.Double(0, 3));
    record.place.y = float(result.Double(0, 4));
    record.health = int32_t(result.Int(0, 5));
    record.tally.kills = int32_t(result.Int(0, 6));
    record.tally.deaths = int32_t(result.Int(0, 7));
    record.is_operator = result.Int(0, 8) != 0;
    return record;
}

bool Postgres_Store::Save_Character(int64_t character_id, const Character_Place& place, int32_t health)
{
    Postgres_Result result =
        db->Run("save_character", {Sql_Text(character_id), Sql_Text(int64_t(place.map_id)), Sql_Text(double(place.x)),
                                   Sql_Text(double(place.y)), Sql_Text(int64_t(health))});
    if (!result.Ok())
        last_error = "saving a character: " + result.Error();
    // An UPDATE that matches no row still succeeds in SQL, so the count is what shows that the
    // character exists.
    return result.Ok() && result.Changed() == 1;
}

bool Postgres_Store::Save_Tally(int64_t character_id, const Character_Tally& tally)
{
    Postgres_Result result = db->Run("save_tally", {Sql_Text(character_id), Sql_Text(int64_t(tally.kills)),
                                                    Sql_Text(int64_t(tally.deaths))});
    if (!result.Ok())
        last_error = "saving a character's kills and deaths: " + result.Error();
    return result.Ok() && result.Changed() == 1;
}

namespace {

// A PostgreSQL array literal of the values field gives of each save: "{1,2,3}".
template <typename Field> std::string Array_Of(const std::vector<Character_Save>& saves, Field field)
{
    // The opening brace makes the size 1, so only later values get a comma before them: 7 and 9
    // give "{7,9}", and no saves give "{}". field must return int64_t or double, since a narrower
    // integer would fit both overloads of Sql_Text equally well and not compile.
    std::string text = "{";
    for (const Character_Save& save : saves)
        text += (text.size() > 1 ? "," : "") + Sql_Text(field(save));
    return text + "}";
}

std::string Array_Of(const std::vector<int64_t>& ids)
{
    std::string text = "{";
    for (int64_t id : ids)
        text += (text.size() > 1 ? "," : "") + Sql_Text(id);
    return text + "}";
}

} // namespace

bool Postgres_Store::Save_Played(const std::vector<Character_Save>& saves, const std::string& world,
                                 std::vector<int64_t>& not_held)
{
    // All seven arrays are built from saves in the same order, so position i in each belongs to
    // the same character. Their order here must match the parameters $1 to $7 of the statement,
    // with the world as $8.
    Postgres_Result result = db->Run(
        "save_played",
        {Array_Of(saves, [](const Character_Save& s) { return s.character_id; }),
         Array_Of(saves, [](const Character_Save& s) { return int64_t(s.place.map_id); }),
         Array_Of(saves, [](const Character_Save& s) { return double(s.place.x); }),
         Array_Of(saves, [](const Character_Save& s) { return double(s.place.y); }),
         Array_Of(saves, [](const Character_Save& s) { return int64_t(s.health); }),
         Array_Of(saves, [](const Character_Save& s) { return int64_t(s.tally.kills); }),
         Array_Of(saves, [](const Character_Save& s) { return int64_t(s.tally.deaths); }), world});
    if (!result.Ok()) {
        last_error = "saving the players: " + result.Error();
        return false;
    }
    // The statement answers the ids it wrote, and whatever was asked for but is not among them
    // goes to not_held. With saves for 3, 5 and 8 and rows for 3 and 8, not_held becomes {5}.
    // After a failed query not_held is left as it was.
    std::vector<int64_t> written;
    for (int row = 0; row < result.Rows(); ++row)
        written.push_back(result.Int(row, 0));
    not_held.clear();
    for (const Character_Save& save : saves)
        if (std::find(written.begin(), written.end(), save.character_id) == written.end())
            not_held.push_back(save.character_id);
    return true;
}

Lease_Result Postgres_Store::Take_Lease(int64_t character_id, const std::string& world, int lease_ms,
                                        Lease_Holder& holder)
{
    const std::string character = Sql_Text(character_id);
    Postgres_Result taken = db->Run("take_lease", {character, world, Sql_Text(int64_t(lease_ms))});
    if (!taken.Ok()) {
        last_error = "taking a lease: " + taken.Error();
        return Lease_Result::Failed;
    }
    // One changed row covers three cases: a new lease, this world's own lease extended, and an
    // expired lease taken over. No row means that another world's lease is still running.
    if (taken.Changed() == 1)
        return Lease_Result::Taken;
    // This is a second statement, so the lease may have been released in between. holder is then
    // an empty Lease_Holder, and the caller still hears Held_Elsewhere. Int(0, 1) is the time left
    // in milliseconds, and can be negative if the lease has just run out.
    Postgres_Result held = db->Run("lease_holder", {character});
    holder = held.Rows() == 1 ? Lease_Holder{held.Text(0, 0), held.Int(0, 1)} : Lease_Holder{};
    return Lease_Result::Held_Elsewhere;
}

bool Postgres_Store::Release_Lease(int64_t character_id, const std::string& world)
{
    return Change("release_lease", {Sql_Text(character_id), world}, "releasing a lease");
}

// Answers the characters whose leases this world still has. An id that was asked for but is
// missing from the answer has no lease in this world's name any more. A lease past its time is
// renewed as well, as long as no other world has taken it.
std::optional<std::vector<int64_t>> Postgres_Store::Renew_Leases(const std::string& world, int lease_ms,
                                                                 const std::vector<int64_t>& characters)
{
    Postgres_Result result = db->Run("renew_leases", {world, Sql_Text(int64_t(lease_ms)), Array_Of(characters)});
    if (!result.Ok()) {
        last_error = "renewing the leases: " + result.Error();
        return std::nullopt;
    }
    std::vector<int64_t> held;
    for (int row = 0; row < result.Rows(); ++row)
        held.push_back(result.Int(row, 0));
    return held;
}

// Like Change, but tells how many rows were touched: 0 means that nothing matched, -1 that the
// statement failed.
int64_t Postgres_Store::Count_Changed(const char* statement, const std::vector<std::string>& parameters,
                                      const char* what)
{
    Postgres_Result result = db->Run(statement, parameters);
    if (result.Ok())
        return result.Changed();
    last_error = std::string(what) + ": " + result.Error();
    return -1;
}

int Postgres_Store::Drop_Leases(const std::string& world)
{
    return int(Count_Changed("drop_leases", {world}, "dropping the leases"));
}

bool Postgres_Store::Claim_World(const std::string& world, std::string& error)
{
    // A server killed a moment ago holds the lock until PostgreSQL has seen its connection
    // close: a restart waits that long for it.
    constexpr int TRIES = 50;
    for (int tries = 1;; ++tries) {
        // pg_try_advisory_lock answers at once instead of waiting, hence the loop. The lock
        // belongs to the connection and is not released by any code here; PostgreSQL drops it when
        // the connection ends.
        Postgres_Result result = db->Run("claim_world", {world});
        if (result.Rows() != 1) {
            error = "cannot claim world '" + world + "' on the PostgreSQL database: " + result.Error();
            return false;
        }
        if (result.Text(0, 0) == "t")
            return true;
        // The last try returns before the sleep, so 50 tries with 49 pauses of 100 ms wait about
        // 4.9 seconds in all.
        if (tries == TRIES) {
            error = "another server of world '" + world + "' runs on this PostgreSQL database";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::optional<Name_Owner> Postgres_Store::Owner_Of(const std::string& name)
{
    // Characters go first: if a name is both a character of account 1 and the user name of account
    // 2, the answer is account 1. An empty character name in the result tells that the match was a
    // user name.
    Postgres_Result character = db->Run("owner_by_character", {name});
    if (character.Rows() == 1)
        return Name_Owner{character.Int(0, 0), character.Text(0, 1), character.Text(0, 2)};
    if (std::optional<Account_Record> account = Find_Account(name))
        return Name_Owner{account->id, account->user_name, ""};
    return std::nullopt;
}

Change_Result Postgres_Store::Set_Operator(const std::string& character_name, bool on)
{
    const int64_t changed = Count_Changed("set_operator", {character_name, on ? "1" : "0"}, "setting an operator flag");
    // PostgreSQL counts matched rows even when the value stays the same, so setting a flag that is
    // already set is Done, not Missing.
    return changed < 0 ? Change_Result::Failed : changed == 0 ? Change_Result::Missing : Change_Result::Done;
}

// Puts a new ban in place of an old one, even if the old one would have lasted longer. Both
// statements take target as $1. Minutes below 0 mean no end; 30 minutes end 30 * 60000 = 1800000
// ms from now.
bool Postgres_Store::Replace_Ban(const char* remove, const char* insert, const std::string& target, int minutes,
                                 const char* what)
{
    std::string why;
    if (!db->Execute("BEGIN", why)) {
        last_error = std::string(what) + ": " + why;
        return false;
    }
    // Change is used for the removal because having no earlier ban is fine, while the insert must
    // add exactly one row. If the insert fails, the ROLLBACK brings the old ban back, so the
    // target is not left without one.
    const bool done = Change(remove, {target}, what) &&
                      Count_Changed(insert, {target, Sql_Text(int64_t(minutes))}, what) == 1;
    if (!db->Execute(done ? "COMMIT" : "ROLLBACK", why)) {
        last_error = std::string(what) + ": " + why;
        return false;
    }
    return done;
}

bool Postgres_Store::Ban_Account(int64_t account_id, int minutes)
{
    return Replace_Ban("unban_account", "ban_account", Sql_Text(account_id), minutes, "banning an account");
}

bool Postgres_Store::Ban_Address(const std::string& address, int minutes)
{
    return Replace_Ban("unban_address", "ban_address", address, minutes, "banning an address");
}

int Postgres_Store::Unban_Account(int64_t account_id)
{
    // The number of bans removed, 0 if there was none and -1 on failure. A ban that has run out
    // but still has its row counts too.
    return int(Count_Changed("unban_account", {Sql_Text(account_id)}, "lifting a ban"));
}

int Postgres_Store::Unban_Address(const std::string& address)
{
    return int(Count_Changed("unban_address", {address}, "lifting a ban"));
}

namespace {

// Serves both find_ban and list_bans, so the two must keep the same four columns in the same
// order.
Ban_Record Ban_In_Row(const Postgres_Result& result, int row)
{
    Ban_Record ban{result.Text(row, 0), result.Text(row, 1), std::nullopt};
    // For a ban without end ms_left stays empty. Column 3 is then 0 minus the current time, a
    // large negative number that must not be read as time left.
    if (result.Text(row, 2) != "t")
        ban.ms_left = result.Int(row, 3);
    return ban;
}

} // namespace

Ban_Lookup Postgres_Store::Find_Ban(int64_t account_id, const std::string& address)
{
    Postgres_Result result = db->Run("find_ban", {Sql_Text(account_id), address});
    Ban_Lookup lookup;
    // failed keeps "could not look" apart from "not banned", which would otherwise both be an
    // empty ban.
    if (!result.Ok()) {
        last_error = "looking up a ban: " + result.Error();
        lookup.failed = true;
    } else if (result.Rows() == 1) {
        lookup.ban = Ban_In_Row(result, 0);
    }
    return lookup;
}

std::optional<std::vector<Ban_Record>> Postgres_Store::Bans()
{
    Postgres_Result result = db->Run("list_bans", {});
    if (!result.Ok()) {
        last_error = "listing the bans: " + result.Error();
        return std::nullopt;
    }
    std::vector<Ban_Record> bans;
    for (int row = 0; row < result.Rows(); ++row)
        bans.push_back(Ban_In_Row(result, row));
    return bans;
}

void Postgres_Store::Ask_Release(const std::string& holder, int64_t character_id, const std::string& asker)
{
    // Every listening world receives the payload, and Take_Release_Asks picks out its own. Neither
    // world name may contain a line break, since that is what separates the fields. A failure
    // shows only in last_error, as the caller gets no answer.
    Change("ask_release", {holder + "\n" + Sql_Text(character_id) + "\n" + asker}, "asking for a lease");
}

std::vector<Release_Ask> Postgres_Store::Take_Release_Asks(const std::string& world)
{
    std::vector<Release_Ask> asks;
    for (const std::string& payload : db->Take_Notifications()) {
        const size_t first = payload.find('\n');
        // With no first line break there is no second either, so npos is passed on instead of
        // being used to compute a start position.
        const size_t second = first == std::string::npos ? first : payload.find('\n', first + 1);
        // Drops payloads with fewer than three fields and those meant for another world. For world
        // "north", "north\n42\nsouth" has its breaks at 5 and 8, which gives character 42 and
        // asker "south".
        if (second == std::string::npos || payload.compare(0, first, world) != 0 || first != world.size())
            continue;
        Release_Ask ask;
        // strtoll stops at the second line break, so the number needs no copy of its own.
        ask.character_id = std::strtoll(payload.c_str() + first + 1, nullptr, 10);
        ask.asker = payload.substr(second + 1);
        asks.push_back(ask);
    }
    return asks;
}

std::string Postgres_Store::Lost_Because() const
{
    return db->Lost_Because();
}

bool Postgres_Store::Remember_Login_Address(int64_t account_id, uint32_t address)
{
    const std::string account = Sql_Text(account_id);
    // The address is stored first, so it has the newest login time when the pruning keeps only the
    // most recent ones. An address seen before just gets a new time. There is no transaction
    // around the two: if only the pruning fails, the answer is false but the address stays
    // remembered.
    return Change("remember_address", {account, Sql_Text(int64_t(address))}, "remembering where an account logged in from") &&
           Change("prune_addresses", {account, Sql_Text(int64_t(MAX_LOGIN_ADDRESSES_PER_ACCOUNT))},
                  "forgetting an account's oldest login addresses");
}

bool Postgres_Store::Knows_Login_Address(int64_t account_id, uint32_t address)
{
    // Anything but one row counts as an unknown address, so a failed query does too.
    return db->Run("knows_address", {Sql_Text(account_id), Sql_Text(int64_t(address))}).Rows() == 1;
}

std::string Postgres_Store::Integrity_Check()
{
    // The database server keeps its own pages whole; what is left to see is that every table
    // can be read through.
    Postgres_Result result = db->Run("check_tables", {});
    // One row means that all three counts ran through; otherwise PostgreSQL's message takes the
    // place of "ok".
    return result.Rows() == 1 ? "ok" : result.Error();
}
