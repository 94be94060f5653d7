#pragma once
// zorva-server-ctl (or another program) run as an operator runs it: its exit status, what it
// printed and what it said on standard error.
#include <string>
#include <vector>

struct Ctl_Run {
    int status = -1; // the exit status; -1 when it did not exit
    std::string out, err;
};

// Any program, to its end: args[0] is its path.
Ctl_Run Run_Program(std::vector<std::string> args);
Ctl_Run Run_Ctl(const std::string& socket, const std::vector<std::string>& command);
