/*
 * Chooses the storage backend by the database string's prefix: PostgreSQL URIs are refused with an
 * error, anything else goes to SQLite as a file path.
 */
#include "server/game_store.h"

#include "server/sqlite_store.h"

bool Is_Postgresql_Uri(const std::string& database)
{
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Game_Store> Game_Store::Open(const std::string& database, std::string& error)
{
    if (Is_Postgresql_Uri(database)) {
        error = "this zorva-server was built without PostgreSQL: cannot open " + database;
        return nullptr;
    }
    return Sqlite_Store::Open(database, error);
}
