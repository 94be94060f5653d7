#pragma once
// A thin owner of one libpq connection and its prepared statements. Every value from outside
// goes in as a parameter of a prepared statement; SQL text is only ever a constant of this
// program.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

class Postgres_Result {
public:
    // failure: the connection's own words when there is no result (the call was never sent).
    explicit Postgres_Result(pg_result* result, std::string failure = "");
    ~Postgres_Result();
    Postgres_Result(Postgres_Result&& other) noexcept;
    Postgres_Result(const Postgres_Result&) = delete;
    Postgres_Result& operator=(const Postgres_Result&) = delete;

    bool Ok() const; // the command ran (with or without rows)
    // A UNIQUE / CHECK / foreign key refused the change (SQLSTATE class 23).
    bool Constraint() const;
    int Rows() const;
    std::string Text(int row, int column) const;
    int64_t Int(int row, int column) const;
    double Double(int row, int column) const;
    // Rows changed by an INSERT, UPDATE or DELETE.
    int64_t Changed() const;
    std::string Error() const;

private:
    pg_result* result;
    std::string failure;
};

// A parameter as the text PostgreSQL reads; floating point keeps every bit (shortest form).
std::string Sql_Text(int64_t value);
std::string Sql_Text(double value);

class Postgres_Connection {
public:
    // Connects to the URI. nullptr with error filled (the URI's password never in it).
    static std::unique_ptr<Postgres_Connection> Open(const std::string& uri, std::string& error);
    ~Postgres_Connection();
    Postgres_Connection(const Postgres_Connection&) = delete;
    Postgres_Connection& operator=(const Postgres_Connection&) = delete;

    // Runs constant SQL, which may hold several statements. false with error filled on failure.
    bool Execute(const char* sql, std::string& error);
    // Runs one constant statement and answers its rows.
    Postgres_Result Query(const char* sql);
    // Compiles constant SQL under name, again after every reconnection.
    bool Prepare(const char* name, const char* sql, int parameters, std::string& error);
    // Runs a prepared statement. After a lost connection it reconnects for the next call (this
    // one fails: whether its change was made is unknown).
    Postgres_Result Run(const char* name, const std::vector<std::string>& parameters);

    // Starts listening on channel (a constant), again after every reconnection.
    bool Listen(const char* channel, std::string& error);
    // The payloads of the notifications that have arrived, without waiting.
    std::vector<std::string> Take_Notifications();

    // libpq's message about the last failure, on one line.
    std::string Last_Error() const;
    // Whether the connection is up (as of the last call; a lost one is tried again at most once
    // a second, on the next call).
    bool Connected() const;
    // "" while connected; else libpq's words about how the connection was lost.
    std::string Lost_Because() const;

private:
    explicit Postgres_Connection(pg_conn* connection) : connection(connection) {}
    void Reconnect_If_Lost();
    // After a call: keeps libpq's words when it was the one that lost the connection.
    void Note_Loss();

    struct Prepared {
        const char* name;
        const char* sql;
        int parameters;
    };
    pg_conn* connection;
    int64_t reconnected_at_ms = 0; // steady clock
    bool was_connected = true;
    std::string lost_because;
    std::vector<Prepared> prepared;
    std::vector<const char*> channels;
};
