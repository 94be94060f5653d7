/*
 * Turns text arriving on a file descriptor into operator actions. The main loop calls Take on each
 * pass, which gathers bytes in pending and returns the complete lines, and hands each line to
 * Run_Operator_Command, which acts on the world or the registry and logs the outcome.
 */
#include "server/operator_commands.h"

#include "server/player_registry.h"
#include "server/server_log.h"
#include "server/shared_world.h"

#include <poll.h>
#include <unistd.h>

#include <sstream>

namespace {
constexpr size_t LONGEST_LINE = 1024; // more without a line end is not a command
}

std::vector<std::string> Command_Lines::Take()
{
    std::vector<std::string> lines;
    while (open) {
        // A timeout of 0 makes poll answer at once, and read is reached only when there is input
        // or the other end has hung up, so the loop does not stall.
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 0) <= 0 || !(ready.revents & (POLLIN | POLLHUP)))
            break;
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            open = false;
            break;
        }
        pending.append(buffer, size_t(got));
        size_t end;
        // If "who\nop A" has come in, "who" is returned and "op A" stays in pending until its line
        // end arrives.
        while ((end = pending.find('\n')) != std::string::npos) {
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        if (pending.size() > LONGEST_LINE)
            pending.clear();
    }
    return lines;
}

void Run_Operator_Command(const std::string& line, Shared_World& world, Player_Registry& players)
{
    std::istringstream words(line);
    // Reading by words drops surrounding blanks, including a trailing carriage return; words after
    // the name are ignored.
    std::string command, name;
    words >> command >> name;
    if (command.empty())
        return;
    // "op" without a name falls through to the warning, which shows the usage.
    if ((command == "op" || command == "deop") && !name.empty()) {
        world.Set_Operator(name, command == "op");
        Log_Info("operator flag " + std::string(command == "op" ? "given to " : "taken from ") + Quoted(name));
    } else if (command == "who") {
        std::string list;
        for (const Online_Player* player : players.All())
            list += " " + Quoted(player->name) + "=" + std::to_string(player->player_id) + "@map" +
                    std::to_string(player->map_id);
        Log_Info(std::to_string(players.Count()) + " players in the world:" + list);
    } else {
        Log_Warning("unknown command " + Quoted(line) + " (op NAME, deop NAME, who)");
    }
}
