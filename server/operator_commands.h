#pragma once
// The operator's commands, typed on the server's standard input, one a line:
//   op NAME     gives the character NAME the operator flag (for as long as the server runs)
//   deop NAME   takes it away
//   who         lists the players in the world
// Each answers with a log line.
#include <string>
#include <vector>

class Player_Registry;
class Shared_World;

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

void Run_Operator_Command(const std::string& line, Shared_World& world, Player_Registry& players);
