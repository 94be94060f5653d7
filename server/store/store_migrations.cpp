/*
 * Holds the schema history as a list of numbered steps, each written in two SQL dialects, and
 * brings a database up to the newest of them. Migrate asks the target for its recorded version,
 * then hands it each later step in list order. The target picks its dialect and does the database
 * work, so the rules about order and version stay the same for both backends.
 */
#include "server/store/store_migrations.h"

const std::vector<Store_Migration>& Store_Migrations()
{
    // The two texts of a step must give tables that behave alike. SQLite compares names without
    // case through NOCASE, while PostgreSQL gets a unique index over ZORVA_FOLDED, whose literal
    // is joined into the raw strings around it. The CHECK on bans lets a row name either an
    // account or an address: both NULL or both set makes the two sides equal and is refused.
    // Columns added later are NOT NULL, so they carry a default for the rows that already exist.
    // The list is built once, on the first call.
    static const std::vector<Store_Migration> steps = {
        {1, "accounts and characters",
         R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    id            INTEGER PRIMARY KEY,
    user_name     TEXT NOT NULL UNIQUE COLLATE NOCASE,
    password_hash TEXT NOT NULL,
    first_name    TEXT NOT NULL,
    last_name     TEXT NOT NULL,
    email         TEXT NOT NULL,
    created_at    INTEGER NOT NULL DEFAULT (strftime('%s', 'now'))
);
CREATE TABLE IF NOT EXISTS characters (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    name       TEXT NOT NULL UNIQUE COLLATE NOCASE,
    map_id     INTEGER NOT NULL CHECK (map_id BETWEEN 0 AND 255),
    x          REAL NOT NULL,
    y          REAL NOT NULL,
    health     INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS characters_by_account ON characters(account_id, id);
)sql",
         R"sql(
CREATE TABLE accounts (
    id            BIGSERIAL PRIMARY KEY,
    user_name     TEXT NOT NULL,
    password_hash TEXT NOT NULL,
    first_name    TEXT NOT NULL,
    last_name     TEXT NOT NULL,
    email         TEXT NOT NULL,
    created_at    BIGINT NOT NULL DEFAULT extract(epoch FROM now())::bigint
);
CREATE UNIQUE INDEX accounts_by_user_name ON accounts ()sql" ZORVA_FOLDED("user_name") R"sql();
CREATE TABLE characters (
    id         BIGSERIAL PRIMARY KEY,
    account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    name       TEXT NOT NULL,
    map_id     INTEGER NOT NULL CHECK (map_id BETWEEN 0 AND 255),
    x          DOUBLE PRECISION NOT NULL,
    y          DOUBLE PRECISION NOT NULL,
    health     INTEGER NOT NULL
);
CREATE UNIQUE INDEX characters_by_name ON characters ()sql" ZORVA_FOLDED("name") R"sql();
CREATE INDEX characters_by_account ON characters(account_id, id);
)sql"},
        {2, "kills and deaths of each character",
         "ALTER TABLE characters ADD COLUMN kills INTEGER NOT NULL DEFAULT 0;"
         "ALTER TABLE characters ADD COLUMN deaths INTEGER NOT NULL DEFAULT 0;",
         "ALTER TABLE characters ADD COLUMN kills INTEGER NOT NULL DEFAULT 0;"
         "ALTER TABLE characters ADD COLUMN deaths INTEGER NOT NULL DEFAULT 0;"},
        {3, "character leases",
         R"sql(
CREATE TABLE character_leases (
    character_id INTEGER PRIMARY KEY REFERENCES characters(id) ON DELETE CASCADE,
    world        TEXT NOT NULL,
    expires_at   INTEGER NOT NULL -- milliseconds since 1970 by the database's clock
);
CREATE INDEX character_leases_by_world ON character_leases(world);
)sql",
         R"sql(
CREATE TABLE character_leases (
    character_id BIGINT PRIMARY KEY REFERENCES characters(id) ON DELETE CASCADE,
    world        TEXT NOT NULL,
    expires_at   BIGINT NOT NULL -- milliseconds since 1970 by the database's clock
);
CREATE INDEX character_leases_by_world ON character_leases(world);
)sql"},
        {4, "bans and operators",
         R"sql(
CREATE TABLE bans (
    id         INTEGER PRIMARY KEY,
    account_id INTEGER REFERENCES accounts(id) ON DELETE CASCADE,
    address    TEXT,
    until_ms   INTEGER, -- milliseconds since 1970 by the database's clock; NULL until lifted
    CHECK ((account_id IS NULL) <> (address IS NULL))
);
CREATE INDEX bans_by_account ON bans(account_id);
CREATE INDEX bans_by_address ON bans(address);
ALTER TABLE characters ADD COLUMN operator INTEGER NOT NULL DEFAULT 0;
)sql",
         R"sql(
CREATE TABLE bans (
    id         BIGSERIAL PRIMARY KEY,
    account_id BIGINT REFERENCES accounts(id) ON DELETE CASCADE,
    address    TEXT,
    until_ms   BIGINT, -- milliseconds since 1970 by the database's clock; NULL until lifted
    CHECK ((account_id IS NULL) <> (address IS NULL))
);
CREATE INDEX bans_by_account ON bans(account_id);
CREATE INDEX bans_by_address ON bans(address);
ALTER TABLE characters ADD COLUMN operator INTEGER NOT NULL DEFAULT 0;
)sql"},
        {5, "addresses each account has logged in from",
         R"sql(
CREATE TABLE account_addresses (
    account_id    INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    address       INTEGER NOT NULL, -- IPv4, as a number
    last_login_at INTEGER NOT NULL, -- milliseconds since 1970 by the database's clock
    PRIMARY KEY (account_id, address)
);
)sql",
         R"sql(
CREATE TABLE account_addresses (
    account_id    BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    address       BIGINT NOT NULL, -- IPv4, as a number
    last_login_at BIGINT NOT NULL, -- milliseconds since 1970 by the database's clock
    PRIMARY KEY (account_id, address)
);
)sql"},
    };
    return steps;
}

// A database at version 3, with 5 the newest, skips steps 1 to 3, takes 4 and 5, and leaves change
// at {3, 5}. If step 5 fails, change stays at {3, 4}, and a later call starts again from the
// version the database has recorded.
bool Migrate(Migration_Target& target, Schema_Change& change, std::string& error)
{
    const int current = target.Schema_Version(error);
    if (current < 0)
        return false;
    // Set before the newer-schema check, so the caller learns the current version even when the
    // database is refused.
    change = {current, current};
    const std::vector<Store_Migration>& steps = Store_Migrations();
    // Relies on the last entry having the highest version, which is why the list must stay in
    // ascending order.
    const int newest = steps.empty() ? 0 : steps.back().version;
    if (current > newest) {
        error = "the schema is at version " + std::to_string(current) + ", newer than this server knows (" +
                std::to_string(newest) + "): run a newer zorva-server";
        return false;
    }
    for (const Store_Migration& step : steps) {
        // Compares version numbers, not positions in the list; a step already taken must not run
        // twice, since most of them create tables or add columns without checking whether they
        // exist.
        if (step.version <= current)
            continue;
        std::string why;
        if (!target.Apply(step, why)) {
            error = "cannot take schema step " + std::to_string(step.version) + " (" + step.purpose + "): " + why;
            return false;
        }
        // Moved on only after Apply succeeds, so it names the last step really taken.
        change.to = step.version;
    }
    return true;
}
