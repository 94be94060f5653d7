#pragma once
// The operator's commands, one a line, from the server's standard input or its control socket
// (zorva-server-ctl); both run through Run_Operator_Command:
//   who                        the players in the world: name, account, map, address, time
//                              online, kills, deaths
//   say TEXT                   a notice of the server to every player
//   kick NAME [REASON]         NAME: a character's name or an account's
//   ban NAME [MINUTES]         the account and all its characters; for good without MINUTES
//   ban-address ADDRESS [MINUTES]
//   unban NAME|ADDRESS, bans
//   motd TEXT                  the message of the day from the next entry on
//   op NAME, deop NAME         a character's operator flag, kept in the store
//   save                       everyone, now
//   shutdown [SECONDS]         warns the players, then saves everyone and stops
//   status                     what the status query answers
#include "server/desks/operator_reply.h"

#include <string>
#include <vector>

class Game_Server;

// Whole lines from a file descriptor, read without ever blocking; nothing more after its end.
class Command_Lines {
public:
    explicit Command_Lines(int fd) : fd(fd) {}
    std::vector<std::string> Take();

private:
    int fd;
    bool open = true;
    std::string pending;
};

Operator_Reply Run_Operator_Command(const std::string& line, Game_Server& server);

// The command and its answer in the log; from: where it came from ("standard input", ...).
// whole: a list's lines too (where the log is the only answer).
void Log_Operator_Command(const std::string& line, const Operator_Reply& reply, const std::string& from,
                          bool whole);
