/*
 * Wraps a libpq connection that tries to mend itself after a loss, and the results it returns.
 * Query, Run and Take_Notifications first call Reconnect_If_Lost, then do their work, then let
 * Note_Loss record a break. Statements given to Prepare and channels given to Listen are
 * remembered, so that a reconnect can set them up again in the new session. Each Postgres_Result
 * owns its libpq result and frees it.
 */
#include "server/store/postgres_connection.h"

#include <libpq-fe.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

// libpq's message on one log line: its lines joined, the trailing newline gone.
std::string Trimmed(const char* message)
{
    // Runs of blanks shrink to one space and leading ones vanish: "ERROR:  bad" with a newline
    // becomes "ERROR: bad".
    std::string text;
    for (const char* at = message ? message : ""; *at; ++at) {
        const bool space = *at == '\n' || *at == '\t' || *at == ' ';
        if (!space)
            text += *at;
        else if (!text.empty() && text.back() != ' ')
            text += ' ';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

int64_t Steady_Ms()
{
    using namespace std::chrono;
    // A steady clock keeps changes of the system time from stretching or skipping the reconnect
    // wait.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A lost server is tried again at most this often: every call between fails at once instead of
// holding the world's step for a connection attempt.
constexpr int64_t RECONNECT_EVERY_MS = 1000;

} // namespace

Postgres_Result::Postgres_Result(pg_result* result, std::string failure)
    : result(result), failure(std::move(failure))
{
}

Postgres_Result::~Postgres_Result()
{
    PQclear(result);
}

Postgres_Result::Postgres_Result(Postgres_Result&& other) noexcept
    : result(other.result), failure(std::move(other.failure))
{
    // Without this both objects would clear the same result; PQclear accepts null.
    other.result = nullptr;
}

bool Postgres_Result::Ok() const
{
    const ExecStatusType status = PQresultStatus(result);
    // PQresultStatus reports a null result as a fatal error, so null is not Ok.
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

bool Postgres_Result::Constraint() const
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // SQLSTATE class 23 covers integrity violations, such as 23505 for a duplicate key.
    return state && std::strncmp(state, "23", 2) == 0;
}

int Postgres_Result::Rows() const
{
    return Ok() ? PQntuples(result) : 0;
}

std::string Postgres_Result::Text(int row, int column) const
{
    // The cell must exist. An SQL NULL comes back as an empty string, which Int and Double read as
    // 0.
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
    // PQcmdTuples gives an empty string for commands that count no rows, which reads as 0.
    return std::strtoll(PQcmdTuples(result), nullptr, 10);
}

std::string Postgres_Result::Error() const
{
    if (!result)
        return failure.empty() ? "out of memory" : failure;
    return Trimmed(PQresultErrorMessage(result));
}

std::string Sql_Text(int64_t value)
{
    return std::to_string(value);
}

std::string Sql_Text(double value)
{
    char text[32];
    // to_chars writes the shortest text that reads back as the same double, whatever the locale.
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
    if (PQstatus(connection) != CONNECTION_OK) {
        // libpq's message names the host and port (or socket); the URI itself may hold a password.
        error = "cannot connect to PostgreSQL: " + Trimmed(PQerrorMessage(connection));
        // Even a failed PQconnectdb returns an object that must be freed, once its message has
        // been copied.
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
    pg_result* result = PQexec(connection, sql);
    Note_Loss();
    // A null result carries no message, so the connection's text is saved along with it.
    return Postgres_Result(result, result ? "" : Last_Error());
}

bool Postgres_Connection::Prepare(const char* name, const char* sql, int parameters, std::string& error)
{
    Postgres_Result result(PQprepare(connection, name, sql, parameters, nullptr));
    if (!result.Ok()) {
        error = result.Error() + " in: " + sql;
        return false;
    }
    prepared.push_back({name, sql, parameters});
    return true;
}

Postgres_Result Postgres_Connection::Run(const char* name, const std::vector<std::string>& parameters)
{
    Reconnect_If_Lost();
    std::vector<const char*> values;
    values.reserve(parameters.size());
    // These pointers borrow from parameters, which outlives the call. libpq takes a null pointer
    // as SQL NULL, and c_str is never null, so an empty string stays an empty string.
    for (const std::string& parameter : parameters)
        values.push_back(parameter.c_str());
    pg_result* result = PQexecPrepared(connection, name, int(values.size()), values.data(), nullptr, nullptr, 0);
    Note_Loss();
    return Postgres_Result(result, result ? "" : Last_Error());
}

bool Postgres_Connection::Listen(const char* channel, std::string& error)
{
    const std::string sql = std::string("LISTEN ") + channel;
    Postgres_Result result(PQexec(connection, sql.c_str()));
    if (!result.Ok()) {
        error = result.Error();
        return false;
    }
    // Only the pointer is kept, so the channel name must live as long as the connection.
    channels.push_back(channel);
    return true;
}

std::vector<std::string> Postgres_Connection::Take_Notifications()
{
    std::vector<std::string> payloads;
    Reconnect_If_Lost();
    // Reads what has arrived without waiting; PQnotifies itself only hands out what is already
    // read.
    const bool consumed = PQconsumeInput(connection) != 0;
    Note_Loss();
    if (!consumed)
        return payloads;
    while (PGnotify* notification = PQnotifies(connection)) {
        payloads.emplace_back(notification->extra);
        PQfreemem(notification);
    }
    return payloads;
}

std::string Postgres_Connection::Last_Error() const
{
    const std::string message = Trimmed(PQerrorMessage(connection));
    return message.empty() && !Connected() ? "no connection to the server" : message;
}

bool Postgres_Connection::Connected() const
{
    return PQstatus(connection) == CONNECTION_OK;
}

std::string Postgres_Connection::Lost_Because() const
{
    if (Connected())
        return "";
    return lost_because.empty() ? "no connection to the server" : lost_because;
}

void Postgres_Connection::Note_Loss()
{
    const bool connected = Connected();
    // Only the step from connected to lost is recorded, so errors of later calls do not replace
    // the first cause.
    if (was_connected && !connected)
        lost_because = Trimmed(PQerrorMessage(connection));
    was_connected = connected;
}

void Postgres_Connection::Reconnect_If_Lost()
{
    if (Connected())
        return;
    const int64_t now = Steady_Ms();
    // After an attempt at 5000 ms, a call at 5400 returns here and fails on the dead connection,
    // and one at 6000 tries again.
    if (now - reconnected_at_ms < RECONNECT_EVERY_MS)
        return;
    reconnected_at_ms = now;
    PQreset(connection);
    // Set here so that a loss after a successful reset counts as a new one, with its own cause.
    was_connected = Connected();
    if (!was_connected)
        return;
    PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
    // A new session has none of the old one's statements or subscriptions.
    for (const Prepared& statement : prepared)
        PQclear(PQprepare(connection, statement.name, statement.sql, statement.parameters, nullptr));
    for (const char* channel : channels)
        PQclear(PQexec(connection, (std::string("LISTEN ") + channel).c_str()));
}
