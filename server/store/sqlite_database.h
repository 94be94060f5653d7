#pragma once
// A thin owner of one SQLite connection and its prepared statements. Every value from outside
// goes in through a bound parameter; SQL text is only ever a constant of this program.
#include <cstdint>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class Sqlite_Statement {
public:
    // failure: the database's note of the last failed step (Sqlite_Database::Failure).
    Sqlite_Statement(sqlite3* db, sqlite3_stmt* statement, std::string* failure);
    ~Sqlite_Statement();
    Sqlite_Statement(const Sqlite_Statement&) = delete;
    Sqlite_Statement& operator=(const Sqlite_Statement&) = delete;

    // Binds parameter index (1-based). The statement is reset first when it last ran.
    void Bind(int index, int64_t value);
    void Bind(int index, double value);
    void Bind(int index, const std::string& value);

    enum class Step { Row, Done, Constraint, Error };
    // Runs one step. Constraint: a UNIQUE / CHECK / foreign key refused the change.
    Step Next();

    int64_t Column_Int(int column) const;
    double Column_Double(int column) const;
    std::string Column_Text(int column) const;

    // Makes the statement ready to run again, with its bindings cleared.
    void Reset();

private:
    sqlite3* db;
    sqlite3_stmt* statement;
    std::string* failure;
    bool needs_reset = false;
};

class Sqlite_Database {
public:
    // Opens (creating when missing) the file, in WAL mode with full syncs and foreign keys.
    // Answers nullptr and fills error when the file cannot be used.
    static std::unique_ptr<Sqlite_Database> Open(const std::string& path, std::string& error);
    ~Sqlite_Database();
    Sqlite_Database(const Sqlite_Database&) = delete;
    Sqlite_Database& operator=(const Sqlite_Database&) = delete;

    // Runs constant SQL (schema, transactions). Answers false and fills error on failure.
    bool Execute(const char* sql, std::string& error);

    // Compiles constant SQL once; the statement lives as long as the database.
    std::unique_ptr<Sqlite_Statement> Prepare(const char* sql, std::string& error);

    int64_t Last_Insert_Id() const;
    int Changes() const;
    std::string Last_Error() const;
    // "" while statements run; else SQLite's words about the last step that failed for a reason
    // of the database's own (locked, full, unreadable: not a constraint), until one runs again.
    const std::string& Failure() const { return failure; }

    // "ok" when the file passes SQLite's integrity check, else the first problem found.
    std::string Integrity_Check();

private:
    explicit Sqlite_Database(sqlite3* db) : db(db) {}
    sqlite3* db;
    std::string failure;
};
