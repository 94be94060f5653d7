/*
 * Chooses the store's backend from the form of the database string, and hides passwords in that
 * string for the log. Both use the same prefix test, so only strings opened as PostgreSQL are
 * masked.
 */
#include "server/store/game_store.h"

#include "server/store/postgres_store.h"
#include "server/store/sqlite_store.h"

#include <algorithm>

bool Is_Postgresql_Uri(const std::string& database)
{
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Game_Store> Game_Store::Open(const std::string& database, std::string& error)
{
    if (Is_Postgresql_Uri(database))
        return Postgres_Store::Open(database, error);
    return Sqlite_Store::Open(database, error);
}

std::string Database_For_Log(const std::string& database)
{
    if (!Is_Postgresql_Uri(database))
        return database;
    std::string shown = database;
    const size_t authority = shown.find("://") + 3;
    const size_t at = shown.find('@', authority);
    const size_t colon = shown.find(':', authority);
    // An @ counts only before the first slash, so one in the path or query is ignored: after the
    // scheme, ann:pw@db/game is shown as ann:***@db/game.
    if (at != std::string::npos && colon < at && shown.find('/', authority) > at)
        shown.replace(colon + 1, at - colon - 1, "***");
    for (size_t key = shown.find("password="); key != std::string::npos; key = shown.find("password=", key + 1)) {
        const size_t value = key + 9;
        const size_t end = std::min(shown.find('&', value), shown.size());
        shown.replace(value, end - value, "***");
    }
    return shown;
}
