/*
 * Turns lines of text into calls on the game server and writes the outcome to the log.
 * Command_Lines collects whole lines from a descriptor, Run_Operator_Command splits each into
 * words, checks the form of the arguments and calls the matching method, and Log_Operator_Command
 * records the answer. What a name or address refers to is left to the server's methods; a line
 * that fits no command is refused with the list of commands.
 */
#include "server/desks/operator_commands.h"

#include "server/desks/game_server.h"
#include "server/common/server_log.h"
#include "server/desks/status_report.h"

#include <poll.h>
#include <unistd.h>

#include <charconv>

namespace {

constexpr size_t LONGEST_LINE = 2048; // more without a line end is not a command
// About 19 years; a ban without end is asked for by leaving the minutes out.
constexpr int LONGEST_BAN_MINUTES = 10'000'000;
constexpr int LONGEST_SHUTDOWN_SECONDS = 3600;

const char* const COMMANDS = "who, say TEXT, kick NAME [REASON], ban NAME [MINUTES], ban-address ADDRESS [MINUTES], "
                             "unban NAME|ADDRESS, bans, motd TEXT, op NAME, deop NAME, save, shutdown [SECONDS], status";

// The first word of text and what follows it (after one run of spaces).
std::pair<std::string, std::string> Split_Word(const std::string& text)
{
    // "kick Bob  be nice" gives "kick" and "Bob  be nice"; a second call on the rest gives "Bob"
    // and "be nice". Text of spaces alone gives two empty strings.
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return {"", ""};
    const size_t end = text.find(' ', start);
    if (end == std::string::npos)
        return {text.substr(start), ""};
    const size_t rest = text.find_first_not_of(' ', end);
    return {text.substr(start, end - start), rest == std::string::npos ? "" : text.substr(rest)};
}

// A whole number from low to high, or nothing.
std::optional<int> Number_In(const std::string& text, int low, int high)
{
    int value = 0;
    // The whole text must be the number: from_chars stops at the x of "10x", so end falls short
    // and it is refused. Empty text, a leading space and a value too big for int come back as
    // errors.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

std::vector<std::string> Command_Lines::Take()
{
    std::vector<std::string> lines;
    while (open) {
        pollfd ready{fd, POLLIN, 0};
        // A timeout of 0 makes poll return at once, and asking again before each read keeps read
        // from waiting when no input is there. POLLHUP is let through so that read can report the
        // end of the input.
        if (poll(&ready, 1, 0) <= 0 || !(ready.revents & (POLLIN | POLLHUP)))
            break;
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            // From here on Take returns no more lines, and an unfinished line in pending is not
            // handed out. The descriptor is left for its owner to close.
            open = false;
            break;
        }
        pending.append(buffer, size_t(got));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        // Whole lines are already taken out, so this measures only the unfinished rest and keeps
        // input without a line end from growing without bound.
        if (pending.size() > LONGEST_LINE)
            pending.clear();
    }
    return lines;
}

Operator_Reply Run_Operator_Command(const std::string& line, Game_Server& server)
{
    const auto [command, rest] = Split_Word(line);
    const auto [first, more] = Split_Word(rest);
    // The commands whose arguments are one name and perhaps a number.
    auto name_and_number = [&](const char* number_name, int high,
                               auto act) -> Operator_Reply {
        // A missing number is passed on as -1, which means without end; it cannot be typed, since
        // Number_In accepts nothing below 1 here.
        if (first.empty())
            return Refusal(command + " needs " + (command == "ban-address" ? "an address" : "a name"));
        if (more.empty())
            return act(first, -1);
        const std::optional<int> number = Number_In(more, 1, high);
        if (!number)
            return Refusal(Quoted(more) + " is not a number of " + number_name + " from 1 to " + std::to_string(high));
        return act(first, *number);
    };

    // Commands without arguments insist on an empty rest, so "who Bob" runs nothing and ends at
    // the refusal at the bottom.
    if (command == "who" && rest.empty())
        return server.Who();
    if (command == "say")
        return server.Say_To_All(rest);
    if (command == "kick") {
        if (first.empty())
            return Refusal("kick needs a name");
        return server.Kick(first, more);
    }
    if (command == "ban")
        return name_and_number("minutes", LONGEST_BAN_MINUTES,
                               [&](const std::string& name, int minutes) { return server.Ban(name, minutes); });
    if (command == "ban-address")
        return name_and_number("minutes", LONGEST_BAN_MINUTES, [&](const std::string& address, int minutes) {
            return server.Ban_Address(address, minutes);
        });
    if (command == "unban" && !first.empty() && more.empty())
        return server.Unban(first);
    if (command == "bans" && rest.empty())
        return server.List_Bans();
    if (command == "motd")
        return server.Set_Motd(rest);
    if ((command == "op" || command == "deop") && !first.empty() && more.empty())
        return server.Set_Operator(first, command == "op");
    if (command == "save" && rest.empty())
        return server.Save_Everyone();
    if (command == "shutdown") {
        if (rest.empty())
            return server.Begin_Shutdown(0);
        const std::optional<int> seconds = Number_In(rest, 0, LONGEST_SHUTDOWN_SECONDS);
        if (!seconds)
            return Refusal(Quoted(rest) + " is not a number of seconds from 0 to " +
                           std::to_string(LONGEST_SHUTDOWN_SECONDS));
        return server.Begin_Shutdown(*seconds);
    }
    if (command == "status" && rest.empty())
        return {true, Status_Json(server.Status())};
    return Refusal("unknown command " + Quoted(line) + "; the commands: " + COMMANDS);
}

void Log_Operator_Command(const std::string& line, const Operator_Reply& reply, const std::string& from, bool whole)
{
    // The answer's first line: a list's heading, or what was done; a list's lines follow.
    const size_t end = reply.text.find('\n');
    const std::string text = "operator command " + Quoted(line) + " from " + from + ": " + reply.text.substr(0, end);
    if (reply.ok)
        Log_Info(text);
    else
        Log_Warning(text);
    // at stands on the line end before the next line to log. An answer of one line has end at
    // npos, so the loop does not start.
    for (size_t at = end; whole && at != std::string::npos;) {
        const size_t next = reply.text.find('\n', at + 1);
        Log_Info("  " + reply.text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
    }
}
