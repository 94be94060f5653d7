#include "server/store/sqlite_database.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Sqlite_Statement::Sqlite_Statement(sqlite3* db, sqlite3_stmt* statement, std::string* failure)
    : db(db), statement(statement), failure(failure)
{
}

Sqlite_Statement::~Sqlite_Statement()
{
    sqlite3_finalize(statement);
}

void Sqlite_Statement::Bind(int index, int64_t value)
{
    // The first Bind after a run clears all the old bindings, and the following ones find the flag
    // down and just add theirs. A caller therefore binds the full set again for each run; a
    // parameter left out is NULL.
    if (needs_reset)
        Reset();
    sqlite3_bind_int64(statement, index, value);
}

void Sqlite_Statement::Bind(int index, double value)
{
    if (needs_reset)
        Reset();
    sqlite3_bind_double(statement, index, value);
}

void Sqlite_Statement::Bind(int index, const std::string& value)
{
    if (needs_reset)
        Reset();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may go away before the
    // step.
    sqlite3_bind_text(statement, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
}

Sqlite_Statement::Step Sqlite_Statement::Next()
{
    needs_reset = true;
    const int result = sqlite3_step(statement);
    // The low byte is the primary result code: an extended code such as 2067 (a UNIQUE violation)
    // gives 2067 & 0xff = 19, which is SQLITE_CONSTRAINT.
    const Step step = result == SQLITE_ROW                    ? Step::Row
                      : result == SQLITE_DONE                 ? Step::Done
                      : (result & 0xff) == SQLITE_CONSTRAINT ? Step::Constraint
                                                              : Step::Error;
    // A constraint clears the note too: the database worked and merely refused the data.
    if (step == Step::Error)
        *failure = sqlite3_errmsg(db);
    else
        failure->clear();
    return step;
}

int64_t Sqlite_Statement::Column_Int(int column) const
{
    return sqlite3_column_int64(statement, column);
}

double Sqlite_Statement::Column_Double(int column) const
{
    return sqlite3_column_double(statement, column);
}

std::string Sqlite_Statement::Column_Text(int column) const
{
    // The text is fetched before its size, because fetching may convert the value and so change
    // the byte count. NULL becomes an empty string.
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), size_t(size)) : std::string();
}

void Sqlite_Statement::Reset()
{
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    needs_reset = false;
}

namespace {

// The file holds password hashes and e-mail addresses: readable by the server's user only,
// whatever the umask and whatever an earlier run or another program left there. SQLite gives
// the -wal, -shm and -journal files it makes the mode of the database file.
bool Make_Files_Private(const std::string& path, std::string& error)
{
    // The mode given to open counts for a new file only and is cut by the umask, so fchmod sets it
    // again on the open file. O_NOFOLLOW refuses a symbolic link as the last part of the path.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    const bool made_private = fd >= 0 && fchmod(fd, 0600) == 0;
    // Kept now, as close may overwrite errno.
    const int problem = errno;
    if (fd >= 0)
        close(fd);
    if (!made_private) {
        error = "cannot open database '" + path + "' as a file private to this user: " + std::strerror(problem);
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string beside = path + suffix;
        struct stat info {};
        if (lstat(beside.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0777) != 0600 &&
            chmod(beside.c_str(), 0600) != 0) {
            error = "cannot make '" + beside + "' private to this user: " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

} // namespace

std::unique_ptr<Sqlite_Database> Sqlite_Database::Open(const std::string& path, std::string& error)
{
    if (!Make_Files_Private(path, error))
        return nullptr;
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use it at
    // once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = "cannot open database '" + path + "': " + (db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open can still hand out a connection that needs closing; closing a null one
        // does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<Sqlite_Database> database(new Sqlite_Database(db));
    sqlite3_busy_timeout(db, 2000);
    // WAL keeps readers and the writer apart; FULL syncs every commit, so an account whose
    // reply went out survives even a power cut, not just a killed process.
    const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;";
    std::string why;
    if (!database->Execute(setup, why)) {
        error = "cannot set up database '" + path + "': " + why;
        return nullptr;
    }
    // journal_mode answers the mode it got; a file that cannot do WAL is refused.
    auto mode = database->Prepare("PRAGMA journal_mode;", why);
    if (!mode || mode->Next() != Sqlite_Statement::Step::Row || mode->Column_Text(0) != "wal") {
        error = "database '" + path + "' cannot use write-ahead logging";
        return nullptr;
    }
    return database;
}

Sqlite_Database::~Sqlite_Database()
{
    // With statements still unfinalized, close_v2 puts off the real closing until the last of them
    // is gone.
    sqlite3_close_v2(db);
}

bool Sqlite_Database::Execute(const char* sql, std::string& error)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return false;
    }
    return true;
}

std::unique_ptr<Sqlite_Statement> Sqlite_Database::Prepare(const char* sql, std::string& error)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        error = std::string(sqlite3_errmsg(db)) + " in: " + sql;
        return nullptr;
    }
    return std::make_unique<Sqlite_Statement>(db, statement, &failure);
}

int64_t Sqlite_Database::Last_Insert_Id() const
{
    return sqlite3_last_insert_rowid(db);
}

int Sqlite_Database::Changes() const
{
    return sqlite3_changes(db);
}

std::string Sqlite_Database::Last_Error() const
{
    return sqlite3_errmsg(db);
}

std::string Sqlite_Database::Integrity_Check()
{
    std::string error;
    auto check = Prepare("PRAGMA integrity_check;", error);
    if (!check)
        return error;
    if (check->Next() != Sqlite_Statement::Step::Row)
        return Last_Error();
    return check->Column_Text(0);
}
