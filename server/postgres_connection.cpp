/*
 * Wraps libpq so that results and connections are released by their owners. Query, Run and
 * Take_Notifications first restore a lost session, then talk to the server; Prepare and Listen
 * record what they set up, and Reconnect_If_Lost replays those records on the new session.
 * Failures come back as results or messages, not exceptions.
 */
#include "server/postgres_connection.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

std::string Trimmed(const char* message)
{
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

// Takes ownership of the result. Null is accepted: libpq reports it as a fatal error, so Ok is
// false, and PQclear ignores it.
Postgres_Result::Postgres_Result(pg_result* result) : result(result) {}

Postgres_Result::~Postgres_Result()
{
    PQclear(result);
}

Postgres_Result::Postgres_Result(Postgres_Result&& other) noexcept : result(other.result)
{
    // Without this both objects would clear the same result.
    other.result = nullptr;
}

bool Postgres_Result::Ok() const
{
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

bool Postgres_Result::Constraint() const
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // SQLSTATE codes beginning with 23 are integrity violations, for example 23505 for a duplicate
    // key.
    return state && std::strncmp(state, "23", 2) == 0;
}

int Postgres_Result::Rows() const
{
    // A failed result counts as no rows, so a loop over the rows simply does not run.
    return Ok() ? PQntuples(result) : 0;
}

std::string Postgres_Result::Text(int row, int column) const
{
    // Row and column must be in range. An SQL NULL reads as an empty text here, and as 0 in Int
    // and Double.
    return std::string(PQgetvalue(result, row, column), size_t(PQgetlength(result, row, column)));
}

int64_t Postgres_Result::Int(int row, int column) const
{
    return std::strtoll(PQgetvalue(result, row, column), nullptr, 10);
}

double Postgres_Result::Double(int row, int column) const
{
    return std::strtod(PQgetvalue(result, row, column), nullptr);
}

int64_t Postgres_Result::Changed() const
{
    // libpq gives the count as text, which is empty for commands that affect no rows, and that
    // becomes 0.
    return std::strtoll(PQcmdTuples(result), nullptr, 10);
}

std::string Postgres_Result::Error() const
{
    if (!result)
        return "out of memory";
    return Trimmed(PQresultErrorMessage(result));
}

std::string Sql_Text(int64_t value)
{
    return std::to_string(value);
}

std::string Sql_Text(double value)
{
    char text[32];
    // Writes the shortest text that reads back as the same double, whatever the locale: 0.1
    // becomes "0.1". 32 characters are enough for any double in this form.
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("NaN");
}

std::unique_ptr<Postgres_Connection> Postgres_Connection::Open(const std::string& uri, std::string& error)
{
    pg_conn* connection = PQconnectdb(uri.c_str());
    if (!connection) {
        error = "cannot connect to PostgreSQL: out of memory";
        return nullptr;
    }
    // A failed attempt still yields a connection object, which has to be finished after its
    // message has been copied.
    if (PQstatus(connection) != CONNECTION_OK) {
        // libpq's message names the host and port (or socket); the URI itself may hold a password.
        error = "cannot connect to PostgreSQL: " + Trimmed(PQerrorMessage(connection));
        PQfinish(connection);
        return nullptr;
    }
    std::unique_ptr<Postgres_Connection> opened(new Postgres_Connection(connection));
    // The server's log lines and errors stay in English whatever the database's language, and
    // notices (CREATE ... IF NOT EXISTS) do not go to standard error.
    PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
    return opened;
}

Postgres_Connection::~Postgres_Connection()
{
    PQfinish(connection);
}

bool Postgres_Connection::Execute(const char* sql, std::string& error)
{
    Postgres_Result result = Query(sql);
    if (result.Ok())
        return true;
    error = result.Error();
    return false;
}

Postgres_Result Postgres_Connection::Query(const char* sql)
{
    Reconnect_If_Lost();
    return Postgres_Result(PQexec(connection, sql));
}

bool Postgres_Connection::Prepare(const char* name, const char* sql, int parameters, std::string& error)
{
    Postgres_Result result(PQprepare(connection, name, sql, parameters, nullptr));
    if (!result.Ok()) {
        error = result.Error() + " in: " + sql;
        return false;
    }
    // Recorded only once the server has accepted it. The pointers are kept, not the text, so name
    // and sql must outlive the connection, as string literals do.
    prepared.push_back({name, sql, parameters});
    return true;
}

Postgres_Result Postgres_Connection::Run(const char* name, const std::vector<std::string>& parameters)
{
    Reconnect_If_Lost();
    std::vector<const char*> values;
    values.reserve(parameters.size());
    // The pointers refer to the caller's strings, which stay alive through this blocking call. No
    // entry is null, so an SQL NULL cannot be passed this way.
    for (const std::string& parameter : parameters)
        values.push_back(parameter.c_str());
    // The null arrays let the server infer the types and read the values as text; the final 0 asks
    // for text results, which Int and Double parse.
    return Postgres_Result(PQexecPrepared(connection, name, int(values.size()), values.data(), nullptr,
                                          nullptr, 0));
}

bool Postgres_Connection::Listen(const char* channel, std::string& error)
{
    // LISTEN takes an identifier, not a parameter, so the name is pasted in and must be a valid
    // one. Its pointer is kept for reconnecting.
    const std::string sql = std::string("LISTEN ") + channel;
    Postgres_Result result(PQexec(connection, sql.c_str()));
    if (!result.Ok()) {
        error = result.Error();
        return false;
    }
    channels.push_back(channel);
    return true;
}

std::vector<std::string> Postgres_Connection::Take_Notifications()
{
    std::vector<std::string> payloads;
    Reconnect_If_Lost();
    // Reads what has arrived without waiting for more; PQnotifies then only looks through what was
    // read.
    if (PQconsumeInput(connection) == 0)
        return payloads;
    while (PGnotify* notification = PQnotifies(connection)) {
        payloads.emplace_back(notification->extra);
        // Each notification is allocated by libpq and is freed once its payload has been copied.
        PQfreemem(notification);
    }
    return payloads;
}

std::string Postgres_Connection::Last_Error() const
{
    return Trimmed(PQerrorMessage(connection));
}

void Postgres_Connection::Reconnect_If_Lost()
{
    // The status is only what libpq last noticed. A command that meets a dropped connection fails
    // and is not repeated; the next call finds the bad status and reconnects.
    if (PQstatus(connection) == CONNECTION_OK)
        return;
    // Connects again with the same settings and blocks meanwhile. If it fails, the caller's
    // command returns an error and a later call tries again.
    PQreset(connection);
    if (PQstatus(connection) != CONNECTION_OK)
        return;
    PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
    // A new session has none of the old one's statements or subscriptions.
    for (const Prepared& statement : prepared)
        PQclear(PQprepare(connection, statement.name, statement.sql, statement.parameters, nullptr));
    // Notifications sent while no session was listening are not delivered afterwards.
    for (const char* channel : channels)
        PQclear(PQexec(connection, (std::string("LISTEN ") + channel).c_str()));
}
