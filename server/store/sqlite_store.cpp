/*
 * Keeps accounts, characters, character leases, bans and login addresses in one SQLite file.
 * Opening makes the folders, connects, migrates the tables and then compiles the queries, in that
 * order, since a query can only be compiled against tables that exist. After that a method binds
 * its values to a prepared statement, steps it, copies the columns out and resets it. Changes that
 * belong together run between the shared begin, commit and rollback statements, so such methods
 * cannot be nested. Failures are mostly turned into a result value, with the reason kept in
 * last_error.
 */
#include "server/store/sqlite_store.h"

#include "server/store/sqlite_database.h"
#include "server/store/store_migrations.h"

#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Milliseconds since 1970 by SQLite's clock.
#define NOW_MS "CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)"

namespace {

// Makes the missing folders of path's parent, readable by the server's user only: the file
// holds password hashes and e-mail addresses.
bool Make_Parent_Folders(const std::string& path, std::string& error)
{
    // A bare file name such as "game.db" has no parent, and there is nothing to make.
    const fs::path parent = fs::path(path).parent_path();
    if (parent.empty())
        return true;
    // The path grows a part at a time: for "/srv/game/world.db" it is "/", "/srv", then
    // "/srv/game". Folders that already exist keep the mode they have.
    fs::path built;
    for (const auto& part : parent) {
        built /= part;
        std::error_code ignored;
        if (fs::is_directory(built, ignored))
            continue;
        // The second look at the folder covers another process making it between the check and
        // mkdir.
        if (mkdir(built.c_str(), 0700) != 0 && !fs::is_directory(built, ignored)) {
            error = "cannot make the folder '" + built.string() + "' for the database";
            return false;
        }
    }
    return true;
}

// SQLite keeps the schema version in the file's header (PRAGMA user_version), which a
// transaction covers like any table.
class Sqlite_Migration_Target final : public Migration_Target {
public:
    explicit Sqlite_Migration_Target(Sqlite_Database& db) : db(db) {}

    // Answers the version recorded by the last applied step, 0 for a new file, or -1 with error
    // filled when it cannot be read.
    int Schema_Version(std::string& error) override
    {
        auto version = db.Prepare("PRAGMA user_version;", error);
        if (!version)
            return -1;
        if (version->Next() != Sqlite_Statement::Step::Row) {
            error = db.Last_Error();
            return -1;
        }
        return int(version->Column_Int(0));
    }

    // Runs one migration step and records its version in the same transaction. Either both are in
    // the file or neither is, so a step cut short is simply run again at the next start.
    bool Apply(const Store_Migration& step, std::string& error) override
    {
        if (!db.Execute("BEGIN IMMEDIATE;", error))
            return false;
        const std::string record = "PRAGMA user_version = " + std::to_string(step.version) + ";";
        // The chain stops at the first failure, leaving that statement's message in error.
        if (db.Execute(step.sqlite, error) && db.Execute(record.c_str(), error) && db.Execute("COMMIT;", error))
            return true;
        // The rollback gets a string of its own, so that its message cannot replace the reason the
        // step failed.
        std::string ignored;
        db.Execute("ROLLBACK;", ignored);
        return false;
    }

private:
    Sqlite_Database& db;
};

} // namespace

// Answers a store that is ready for use, or nullptr with error filled. An early return destroys
// the half-built store and with it the connection.
std::unique_ptr<Sqlite_Store> Sqlite_Store::Open(const std::string& path, std::string& error)
{
    if (!Make_Parent_Folders(path, error))
        return nullptr;
    std::unique_ptr<Sqlite_Store> store(new Sqlite_Store());
    store->db = Sqlite_Database::Open(path, error);
    if (!store->db)
        return nullptr;
    std::string why;
    store->path = path;
    Sqlite_Migration_Target target(*store->db);
    if (!Migrate(target, store->schema_change, why)) {
        error = "cannot bring the tables of '" + path + "' up to date: " + why;
        return nullptr;
    }
    if (!store->Prepare_All(why)) {
        error = "cannot prepare the queries on '" + path + "': " + why;
        return nullptr;
    }
    return store;
}

Sqlite_Store::~Sqlite_Store()
{
    // A negative descriptor means that no world was claimed. Closing the file gives up the lock on
    // it.
    if (world_lock >= 0)
        close(world_lock);
}

// Compiles each query once into its member, so later calls only bind and step. A query that does
// not fit the tables stops the opening here and not in the middle of play.
bool Sqlite_Store::Prepare_All(std::string& error)
{
    struct Query {
        std::unique_ptr<Sqlite_Statement>* slot;
        const char* sql;
    };
    // In these queries NOW_MS subtracts the Julian day on which 1970 began and multiplies by the
    // milliseconds of a day: noon on 2 January 1970 is 1.5 days, so 129600000. SQLite gives 'now'
    // one value for a whole step, so a query that uses it twice compares and stores the same
    // moment.
    const Query queries[] = {
        {&insert_account, "INSERT INTO accounts (user_name, password_hash, first_name, last_name, email)"
                          " VALUES (?1, ?2, ?3, ?4, ?5)"},
        {&find_account, "SELECT id, user_name, password_hash FROM accounts WHERE user_name = ?1"},
        {&count_accounts, "SELECT count(*) FROM accounts"},
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&count_characters, "SELECT count(*) FROM characters WHERE account_id = ?1"},
        {&insert_character, "INSERT INTO characters (account_id, name, map_id, x, y, health)"
                            " VALUES (?1, ?2, ?3, ?4, ?5, ?6)"},
        {&list_characters, "SELECT name FROM characters WHERE account_id = ?1 ORDER BY id"},
        {&delete_character, "DELETE FROM characters WHERE account_id = ?1 AND name = ?2"},
        {&find_character, "SELECT id, name, map_id, x, y, health, kills, deaths, operator FROM characters"
                          " WHERE account_id = ?1 AND name = ?2"},
        {&save_character, "UPDATE characters SET map_id = ?2, x = ?3, y = ?4, health = ?5 WHERE id = ?1"},
        {&save_tally, "UPDATE characters SET kills = ?2, deaths = ?3 WHERE id = ?1"},
        {&save_played, SAVE_PLAYED_SQL},
        {&take_lease, "INSERT INTO character_leases (character_id, world, expires_at) VALUES (?1, ?2, " NOW_MS " + ?3)"
                      " ON CONFLICT (character_id) DO UPDATE SET world = excluded.world, expires_at = excluded.expires_at"
                      " WHERE character_leases.world = excluded.world OR character_leases.expires_at < " NOW_MS},
        {&lease_holder, "SELECT world, expires_at - " NOW_MS " FROM character_leases WHERE character_id = ?1"},
        {&release_lease, "DELETE FROM character_leases WHERE character_id = ?1 AND world = ?2"},
        // The characters come as a JSON array of ids: one statement however many there are.
        {&renew_leases, "UPDATE character_leases SET expires_at = " NOW_MS " + ?2 WHERE world = ?1"
                        " AND character_id IN (SELECT value FROM json_each(?3)) RETURNING character_id"},
        {&drop_leases, "DELETE FROM character_leases WHERE world = ?1"},
        {&all_accounts, "SELECT id, user_name, first_name, last_name, email, password_hash FROM accounts ORDER BY id"},
        {&owner_by_character, "SELECT a.id, a.user_name, c.name FROM characters c JOIN accounts a ON a.id = c.account_id"
                              " WHERE c.name = ?1"},
        {&owner_by_account, "SELECT id, user_name FROM accounts WHERE user_name = ?1"},
        {&set_operator, "UPDATE characters SET operator = ?2 WHERE name = ?1"},
        {&unban_account, "DELETE FROM bans WHERE account_id = ?1"},
        {&unban_address, "DELETE FROM bans WHERE address = ?1"},
        {&ban_account, "INSERT INTO bans (account_id, until_ms)"
                       " VALUES (?1, CASE WHEN ?2 < 0 THEN NULL ELSE " NOW_MS " + ?2 * 60000 END)"},
        {&ban_address, "INSERT INTO bans (address, until_ms)"
                       " VALUES (?1, CASE WHEN ?2 < 0 THEN NULL ELSE " NOW_MS " + ?2 * 60000 END)"},
        {&find_ban, "SELECT coalesce(a.user_name, ''), coalesce(b.address, ''), b.until_ms IS NULL,"
                    " coalesce(b.until_ms, 0) - " NOW_MS " FROM bans b LEFT JOIN accounts a ON a.id = b.account_id"
                    " WHERE (b.account_id = ?1 OR b.address = ?2) AND (b.until_ms IS NULL OR b.until_ms > " NOW_MS ")"
                    " ORDER BY b.until_ms IS NULL DESC, b.until_ms DESC LIMIT 1"},
        {&list_bans, "SELECT coalesce(a.user_name, ''), coalesce(b.address, ''), b.until_ms IS NULL,"
                     " coalesce(b.until_ms, 0) - " NOW_MS " FROM bans b LEFT JOIN accounts a ON a.id = b.account_id"
                     " WHERE b.until_ms IS NULL OR b.until_ms > " NOW_MS
                     " ORDER BY b.address IS NOT NULL, a.user_name, b.address"},
        {&remember_address, "INSERT INTO account_addresses (account_id, address, last_login_at) VALUES (?1, ?2, " NOW_MS ")"
                            " ON CONFLICT (account_id, address) DO UPDATE SET last_login_at = excluded.last_login_at"},
        {&prune_addresses, "DELETE FROM account_addresses WHERE account_id = ?1 AND address NOT IN"
                           " (SELECT address FROM account_addresses WHERE account_id = ?1"
                           " ORDER BY last_login_at DESC, address LIMIT ?2)"},
        {&knows_address, "SELECT 1 FROM account_addresses WHERE account_id = ?1 AND address = ?2"},
    };
    for (const Query& query : queries) {
        *query.slot = db->Prepare(query.sql, error);
        if (!*query.slot)
            return false;
    }
    return true;
}

// The message belongs to the connection's most recent call, so this has to run before another
// statement does, a rollback included.
void Sqlite_Store::Note_Failure(const char* what)
{
    last_error = std::string(what) + ": " + db->Last_Error();
}

Create_Result Sqlite_Store::Create_Account(const Account_Fields& fields, const std::string& password_hash)
{
    Sqlite_Statement& insert = *insert_account;
    insert.Bind(1, fields.user_name);
    insert.Bind(2, password_hash);
    insert.Bind(3, fields.first_name);
    insert.Bind(4, fields.last_name);
    insert.Bind(5, fields.email);
    // A refused constraint is an ordinary answer and leaves last_error alone; other failures are
    // noted before the reset.
    switch (insert.Next()) {
    case Sqlite_Statement::Step::Done:
        insert.Reset();
        return Create_Result::Created;
    case Sqlite_Statement::Step::Constraint:
        insert.Reset();
        return Create_Result::Name_Taken;
    default:
        Note_Failure("creating an account");
        insert.Reset();
        return Create_Result::Failed;
    }
}

// Answers nullopt both when no account matches and when the step fails; Lost_Because tells the two
// apart until the next step runs.
std::optional<Account_Record> Sqlite_Store::Find_Account(const std::string& user_name)
{
    Sqlite_Statement& find = *find_account;
    find.Bind(1, user_name);
    std::optional<Account_Record> found;
    if (find.Next() == Sqlite_Statement::Step::Row)
        found = Account_Record{find.Column_Int(0), find.Column_Text(1), find.Column_Text(2)};
    // A SELECT stopped at a row keeps its read transaction open until it is reset. The columns are
    // copied out before this, since the reset ends the row.
    find.Reset();
    return found;
}

int Sqlite_Store::Account_Count()
{
    // Stays -1 when the count cannot be read, so a failure does not look like an empty store.
    int count = -1;
    if (count_accounts->Next() == Sqlite_Statement::Step::Row)
        count = int(count_accounts->Column_Int(0));
    count_accounts->Reset();
    return count;
}

std::optional<std::vector<Stored_Account>> Sqlite_Store::All_Accounts()
{
    std::vector<Stored_Account> accounts;
    Sqlite_Statement::Step step;
    while ((step = all_accounts->Next()) == Sqlite_Statement::Step::Row)
        accounts.push_back({all_accounts->Column_Int(0),
                            {all_accounts->Column_Text(1), all_accounts->Column_Text(2), all_accounts->Column_Text(3),
                             all_accounts->Column_Text(4)},
                            all_accounts->Column_Text(5)});
    all_accounts->Reset();
    // The loop ends on Done and on an error alike, and only the last step tells which. After an
    // error the rows read so far are dropped, so a partial list is not taken for the whole.
    if (step != Sqlite_Statement::Step::Done) {
        Note_Failure("listing the accounts");
        return std::nullopt;
    }
    return accounts;
}

// Checks the account's limit and inserts in one transaction. BEGIN IMMEDIATE takes the write lock
// before the count, so no other connection can add a character between the two.
Create_Result Sqlite_Store::Create_Character(int64_t account_id, const std::string& name,
                                           const Character_Place& place, int32_t health)
{
    // The count and the insert form one transaction, so the limit holds whatever else writes.
    if (begin->Next() != Sqlite_Statement::Step::Done) {
        Note_Failure("starting a character creation");
        begin->Reset();
        return Create_Result::Failed;
    }
    begin->Reset();
    // Ends the transaction and picks the answer. Created is passed in before the commit has run,
    // so a commit that fails turns it into Failed.
    auto finish = [this](bool keep, Create_Result result) {
        Sqlite_Statement& end = keep ? *commit : *rollback;
        if (end.Next() != Sqlite_Statement::Step::Done) {
            Note_Failure("ending a character creation");
            result = Create_Result::Failed;
        }
        end.Reset();
        return result;
    };

    count_characters->Bind(1, account_id);
    const bool counted = count_characters->Next() == Sqlite_Statement::Step::Row;
    // The count is copied and the statement reset before the transaction is ended, so no read is
    // still under way at that point.
    const int64_t count = counted ? count_characters->Column_Int(0) : 0;
    count_characters->Reset();
    if (!counted) {
        Note_Failure("counting characters");
        return finish(false, Create_Result::Failed);
    }
    // The limit is the highest count allowed: an account that already has that many is refused.
    if (count >= MAX_CHARACTERS_PER_ACCOUNT)
        return finish(false, Create_Result::Limit_Reached);

    Sqlite_Statement& insert = *insert_character;
    insert.Bind(1, account_id);
    insert.Bind(2, name);
    insert.Bind(3, int64_t(place.map_id));
    insert.Bind(4, double(place.x));
    insert.Bind(5, double(place.y));
    insert.Bind(6, int64_t(health));
    const auto step = insert.Next();
    insert.Reset();
    if (step == Sqlite_Statement::Step::Done)
        return finish(true, Create_Result::Created);
    if (step == Sqlite_Statement::Step::Constraint)
        return finish(false, Create_Result::Name_Taken);
    Note_Failure("creating a character");
    return finish(false, Create_Result::Failed);
}

std::vector<std::string> Sqlite_Store::Character_Names(int64_t account_id)
{
    std::vector<std::string> names;
    list_characters->Bind(1, account_id);
    while (list_characters->Next() == Sqlite_Statement::Step::Row)
        names.push_back(list_characters->Column_Text(0));
    list_characters->Reset();
    return names;
}

// The account is part of the condition, so a name that belongs to another account matches nothing.
// False means either that no such character was there or that the statement failed; only the
// failure is noted.
bool Sqlite_Store::Delete_Character(int64_t account_id, const std::string& name)
{
    delete_character->Bind(1, account_id);
    delete_character->Bind(2, name);
    const bool done = delete_character->Next() == Sqlite_Statement::Step::Done;
    delete_character->Reset();
    if (!done)
        Note_Failure("deleting a character");
    // Changes reports on the latest INSERT, UPDATE or DELETE that completed, so it means something
    // only after done is known and before another change runs.
    return done && db->Changes() == 1;
}

std::optional<Character_Record> Sqlite_Store::Find_Character(int64_t account_id, const std::string& name)
{
    Sqlite_Statement& find = *find_character;
    find.Bind(1, account_id);
    find.Bind(2, name);
    std::optional<Character_Record> found;
    if (find.Next() == Sqlite_Statement::Step::Row) {
        Character_Record record;
        record.id = find.Column_Int(0);
        record.account_id = account_id;
        record.name = find.Column_Text(1);
        // The columns come back as 64-bit integers and doubles and are narrowed to the record's
        // types, the reverse of the widening done when a character is saved.
        record.place.map_id = uint8_t(find.Column_Int(2));
        record.place.x = float(find.Column_Double(3));
        record.place.y = float(find.Column_Double(4));
        record.health = int32_t(find.Column_Int(5));
        record.tally.kills = int32_t(find.Column_Int(6));
        record.tally.deaths = int32_t(find.Column_Int(7));
        record.is_operator = find.Column_Int(8) != 0;
        found = record;
    }
    find.Reset();
    return found;
}

// Writes place and health by id alone. No world is bound, so unlike Save_Played this does not ask
// who holds the lease. False also covers an id that has no row.
bool Sqlite_Store::Save_Character(int64_t character_id, const Character_Place& place, int32_t health)
{
    Sqlite_Statement& save = *save_character;
    save.Bind(1, character_id);
    save.Bind(2, int64_t(place.map_id));
    save.Bind(3, double(place.x));
    save.Bind(4, double(place.y));
    save.Bind(5, int64_t(health));
    const bool done = save.Next() == Sqlite_Statement::Step::Done;
    save.Reset();
    if (!done)
        Note_Failure("saving a character");
    return done && db->Changes() == 1;
}

bool Sqlite_Store::Save_Tally(int64_t character_id, const Character_Tally& tally)
{
    Sqlite_Statement& save = *save_tally;
    save.Bind(1, character_id);
    save.Bind(2, int64_t(tally.kills));
    save.Bind(3, int64_t(tally.deaths));
    const bool done = save.Next() == Sqlite_Statement::Step::Done;
    save.Reset();
    if (!done)
        Note_Failure("saving a character's kills and deaths");
    return done && db->Changes() == 1;
}

// Saves all the players in one transaction, so there is one synced commit for the lot and a
// failure part way leaves none of them written. A player whose update changed no row does not fail
// the batch: the id goes to not_held. An empty list commits nothing and answers true.
bool Sqlite_Store::Save_Played(const std::vector<Character_Save>& saves, const std::string& world,
                               std::vector<int64_t>& not_held)
{
    if (begin->Next() != Sqlite_Statement::Step::Done) {
        Note_Failure("starting to save the players");
        begin->Reset();
        return false;
    }
    begin->Reset();
    // Collected apart from not_held, which is replaced only once the commit has succeeded; after a
    // failure the caller's vector is as it was.
    std::vector<int64_t> unheld;
    bool written = true;
    Sqlite_Statement& save = *save_played;
    for (const Character_Save& one : saves) {
        save.Bind(1, one.character_id);
        save.Bind(2, int64_t(one.place.map_id));
        save.Bind(3, double(one.place.x));
        save.Bind(4, double(one.place.y));
        save.Bind(5, int64_t(one.health));
        save.Bind(6, int64_t(one.tally.kills));
        save.Bind(7, int64_t(one.tally.deaths));
        save.Bind(8, world);
        written = save.Next() == Sqlite_Statement::Step::Done;
        save.Reset();
        if (!written)
            break;
        // Read for each player right after the update, because the next one overwrites the count.
        if (db->Changes() == 0)
            unheld.push_back(one.character_id);
    }
    // Noted before the rollback below, which would replace the connection's message.
    if (!written)
        Note_Failure("saving the players");
    if (written && commit->Next() != Sqlite_Statement::Step::Done) {
        Note_Failure("committing the players' saves");
        written = false;
    }
    commit->Reset();
    if (!written) { // a failed COMMIT leaves the transaction open
        rollback->Next();
        rollback->Reset();
    }
    if (written)
        not_held = std::move(unheld);
    return written;
}

// Takes the lease with one upsert, so two worlds asking at once cannot both get it. A missing row
// is inserted; an existing one is overwritten if it is this world's own or has run out. With
// expires_at 5000, another world is refused at 5000 and succeeds at 5001.
Lease_Result Sqlite_Store::Take_Lease(int64_t character_id, const std::string& world, int lease_ms,
                                      Lease_Holder& holder)
{
    take_lease->Bind(1, character_id);
    take_lease->Bind(2, world);
    take_lease->Bind(3, int64_t(lease_ms));
    const bool done = take_lease->Next() == Sqlite_Statement::Step::Done;
    take_lease->Reset();
    if (!done) {
        Note_Failure("taking a lease");
        return Lease_Result::Failed;
    }
    // The upsert finishes without an error even when its condition refuses the row; the count of 0
    // is what shows that another world holds the lease.
    if (db->Changes() == 1)
        return Lease_Result::Taken;
    // This second query runs outside the upsert's transaction, so the row may be gone by now. The
    // holder is then left empty, though the answer is still Held_Elsewhere.
    lease_holder->Bind(1, character_id);
    const bool found = lease_holder->Next() == Sqlite_Statement::Step::Row;
    holder = found ? Lease_Holder{lease_holder->Column_Text(0), lease_holder->Column_Int(1)} : Lease_Holder{};
    lease_holder->Reset();
    return Lease_Result::Held_Elsewhere;
}

// The world is part of the condition, so a lease that has since passed to another world stays.
// Having nothing to delete counts as success.
bool Sqlite_Store::Release_Lease(int64_t character_id, const std::string& world)
{
    release_lease->Bind(1, character_id);
    release_lease->Bind(2, world);
    const bool done = release_lease->Next() == Sqlite_Statement::Step::Done;
    release_lease->Reset();
    if (!done)
        Note_Failure("releasing a lease");
    return done;
}

// Extends this world's leases on the given characters and answers the ids that were extended. A
// character that was asked for but is not in the answer has no lease of this world any more.
// Expiry is not checked: a lease that ran out but was not taken over is renewed.
std::optional<std::vector<int64_t>> Sqlite_Store::Renew_Leases(const std::string& world, int lease_ms,
                                                               const std::vector<int64_t>& characters)
{
    std::string ids = "[";
    // The text starts as "[" with size 1, so the comma is left out before the first id: 7 and 12
    // give "[7,12]", and no ids give "[]", which matches nothing.
    for (int64_t id : characters)
        ids += (ids.size() > 1 ? "," : "") + std::to_string(id);
    renew_leases->Bind(1, world);
    renew_leases->Bind(2, int64_t(lease_ms));
    renew_leases->Bind(3, ids + "]");
    std::vector<int64_t> held;
    Sqlite_Statement::Step step;
    // RETURNING makes the update answer rows like a query, so it is stepped until Done.
    while ((step = renew_leases->Next()) == Sqlite_Statement::Step::Row)
        held.push_back(renew_leases->Column_Int(0));
    renew_leases->Reset();
    if (step != Sqlite_Statement::Step::Done) {
        Note_Failure("renewing the leases");
        return std::nullopt;
    }
    return held;
}

// Runs a statement whose parameters are already bound and answers the rows it changed, or -1 on
// failure. A constraint counts as failure here. Callers have to keep 0, nothing matched, apart
// from -1.
int Sqlite_Store::Change(Sqlite_Statement& statement, const char* what)
{
    const bool done = statement.Next() == Sqlite_Statement::Step::Done;
    statement.Reset();
    if (!done) {
        Note_Failure(what);
        return -1;
    }
    return db->Changes();
}

int Sqlite_Store::Drop_Leases(const std::string& world)
{
    drop_leases->Bind(1, world);
    return Change(*drop_leases, "dropping the leases");
}

// Holds an exclusive lock on a file named after the world for as long as the store lives. The
// system drops the lock when the process ends, however it ends, so a lock file left behind does
// not block the next start.
bool Sqlite_Store::Claim_World(const std::string& world, std::string& error)
{
    // The world's name is letters, digits, '-' and '_' (server options), so it is safe in a
    // file name.
    const std::string lock_path = path + ".world-" + world + ".lock";
    const int fd = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open the lock file '" + lock_path + "' of world '" + world + "'";
        return false;
    }
    // LOCK_NB answers at once instead of waiting for the other server. The lock goes with the open
    // file, so claiming the same world twice through one store is refused as well.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        error = "another server of world '" + world + "' runs on '" + path + "' (it holds '" + lock_path + "')";
        return false;
    }
    // An earlier claim is given up only after the new one has succeeded.
    if (world_lock >= 0)
        close(world_lock);
    world_lock = fd;
    return true;
}

// Looks for a character of that name first and for an account second, so a character wins when
// both exist. An empty character name in the answer shows that the account matched.
std::optional<Name_Owner> Sqlite_Store::Owner_Of(const std::string& name)
{
    std::optional<Name_Owner> owner;
    owner_by_character->Bind(1, name);
    if (owner_by_character->Next() == Sqlite_Statement::Step::Row)
        owner = Name_Owner{owner_by_character->Column_Int(0), owner_by_character->Column_Text(1),
                           owner_by_character->Column_Text(2)};
    owner_by_character->Reset();
    if (owner)
        return owner;
    owner_by_account->Bind(1, name);
    if (owner_by_account->Next() == Sqlite_Statement::Step::Row)
        owner = Name_Owner{owner_by_account->Column_Int(0), owner_by_account->Column_Text(1), ""};
    owner_by_account->Reset();
    return owner;
}

Change_Result Sqlite_Store::Set_Operator(const std::string& character_name, bool on)
{
    set_operator->Bind(1, character_name);
    set_operator->Bind(2, int64_t(on));
    const int changed = Change(*set_operator, "setting an operator flag");
    // No row changed means that no character has this name. Setting the flag to the value it
    // already has still counts the row, and so answers Done.
    return changed < 0 ? Change_Result::Failed : changed == 0 ? Change_Result::Missing : Change_Result::Done;
}

// Swaps a target's ban inside one transaction. Both statements must come with their parameters
// bound; if the transaction cannot start, they are reset so that no values stay behind.
bool Sqlite_Store::Replace_Ban(Sqlite_Statement& remove, Sqlite_Statement& insert, const char* what)
{
    if (begin->Next() != Sqlite_Statement::Step::Done) {
        begin->Reset();
        remove.Reset();
        insert.Reset();
        Note_Failure(what);
        return false;
    }
    begin->Reset();
    // Removing nothing is fine, as the target may not have been banned, but the insert has to add
    // exactly one row. If the removal fails, the insert is not run.
    const bool done = Change(remove, what) >= 0 && Change(insert, what) == 1;
    Sqlite_Statement& end = done ? *commit : *rollback;
    const bool ended = end.Next() == Sqlite_Statement::Step::Done;
    end.Reset();
    if (!ended)
        Note_Failure(what);
    return done && ended;
}

// A negative number of minutes stores no end, which makes the ban permanent; 90 stores now + 90 *
// 60000 = 5400000 ms. The removal is the same statement that Unban_Account uses.
bool Sqlite_Store::Ban_Account(int64_t account_id, int minutes)
{
    unban_account->Bind(1, account_id);
    ban_account->Bind(1, account_id);
    ban_account->Bind(2, int64_t(minutes));
    return Replace_Ban(*unban_account, *ban_account, "banning an account");
}

bool Sqlite_Store::Ban_Address(const std::string& address, int minutes)
{
    unban_address->Bind(1, address);
    ban_address->Bind(1, address);
    ban_address->Bind(2, int64_t(minutes));
    return Replace_Ban(*unban_address, *ban_address, "banning an address");
}

int Sqlite_Store::Unban_Account(int64_t account_id)
{
    unban_account->Bind(1, account_id);
    return Change(*unban_account, "lifting a ban");
}

int Sqlite_Store::Unban_Address(const std::string& address)
{
    unban_address->Bind(1, address);
    return Change(*unban_address, "lifting a ban");
}

namespace {

// Reads the four columns that find_ban and list_bans select in the same order, so the two queries
// must stay alike. For a permanent ban the fourth column is only 0 minus the current time, so it
// is skipped and ms_left stays empty.
Ban_Record Ban_In_Row(const Sqlite_Statement& row)
{
    Ban_Record ban{row.Column_Text(0), row.Column_Text(1), std::nullopt};
    if (row.Column_Int(2) == 0)
        ban.ms_left = row.Column_Int(3);
    return ban;
}

} // namespace

// Matches a running ban on the account or on the address and answers one: a permanent ban first,
// else the one that ends last. With 10 minutes left on the account and 60 on the address, the
// address ban is answered. A failed lookup sets failed, so it is not mistaken for "not banned".
Ban_Lookup Sqlite_Store::Find_Ban(int64_t account_id, const std::string& address)
{
    find_ban->Bind(1, account_id);
    find_ban->Bind(2, address);
    Ban_Lookup lookup;
    const Sqlite_Statement::Step step = find_ban->Next();
    if (step == Sqlite_Statement::Step::Row)
        lookup.ban = Ban_In_Row(*find_ban);
    else if (step != Sqlite_Statement::Step::Done) {
        Note_Failure("looking up a ban");
        lookup.failed = true;
    }
    find_ban->Reset();
    return lookup;
}

std::optional<std::vector<Ban_Record>> Sqlite_Store::Bans()
{
    std::vector<Ban_Record> bans;
    Sqlite_Statement::Step step;
    while ((step = list_bans->Next()) == Sqlite_Statement::Step::Row)
        bans.push_back(Ban_In_Row(*list_bans));
    list_bans->Reset();
    if (step != Sqlite_Statement::Step::Done) {
        Note_Failure("listing the bans");
        return std::nullopt;
    }
    return bans;
}

// Reads the note that each step rewrites, not last_error, which a later successful step does not
// clear.
std::string Sqlite_Store::Lost_Because() const
{
    return db->Failure();
}

// Adds the address or refreshes its time, then deletes the account's oldest ones beyond the limit.
// The order matters: the address just used is stamped before the trimming picks which to keep. The
// two are separate transactions, so false can also mean that the address was stored and only the
// trimming failed.
bool Sqlite_Store::Remember_Login_Address(int64_t account_id, uint32_t address)
{
    remember_address->Bind(1, account_id);
    remember_address->Bind(2, int64_t(address));
    bool done = remember_address->Next() == Sqlite_Statement::Step::Done;
    remember_address->Reset();
    if (done) {
        prune_addresses->Bind(1, account_id);
        prune_addresses->Bind(2, int64_t(MAX_LOGIN_ADDRESSES_PER_ACCOUNT));
        done = prune_addresses->Next() == Sqlite_Statement::Step::Done;
        prune_addresses->Reset();
    }
    if (!done)
        Note_Failure("remembering where an account logged in from");
    return done;
}

// A lookup that fails answers false, the same as an address not seen before.
bool Sqlite_Store::Knows_Login_Address(int64_t account_id, uint32_t address)
{
    knows_address->Bind(1, account_id);
    knows_address->Bind(2, int64_t(address));
    const bool known = knows_address->Next() == Sqlite_Statement::Step::Row;
    knows_address->Reset();
    return known;
}

std::string Sqlite_Store::Integrity_Check()
{
    return db->Integrity_Check();
}
